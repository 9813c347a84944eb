// TurboJPEG decoding of MJPG camera samples.
#pragma once

#include <cstdint>

namespace zelk::camctl {

enum class JpegResult { Decoded, NoDecompressor, BadHeader, WrongSize, DecodeFailed };

// Decodes a JPEG sample into width x height packed B, G, R pixels at dst
// (pitch 0, TJPF_BGR, TJFLAG_FASTDCT). A header that cannot be read, or one
// whose size differs from width x height, decodes nothing. Of the decoder's
// warnings only padding before the end-of-image marker (isPaddingWarning),
// which many UVC cameras add to every frame, still counts as decoded: its
// rows all come from the sample. Any other warning (a sample cut short, a
// damaged scan) means rows were filled in by the decoder, and fails.
JpegResult decodeJpegToBgr(const uint8_t* jpeg, int32_t length, int32_t width, int32_t height,
                           uint8_t* dst);

// Decodes a JPEG sample into a 24-bit bottom-up bitmap of width x height
// (B, G, R, rows padded to a multiple of 4 bytes), dstBytes at dst. Used by
// the grabber when a consumer asks for uncompressed bitmaps from an MJPG device.
// Warnings are judged as by decodeJpegToBgr.
JpegResult decodeJpegToBottomUpBitmap(const uint8_t* jpeg, int32_t length, int32_t width,
                                      int32_t height, uint8_t* dst, int64_t dstBytes);

// Whether a TurboJPEG warning text reports only extra bytes between the end
// of the image data and the end-of-image marker.
bool isPaddingWarning(const char* message);

// Bytes per row of a 24-bit bitmap: width x 3 rounded up to a multiple of 4.
int64_t bitmapStride(int32_t width);

}  // namespace zelk::camctl
