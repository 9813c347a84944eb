// The noise- and light-tolerant share of changed thumbnail pixels.
#include "FrameDifference.h"

#include <array>
#include <cstdlib>

namespace {

// The median of a - b over all pixels, from a histogram of the 511 possible
// differences (the lower median for an even count).
int medianDifference(const GreyThumbnail& a, const GreyThumbnail& b) {
    std::array<int, 511> histogram{};
    const size_t n = a.pixels.size();
    for (size_t i = 0; i < n; ++i) ++histogram[size_t(255 + a.pixels[i] - b.pixels[i])];
    const size_t half = (n + 1) / 2;
    size_t seen = 0;
    for (int d = 0; d < 511; ++d) {
        seen += size_t(histogram[size_t(d)]);
        if (seen >= half) return d - 255;
    }
    return 0;
}

}  // namespace

double changedShare(const GreyThumbnail& a, const GreyThumbnail& b) {
    if (a.isNull() || b.isNull() || a.width != b.width || a.height != b.height) return 1.0;
    const int offset = medianDifference(a, b);
    const size_t n = a.pixels.size();
    size_t changed = 0;
    for (size_t i = 0; i < n; ++i) {
        const int d = int(a.pixels[i]) - int(b.pixels[i]) - offset;
        changed += size_t(std::abs(d) > kChangedPixelLevels);
    }
    return double(changed) / double(n);
}
