// Writing one image as a new file: encoded in memory, written to a temporary
// file beside the target, flushed, and given its name only when complete;
// an existing file is never replaced.
#pragma once

#include <QImage>
#include <QString>

// The quality to give the image writer for format: the JPEG quality for
// JPEG, the writer's default (-1) for every other format.
int WriterQuality(const char* format, int quality);

// Writes image to path in the writer format (JPEG at quality, the others
// with the writer's defaults). Returns false, with the reason in *reason (may be null), when no
// file was made; no temporary file stays behind.
bool WriteNewImage(const QImage& image, const QString& path, const char* format, int quality,
                   QString* reason);
