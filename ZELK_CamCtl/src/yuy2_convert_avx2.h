// The AVX2 kernel of the YUY2 conversion, built in a translation unit of its
// own with -mavx2. Call it only when the processor has AVX2.
#pragma once

#include <cstdint>

namespace zelk::camctl {

// Converts the leading multiple of 16 of `groups` 4-byte YUY2 groups (Y0 U Y1 V)
// at src into 6 bytes of B, G, R each at dst; returns how many it converted.
// The same fixed-point sums as the 128-bit kernel, so the same bytes.
int64_t convertYuy2GroupsAvx2(const uint8_t* src, uint8_t* dst, int64_t groups);

}  // namespace zelk::camctl
