// Bounds-checked reading of the APP1 Exif and APP14 Adobe segments.
#include "jpeg_markers.h"

#include <cstring>

namespace vellora::outside {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTiffShort = 3;
constexpr uint16_t kTiffLong = 4;

uint32_t read16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? (uint32_t{p[0]} << 8) | p[1] : (uint32_t{p[1]} << 8) | p[0];
}

uint32_t read32(const uint8_t* p, bool bigEndian) {
    return bigEndian ? (read16(p, true) << 16) | read16(p + 2, true)
                     : (read16(p + 2, false) << 16) | read16(p, false);
}

// The TIFF block of an Exif segment: header, IFD0 offset, IFD0 entries. Only
// IFD0 holds the orientation of the main image (IFD1 is the thumbnail's).
void readExifOrientation(const uint8_t* tiff, size_t size, size_t fileOffset,
                         JpegMarkers& markers) {
    if (size < 8) return;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        bigEndian = true;
    } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
        return;
    }
    if (read16(tiff + 2, bigEndian) != 42) return;
    const uint32_t ifd = read32(tiff + 4, bigEndian);
    if (ifd < 8 || ifd > size - 2) return;
    const uint32_t entries = read16(tiff + ifd, bigEndian);
    const size_t room = (size - ifd - 2) / 12;
    for (size_t i = 0; i < entries && i < room; ++i) {
        const uint8_t* entry = tiff + ifd + 2 + i * 12;
        if (read16(entry, bigEndian) != kOrientationTag) continue;
        // The standard says SHORT, count 1, left-justified in the 4-byte value
        // field. Readers also take a LONG, or a second SHORT after the first;
        // so does this one, since they would turn such a picture too.
        const uint32_t type = read16(entry + 2, bigEndian);
        const uint32_t count = read32(entry + 4, bigEndian);
        uint32_t value = 0;
        if (type == kTiffShort && (count == 1 || count == 2)) {
            value = read16(entry + 8, bigEndian);
        } else if (type == kTiffLong && count == 1) {
            value = read32(entry + 8, bigEndian);
        }
        if (value < 1 || value > 8) return;
        markers.orientation = static_cast<int>(value);
        markers.orientationOffset = fileOffset + static_cast<size_t>(entry + 8 - tiff);
        markers.orientationBytes = type == kTiffShort ? 2 : 4;
        markers.orientationBigEndian = bigEndian;
        return;
    }
}

}  // namespace

JpegMarkers readJpegMarkers(const uint8_t* data, size_t size) {
    JpegMarkers markers;
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return markers;
    bool sawExif = false;
    size_t pos = 2;
    while (pos < size) {
        if (data[pos] != 0xFF) return markers;
        while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) return markers;
        const int marker = data[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return markers;
        if (size - pos < 2) return markers;
        const size_t length = read16(data + pos, true);
        if (length < 2 || length > size - pos) return markers;
        const uint8_t* payload = data + pos + 2;
        const size_t payloadSize = length - 2;
        if (marker == 0xE1 && !sawExif && payloadSize >= 6 &&
            std::memcmp(payload, "Exif\0\0", 6) == 0) {
            sawExif = true;
            readExifOrientation(payload + 6, payloadSize - 6, pos + 2 + 6, markers);
        } else if (marker == 0xEE && payloadSize >= 5 && std::memcmp(payload, "Adobe", 5) == 0) {
            markers.adobe = true;
        }
        pos += length;
    }
    return markers;
}

}  // namespace vellora::outside
