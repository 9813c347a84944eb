// Looking up the exports of a library loaded at run time.
#pragma once

#include <QLibrary>
#include <QLoggingCategory>

// Points slot at the export called name. When the library lacks it, slot is
// null, missingMessage (or "Can not load API <name>!") goes to the log
// under category, and the answer is false.
template <typename Fn>
bool ResolveSymbol(QLibrary& library, const char* name, Fn& slot, const QLoggingCategory& category,
                   const char* missingMessage = nullptr) {
    slot = reinterpret_cast<Fn>(library.resolve(name));
    if (slot != nullptr) return true;
    if (missingMessage != nullptr)
        qCDebug(category, "%s", missingMessage);
    else
        qCDebug(category, "Can not load API %s!\n\r", name);
    return false;
}
