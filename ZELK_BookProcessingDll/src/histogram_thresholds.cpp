// Grey conversion with its histogram, Huang-Wang and moments thresholds.
#include "histogram_thresholds.h"

#include <cmath>
#include <vector>

#include "pixel_loop.h"

namespace zelk::book {

// Fills both results in one pass over the rows. Each pixel adds exactly one count, so the
// histogram sums to rows times cols.
BOOK_PIXEL_LOOP GreyImage luminanceHistogram(const cv::Mat& image) {
    CV_Assert(image.type() == CV_8UC3);
    GreyImage out;
    out.grey.create(image.size(), CV_8UC1);
    // A default-initialised std::array holds indeterminate values, so the counts must be cleared
    // before the increments.
    out.histogram.fill(0);
    for (int y = 0; y < image.rows; ++y) {
        const uint8_t* src = image.ptr<uint8_t>(y);
        uint8_t* dst = out.grey.ptr<uint8_t>(y);
        for (int x = 0; x < image.cols; ++x, src += 3) {
            // The weights sum to 4, so the largest value is 1020 >> 2 = 255 and always fits the
            // 256 bins; 10, 20, 31 gives 81 >> 2 = 20.
            const int g = (src[0] + 2 * src[1] + src[2]) >> 2;
            dst[x] = static_cast<uint8_t>(g);
            ++out.histogram[g];
        }
    }
    return out;
}

// The comparison is strict, so a pixel exactly at the threshold becomes 0, and a threshold of 255
// or more blackens everything. The caller must allocate bin beforehand.
BOOK_PIXEL_LOOP void luminanceAbove(const cv::Mat& image, int threshold, cv::Mat& bin) {
    CV_Assert(image.type() == CV_8UC3 && bin.size() == image.size() && bin.type() == CV_8UC1);
    const int cols = image.cols;
    for (int y = 0; y < image.rows; ++y) {
        const uint8_t* s = image.ptr<uint8_t>(y);
        uint8_t* d = bin.ptr<uint8_t>(y);
        for (int x = 0; x < cols; ++x, s += 3) {
            d[x] = ((s[0] + 2 * s[1] + s[2]) >> 2) > threshold ? 255 : 0;
        }
    }
}

namespace {

// Shannon entropy of the membership mu: -mu ln mu - (1 - mu) ln(1 - mu), 0 at the ends.
double shannon(double mu) {
    // At either end the formula would multiply 0 by an infinite logarithm and give NaN.
    if (mu <= 0.0 || mu >= 1.0) return 0.0;
    return -mu * std::log(mu) - (1.0 - mu) * std::log(1.0 - mu);
}

}  // namespace

// Tries each t as the last level of the dark class and keeps the one with the least total
// fuzziness. One pixel each at 10, 12 and 20 gives 12: the means become 11 and 20, so only the
// dark pair adds entropy.
int huangThreshold(const Histogram& h) {
    int first = 0;
    while (first < 256 && h[first] == 0) ++first;
    if (first == 256) return 0;
    int last = 255;
    while (h[last] == 0) --last;
    if (last == first || last == first + 1) return first;

    // Dividing distances by the span keeps memberships between 0.5 and 1, where entropy grows with
    // distance from the mean.
    const int span = last - first;
    std::vector<double> cumCount(256, 0.0), cumWeight(256, 0.0);
    double s = 0.0, w = 0.0;
    for (int k = first; k <= last; ++k) {
        s += static_cast<double>(h[k]);
        w += static_cast<double>(k) * static_cast<double>(h[k]);
        cumCount[k] = s;
        cumWeight[k] = w;
    }
    // Entropy by distance d = |k - mu| from a class mean, membership 1 / (1 + d / C).
    std::vector<double> entropy(span + 1);
    entropy[0] = 0.0;
    for (int d = 1; d <= span; ++d) {
        entropy[d] = shannon(1.0 / (1.0 + static_cast<double>(d) / span));
    }

    int best = first;
    double bestTotal = 0.0;
    for (int t = first; t <= last; ++t) {
        // std::round rounds half away from zero.
        const int mu0 = static_cast<int>(std::round(cumWeight[t] / cumCount[t]));
        double total = 0.0;
        for (int k = first; k <= t; ++k) {
            total += static_cast<double>(h[k]) * entropy[std::abs(k - mu0)];
        }
        // At t = last the upper class is empty and its mean would be 0 / 0.
        if (t < last) {
            const int mu1 = static_cast<int>(
                std::round((cumWeight[last] - cumWeight[t]) / (cumCount[last] - cumCount[t])));
            for (int k = t + 1; k <= last; ++k) {
                total += static_cast<double>(h[k]) * entropy[std::abs(k - mu1)];
            }
        }
        if (t == first || total < bestTotal) {
            best = t;
            bestTotal = total;
        }
    }
    return best;
}

// Derives two representative levels from the first three moments, then finds where the cumulative
// share matches the darker one's.
int momentsThreshold(const Histogram& h) {
    double n = 0.0, m1 = 0.0, m2 = 0.0, m3 = 0.0;
    int lastLevel = 0;
    for (int k = 0; k < 256; ++k) {
        const double c = static_cast<double>(h[k]);
        if (h[k] > 0) lastLevel = k;
        n += c;
        m1 += k * c;
        m2 += static_cast<double>(k) * k * c;
        m3 += static_cast<double>(k) * k * k * c;
    }
    if (n <= 0.0) return 0;
    m1 /= n;
    m2 /= n;
    m3 /= n;
    // One grey level leaves the two classes undefined (cd = 0): threshold at
    // that level, so that nothing lies above it.
    const double cd = m2 - m1 * m1;
    // The negated comparison also catches NaN.
    if (!(cd > 0.0)) return lastLevel;
    // c0 and c1 define z * z + c1 * z + c0, whose roots are the two class levels.
    const double c0 = (m1 * m3 - m2 * m2) / cd;
    const double c1 = (m1 * m2 - m3) / cd;
    const double disc = c1 * c1 - 4.0 * c0;
    if (!(disc > 0.0)) return lastLevel;
    // With three quarters of the pixels at 0 and the rest at 100, c1 is -100, disc is 10000 and p0
    // is 0.75, so bin 0 is returned.
    const double p0 = 0.5 - (m1 + 0.5 * c1) / std::sqrt(disc);
    if (!std::isfinite(p0)) return lastLevel;

    int best = 0;
    double bestDist = 0.0;
    double cum = 0.0;
    for (int k = 0; k < 256; ++k) {
        cum += static_cast<double>(h[k]);
        const double dist = std::fabs(cum / n - p0);
        if (k == 0 || dist < bestDist) {
            best = k;
            bestDist = dist;
        }
    }
    return best;
}

}  // namespace zelk::book
