// Recognised text written as UTF-8 files, never over an existing file.
#pragma once

#include <QString>

namespace tessmar {

// Writes `text` as UTF-8 into `folder` under "<baseName>.txt", or
// "<baseName>_1.txt", "<baseName>_2.txt", ... when that name is taken.
// Returns the path written, or an empty string with `error` set.
QString writeNewTextFile(const QString& folder, const QString& baseName, const QString& text,
                         QString* error);

// Writes `text` as UTF-8 to `path`, replacing it atomically (a destination
// the user confirmed in the save dialog).
bool saveTextFile(const QString& path, const QString& text, QString* error);

}  // namespace tessmar
