// libFuzzer target over the three exports of the built book library: frame
// size, pixels, quads, threshold and modes all come from the input.
//
// Input layout: [0] export and flags, [1] width, [2] height, [3] threshold,
// [4..35] sixteen little-endian int16 quad values, [36..] pixels (repeated to
// fill the frame). Flags: bit 2 stretches the frame for the corner detection
// (columns 14 times when that reaches 1001, so page traces can reach 1000
// points, else twice; rows 3 times), bit 3 selects gutter mode
// 1 / black-and-white, bit 4 stretches the quad values to extreme magnitudes,
// bit 5 passes a null output.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ZELK_BookProcessingDll.h"
#include "loaded_library.h"

namespace {

struct Exports {
    decltype(&ZELK_GetBookCornerPoint) corners;
    decltype(&ZELK_GetSplitBook) split;
    decltype(&ZELK_OptimizeBook) optimize;
};

const Exports& exports() {
    static vellora::testing::LoadedLibrary lib("ZELK_BookProcessingDll");
    static const Exports e{
        lib.symbol<decltype(ZELK_GetBookCornerPoint)>("ZELK_GetBookCornerPoint"),
        lib.symbol<decltype(ZELK_GetSplitBook)>("ZELK_GetSplitBook"),
        lib.symbol<decltype(ZELK_OptimizeBook)>("ZELK_OptimizeBook"),
    };
    return e;
}

constexpr size_t kHeader = 36;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const Exports& e = exports();
    const int op = data[0] % 3;
    const bool upscale = (data[0] & 0x04) != 0;
    const int mode = (data[0] & 0x08) ? 1 : 0;
    const bool extreme = (data[0] & 0x10) != 0;
    const bool nullOut = (data[0] & 0x20) != 0;
    const int smallW = 1 + data[1] % 96, smallH = 1 + data[2] % 96;
    const int threshold = data[3];

    int32_t q[16];
    for (int i = 0; i < 16; ++i) {
        const int16_t v = static_cast<int16_t>(data[4 + 2 * i] | (data[5 + 2 * i] << 8));
        q[i] = extreme ? static_cast<int32_t>(v) * 65536 : v;
    }

    const uint8_t* pix = data + kHeader;
    const size_t pixCount = size - kHeader;
    std::vector<uint8_t> small(size_t(smallW) * smallH * 3, 0);
    for (size_t i = 0; i < small.size() && pixCount > 0; ++i) small[i] = pix[i % pixCount];

    int w = smallW, h = smallH;
    std::vector<uint8_t> frame = small;
    if (op == 0 && upscale) {
        // Only frames of at least 1001 columns can give traces of 1000 points;
        // rows are stretched less, which keeps the executions fast.
        const int fx = smallW * 14 >= 1001 ? 14 : 2, fy = 3;
        w = smallW * fx;
        h = smallH * fy;
        frame.assign(size_t(w) * h * 3, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::memcpy(&frame[(size_t(y) * w + x) * 3],
                            &small[(size_t(y / fy) * smallW + x / fx) * 3], 3);
            }
        }
    }

    if (op == 0) {
        CornerQuad left, right;
        BookParams params{{0, mode}};
        e.corners(frame.data(), w, h, nullOut ? nullptr : &left, &right, &params);
    } else if (op == 1) {
        CornerQuad lq, rq;
        std::memcpy(lq.q, q, sizeof lq.q);
        std::memcpy(rq.q, q + 8, sizeof rq.q);
        const size_t d = size_t(std::ceil(std::hypot(double(w), double(h))));
        std::vector<uint8_t> a(d * d * 3), b(d * d * 3);
        ImageBuffer la{a.data(), 0, 0}, rb{b.data(), 0, 0};
        e.split(frame.data(), w, h, nullOut ? nullptr : &la, &rb, &lq, &rq, threshold);
    } else {
        const size_t rows = h > 10 ? size_t(h - 10) : 1;
        std::vector<uint8_t> out(rows * rows * 3 + 3);
        ImageBuffer ob{out.data(), 0, 0};
        e.optimize(frame.data(), w, h, nullOut ? nullptr : &ob, threshold, mode);
    }
    return 0;
}
