// Writing one image as a new file: encoded in memory, written to a temporary
// file beside the target, flushed, and given its name only when complete;
// an existing file is never replaced.
#pragma once

#include <QImage>
#include <QString>

// Writes image to path in the writer format (quality as the writer takes
// it). Returns false, with the reason in *reason (may be null), when no file
// was made; no temporary file stays behind.
bool WriteNewImage(const QImage& image, const QString& path, const char* format, int quality,
                   QString* reason);
