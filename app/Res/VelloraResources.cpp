#include "VelloraResources.h"

#include <QtCore/QtGlobal>
#include <QtCore/QDir>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitBundle() { Q_INIT_RESOURCE(vellora_res); }

namespace VelloraResources {
void Init()
{
    static bool done = false;
    if (!done) {
        InitBundle();
        done = true;
    }
}
}
