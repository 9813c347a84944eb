// Three-box Gaussian: box widths and the running-sum passes against a direct
// evaluation of each box mean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <opencv2/core.hpp>

#include <opencv2/imgproc.hpp>

#include "box_gaussian.h"

namespace zelk::book {
namespace {

struct WidthRow {
    const char* name;
    double sigma;
    std::array<int, 3> widths;
};

std::ostream& operator<<(std::ostream& os, const WidthRow& r) {
    return os << r.name;
}

class BoxWidths : public ::testing::TestWithParam<WidthRow> {};

TEST_P(BoxWidths, FollowTheIdealWidth) {
    EXPECT_EQ(boxGaussianWidths(GetParam().sigma), GetParam().widths);
}

// sigma 65: ideal sqrt(16901) = 130.004 -> wl 129, wu 131,
// m = round((50700 - 49923 - 1548 - 9) / -520) = round(1.5) = 2.
// sigma 4: ideal sqrt(65) = 8.06 -> wl 7, m = round(-48 / -32) = round(1.5) = 2.
// sigma 1.5: ideal sqrt(10) = 3.16 -> wl 3, m = round(-45 / -16) = round(2.81) = 3.
INSTANTIATE_TEST_SUITE_P(Sigmas, BoxWidths,
                         ::testing::Values(WidthRow{"sigma_65", 65.0, {129, 129, 131}},
                                           WidthRow{"sigma_4", 4.0, {7, 7, 9}},
                                           WidthRow{"sigma_1_5", 1.5, {3, 3, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoxWidths, VarianceOfTheThreeBoxesIsNearSigmaSquared) {
    for (double sigma : {2.0, 5.0, 17.0, 65.0, 120.0}) {
        double variance = 0.0;
        for (int w : boxGaussianWidths(sigma)) {
            EXPECT_EQ(w % 2, 1) << "box widths are odd";
            variance += (double(w) * w - 1.0) / 12.0;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.05 * sigma + 0.5) << "sigma " << sigma;
    }
}

// One direct box pass: each output is the mean of `width` samples read with
// clamped indexes, rounded half away from zero; horizontal, then vertical.
cv::Mat directBoxPass(const cv::Mat& src, int width) {
    const int r = (width - 1) / 2;
    auto roundHalfAway = [](double v) {
        return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    };
    cv::Mat h(src.size(), CV_32F), v(src.size(), CV_32F);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            double s = 0.0;
            for (int i = -r; i <= r; ++i) s += src.at<float>(y, std::clamp(x + i, 0, src.cols - 1));
            h.at<float>(y, x) = float(roundHalfAway(s / width));
        }
    }
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            double s = 0.0;
            for (int i = -r; i <= r; ++i) s += h.at<float>(std::clamp(y + i, 0, src.rows - 1), x);
            v.at<float>(y, x) = float(roundHalfAway(s / width));
        }
    }
    return v;
}

struct BlurRow {
    const char* name;
    cv::Size size;
    double sigma;
    double scale = 1.0;  // grey levels times scale plus offset: 1, 0 keeps 8-bit levels
    double offset = 0.0;
};

std::ostream& operator<<(std::ostream& os, const BlurRow& r) {
    return os << r.name;
}

class BoxGaussianDirect : public ::testing::TestWithParam<BlurRow> {};

TEST_P(BoxGaussianDirect, EqualsThreeDirectBoxPasses) {
    const BlurRow& row = GetParam();
    cv::Mat grey(row.size, CV_8U);
    cv::RNG(11).fill(grey, cv::RNG::UNIFORM, 0, 256);
    // A bright block makes the ends and the edges matter.
    cv::rectangle(
        grey,
        cv::Rect(row.size.width / 3, row.size.height / 4, row.size.width / 4, row.size.height / 2),
        cv::Scalar(250), cv::FILLED);
    cv::Mat f;
    grey.convertTo(f, CV_32F, row.scale, row.offset);

    cv::Mat expected = f.clone();
    for (int w : boxGaussianWidths(row.sigma)) expected = directBoxPass(expected, w);
    const cv::Mat got = boxGaussian(f, row.sigma);
    ASSERT_EQ(got.size(), f.size());
    ASSERT_EQ(got.type(), CV_32FC1);
    EXPECT_EQ(cv::norm(got, expected, cv::NORM_INF), 0.0);
    cv::Mat greyAgain;
    grey.convertTo(greyAgain, CV_32F, row.scale, row.offset);
    EXPECT_EQ(cv::norm(f, greyAgain, cv::NORM_INF), 0.0) << "the input stays unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    Images, BoxGaussianDirect,
    ::testing::Values(BlurRow{"odd_size_sigma_3", {61, 37}, 3.0},
                      BlurRow{"sigma_65_wider_than_image", {90, 70}, 65.0},
                      BlurRow{"single_column_sigma_5", {1, 40}, 5.0},
                      BlurRow{"single_pixel", {1, 1}, 65.0},
                      // Not 8-bit grey levels: fractions and negative values.
                      BlurRow{"fractional_negative_sigma_4", {47, 29}, 4.0, 0.37, -20.25},
                      BlurRow{"beyond_255_sigma_65", {80, 60}, 65.0, 3.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxGaussian, KeepsAUniformImageAndItsMean) {
    const cv::Mat flat(50, 80, CV_32F, cv::Scalar(128));
    EXPECT_EQ(cv::norm(boxGaussian(flat, 65.0), flat, cv::NORM_INF), 0.0);
}

}  // namespace
}  // namespace zelk::book
