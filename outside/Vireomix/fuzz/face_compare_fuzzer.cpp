// libFuzzer target for the face library's exports: the first four bytes give
// the two images' sizes (small, so each run stays quick), the rest is their
// pixels. Any bytes must give a result, never a crash or an over-read; a
// result above zero needs a face in each image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "face_comparison.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int32_t w1 = data[0] % 160, h1 = data[1] % 160;
    const int32_t w2 = data[2] % 160, h2 = data[3] % 160;
    data += 4;
    size -= 4;
    // Pixels exactly as large as the sizes say, filled from the input.
    auto pixels = [&](int32_t w, int32_t h, size_t from) {
        std::vector<unsigned char> p(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0; i < p.size() && size > 0; ++i) p[i] = data[(from + i) % size];
        return p;
    };
    const std::vector<unsigned char> a = pixels(w1, h1, 0);
    const std::vector<unsigned char> b = pixels(w2, h2, a.size());
    const float s = ZELK_FaceCompare(a.empty() ? nullptr : a.data(), w1, h1,
                                     b.empty() ? nullptr : b.data(), w2, h2);
    if (s > 1.0f) std::abort();
    if ((w1 == 0 || h1 == 0 || w2 == 0 || h2 == 0) && s != VIREOMIX_BAD_ARGUMENT) std::abort();

    int32_t boxes[4 * 4];
    const int32_t n = ZELK_GetFaces(a.empty() ? nullptr : a.data(), w1, h1, boxes, 4);
    for (int32_t i = 0; i < n && i < 4; ++i) {
        const int32_t* b = boxes + 4 * i;
        if (b[0] < 0 || b[1] < 0 || b[2] <= 0 || b[3] <= 0) std::abort();
        if (b[0] + b[2] > w1 || b[1] + b[3] > h1) std::abort();
    }
    return 0;
}
