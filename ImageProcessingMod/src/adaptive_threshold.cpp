// Integral-image adaptive threshold (window rows / 8, 85 percent rule) with
// streaming window sums in wrapping 32-bit arithmetic.
#include "adaptive_threshold.h"

#if VELLORA_IMGPROC_AVX2_KERNEL
#include "adaptive_threshold_avx2.h"
#endif

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>

namespace vellora::imgproc {

namespace {

// grey * count >= (sum * 85) / 100 with the quotient truncated toward zero,
// without the division: for sum >= 0 it is 100 * (grey * count) + 99 >=
// sum * 85; for sum < 0 the quotient is at most 0 and the pixel is white.
inline bool isWhite(std::int64_t greyTimesCount, std::int64_t sum) {
    return sum < 0 || 100 * greyTimesCount + 99 >= sum * 85;
}

// vertical[c] += row[c] (add) or -= row[c], modulo 2^32.
void accumulateRow(std::uint32_t* vertical, const std::uint8_t* row, int cols, bool add) {
    int c = 0;
#if CV_SIMD128
    // Eight bytes widened to two vectors of 32-bit sums (v_load_expand reads
    // unaligned bytes safely; the four-byte v_load_expand_q does not).
    for (; c + 8 <= cols; c += 8) {
        cv::v_uint32x4 low, high;
        cv::v_expand(cv::v_load_expand(row + c), low, high);
        const cv::v_uint32x4 v0 = cv::v_load(vertical + c);
        const cv::v_uint32x4 v1 = cv::v_load(vertical + c + 4);
        cv::v_store(vertical + c, add ? v0 + low : v0 - low);
        cv::v_store(vertical + c + 4, add ? v1 + high : v1 - high);
    }
#endif
    for (; c < cols; ++c) vertical[c] = add ? vertical[c] + row[c] : vertical[c] - row[c];
}

// row[x] written as three equal bytes at out[3x .. 3x+2].
void expandToThree(const std::uint8_t* row, std::uint8_t* out, int cols) {
    int x = 0;
#if CV_SIMD128
    for (; x + 16 <= cols; x += 16) {
        const cv::v_uint8x16 v = cv::v_load(row + x);
        cv::v_store_interleave(out + 3 * x, v, v, v);
    }
#endif
    for (; x < cols; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[x];
}

// 32-bit values of one band's working memory: the column sums, the prefix
// row and a byte per column for the decisions of one row.
std::size_t scratchValues(int cols) {
    return static_cast<std::size_t>(cols) * 2 + (static_cast<std::size_t>(cols) + 3) / 4;
}

// Largest window sum at which a pixel of each grey level is still white, for
// one window size: with C = 100 * count, grey g is white while
// 85 * sum <= g * C + 99, i.e. sum <= (g * C + 99) / 85 (limited to the int32
// range; negative sums are white anyway).
void whiteLimits(std::int64_t count, std::array<std::int32_t, 256>& limits) {
    for (int g = 0; g < 256; ++g) {
        const std::int64_t limit = (g * 100 * count + 99) / 85;
        limits[g] = static_cast<std::int32_t>(std::min<std::int64_t>(limit, INT32_MAX));
    }
}

// Rows [begin, end) of the result. vertical[c] holds the sum of column c over
// rows y1+1 .. y2 of the current row's window; prefix[x] the sum of
// vertical[0..x], both modulo 2^32.
// Writes each decision into `channels` equal bytes of `binary`.
// `scratch` holds scratchValues(cols) zeroed values for this band.
bool processorHasAvx2() {
#if VELLORA_IMGPROC_AVX2_KERNEL
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

// One row's step of the column sums (at most one row enters and one leaves)
// and the prefix row over them.
void advanceColumns(std::uint32_t* vertical, std::uint32_t* prefix, const std::uint8_t* added,
                    const std::uint8_t* removed, int cols, bool vectorKernel) {
#if VELLORA_IMGPROC_AVX2_KERNEL
    if (vectorKernel) {
        avx2::advanceColumns(vertical, prefix, added, removed, cols);
        return;
    }
#else
    (void)vectorKernel;
#endif
    if (added) accumulateRow(vertical, added, cols, true);
    if (removed) accumulateRow(vertical, removed, cols, false);
    std::uint32_t running = 0;
    for (int c = 0; c < cols; ++c) {
        running += vertical[c];
        prefix[c] = running;
    }
}

// The interior decisions by the vector kernel, when it can take this window:
// with C = 100 * count = 85 * a + b the limit of grey g is a * g + (b * g + 99) / 85,
// which the kernel forms in 32-bit lanes. Returns false to leave them to the table.
bool decideInteriorVector(const std::uint32_t* prefix, const std::uint8_t* g, std::uint8_t* out,
                          int begin, int end, int half, std::int64_t count, bool vectorKernel) {
#if VELLORA_IMGPROC_AVX2_KERNEL
    const std::int64_t a = 100 * count / 85, b = 100 * count % 85;
    if (!vectorKernel || a * 255 + 253 > INT32_MAX) return false;
    avx2::decideInterior(prefix, g, out, begin, end, half, static_cast<std::uint32_t>(a),
                         static_cast<std::uint32_t>(b));
    return true;
#else
    (void)prefix, (void)g, (void)out, (void)begin, (void)end, (void)half, (void)count,
        (void)vectorKernel;
    return false;
#endif
}

template <int channels>
void thresholdRows(const cv::Mat& grey, cv::Mat& binary, int half, int begin, int end,
                   std::uint32_t* scratch, bool vectorKernel) {
    const int rows = grey.rows;
    const int cols = grey.cols;
    std::uint32_t* vertical = scratch;
    std::uint32_t* prefix = scratch + cols;
    auto* decisions = reinterpret_cast<std::uint8_t*>(scratch + 2 * cols);
    std::array<std::int32_t, 256> limits{};
    std::int64_t limitsCount = -1;

    int y1 = std::max(begin - half, 0);
    int y2 = std::min(begin + half, rows - 1);
    for (int r = y1 + 1; r <= y2; ++r)
        accumulateRow(vertical, grey.ptr<std::uint8_t>(r), cols, true);

    for (int y = begin; y < end; ++y) {
        const int newY1 = std::max(y - half, 0);
        const int newY2 = std::min(y + half, rows - 1);
        // Rows beyond one either way only at a band's first row.
        for (; y2 + 1 < newY2; ++y2)
            accumulateRow(vertical, grey.ptr<std::uint8_t>(y2 + 1), cols, true);
        for (; y1 + 1 < newY1; ++y1)
            accumulateRow(vertical, grey.ptr<std::uint8_t>(y1 + 1), cols, false);
        const std::uint8_t* added = y2 < newY2 ? grey.ptr<std::uint8_t>(y2 + 1) : nullptr;
        const std::uint8_t* removed = y1 < newY1 ? grey.ptr<std::uint8_t>(y1 + 1) : nullptr;
        y2 = newY2;
        y1 = newY1;
        advanceColumns(vertical, prefix, added, removed, cols, vectorKernel);

        const std::int64_t height = y2 - y1;
        const std::uint8_t* g = grey.ptr<std::uint8_t>(y);
        // One byte per decision; three-channel results are widened afterwards
        // in one vector pass.
        std::uint8_t* out = channels == 1 ? binary.ptr<std::uint8_t>(y) : decisions;
        const auto put = [out](int x, std::uint8_t value) { out[x] = value; };
        const auto decide = [&](int x, int x1, int x2) {
            const std::int64_t count = (x2 - x1) * height;
            // Two's-complement reading of the wrapped 32-bit sum.
            const std::int64_t sum = static_cast<std::int32_t>(prefix[x2] - prefix[x1]);
            put(x, isWhite(std::int64_t{g[x]} * count, sum) ? 255 : 0);
        };
        // Columns whose window is cut by the left or right border, then the
        // interior where the window has its full width.
        const int interiorBegin = std::min(half, cols);
        const int interiorEnd = std::max(interiorBegin, cols - half);
        for (int x = 0; x < interiorBegin; ++x) decide(x, 0, std::min(x + half, cols - 1));
        for (int x = interiorEnd; x < cols; ++x) decide(x, std::max(x - half, 0), cols - 1);
        if (interiorBegin < interiorEnd) {
            const std::int64_t count = std::int64_t{2 * half} * height;
            if (!decideInteriorVector(prefix, g, out, interiorBegin, interiorEnd, half, count,
                                      vectorKernel)) {
                if (count != limitsCount) {
                    whiteLimits(count, limits);
                    limitsCount = count;
                }
                const std::uint32_t* p = prefix;
                for (int x = interiorBegin; x < interiorEnd; ++x) {
                    const auto sum = static_cast<std::int32_t>(p[x + half] - p[x - half]);
                    put(x, (sum < 0 || sum <= limits[g[x]]) ? 255 : 0);
                }
            }
        }
        if constexpr (channels == 3) {
            std::uint8_t* target = binary.ptr<std::uint8_t>(y);
#if VELLORA_IMGPROC_AVX2_KERNEL
            if (vectorKernel) {
                avx2::expandToThree(decisions, target, cols);
                continue;
            }
#endif
            expandToThree(decisions, target, cols);
        }
    }
}

template <int channels>
void thresholdInto(const cv::Mat& grey, cv::Mat& binary, ThresholdKernel kernel) {
    const bool vectorKernel = kernel == ThresholdKernel::Fastest && processorHasAvx2();
    const int half = (grey.rows / 8) / 2;
    // Each band starts its running sums afresh, so bands are independent.
    const int bandRows = std::max(64, half * 4);
    const int bands = (grey.rows + bandRows - 1) / bandRows;
    // All working memory is taken before the first result byte is written.
    const std::size_t perBand = scratchValues(grey.cols);
    std::vector<std::uint32_t> scratch(perBand * bands, 0);
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& r) {
        for (int b = r.start; b < r.end; ++b) {
            thresholdRows<channels>(grey, binary, half, b * bandRows,
                                    std::min(grey.rows, (b + 1) * bandRows),
                                    scratch.data() + perBand * b, vectorKernel);
        }
    });
}

}  // namespace

cv::Mat integralThreshold(const cv::Mat& grey, ThresholdKernel kernel) {
    CV_Assert(grey.type() == CV_8UC1 && !grey.empty());
    cv::Mat binary(grey.size(), CV_8UC1);
    thresholdInto<1>(grey, binary, kernel);
    return binary;
}

void integralThresholdExpanded(const cv::Mat& grey, cv::Mat& target, ThresholdKernel kernel) {
    CV_Assert(grey.type() == CV_8UC1 && !grey.empty() && target.type() == CV_8UC3 &&
              target.size() == grey.size());
    thresholdInto<3>(grey, target, kernel);
}

}  // namespace vellora::imgproc
