// TurboJPEG decoding, encoding and lossless transforms for the converters.
#include "jpeg_image.h"

#include <turbojpeg.h>

#include <climits>
#include <memory>
#include <new>
#include <opencv2/core.hpp>

#include "conversion_failure.h"
#include "vellora/picture_bound.h"

namespace vellora::outside {
namespace {

// Wraps TurboJPEG for the converters. assessJpeg comes first: it reads the header and markers and
// makes a trial decode, and its JpegAssessment then goes, with the same bytes, to
// decodeUprightJpeg or turnJpegLosslessly. The first yields upright pixels, which encodeJpeg can
// compress again; the second yields upright JPEG bytes, or nullopt when that cannot be done
// without loss. Library handles and buffers sit in unique_ptrs, so they are released on the
// failure paths too.
struct HandleReleaser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, HandleReleaser>;

// Buffers that TurboJPEG allocates must go back through tjFree, not delete or free.
struct TurboBufferReleaser {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using TurboBuffer = std::unique_ptr<unsigned char, TurboBufferReleaser>;

TurboHandle openHandle(tjhandle handle) {
    if (handle == nullptr) throw std::bad_alloc();
    return TurboHandle(handle);
}

// Warned means that decoding ran to its end but the pixels may be partly filler, as for a file cut
// short.
enum class DecodeOutcome { Clean, Warned };

// tjDecompress2 returns -1 both for errors and, having finished, for
// warnings; only the error code tells them apart.
DecodeOutcome decompress(void* handle, const uint8_t* data, size_t size, cv::Mat& out,
                         int pixelFormat) {
    // The Mat must be allocated beforehand: its cols and rows tell TurboJPEG the size to scale to,
    // and its step the distance between rows. TJFLAG_LIMITSCANS makes a progressive file with an
    // excessive number of scans fail instead of taking very long.
    const int status =
        tjDecompress2(handle, data, static_cast<unsigned long>(size), out.data, out.cols,
                      static_cast<int>(out.step[0]), out.rows, pixelFormat, TJFLAG_LIMITSCANS);
    if (status == 0) return DecodeOutcome::Clean;
    if (tjGetErrorCode(handle) == TJERR_WARNING) return DecodeOutcome::Warned;
    failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
}

int decodeFormat(const JpegAssessment& a) {
    if (a.components == 1) return TJPF_GRAY;
    return a.cmyk() ? TJPF_CMYK : TJPF_BGR;
}

// Must agree with decodeFormat: 1, 3 or 4 bytes per pixel for grey, BGR and CMYK. With a narrower
// Mat the decoder would write past the end of its rows.
int matType(const JpegAssessment& a) {
    return CV_8UC(a.components);
}

// Adobe applications store CMYK inverted (255 = no ink); others store ink.
// Without colour management, RGB = (1 - C)(1 - K) per channel, rounded.
cv::Mat cmykToBgr(const cv::Mat& cmyk, bool inverted) {
    cv::Mat bgr(cmyk.rows, cmyk.cols, CV_8UC3);
    for (int y = 0; y < cmyk.rows; ++y) {
        const uint8_t* src = cmyk.ptr<uint8_t>(y);
        uint8_t* dst = bgr.ptr<uint8_t>(y);
        for (int x = 0; x < cmyk.cols; ++x, src += 4, dst += 3) {
            // Brings both conventions to 255 = no ink. For plain ink values C = 0 and K = 55 this
            // gives 255 and 200, and (255 * 200 + 127) / 255 = 200 for red; adding 127 rounds to
            // nearest.
            auto paper = [inverted](uint8_t v) { return inverted ? uint32_t{v} : 255u - v; };
            const uint32_t k = paper(src[3]);
            dst[0] = static_cast<uint8_t>((paper(src[2]) * k + 127) / 255);  // from yellow
            dst[1] = static_cast<uint8_t>((paper(src[1]) * k + 127) / 255);  // from magenta
            dst[2] = static_cast<uint8_t>((paper(src[0]) * k + 127) / 255);  // from cyan
        }
    }
    return bgr;
}

// Maps an EXIF orientation to the transform that undoes it. It must stay in step with turnUpright,
// or the lossless and the decoded route would show the same file differently.
int transformOperation(int orientation) {
    switch (orientation) {
        case 2:
            return TJXOP_HFLIP;
        case 3:
            return TJXOP_ROT180;
        case 4:
            return TJXOP_VFLIP;
        case 5:
            return TJXOP_TRANSPOSE;
        case 6:
            return TJXOP_ROT90;  // clockwise
        case 7:
            return TJXOP_TRANSVERSE;
        case 8:
            return TJXOP_ROT270;
        default:
            return TJXOP_NONE;
    }
}

// Guards the casts to unsigned long, which has 32 bits on 64-bit Windows, where a larger size
// would be cut silently.
void requireSize(size_t size) {
    if (size == 0 || size > ULONG_MAX) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
}

}  // namespace

JpegAssessment assessJpeg(const uint8_t* data, size_t size) {
    requireSize(size);
    TurboHandle handle = openHandle(tjInitDecompress());
    JpegAssessment a;
    int width = 0;
    int height = 0;
    // Starts at 0, so a -1 after a failed header call can only have come from TurboJPEG.
    int subsampling = 0;
    int colourspace = -1;
    const bool headerRead =
        tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colourspace) == 0;
    // A warning while reading the header (stray bytes between segments) still
    // gives the header. So does a sampling layout TurboJPEG has no name for
    // (its header call then fails with the subsampling -1, everything else
    // filled in); libjpeg decodes such files all the same.
    const bool headerWarned = !headerRead && tjGetErrorCode(handle.get()) == TJERR_WARNING;
    const bool unnamedSampling = !headerRead && subsampling == -1;
    if ((!headerRead && !headerWarned && !unnamedSampling) || width <= 0 || height <= 0 ||
        colourspace < 0) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
    // Checked before pixel memory is requested, so a tiny file that claims enormous sides is
    // turned away cheaply.
    if (!withinPictureBound(static_cast<uint64_t>(width), static_cast<uint64_t>(height))) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
    a.width = static_cast<uint32_t>(width);
    a.height = static_cast<uint32_t>(height);
    a.subsampling = subsampling;
    a.components = colourspace == TJCS_GRAY
                       ? 1
                       : (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK ? 4 : 3);
    a.markers = readJpegMarkers(data, size);

    // Decoding at an eighth still reads all the compressed data, so damage shows up for about 1/64
    // of the pixel memory. TJSCALED rounds up: 33 becomes 5, and 1 stays 1. Rounded down to 4, no
    // scaling factor would fit and the decode would fail.
    const tjscalingfactor eighth{1, 8};
    cv::Mat small;
    try {
        small.create(TJSCALED(height, eighth), TJSCALED(width, eighth), matType(a));
    } catch (const cv::Exception&) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
    const DecodeOutcome outcome = decompress(handle.get(), data, size, small, decodeFormat(a));
    // A header warning counts even when the trial decode reports none. An unnamed sampling layout
    // alone does not make the file unclean.
    a.clean = outcome == DecodeOutcome::Clean && !headerWarned;
    return a;
}

// The assessment must come from the same bytes, since it sets the buffer's size and format. A
// decode that ends with warnings is accepted here and its outcome dropped; a real error still
// throws from decompress.
cv::Mat decodeUprightJpeg(const uint8_t* data, size_t size, const JpegAssessment& a) {
    requireSize(size);
    if (a.width > INT_MAX || a.height > INT_MAX) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    try {
        TurboHandle handle = openHandle(tjInitDecompress());
        cv::Mat pixels(static_cast<int>(a.height), static_cast<int>(a.width), matType(a));
        decompress(handle.get(), data, size, pixels, decodeFormat(a));
        if (a.cmyk()) pixels = cmykToBgr(pixels, a.markers.adobe);
        return turnUpright(pixels, a.markers.orientation);
    } catch (const cv::Exception&) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);  // too large to hold
    } catch (const std::bad_alloc&) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
}

// For orientations 5 to 8 the result's sides are swapped. For 1 or an unknown value the returned
// Mat shares its pixels with the input, so writing to one changes the other.
cv::Mat turnUpright(const cv::Mat& image, int orientation) {
    cv::Mat out;
    switch (orientation) {
        case 2:
            cv::flip(image, out, 1);
            return out;
        case 3:
            cv::rotate(image, out, cv::ROTATE_180);
            return out;
        case 4:
            cv::flip(image, out, 0);
            return out;
        case 5:
            cv::transpose(image, out);
            return out;
        case 6:
            cv::rotate(image, out, cv::ROTATE_90_CLOCKWISE);
            return out;
        case 7:
            // Transposing and then flipping both axes mirrors about the other diagonal: pixel (x,
            // y) of a w x h image lands at (h - 1 - y, w - 1 - x).
            cv::transpose(image, out);
            cv::flip(out, out, -1);
            return out;
        case 8:
            cv::rotate(image, out, cv::ROTATE_90_COUNTERCLOCKWISE);
            return out;
        default:
            return image;
    }
}

// Takes 8-bit grey or BGR pixels. Colour is stored as 4:4:4, so chroma keeps its full resolution
// and quality alone governs the loss.
std::vector<uint8_t> encodeJpeg(const cv::Mat& image, int quality) {
    const bool grey = image.channels() == 1;
    if (image.depth() != CV_8U || (!grey && image.channels() != 3)) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
    const cv::Mat packed = image.isContinuous() ? image : image.clone();
    TurboHandle handle = openHandle(tjInitCompress());
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    const int status =
        tjCompress2(handle.get(), packed.data, packed.cols, static_cast<int>(packed.step[0]),
                    packed.rows, grey ? TJPF_GRAY : TJPF_BGR, &encoded, &encodedSize,
                    grey ? TJSAMP_GRAY : TJSAMP_444, quality, 0);
    // Takes ownership before the status is looked at, so the buffer is freed on failure and also
    // if building the vector throws.
    TurboBuffer owner(encoded);
    // Valid pixels fail only for want of memory: no document can be made.
    if (status != 0) failWith(ZELK_CONVERT_WRITE_FAILED);
    return std::vector<uint8_t>(encoded, encoded + encodedSize);
}

std::optional<std::vector<uint8_t>> turnJpegLosslessly(const uint8_t* data, size_t size,
                                                       const JpegAssessment& a) {
    requireSize(size);
    // The value indexes the MCU tables below, and assessJpeg can pass on -1 for a layout without a
    // name.
    if (a.subsampling < 0 || a.subsampling >= TJ_NUMSAMP) return std::nullopt;
    // Partial blocks at the edges would move inside the picture or be cut off.
    if (a.width % static_cast<uint32_t>(tjMCUWidth[a.subsampling]) != 0 ||
        a.height % static_cast<uint32_t>(tjMCUHeight[a.subsampling]) != 0) {
        return std::nullopt;
    }
    TurboHandle handle = openHandle(tjInitTransform());
    tjtransform transform{};
    transform.op = transformOperation(a.markers.orientation);
    // Makes the transform fail rather than leave partial blocks unturned. Without TJXOPT_COPYNONE
    // the extra markers are copied, including the old orientation value, which is why it is
    // rewritten below.
    transform.options = TJXOPT_PERFECT;
    unsigned char* turned = nullptr;
    unsigned long turnedSize = 0;
    const int status = tjTransform(handle.get(), data, static_cast<unsigned long>(size), 1, &turned,
                                   &turnedSize, &transform, 0);
    TurboBuffer owner(turned);
    if (status != 0 || turned == nullptr) return std::nullopt;
    std::vector<uint8_t> bytes(turned, turned + turnedSize);

    // Read again from the output because the field's offset may differ from that in the input. If
    // the old value stayed, a viewer would turn the upright picture a second time.
    const JpegMarkers copied = readJpegMarkers(bytes.data(), bytes.size());
    if (copied.orientationOffset != 0) {
        // 1 in the field's width and byte order.
        uint8_t* value = bytes.data() + copied.orientationOffset;
        const int width = copied.orientationBytes;
        for (int i = 0; i < width; ++i) value[i] = 0;
        // For a two-byte field, big-endian 1 is 00 01, so the last byte is set; little-endian is
        // 01 00, so the first is.
        value[copied.orientationBigEndian ? width - 1 : 0] = 1;
    }
    return bytes;
}

}  // namespace vellora::outside
