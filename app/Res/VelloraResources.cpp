#include "VelloraResources.h"

#include <QtCore/QDir>
#include <QtCore/QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitBundle() {
    Q_INIT_RESOURCE(vellora_res);
}

namespace VelloraResources {
void Init() {
    static bool done = false;
    if (!done) {
        InitBundle();
        done = true;
    }
}
}  // namespace VelloraResources
