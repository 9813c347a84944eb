// Small picture files that break the rules a reader must enforce: a JPEG
// whose frame header declares a huge size, a truncated JPEG and a JPEG whose
// coded data is overwritten.
#pragma once

#include <QByteArray>
#include <QString>

namespace picture_testing {

// A real, small JPEG (a noisy 320 x 240 picture, so its coded data is long).
QByteArray smallJpeg();
// smallJpeg() with its frame header claiming width x height.
QByteArray jpegDeclaring(int width, int height);
// smallJpeg() cut in the middle of its coded data.
QByteArray truncatedJpeg();
// smallJpeg() with a run of its coded data overwritten.
QByteArray corruptJpeg();
// A PNG whose header (with a valid checksum) claims width x height.
QByteArray pngDeclaring(int width, int height);

// Writes bytes to path; false when that fails.
bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace picture_testing
