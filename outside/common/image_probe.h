// Recognises an image file by its first bytes and reads its pixel size from
// the header alone, without decoding: JPEG, PNG, GIF, BMP and TIFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vellora::outside {

enum class ImageFormat { Unknown, Jpeg, Png, Gif, Bmp, Tiff };

struct JpegFrame {
    int marker = 0;      // the SOFn marker byte (0xC0 baseline, 0xC2 progressive ...)
    int precision = 0;   // bits per sample
    int components = 0;  // 1 grey, 3 YCbCr/RGB, 4 CMYK/YCCK
};

struct ImageInfo {
    ImageFormat format = ImageFormat::Unknown;
    // 0 when the header does not give the size (unknown format, BigTIFF, a
    // JPEG whose markers could not be followed); decode to learn it.
    uint32_t width = 0;
    uint32_t height = 0;
    JpegFrame jpeg;

    bool sizeKnown() const { return width > 0 && height > 0; }
    // A JPEG a PDF reader shows through its DCT filter as it stands: Huffman
    // baseline, extended or progressive, 8 bits, 1, 3 or 4 components, and a
    // marker sequence a strict parser can follow to the frame header.
    bool embeddableJpeg() const;
};

// A forward-only byte stream: a file or a block of memory.
class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Reads exactly size bytes; false at the end of the data or on error.
    virtual bool read(void* data, size_t size) = 0;
    // Skips size bytes; false when they are not all there.
    virtual bool skip(uint64_t size) = 0;
};

ImageInfo probeImage(ByteReader& reader);
ImageInfo probeImage(const uint8_t* data, size_t size);
// std::nullopt when the file cannot be opened or read at all.
std::optional<ImageInfo> probeImageFile(const std::string& path);

// The usual file extension of a recognised format ("jpeg", "png", ...).
const char* formatExtension(ImageFormat format);

}  // namespace vellora::outside
