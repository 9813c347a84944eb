// Luminance histogram and the minimum-error threshold, checked against plain
// evaluations of their formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "threshold.h"

namespace vellora::imgproc {
namespace {

// Levels index the histogram directly, so they must lie in 0..255. Bins not listed stay at zero,
// and a level given twice keeps its last count because counts are assigned, not added.
Histogram histogramOf(std::initializer_list<std::pair<int, int>> bins) {
    Histogram h{};
    for (const auto& [level, count] : bins) h[level] = count;
    return h;
}

// Brute force: expand the histogram into its pixel values, compute the
// criterion of every candidate from the samples, apply the rules (a class
// without spread only sets the result while none is chosen, strict minimum).
int bruteForceMinimumError(const Histogram& h) {
    std::vector<int> samples;
    for (int v = 0; v < 256; ++v) samples.insert(samples.end(), h[v], v);
    // Needs at least one sample: with an empty histogram there is no element to dereference. That
    // is why the empty case has its own test and never comes through here.
    const int lo = *std::min_element(samples.begin(), samples.end());
    const int hi = *std::max_element(samples.begin(), samples.end());
    if (lo == hi) return hi;
    if (lo + 1 == hi) return lo;
    int result = -1;
    double best = 1e20;
    // Starting at lo and stopping before hi keeps a sample on each side of the split, so n1 and n2
    // are never zero in the divisions below.
    for (int t = lo; t < hi; ++t) {
        double n1 = 0, n2 = 0, sum1 = 0, sum2 = 0;
        for (int v : samples) {
            if (v <= t) {
                n1 += 1;
                sum1 += v;
            } else {
                n2 += 1;
                sum2 += v;
            }
        }
        const double m1 = sum1 / n1, m2 = sum2 / n2;
        double s1 = 0, s2 = 0;
        for (int v : samples) {
            if (v <= t) {
                s1 += (v - m1) * (v - m1);
            } else {
                s2 += (v - m2) * (v - m2);
            }
        }
        // A one-level class has sigma 0, whose logarithm is minus infinity and would win against
        // any finite criterion. Such a split may fill an empty result but leaves best untouched,
        // so the first split with spread on both sides still replaces it.
        if (s1 == 0 || s2 == 0) {
            if (result < 0) result = t;
            continue;
        }
        // Same criterion, written with the class standard deviations.
        const double sigma1 = std::sqrt(s1 / n1), sigma2 = std::sqrt(s2 / n2);
        const double j = 1 + 2 * (n1 * (std::log(sigma1) - std::log(n1)) +
                                  n2 * (std::log(sigma2) - std::log(n2)));
        // The small relative margin keeps rounding noise from counting as an improvement, so ties
        // stay with the lowest level. With five samples each at 10, 11, 200 and 201, t = 10 is
        // taken provisionally, t = 11 replaces it with j near -118.8, and t = 12 to 199 split the
        // samples identically and change nothing.
        if (j < best - 1e-9 * std::fabs(best)) {
            best = j;
            result = t;
        }
    }
    return result;
}

struct ThresholdRow {
    std::string name;
    Histogram histogram;
    int expected;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
    // messages instead of a dump of its bytes.
    friend void PrintTo(const ThresholdRow& r, std::ostream* os) { *os << r.name; }
};

class MinimumErrorThresholdTest : public ::testing::TestWithParam<ThresholdRow> {};

TEST_P(MinimumErrorThresholdTest, GivesTheDocumentedLevel) {
    EXPECT_EQ(minimumErrorThreshold(GetParam().histogram), GetParam().expected);
}

// The lambda turns each row's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    HandMadeHistograms, MinimumErrorThresholdTest,
    ::testing::Values(
        ThresholdRow{"OneBinGivesItsLevel", histogramOf({{117, 500}}), 117},
        ThresholdRow{"OneBinAtZero", histogramOf({{0, 3}}), 0},
        ThresholdRow{"OneBinAt255", histogramOf({{255, 3}}), 255},
        ThresholdRow{"TwoAdjacentBinsGiveTheLower", histogramOf({{40, 1}, {41, 900}}), 40},
        ThresholdRow{"TwoAdjacentBinsAtTheTop", histogramOf({{254, 9}, {255, 1}}), 254},
        // Every split leaves a one-level class: the first candidate stays.
        ThresholdRow{"TwoDistantBinsKeepTheFirstCandidate", histogramOf({{10, 50}, {200, 50}}), 10},
        // Only t = 11 gives both classes spread; it replaces the s = 0 choice.
        ThresholdRow{"SpreadCandidateReplacesZeroSpreadChoice",
                     histogramOf({{10, 5}, {11, 5}, {200, 5}, {201, 5}}), 11}),
    [](const auto& info) { return info.param.name; });

TEST(MinimumErrorThreshold, EmptyHistogramGivesZero) {
    EXPECT_EQ(minimumErrorThreshold(Histogram{}), 0);
}

TEST(MinimumErrorThreshold, BimodalHistogramsMatchBruteForce) {
    struct Mode {
        double mean, sigma;
        int count;
    };
    const std::vector<std::pair<std::string, std::vector<Mode>>> rows = {
        {"DeskAndPaper", {{40, 8, 3000}, {210, 12, 2000}}},
        {"UnequalSpread", {{70, 3, 500}, {150, 25, 4000}}},
        {"CloseModes", {{100, 10, 1500}, {140, 10, 1500}}},
        {"SmallBrightClass", {{30, 6, 5000}, {240, 4, 60}}},
    };
    // One generator serves the rows in turn, so adding, reordering or resizing a row changes the
    // samples of those after it.
    cv::RNG rng(7);
    for (const auto& [name, modes] : rows) {
        Histogram h{};
        for (const Mode& m : modes) {
            for (int i = 0; i < m.count; ++i) {
                // saturate_cast rounds and clamps to 0..255, so a far tail sample lands in an end
                // bin instead of indexing outside the histogram.
                h[cv::saturate_cast<uchar>(m.mean + rng.gaussian(m.sigma))]++;
            }
        }
        const int level = minimumErrorThreshold(h);
        EXPECT_EQ(level, bruteForceMinimumError(h)) << name;
        // These two bounds rely on the darker mode being listed first in each row.
        EXPECT_GT(level, modes[0].mean) << name;
        EXPECT_LT(level, modes[1].mean) << name;
    }
}

// A single bin is its own minimum-error threshold, so the row's level is the base value. 249 + 6 =
// 255 still fits; 250 + 6 = 256 does not, and the level then stays 250 rather than being clamped
// to 255.
TEST(DetectionLevel, AddsSixUnlessThatPasses255) {
    const std::vector<std::pair<int, int>> rows = {
        {0, 6}, {100, 106}, {249, 255}, {250, 250}, {255, 255}};
    for (const auto& [level, expected] : rows) {
        EXPECT_EQ(detectionLevel(histogramOf({{level, 10}})), expected) << "level " << level;
    }
}

TEST(LuminanceHistogram, MatchesTheIntegerFormulaOnOddSizes) {
    cv::RNG rng(11);
    for (const cv::Size size :
         {cv::Size(1, 1), cv::Size(3, 7), cv::Size(257, 5), cv::Size(640, 481)}) {
        cv::Mat image(size, CV_8UC3);
        rng.fill(image, cv::RNG::UNIFORM, 0, 256);
        cv::Mat grey;
        Histogram histogram;
        luminanceHistogram(image, grey, histogram);
        // Fatal checks, because the loop below reads grey with at<uchar> over the full size and
        // would be invalid on another shape or type.
        ASSERT_EQ(grey.size(), size);
        ASSERT_EQ(grey.type(), CV_8UC1);
        Histogram expected{};
        int mismatches = 0;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const cv::Vec3b p = image.at<cv::Vec3b>(y, x);
                // Integer division truncates: bytes 1, 1, 0 give 3 / 4 = 0. The largest sum, 1020,
                // gives 255, so the result always fits a bin.
                const int g = (p[0] + 2 * p[1] + p[2]) / 4;
                expected[g]++;
                // Counting mismatches gives one failure per size instead of one for each wrong
                // pixel.
                mismatches += grey.at<uchar>(y, x) != g;
            }
        }
        EXPECT_EQ(mismatches, 0) << size;
        EXPECT_EQ(histogram, expected) << size;
    }
}

TEST(LuminanceHistogram, IsSymmetricInFirstAndThirdByte) {
    cv::Mat image(9, 13, CV_8UC3);
    cv::RNG(3).fill(image, cv::RNG::UNIFORM, 0, 256);
    cv::Mat swappedImage;
    // Swaps the first and third bytes and keeps the middle one. Bytes 10, 20, 30 and 30, 20, 10
    // both give 80 / 4 = 20, so planes and histograms must be identical.
    cv::cvtColor(image, swappedImage, cv::COLOR_BGR2RGB);
    cv::Mat g1, g2;
    Histogram h1, h2;
    luminanceHistogram(image, g1, h1);
    luminanceHistogram(swappedImage, g2, h2);
    EXPECT_EQ(cv::norm(g1, g2, cv::NORM_INF), 0);
    EXPECT_EQ(h1, h2);
}

}  // namespace
}  // namespace vellora::imgproc
