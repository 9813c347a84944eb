// TurboJPEG decoding of MJPG samples: one decompressor per sample, the header
// checked against the negotiated size before any pixel is written.
#include "jpeg_decoder.h"

#include <turbojpeg.h>

#include <string_view>

namespace zelk::camctl {
namespace {

class Decompressor {
public:
    Decompressor() : handle_(tjInitDecompress()) {}
    ~Decompressor() {
        if (handle_ != nullptr) tjDestroy(handle_);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    tjhandle get() const { return handle_; }

private:
    tjhandle handle_;
};

JpegResult decode(const uint8_t* jpeg, int32_t length, int32_t width, int32_t height, uint8_t* dst,
                  int pitch, int flags) {
    if (jpeg == nullptr || length <= 0 || dst == nullptr) return JpegResult::DecodeFailed;
    Decompressor d;
    if (d.get() == nullptr) return JpegResult::NoDecompressor;
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(d.get(), jpeg, static_cast<unsigned long>(length), &w, &h, &subsampling,
                            &colorspace) != 0) {
        return JpegResult::BadHeader;
    }
    if (w != width || h != height) return JpegResult::WrongSize;
    if (tjDecompress2(d.get(), jpeg, static_cast<unsigned long>(length), dst, width, pitch, height,
                      TJPF_BGR, flags) != 0) {
        // TurboJPEG returns -1 for warnings too; the decompressor keeps the
        // text of the first one.
        if (tjGetErrorCode(d.get()) != TJERR_WARNING ||
            !isPaddingWarning(tjGetErrorStr2(d.get()))) {
            return JpegResult::DecodeFailed;
        }
    }
    return JpegResult::Decoded;
}

}  // namespace

bool isPaddingWarning(const char* message) {
    if (message == nullptr) return false;
    // libjpeg's JWRN_EXTRANEOUS_DATA, "Corrupt JPEG data: %u extraneous bytes
    // before marker 0x%02x", for the end-of-image marker 0xd9 only: it is
    // raised while looking for the marker after the last scan, so every
    // row had been decoded from real data. A marker other than 0xd9 (a
    // restart marker) would mean junk inside the scan.
    constexpr std::string_view prefix = "Corrupt JPEG data: ";
    constexpr std::string_view suffix = " extraneous bytes before marker 0xd9";
    const std::string_view text(message);
    if (text.size() <= prefix.size() + suffix.size()) return false;
    if (text.substr(0, prefix.size()) != prefix) return false;
    if (text.substr(text.size() - suffix.size()) != suffix) return false;
    const std::string_view count =
        text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    return count.find_first_not_of("0123456789") == std::string_view::npos;
}

int64_t bitmapStride(int32_t width) {
    return (static_cast<int64_t>(width) * 3 + 3) / 4 * 4;
}

JpegResult decodeJpegToBgr(const uint8_t* jpeg, int32_t length, int32_t width, int32_t height,
                           uint8_t* dst) {
    if (width <= 0 || height <= 0) return JpegResult::WrongSize;
    return decode(jpeg, length, width, height, dst, 0, TJFLAG_FASTDCT);
}

JpegResult decodeJpegToBottomUpBitmap(const uint8_t* jpeg, int32_t length, int32_t width,
                                      int32_t height, uint8_t* dst, int64_t dstBytes) {
    if (width <= 0 || height <= 0) return JpegResult::WrongSize;
    const int64_t stride = bitmapStride(width);
    if (dstBytes < stride * height) return JpegResult::DecodeFailed;
    return decode(jpeg, length, width, height, dst, static_cast<int>(stride),
                  TJFLAG_FASTDCT | TJFLAG_BOTTOMUP);
}

}  // namespace zelk::camctl
