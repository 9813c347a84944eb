// Whether files can really be created in a folder: a probe file is written
// and removed again. Permission bits do not say it (root passes them, and
// /proc refuses new files whatever they say).
#pragma once

#include <QString>

// True when folder is a folder in which a new file can be created and
// written. On false, *reason (if not null) says why. No existing file is
// touched: the probe has a fresh name and is removed at once.
bool CanWriteInto(const QString& folder, QString* reason = nullptr);
