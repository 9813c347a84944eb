// Decoding of the barcodes in a packed R, G, B frame with zbar, written into
// the caller's QrSymbol records.
#pragma once

#include <cstdint>

#include "ZELK_QRCode.h"

namespace zelk::qrcode {

// Largest frame accepted, in bytes (width * height * 3): what a 32-bit size
// can describe. zbar's QR reader indexes its pixels with int.
inline constexpr std::int64_t kMaxFrameBytes = INT32_MAX;

// True when a frame of this size can be wrapped and converted: both sides
// positive and the byte count within kMaxFrameBytes.
bool frameSizeSupported(std::int32_t width, std::int32_t height);

// Scans the frame (width * height * 3 readable bytes, sizes already checked
// with frameSizeSupported) and returns the number of symbols found. Writes
// min(count, max, kMaxSymbols) records of out, nothing when count is 0 or
// max <= 0. Throws on allocation failure.
std::int32_t decodeSymbols(const unsigned char* rgb, std::int32_t width, std::int32_t height,
                           QrSymbol* out, std::int32_t max);

}  // namespace zelk::qrcode
