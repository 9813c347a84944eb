// Page binarisation: the streaming integral threshold against a literal
// integral-image evaluation, and ZELK_ThresholdImage through the built .so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "adaptive_threshold.h"
#if VELLORA_IMGPROC_AVX2_KERNEL
#include "adaptive_threshold_avx2.h"
#endif
#include "cards_pages_fixtures.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::CardsPagesExports;
using testing::OutputImage;

// The threshold exactly as written: a 64-bit integral image built from
// 32-bit running column sums, four look-ups per window, the difference taken
// in 32 bits, count = (x2 - x1) * (y2 - y1), the 85 percent rule.
cv::Mat literalThreshold(const cv::Mat& grey) {
    const int rows = grey.rows, cols = grey.cols;
    const int half = (rows / 8) / 2;
    std::vector<std::vector<std::int64_t>> integral(rows, std::vector<std::int64_t>(cols));
    for (int x = 0; x < cols; ++x) {
        std::int32_t c = 0;
        for (int y = 0; y < rows; ++y) {
            c += grey.at<uchar>(y, x);
            integral[y][x] = x == 0 ? c : integral[y][x - 1] + c;
        }
    }
    cv::Mat out(grey.size(), CV_8UC1);
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            const int x1 = std::max(x - half, 0), x2 = std::min(x + half, cols - 1);
            const int y1 = std::max(y - half, 0), y2 = std::min(y + half, rows - 1);
            const std::int64_t count = std::int64_t{x2 - x1} * (y2 - y1);
            const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(
                integral[y2][x2] - integral[y1][x2] - integral[y2][x1] + integral[y1][x1]));
            out.at<uchar>(y, x) =
                std::int64_t{grey.at<uchar>(y, x)} * count >= (std::int64_t{sum} * 85) / 100 ? 255
                                                                                             : 0;
        }
    }
    return out;
}

struct SizeRow {
    std::string name;
    cv::Size size;
};

void PrintTo(const SizeRow& row, std::ostream* os) {
    *os << row.name;
}

class IntegralThresholdExact : public ::testing::TestWithParam<SizeRow> {};

TEST_P(IntegralThresholdExact, MatchesTheLiteralIntegralImage) {
    const cv::Size size = GetParam().size;
    cv::Mat grey(size, CV_8UC1);
    cv::RNG rng(size.area() + 7);
    rng.fill(grey, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(grey, grey, cv::Size(0, 0), 2.0);
    cv::putText(grey, "Ag", cv::Point(size.width / 4, size.height * 3 / 4), cv::FONT_HERSHEY_PLAIN,
                std::max(1, size.height / 30), cv::Scalar(0), 2);
    const cv::Mat literal = literalThreshold(grey);
    // The vector kernels (where the processor has them) and the portable code.
    for (const ThresholdKernel kernel : {ThresholdKernel::Fastest, ThresholdKernel::Portable}) {
        SCOPED_TRACE(kernel == ThresholdKernel::Fastest ? "fastest" : "portable");
        const cv::Mat fast = integralThreshold(grey, kernel);
        EXPECT_EQ(cv::countNonZero(fast != literal), 0);
        // The expanded form writes the same decision into three equal bytes.
        cv::Mat expanded(size, CV_8UC3, cv::Scalar(1, 2, 3));
        integralThresholdExpanded(grey, expanded, kernel);
        std::vector<cv::Mat> channels;
        cv::split(expanded, channels);
        for (const cv::Mat& channel : channels) EXPECT_EQ(cv::countNonZero(channel != literal), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OddSizes, IntegralThresholdExact,
    ::testing::Values(SizeRow{"OnePixel", {1, 1}}, SizeRow{"FewerThanSixteenRows", {40, 15}},
                      SizeRow{"SixteenRows", {9, 16}}, SizeRow{"OneColumn", {1, 120}},
                      SizeRow{"OddWidth", {203, 161}}, SizeRow{"TallerThanWide", {97, 403}},
                      SizeRow{"ManyBands", {150, 700}}, SizeRow{"WideInterior", {1187, 333}}),
    [](const auto& info) { return info.param.name; });

#if VELLORA_IMGPROC_AVX2_KERNEL
// The vector decision forms each grey level's limit in 32-bit lanes; it must
// agree with the 64-bit rule at the limit itself, one above it, and for
// negative sums, for every grey level and window sizes up to the largest it
// takes.
TEST(ThresholdVectorDecision, AgreesWithTheRuleAtEveryLimit) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this processor";
    for (const std::int64_t count : {1LL, 2LL, 7LL, 85LL, 46818LL, 93636LL, 7100000LL}) {
        SCOPED_TRACE(count);
        const std::int64_t a = 100 * count / 85, b = 100 * count % 85;
        ASSERT_LE(a * 255 + 253, INT32_MAX);
        // Columns x in [n, 2n) with half = n read prefix[x + n] - prefix[x - n]:
        // the first n prefix values are zero and the last n are the sums.
        std::vector<std::int32_t> sums;
        std::vector<std::uint8_t> greys;
        for (int g = 0; g < 256; ++g) {
            const std::int64_t limit = (g * 100 * count + 99) / 85;
            for (const std::int64_t sum :
                 {limit - 1, limit, limit + 1, std::int64_t{-1}, std::int64_t{INT32_MIN}}) {
                sums.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX)));
                greys.push_back(static_cast<std::uint8_t>(g));
            }
        }
        const int n = static_cast<int>(sums.size());
        std::vector<std::uint32_t> prefix(3 * n, 0);
        std::vector<std::uint8_t> grey(2 * n, 0), out(2 * n, 7);
        for (int i = 0; i < n; ++i) {
            prefix[2 * n + i] = static_cast<std::uint32_t>(sums[i]);
            grey[n + i] = greys[i];
        }
        avx2::decideInterior(prefix.data(), grey.data(), out.data(), n, 2 * n, n,
                             static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
        int wrong = 0;
        for (int i = 0; i < n; ++i) {
            const std::int64_t sum = sums[i];
            const bool white = sum < 0 || 100 * greys[i] * count + 99 >= 85 * sum;
            if (out[n + i] != (white ? 255 : 0)) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}
#endif

// ---- ZELK_ThresholdImage through the .so ----

cv::Mat runThreshold(const cv::Mat& rgb, std::int16_t& status) {
    std::vector<std::uint8_t> input = bytesOf(rgb);
    OutputImage out(rgb.total());
    status =
        CardsPagesExports::instance().thresholdImage(input.data(), rgb.cols, rgb.rows, &out.record);
    return out.view().clone();
}

TEST(ThresholdImage, UniformImagesBecomeAllWhite) {
    for (int grey : {0, 37, 128, 255}) {
        const cv::Mat page(97, 131, CV_8UC3, cv::Scalar(grey, grey, grey));
        std::int16_t status = 0;
        const cv::Mat result = runThreshold(page, status);
        ASSERT_EQ(status, 1);
        ASSERT_EQ(result.size(), page.size());
        EXPECT_EQ(cv::countNonZero(result.reshape(1) != 255), 0) << "grey " << grey;
    }
}

TEST(ThresholdImage, TextStaysBlackOnASlowlyVaryingPaperShade) {
    // 800 rows: window 100, half 50. Paper shades from 110 on the left to 235
    // on the right and a little from top to bottom; print is dark grey text.
    cv::Mat page(800, 1100, CV_8UC3);
    for (int y = 0; y < page.rows; ++y) {
        for (int x = 0; x < page.cols; ++x) {
            const auto v = static_cast<uchar>(110 + x * 125 / page.cols - y / 40);
            page.at<cv::Vec3b>(y, x) = cv::Vec3b(v, v, static_cast<uchar>(v - 5));
        }
    }
    cv::Mat ink = cv::Mat::zeros(page.size(), CV_8UC1);
    for (int line = 0; line < 12; ++line) {
        cv::putText(ink, "Vellora scans pages 0123", cv::Point(60, 90 + line * 58),
                    cv::FONT_HERSHEY_SIMPLEX, 1.4, cv::Scalar(255), 4);
    }
    page.setTo(cv::Scalar(25, 25, 30), ink);

    std::int16_t status = 0;
    const cv::Mat result = runThreshold(page, status);
    ASSERT_EQ(status, 1);
    cv::Mat grey;
    cv::cvtColor(result, grey, cv::COLOR_RGB2GRAY);
    // Every ink pixel is black ...
    EXPECT_EQ(cv::countNonZero(grey & ink), 0);
    // ... and all paper more than two pixels away from ink is white.
    cv::Mat nearInk;
    cv::dilate(ink, nearInk, cv::Mat(), cv::Point(-1, -1), 2);
    cv::Mat paperBlack = (grey == 0) & (nearInk == 0);
    EXPECT_EQ(cv::countNonZero(paperBlack), 0);
    // Three equal channels.
    std::vector<cv::Mat> channels;
    cv::split(result, channels);
    EXPECT_EQ(cv::countNonZero(channels[0] != channels[1]), 0);
    EXPECT_EQ(cv::countNonZero(channels[0] != channels[2]), 0);
}

// Whole pages through the export, byte for byte against the literal
// threshold of the grey page (the caller's R, G, B bytes exchanged to B, G, R
// and converted with cvtColor code 6): photographed paper with a shadow,
// print and noise, at landscape, portrait, odd, very tall and very wide
// sizes: a faster threshold must keep every byte.
class ThresholdImagePages : public ::testing::TestWithParam<SizeRow> {};

TEST_P(ThresholdImagePages, EqualTheLiteralThresholdOfTheGreyPage) {
    const cv::Size size = GetParam().size;
    cv::Mat page(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const double dx = double(x) / size.width - 0.3, dy = double(y) / size.height - 0.4;
            const int light = int(230 - 120 * (dx * dx + dy * dy));
            page.at<cv::Vec3b>(y, x) =
                cv::Vec3b(cv::saturate_cast<uchar>(light), cv::saturate_cast<uchar>(light - 6),
                          cv::saturate_cast<uchar>(light - 15));
        }
    }
    for (int y = 12; y < size.height; y += 23) {
        cv::putText(page, "Invoice 0042 paid", cv::Point(5 + y % 17, y), cv::FONT_HERSHEY_PLAIN,
                    1.0, cv::Scalar(30, 30, 40), 1);
    }
    cv::rectangle(page, cv::Rect(0, 0, std::max(1, size.width / 12), size.height),
                  cv::Scalar(20, 22, 25), cv::FILLED);
    cv::Mat noise(size, CV_8UC3);
    cv::RNG(size.area()).fill(noise, cv::RNG::UNIFORM, 0, 12);
    page += noise;

    std::int16_t status = 0;
    const cv::Mat result = runThreshold(page, status);
    ASSERT_EQ(status, 1);
    cv::Mat bgr, grey;
    cv::cvtColor(page, bgr, cv::COLOR_RGB2BGR);
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    const cv::Mat literal = literalThreshold(grey);
    std::vector<cv::Mat> channels;
    cv::split(result, channels);
    for (const cv::Mat& channel : channels) EXPECT_EQ(cv::countNonZero(channel != literal), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ThresholdImagePages,
    ::testing::Values(SizeRow{"Landscape", {1024, 768}}, SizeRow{"OddSizes", {1001, 757}},
                      SizeRow{"Portrait", {613, 901}}, SizeRow{"Tall", {500, 3287}},
                      SizeRow{"Taller", {500, 3300}}, SizeRow{"Wide", {2000, 41}}),
    [](const auto& info) { return info.param.name; });

TEST(ThresholdImage, LeavesTheCallersBufferInBlueGreenRedOrder) {
    cv::Mat page(40, 33, CV_8UC3, cv::Scalar(10, 120, 230));
    std::vector<std::uint8_t> input = bytesOf(page);
    OutputImage out(page.total());
    ASSERT_EQ(CardsPagesExports::instance().thresholdImage(input.data(), page.cols, page.rows,
                                                           &out.record),
              1);
    EXPECT_EQ(input[0], 230);
    EXPECT_EQ(input[1], 120);
    EXPECT_EQ(input[2], 10);
}

}  // namespace
}  // namespace vellora::imgproc
