// The layout of a fuzz input for the decoder: a 5-byte header (width and
// height, 16 bits little-endian each, and max as a signed byte), then pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelk::qrcode::fuzzing {

// Sides are kept below this so one run stays in milliseconds.
inline constexpr int kMaxSide = 512;
inline constexpr size_t kHeaderBytes = 5;

struct FuzzFrame {
    int32_t width = 0;   // 0 .. kMaxSide
    int32_t height = 0;  // 0 .. kMaxSide
    int32_t max = 0;     // -128 .. 127
    // width * height * 3 bytes: the input's pixel bytes repeated to fill the
    // frame, zeros when it has none.
    std::vector<unsigned char> pixels;
};

// Any byte string is a frame; a string shorter than the header is all zero.
FuzzFrame parseFuzzFrame(const uint8_t* data, size_t size);

// The input that parses back to this frame (sides below kMaxSide + 1).
std::vector<uint8_t> serializeFuzzFrame(int32_t width, int32_t height, int32_t max,
                                        const unsigned char* rgb);

}  // namespace zelk::qrcode::fuzzing
