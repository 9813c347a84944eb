// The Young-van Vliet recursive Gaussian: bit-exact against a plain padded
// evaluation of the same recursion, and close to OpenCV's Gaussian blur.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "recursive_gaussian.h"

namespace vellora::imgproc {
namespace {

// One line, padded with three copies of each edge sample, filtered forward
// then backward in place; the padding itself is never filtered.
void referenceLine(std::vector<float>& line, const YoungVanVlietCoefficients& c) {
    const int n = static_cast<int>(line.size());
    std::vector<float> p(n + 6);
    for (int i = 0; i < 3; ++i) {
        p[i] = line.front();
        p[n + 3 + i] = line.back();
    }
    for (int i = 0; i < n; ++i) p[i + 3] = line[i];
    for (int i = 3; i < n + 3; ++i) {
        p[i] = c.B * p[i] + (c.b1 * p[i - 1] + c.b2 * p[i - 2] + c.b3 * p[i - 3]) / c.b0;
    }
    for (int i = n + 2; i >= 3; --i) {
        p[i] = c.B * p[i] + (c.b1 * p[i + 1] + c.b2 * p[i + 2] + c.b3 * p[i + 3]) / c.b0;
    }
    for (int i = 0; i < n; ++i) line[i] = p[i + 3];
}

cv::Mat referenceBlur(const cv::Mat& bgr, float sigma) {
    const YoungVanVlietCoefficients c = youngVanVlietCoefficients(sigma);
    cv::Mat plane;
    bgr.convertTo(plane, CV_32FC3);
    for (int ch = 0; ch < 3; ++ch) {
        for (int y = 0; y < plane.rows; ++y) {
            std::vector<float> line(plane.cols);
            for (int x = 0; x < plane.cols; ++x) line[x] = plane.at<cv::Vec3f>(y, x)[ch];
            referenceLine(line, c);
            for (int x = 0; x < plane.cols; ++x) plane.at<cv::Vec3f>(y, x)[ch] = line[x];
        }
        for (int x = 0; x < plane.cols; ++x) {
            std::vector<float> line(plane.rows);
            for (int y = 0; y < plane.rows; ++y) line[y] = plane.at<cv::Vec3f>(y, x)[ch];
            referenceLine(line, c);
            for (int y = 0; y < plane.rows; ++y) plane.at<cv::Vec3f>(y, x)[ch] = line[y];
        }
    }
    cv::Mat out(bgr.size(), CV_8UC3);
    for (int y = 0; y < out.rows; ++y) {
        for (int x = 0; x < out.cols; ++x) {
            for (int ch = 0; ch < 3; ++ch) {
                const int v = static_cast<int>(plane.at<cv::Vec3f>(y, x)[ch]);
                out.at<cv::Vec3b>(y, x)[ch] = static_cast<uchar>(std::min(255, std::max(0, v)));
            }
        }
    }
    return out;
}

cv::Mat texturedImage(cv::Size size, int seed) {
    cv::Mat image(size, CV_8UC3);
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    // Some structure on top of the noise: bars and a dark disc.
    cv::rectangle(image, cv::Rect(size.width / 4, 0, std::max(1, size.width / 8), size.height),
                  cv::Scalar(250, 240, 230), cv::FILLED);
    cv::circle(image, cv::Point(size.width / 2, size.height / 2), std::max(1, size.height / 4),
               cv::Scalar(5, 10, 20), cv::FILLED);
    return image;
}

struct ExactRow {
    std::string name;
    cv::Size size;
    float sigma;
};

void PrintTo(const ExactRow& row, std::ostream* os) {
    *os << row.name;
}

class RecursiveGaussianExact : public ::testing::TestWithParam<ExactRow> {};

TEST_P(RecursiveGaussianExact, MatchesThePlainRecursionBitForBit) {
    const ExactRow& row = GetParam();
    const cv::Mat image = texturedImage(row.size, row.size.area());
    const cv::Mat fast = youngVanVlietBlur(image, row.sigma);
    const cv::Mat plain = referenceBlur(image, row.sigma);
    ASSERT_EQ(fast.size(), image.size());
    ASSERT_EQ(fast.type(), CV_8UC3);
    EXPECT_EQ(cv::norm(fast, plain, cv::NORM_INF), 0.0);
}

INSTANTIATE_TEST_SUITE_P(OddSizesAndSigmas, RecursiveGaussianExact,
                         ::testing::Values(ExactRow{"OnePixel", {1, 1}, 75.0f},
                                           ExactRow{"OneRow", {37, 1}, 75.0f},
                                           ExactRow{"OneColumn", {1, 29}, 75.0f},
                                           ExactRow{"TwoByTwo", {2, 2}, 75.0f},
                                           ExactRow{"RowsAcrossBlocks", {23, 37}, 75.0f},
                                           ExactRow{"WideStrips", {701, 19}, 75.0f},
                                           ExactRow{"SmallSigmaMiddleFit", {45, 33}, 1.5f},
                                           ExactRow{"TinySigmaConstantQ", {17, 13}, 0.3f},
                                           ExactRow{"SigmaFive", {64, 48}, 5.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(RecursiveGaussian, CoefficientsFollowTheLargeSigmaFit) {
    const YoungVanVlietCoefficients c = youngVanVlietCoefficients(75.0f);
    const double q = 0.98711 * 75 - 0.96330;
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
    const double b3 = 0.422205 * q * q * q;
    EXPECT_NEAR(c.b0, b0, b0 * 1e-5);
    EXPECT_NEAR(c.b3, b3, b3 * 1e-5);
    // Unit gain of the whole recursion: B = 1 - (b1 + b2 + b3) / b0.
    EXPECT_NEAR(c.B + (static_cast<double>(c.b1) + c.b2 + c.b3) / c.b0, 1.0, 1e-6);
    EXPECT_GT(c.B, 0.0f);
}

TEST(RecursiveGaussian, CloseToOpenCVGaussianBlurAwayFromTheBorder) {
    // A large page-like image: smooth shading plus print. The two blurs differ
    // in border handling, so compare the interior only.
    cv::Mat image(620, 640, CV_8UC3);
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            image.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<uchar>(120 + x / 12), static_cast<uchar>(200 - y / 10),
                          static_cast<uchar>(150 + (x + y) / 30));
        }
    }
    for (int y = 150; y < 470; y += 24) {
        cv::rectangle(image, cv::Rect(150, y, 340, 8), cv::Scalar(20, 20, 20), cv::FILLED);
    }
    const cv::Mat recursive = youngVanVlietBlur(image, 75.0f);
    cv::Mat reference;
    cv::GaussianBlur(image, reference, cv::Size(0, 0), 75.0);
    // At least 3 sigma from every border.
    const cv::Rect interior(230, 230, 180, 160);
    cv::Mat difference;
    cv::absdiff(recursive(interior), reference(interior), difference);
    double worst = 0;
    cv::minMaxLoc(difference.reshape(1), nullptr, &worst);
    // The third-order fit is not an exact Gaussian, the single-precision
    // coefficients keep the gain within a fraction of a percent per pass, and
    // the result is truncated rather than rounded.
    EXPECT_LE(worst, 6.0);
    EXPECT_LE(cv::mean(difference)[0], 2.0);
    std::cout << "interior difference: worst " << worst << ", mean " << cv::mean(difference)[0]
              << "\n";
    // And it really blurs: the print is gone from the background.
    cv::Mat stripes;
    cv::absdiff(recursive(cv::Rect(230, 300, 180, 24)), recursive(cv::Rect(230, 312, 180, 24)),
                stripes);
    EXPECT_LE(cv::mean(stripes)[0], 2.0);
}

TEST(RecursiveGaussian, ConstantImageStaysWithinOneLevel) {
    for (int value : {0, 1, 128, 254, 255}) {
        const cv::Mat image(120, 90, CV_8UC3, cv::Scalar::all(value));
        const cv::Mat blurred = youngVanVlietBlur(image, 75.0f);
        double lo = 0, hi = 0;
        cv::minMaxLoc(blurred.reshape(1), &lo, &hi);
        EXPECT_GE(lo, value - 1) << value;
        EXPECT_LE(hi, std::min(255, value + 1)) << value;
    }
}

}  // namespace
}  // namespace vellora::imgproc
