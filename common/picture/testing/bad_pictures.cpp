// Small picture files that break the rules a reader must enforce.
#include "bad_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

namespace picture_testing {

namespace {

// Makes faulty pictures in memory by encoding a small image with Qt and then cutting or
// overwriting chosen bytes. The JPEG variants all start from smallJpeg() and find their place with
// afterMarker(), while the PNG is patched at fixed offsets and given a new checksum. writeFile()
// puts a result on disk.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Keeps only the low 16 bits, so sides above 65535 wrap. 300 is stored as 01 2C.
void putBigEndian16(QByteArray& bytes, int at, int value) {
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void putBigEndian32(QByteArray& bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

quint32 crc32(const char* data, int size) {
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; ++i) {
        crc ^= static_cast<quint8>(data[i]);
        // The subtraction yields all ones when the lowest bit is set and zero otherwise, so the
        // constant is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The offset of the first byte after the marker FF `code`; -1 without one.
int afterMarker(const QByteArray& jpeg, quint8 code) {
    const int at = jpeg.indexOf(QByteArray("\xFF", 1) + static_cast<char>(code));
    return at < 0 ? -1 : at + 2;
}

}  // namespace

QByteArray smallJpeg() {
    QImage image(320, 240, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on each run.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    return encoded(image, "JPG");
}

QByteArray jpegDeclaring(int width, int height) {
    QByteArray jpeg = smallJpeg();
    // Baseline frame header: length (2), precision (1), height (2), width (2).
    const int frame = afterMarker(jpeg, 0xC0);
    if (frame < 0) return QByteArray();
    // The offset points at the length field, so height starts 2 + 1 = 3 bytes on and width, which
    // follows it, 5 bytes on.
    putBigEndian16(jpeg, frame + 3, height);
    putBigEndian16(jpeg, frame + 5, width);
    return jpeg;
}

QByteArray truncatedJpeg() {
    const QByteArray jpeg = smallJpeg();
    const int scan = afterMarker(jpeg, 0xDA);
    // Keeps the headers and half of what follows the scan marker: with scan at 600 and 10600
    // bytes, the cut falls at 5600.
    return jpeg.left(scan + (jpeg.size() - scan) / 2);
}

QByteArray corruptJpeg() {
    QByteArray jpeg = smallJpeg();
    const int scan = afterMarker(jpeg, 0xDA);
    // A stray restart marker in a scan without restart intervals.
    const int at = scan + (jpeg.size() - scan) / 2;
    // Two bytes are replaced in place, so the file keeps its length and its headers.
    jpeg[at] = '\xFF';
    jpeg[at + 1] = '\xD3';
    return jpeg;
}

QByteArray pngDeclaring(int width, int height) {
    QByteArray png = encoded(QImage(8, 8, QImage::Format_RGB32), "PNG");
    // Signature (8), then the IHDR chunk: length (4), type (4), width, height.
    putBigEndian32(png, 16, static_cast<quint32>(width));
    putBigEndian32(png, 20, static_cast<quint32>(height));
    // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12, and is stored
    // right behind them at 29. It must be computed after both sides are written.
    putBigEndian32(png, 29, crc32(png.constData() + 12, 17));
    return png;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The flush makes a failure to write out buffered bytes count in the result.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace picture_testing
