/*
 * Tries the numbers of a series in ascending order and returns the first name not yet taken.
 */
#include "FreeFileName.h"

QString FirstFreeName(int first, int last, const std::function<QString(int n)>& nameFor,
                      const std::function<bool(const QString& name)>& taken) {
    for (int n = first; n <= last; ++n) {
        const QString name = nameFor(n);
        if (!taken(name)) return name;
    }
    return QString();
}
