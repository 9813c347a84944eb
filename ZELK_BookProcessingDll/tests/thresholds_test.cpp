// Grey conversion, Huang-Wang and moments thresholds against direct evaluations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <opencv2/core.hpp>

#include "histogram_thresholds.h"

namespace zelk::book {
namespace {

Histogram histogramOf(std::initializer_list<std::pair<int, int64_t>> bins) {
    Histogram h{};
    for (const auto& [k, c] : bins) h[k] = c;
    return h;
}

// The fuzzy-entropy total of every candidate t, evaluated term by term from
// the definition (no cumulative sums), and the first t with the smallest total.
int huangByDefinition(const Histogram& h) {
    int first = 0, last = 255;
    while (first < 256 && h[first] == 0) ++first;
    while (last > first && h[last] == 0) --last;
    if (last - first <= 1) return first;
    const double c = last - first;
    auto entropy = [&](int d) {
        const double mu = 1.0 / (1.0 + d / c);
        if (d == 0) return 0.0;
        return -mu * std::log(mu) - (1.0 - mu) * std::log(1.0 - mu);
    };
    auto classMean = [&](int from, int to) {
        double n = 0.0, s = 0.0;
        for (int k = from; k <= to; ++k) {
            n += h[k];
            s += double(k) * h[k];
        }
        const double m = s / n;
        return int(m < 0 ? std::ceil(m - 0.5) : std::floor(m + 0.5));  // half away from zero
    };
    int best = -1;
    double bestTotal = std::numeric_limits<double>::infinity();
    for (int t = first; t <= last; ++t) {
        double total = 0.0;
        const int mu0 = classMean(first, t);
        for (int k = first; k <= t; ++k) total += h[k] * entropy(std::abs(k - mu0));
        if (t < last) {
            const int mu1 = classMean(t + 1, last);
            for (int k = t + 1; k <= last; ++k) total += h[k] * entropy(std::abs(k - mu1));
        }
        if (total < bestTotal) {
            bestTotal = total;
            best = t;
        }
    }
    return best;
}

struct HuangRow {
    const char* name;
    Histogram histogram;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const HuangRow& r) {
    return os << r.name;
}

class HuangKnown : public ::testing::TestWithParam<HuangRow> {};

TEST_P(HuangKnown, MatchesTheExpectedThreshold) {
    EXPECT_EQ(huangThreshold(GetParam().histogram), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Histograms, HuangKnown,
    ::testing::Values(HuangRow{"two_adjacent_bins", histogramOf({{100, 7}, {101, 900}}), 100},
                      HuangRow{"single_bin", histogramOf({{42, 1000}}), 42},
                      HuangRow{"empty", Histogram{}, 0},
                      // Two equal spikes: every t between them splits them
                      // perfectly, the lowest such t wins.
                      HuangRow{"two_spikes", histogramOf({{40, 500}, {200, 500}}), 40},
                      HuangRow{"ends_of_range", histogramOf({{0, 300}, {255, 100}}), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HuangThreshold, AgreesWithTheDefinitionOnRandomHistograms) {
    cv::RNG rng(0x4A5E);
    for (int round = 0; round < 60; ++round) {
        Histogram h{};
        const int lo = rng.uniform(0, 200), hi = rng.uniform(lo + 2, 256);
        const int nonEmpty = rng.uniform(3, 40);
        for (int i = 0; i < nonEmpty; ++i) h[rng.uniform(lo, hi)] += rng.uniform(1, 5000);
        // Bimodal rounds: two heavy clusters.
        if (round % 2 == 0) {
            h[lo] += 20000;
            h[hi - 1] += 15000;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(huangThreshold(h), huangByDefinition(h));
    }
}

struct MomentsRow {
    const char* name;
    Histogram histogram;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const MomentsRow& r) {
    return os << r.name;
}

class MomentsKnown : public ::testing::TestWithParam<MomentsRow> {};

TEST_P(MomentsKnown, PreservesTheMomentsOfTwoLevels) {
    EXPECT_EQ(momentsThreshold(GetParam().histogram), GetParam().expected);
}

// Two grey levels are reproduced exactly: the darker share p0 equals the
// cumulative share at the darker level and at every empty bin after it, and
// the lowest of those bins wins.
INSTANTIATE_TEST_SUITE_P(
    Histograms, MomentsKnown,
    ::testing::Values(
        MomentsRow{"two_levels_even", histogramOf({{50, 1000}, {200, 1000}}), 50},
        MomentsRow{"two_levels_mostly_dark", histogramOf({{10, 9000}, {90, 1000}}), 10},
        MomentsRow{"two_levels_mostly_light", histogramOf({{120, 300}, {250, 7000}}), 120},
        MomentsRow{"one_level_nothing_above", histogramOf({{77, 5000}}), 77},
        MomentsRow{"empty", Histogram{}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MomentsThreshold, SplitsAThreeLevelHistogramBetweenTheClasses) {
    // A dark majority and a light minority with a little grey between: the
    // threshold lies at or above the dark level and below the light one.
    const Histogram h = histogramOf({{20, 8000}, {60, 500}, {220, 1500}});
    const int t = momentsThreshold(h);
    EXPECT_GE(t, 20);
    EXPECT_LT(t, 220);
}

TEST(LuminanceHistogram, WeightsTheMiddleByteTwiceAndShifts) {
    cv::Mat img(37, 53, CV_8UC3);  // odd sizes: rows not a multiple of 4 bytes
    cv::RNG(7).fill(img, cv::RNG::UNIFORM, 0, 256);
    img.at<cv::Vec3b>(0, 0) = cv::Vec3b(255, 255, 255);
    img.at<cv::Vec3b>(0, 1) = cv::Vec3b(1, 1, 1);
    img.at<cv::Vec3b>(0, 2) = cv::Vec3b(3, 0, 0);
    const GreyImage g = luminanceHistogram(img);
    ASSERT_EQ(g.grey.size(), img.size());
    Histogram counted{};
    for (int y = 0; y < img.rows; ++y) {
        for (int x = 0; x < img.cols; ++x) {
            const cv::Vec3b p = img.at<cv::Vec3b>(y, x);
            const int expected = (p[0] + 2 * p[1] + p[2]) / 4;
            ASSERT_EQ(g.grey.at<uint8_t>(y, x), expected) << x << "," << y;
            ++counted[expected];
        }
    }
    EXPECT_EQ(g.histogram, counted);
    EXPECT_EQ(g.grey.at<uint8_t>(0, 0), 255);
    EXPECT_EQ(g.grey.at<uint8_t>(0, 1), 1);
    EXPECT_EQ(g.grey.at<uint8_t>(0, 2), 0);  // 3 >> 2
}

}  // namespace
}  // namespace zelk::book
