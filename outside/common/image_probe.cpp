// Header-only recognition of image files.
#include "image_probe.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace vellora::outside {
namespace {

// Reads from a borrowed buffer, which must outlive the reader. pos_ never exceeds size_, so the
// subtraction in the bounds checks cannot wrap.
class MemoryReader : public ByteReader {
public:
    MemoryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool read(void* out, size_t size) override {
        // Compared with what is left rather than as pos_ + size, which could overflow. A refused
        // read leaves the position where it was.
        if (size > size_ - pos_) return false;
        // memcpy must not get a null pointer even for zero bytes, and data_ may be null when size_
        // is 0.
        if (size > 0) std::memcpy(out, data_ + pos_, size);
        pos_ += size;
        return true;
    }
    bool skip(uint64_t size) override {
        if (size > size_ - pos_) return false;
        pos_ += static_cast<size_t>(size);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

class FileReader : public ByteReader {
public:
    explicit FileReader(std::FILE* file) : file_(file) {}
    // Unlike MemoryReader, a short read has already moved the position, so callers must stop at
    // the first false.
    bool read(void* out, size_t size) override { return std::fread(out, 1, size, file_) == size; }
    bool skip(uint64_t size) override {
        // Seeking past the end succeeds; the next read then fails, which is
        // where a truncated file shows.
        return size <= INT64_MAX && ::fseeko(file_, static_cast<off_t>(size), SEEK_CUR) == 0;
    }

private:
    // Borrowed: probeImageFile() owns the handle and closes it.
    std::FILE* file_;
};

uint32_t bigEndian16(const uint8_t* p) {
    // The first byte is widened before the shift: 0x03 0x20 gives 0x0320, which is 800.
    return (uint32_t{p[0]} << 8) | p[1];
}
uint32_t bigEndian32(const uint8_t* p) {
    return (bigEndian16(p) << 16) | bigEndian16(p + 2);
}
uint32_t littleEndian16(const uint8_t* p) {
    return (uint32_t{p[1]} << 8) | p[0];
}
uint32_t littleEndian32(const uint8_t* p) {
    return (littleEndian16(p + 2) << 16) | littleEndian16(p);
}

bool isStartOfFrame(int marker) {
    // C0..CF are frame headers except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments after SOI up to the first frame header. Strict:
// anything but 0xFF between segments ends the walk without a size.
void probeJpeg(ByteReader& reader, ImageInfo& info) {
    // Starts just after SOI. Each pass consumes one marker with its whole segment, so the next
    // read must land on 0xFF again.
    for (;;) {
        uint8_t byte = 0;
        if (!reader.read(&byte, 1) || byte != 0xFF) return;
        int marker = 0xFF;
        while (marker == 0xFF) {  // fill bytes
            if (!reader.read(&byte, 1)) return;
            marker = byte;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        // A stuffed zero, a second SOI, EOI or the start of scan: no frame header came first, and
        // the coded data after a scan header has no segments to walk.
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return;
        uint8_t length[2];
        if (!reader.read(length, 2)) return;
        const uint32_t segment = bigEndian16(length);
        // The length counts its own two bytes. A smaller value would make segment - 2 below wrap
        // to a huge skip.
        if (segment < 2) return;
        if (isStartOfFrame(marker)) {
            uint8_t frame[6];
            // Eight is the two length bytes plus the six read here: precision, height, width and
            // component count. 08 02 58 03 20 03 means 8 bits, 600 rows, 800 columns, 3
            // components.
            if (segment < 8 || !reader.read(frame, 6)) return;
            info.jpeg.marker = marker;
            info.jpeg.precision = frame[0];
            info.height = bigEndian16(frame + 1);  // 0: given later by a DNL marker
            info.width = bigEndian16(frame + 3);
            info.jpeg.components = frame[5];
            // Both sides are cleared together, so a width is never left without a height.
            if (info.height == 0) info.width = 0;
            return;
        }
        // The two length bytes are already read: a segment of length 16 has 14 bytes left to skip.
        if (!reader.skip(segment - 2)) return;
    }
}

void probePng(ByteReader& reader, ImageInfo& info) {
    // Signature (8 bytes, already read), then the IHDR chunk: length, type,
    // width, height.
    uint8_t chunk[16];
    if (!reader.read(chunk, sizeof chunk) || std::memcmp(chunk + 4, "IHDR", 4) != 0) return;
    const uint32_t width = bigEndian32(chunk + 8);
    const uint32_t height = bigEndian32(chunk + 12);
    // Sides above INT32_MAX are refused so that they fit a signed 32-bit integer. The format stays
    // Png, only without a size.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return;
    info.width = width;
    info.height = height;
}

void probeGif(const uint8_t* header, ImageInfo& info) {
    // Logical screen size right after "GIF87a" / "GIF89a".
    info.width = littleEndian16(header + 6);
    info.height = littleEndian16(header + 8);
    if (info.width == 0 || info.height == 0) info.width = info.height = 0;
}

void probeBmp(ByteReader& reader, ImageInfo& info) {
    // After the 14-byte file header (8 of them read): the DIB header size,
    // then 16-bit sizes (OS/2 core header) or signed 32-bit ones, a negative
    // height meaning rows stored top-down.
    uint8_t rest[6 + 4];
    if (!reader.read(rest, sizeof rest)) return;
    // The first six bytes of rest finish the file header, so the DIB header size starts at offset
    // 6.
    const uint32_t dibSize = littleEndian32(rest + 6);
    uint8_t sizes[8];
    uint32_t width = 0;
    uint32_t height = 0;
    if (dibSize == 12) {
        if (!reader.read(sizes, 4)) return;
        width = littleEndian16(sizes);
        height = littleEndian16(sizes + 2);
    } else if (dibSize >= 40) {
        if (!reader.read(sizes, 8)) return;
        const int64_t w = static_cast<int32_t>(littleEndian32(sizes));
        const int64_t h = static_cast<int32_t>(littleEndian32(sizes + 4));
        // INT32_MIN is refused because its magnitude, 2147483648, does not fit a signed 32-bit
        // integer.
        if (w <= 0 || h == 0 || h == INT32_MIN) return;
        width = static_cast<uint32_t>(w);
        // A top-down height of -480 becomes 480. Header sizes other than 12 and below 40 reach the
        // check below with zeros and give no size.
        height = static_cast<uint32_t>(h < 0 ? -h : h);
    }
    if (width == 0 || height == 0) return;
    info.width = width;
    info.height = height;
}

void probeTiff(ByteReader& reader, const uint8_t* header, ImageInfo& info) {
    const bool little = header[0] == 'I';
    auto u16 = [little](const uint8_t* p) { return little ? littleEndian16(p) : bigEndian16(p); };
    auto u32 = [little](const uint8_t* p) { return little ? littleEndian32(p) : bigEndian32(p); };
    if (u16(header + 2) != 42) return;  // 43 is BigTIFF: size left to the decoder
    const uint32_t ifdOffset = u32(header + 4);
    // The offset counts from the start of the file and eight bytes are already read, so 8 means no
    // skip. The reader cannot go back, so a smaller offset ends the probe.
    if (ifdOffset < 8 || !reader.skip(ifdOffset - 8)) return;
    uint8_t countBytes[2];
    if (!reader.read(countBytes, 2)) return;
    uint32_t width = 0;
    uint32_t height = 0;
    // Only the first directory is read. A false count is harmless to the loop, as it stops at the
    // first entry that cannot be read in full.
    for (uint32_t i = 0, n = u16(countBytes); i < n; ++i) {
        // Two bytes of tag, two of type, four of count and four of value.
        uint8_t entry[12];
        if (!reader.read(entry, sizeof entry)) return;
        const uint32_t tag = u16(entry);
        const uint32_t type = u16(entry + 2);
        if (tag != 256 && tag != 257) continue;  // ImageWidth, ImageLength
        uint32_t value = 0;
        if (type == 3) {
            // Big-endian 03 20 00 00 is 800 here; read as 32 bits it would be 52428800.
            value = u16(entry + 8);  // SHORT, left-justified in the value field
        } else if (type == 4) {
            value = u32(entry + 8);
        } else {
            return;
        }
        (tag == 256 ? width : height) = value;
    }
    // Both tags must have been found with a nonzero value; one alone gives no size.
    if (width == 0 || height == 0) return;
    info.width = width;
    info.height = height;
}

}  // namespace

bool ImageInfo::embeddableJpeg() const {
    // Baseline, extended sequential and progressive frames, all Huffman coded; arithmetic and
    // lossless frames are left out.
    const bool dctHuffman = jpeg.marker == 0xC0 || jpeg.marker == 0xC1 || jpeg.marker == 0xC2;
    const bool components = jpeg.components == 1 || jpeg.components == 3 || jpeg.components == 4;
    return format == ImageFormat::Jpeg && sizeKnown() && dctHuffman && jpeg.precision == 8 &&
           components;
}

// Reads forward only, and each helper relies on how much is consumed before it: two bytes for
// JPEG, eight for the others. The format is set before the helper runs, so a damaged file can have
// a known format and no size.
ImageInfo probeImage(ByteReader& reader) {
    ImageInfo info;
    uint8_t header[10];
    if (!reader.read(header, 2)) return info;
    if (header[0] == 0xFF && header[1] == 0xD8) {
        info.format = ImageFormat::Jpeg;
        probeJpeg(reader, info);
        return info;
    }
    // Fewer than eight bytes cannot match any signature below, so a shorter file that is not a
    // JPEG returns here.
    if (!reader.read(header + 2, 6)) return info;
    if (std::memcmp(header, "\x89PNG\r\n\x1a\n", 8) == 0) {
        info.format = ImageFormat::Png;
        probePng(reader, info);
    } else if (std::memcmp(header, "II*\0", 4) == 0 || std::memcmp(header, "MM\0*", 4) == 0 ||
               std::memcmp(header, "II+\0", 4) == 0 || std::memcmp(header, "MM\0+", 4) == 0) {
        info.format = ImageFormat::Tiff;
        probeTiff(reader, header, info);
    } else if (header[0] == 'B' && header[1] == 'M') {
        info.format = ImageFormat::Bmp;
        probeBmp(reader, info);
    } else if (std::memcmp(header, "GIF87a", 6) == 0 || std::memcmp(header, "GIF89a", 6) == 0) {
        info.format = ImageFormat::Gif;
        if (reader.read(header + 8, 2)) probeGif(header, info);
    }
    return info;
}

ImageInfo probeImage(const uint8_t* data, size_t size) {
    // A null pointer counts as an empty buffer, whatever size says.
    MemoryReader reader(data, data == nullptr ? 0 : size);
    return probeImage(reader);
}

// No value means the file could not be opened or gave no byte. A readable file of an unrecognised
// kind still returns an ImageInfo.
std::optional<ImageInfo> probeImageFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    // A folder opens but cannot be read; an empty file reads nothing.
    uint8_t first = 0;
    if (std::fread(&first, 1, 1, file.get()) != 1) return std::nullopt;
    // Puts the tested byte back, since probeImage() must see the signature from its start.
    std::rewind(file.get());
    FileReader reader(file.get());
    return probeImage(reader);
}

// The names carry no leading dot. The strings are literals, so the caller must not free them.
const char* formatExtension(ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg:
            return "jpeg";
        case ImageFormat::Png:
            return "png";
        case ImageFormat::Gif:
            return "gif";
        case ImageFormat::Bmp:
            return "bmp";
        case ImageFormat::Tiff:
            return "tiff";
        case ImageFormat::Unknown:
            break;
    }
    return "";
}

}  // namespace vellora::outside
