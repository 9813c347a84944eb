// Grey image, luminance histogram and the Kittler-Illingworth minimum-error
// threshold used by the document detectors.
#include "threshold.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <opencv2/core/hal/intrin.hpp>

namespace vellora::imgproc {

namespace {

// grey = (b0 + 2*b1 + b2) >> 2 for one row of n three-byte pixels.
void greyRow(const std::uint8_t* src, std::uint8_t* dst, int n) {
    int x = 0;
#if CV_SIMD128
    for (; x + 16 <= n; x += 16, src += 48) {
        cv::v_uint8x16 b0, b1, b2;
        cv::v_load_deinterleave(src, b0, b1, b2);
        cv::v_uint16x8 lo0, hi0, lo1, hi1, lo2, hi2;
        cv::v_expand(b0, lo0, hi0);
        cv::v_expand(b1, lo1, hi1);
        cv::v_expand(b2, lo2, hi2);
        // At most 4 * 255, far from the 16-bit limit.
        const cv::v_uint16x8 lo = (lo0 + (lo1 << 1) + lo2) >> 2;
        const cv::v_uint16x8 hi = (hi0 + (hi1 << 1) + hi2) >> 2;
        cv::v_store(dst + x, cv::v_pack(lo, hi));
    }
#endif
    for (; x < n; ++x, src += 3) {
        dst[x] = static_cast<std::uint8_t>((src[0] + 2u * src[1] + src[2]) >> 2);
    }
}

// Counts the n values of a row. Four tables take turns, so that runs of
// equal values (paper, desk) do not queue on one counter; the caller adds
// them up. Eight values are taken per load.
void countRow(const std::uint8_t* values, int n, std::int32_t (*counts)[256]) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        std::uint64_t w;
        std::memcpy(&w, values + x, sizeof w);
        ++counts[0][w & 255];
        ++counts[1][(w >> 8) & 255];
        ++counts[2][(w >> 16) & 255];
        ++counts[3][(w >> 24) & 255];
        ++counts[0][(w >> 32) & 255];
        ++counts[1][(w >> 40) & 255];
        ++counts[2][(w >> 48) & 255];
        ++counts[3][w >> 56];
    }
    for (; x < n; ++x) ++counts[x & 3][values[x]];
}

}  // namespace

void luminanceHistogram(const cv::Mat& image, cv::Mat& grey, Histogram& histogram) {
    CV_Assert(image.type() == CV_8UC3);
    grey.create(image.rows, image.cols, CV_8UC1);
    histogram.fill(0);
    std::mutex merge;
    // Each stripe counts into its own histograms; the stripes are merged once.
    cv::parallel_for_(
        cv::Range(0, image.rows),
        [&](const cv::Range& rows) {
            std::int32_t counts[4][256] = {};
            for (int y = rows.start; y < rows.end; ++y) {
                std::uint8_t* row = grey.ptr<std::uint8_t>(y);
                greyRow(image.ptr<std::uint8_t>(y), row, image.cols);
                countRow(row, image.cols, counts);
            }
            std::lock_guard<std::mutex> lock(merge);
            for (int i = 0; i < 256; ++i) {
                histogram[i] += counts[0][i] + counts[1][i] + counts[2][i] + counts[3][i];
            }
        },
        8);
}

namespace {

struct ClassStats {
    double count = 0;
    double spread = 0;  // sum of count * (level - mean)^2
};

ClassStats classStats(const Histogram& histogram, int first, int last) {
    ClassStats stats;
    double weighted = 0;
    for (int v = first; v <= last; ++v) {
        stats.count += histogram[v];
        weighted += static_cast<double>(histogram[v]) * v;
    }
    const double mean = weighted / stats.count;
    for (int v = first; v <= last; ++v) {
        const double d = v - mean;
        stats.spread += histogram[v] * d * d;
    }
    return stats;
}

}  // namespace

int minimumErrorThreshold(const Histogram& histogram) {
    int lo = 0;
    while (lo < 256 && histogram[lo] == 0) ++lo;
    if (lo == 256) return 0;  // no pixels at all
    int hi = 255;
    while (histogram[hi] == 0) --hi;
    if (lo == hi) return hi;
    if (lo + 1 == hi) return lo;

    int result = 0;
    bool chosen = false;
    double best = 1e20;
    for (int t = lo; t < hi; ++t) {
        const ClassStats c1 = classStats(histogram, lo, t);
        const ClassStats c2 = classStats(histogram, t + 1, hi);
        if (c1.spread == 0 || c2.spread == 0) {
            if (!chosen) {
                result = t;
                chosen = true;
            }
            continue;
        }
        const double j = 1 + 2 * (c1.count * std::log(std::sqrt(c1.spread / c1.count) / c1.count) +
                                  c2.count * std::log(std::sqrt(c2.spread / c2.count) / c2.count));
        if (j < best) {
            best = j;
            result = t;
            chosen = true;
        }
    }
    return result;
}

int detectionLevel(const Histogram& histogram) {
    const int level = minimumErrorThreshold(histogram);
    return level + 6 > 255 ? level : level + 6;
}

}  // namespace vellora::imgproc
