// AVX2 kernels of the streaming integral threshold, built in a file of their
// own with -mavx2. Call them only when the processor has AVX2.
#pragma once

#include <cstdint>

namespace vellora::imgproc::avx2 {

// vertical[c] += added[c] - removed[c] (either row may be null), then
// prefix[c] = vertical[0] + ... + vertical[c]; all modulo 2^32.
void advanceColumns(std::uint32_t* vertical, std::uint32_t* prefix, const std::uint8_t* added,
                    const std::uint8_t* removed, int cols);

// Decisions of the columns x in [begin, end) whose window has its full width:
// sum = prefix[x + half] - prefix[x - half] read as a signed 32-bit value; the
// pixel is white (255) unless sum > a * g + (b * g + 99) / 85, where g is its
// grey value and 85 * a + b = 100 * count. Needs a * 255 + 253 <= INT32_MAX.
void decideInterior(const std::uint32_t* prefix, const std::uint8_t* grey, std::uint8_t* out,
                    int begin, int end, int half, std::uint32_t a, std::uint32_t b);

// row[x] written as three equal bytes at out[3x .. 3x+2].
void expandToThree(const std::uint8_t* row, std::uint8_t* out, int cols);

}  // namespace vellora::imgproc::avx2
