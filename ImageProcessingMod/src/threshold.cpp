// Grey image, luminance histogram and the Kittler-Illingworth minimum-error
// threshold used by the document detectors.
#include "threshold.h"

#include <cmath>
#include <mutex>

namespace vellora::imgproc {

void luminanceHistogram(const cv::Mat& image, cv::Mat& grey, Histogram& histogram) {
    CV_Assert(image.type() == CV_8UC3);
    grey.create(image.rows, image.cols, CV_8UC1);
    histogram.fill(0);
    std::mutex merge;
    // Each stripe counts into its own histogram; the stripes are merged once.
    cv::parallel_for_(
        cv::Range(0, image.rows),
        [&](const cv::Range& rows) {
            Histogram local{};
            for (int y = rows.start; y < rows.end; ++y) {
                const std::uint8_t* src = image.ptr<std::uint8_t>(y);
                std::uint8_t* dst = grey.ptr<std::uint8_t>(y);
                for (int x = 0; x < image.cols; ++x, src += 3) {
                    const unsigned value = (src[0] + 2u * src[1] + src[2]) >> 2;
                    dst[x] = static_cast<std::uint8_t>(value);
                    ++local[value];
                }
            }
            std::lock_guard<std::mutex> lock(merge);
            for (int i = 0; i < 256; ++i) histogram[i] += local[i];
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
