// Conversion of packed YUV 4:2:2 (YUY2: Y0 U Y1 V) samples into B, G, R pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelk::camctl {

// Number of 4-byte groups the conversion reads for a width x height frame:
// ((width * height * 2 - 1) div 4) + 1, or 0 when width * height is 0.
int64_t yuy2GroupCount(int32_t width, int32_t height);

// Converts a YUY2 frame of width x height pixels (srcBytes bytes available at
// src) into width x height packed B, G, R pixels at dst (width * height * 3
// bytes). Per pixel, in double precision with u = U - 128, v = V - 128:
//   B = Y + 1.732446 u,  G = Y - 0.698001 v - 0.337633 u,  R = Y + 1.370705 v,
// each truncated toward zero, then clamped to 0..255. The formula is evaluated
// through exact integer tables and fixed-point sums that give the same bytes
// (checked exhaustively by the tests), with the widest kernel the processor
// runs (yuy2FastestKernel). A trailing half group (odd pixel count)
// reads its missing V as 128; the source is never read past srcBytes and the
// destination never written past width * height * 3 bytes.
void convertYuy2ToBgr(const uint8_t* src, size_t srcBytes, int32_t width, int32_t height,
                      uint8_t* dst);

// The kernels of the conversion: a table per pixel pair, 128-bit SIMD
// (16 groups a step) and AVX2 (16 groups a step, twice the width per
// instruction). All give the same bytes.
enum class Yuy2Kernel { Scalar, Simd128, Avx2 };

// Whether this build and this processor can run the kernel.
bool yuy2KernelAvailable(Yuy2Kernel kernel);

// The kernel convertYuy2ToBgr uses: the widest available, chosen once.
Yuy2Kernel yuy2FastestKernel();

// convertYuy2ToBgr with a chosen kernel (the scalar one when it is not
// available), for comparing the kernels.
void convertYuy2ToBgrWith(Yuy2Kernel kernel, const uint8_t* src, size_t srcBytes, int32_t width,
                          int32_t height, uint8_t* dst);

// The same formula evaluated literally, one pixel at a time: the reference the
// fast path is tested against.
void yuy2PixelReference(int y, int u8, int v8, uint8_t bgr[3]);

}  // namespace zelk::camctl
