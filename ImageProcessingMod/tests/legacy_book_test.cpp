// The legacy book functions: histogram valley and top-edge flattening
// directly, and ZELK_GetBookCornerPoint, ZELK_GetSplitBook and
// ZELK_OptimizeBook (with the fourth threshold setting) through the built .so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "cards_pages_fixtures.h"
#include "legacy_book.h"
#include "recursive_gaussian.h"
#include "threshold_settings.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::CardsPagesExports;
using testing::filledQuad;
using testing::identical;
using testing::OutputImage;
using testing::quadFromSlots;
using testing::sameQuad;
using testing::slot;

// ---- histogramValley ----

Histogram gaussianMixture(std::initializer_list<std::array<double, 3>> modes) {
    Histogram h{};
    for (int v = 0; v < 256; ++v) {
        double sum = 0;
        for (const auto& [mean, sigma, weight] : modes) {
            sum += weight * std::exp(-0.5 * (v - mean) * (v - mean) / (sigma * sigma));
        }
        // A little comb on top so that smoothing has work to do.
        h[v] = static_cast<std::int32_t>(sum) + (v % 3 == 0 ? 40 : 0);
    }
    return h;
}

TEST(HistogramValley, TwoSpikesGiveTheBinAfterTheFirst) {
    Histogram h{};
    h[30] = 5000;
    h[215] = 9000;
    // Bin 31 is the first with h[30] >= h[31] <= h[32]; the result is 31 - 1.
    EXPECT_EQ(histogramValley(h), 30);
}

TEST(HistogramValley, SmoothedBimodalHistogramSplitsBetweenTheModes) {
    const int valley = histogramValley(gaussianMixture({{60, 10, 3000}, {180, 15, 5000}}));
    EXPECT_GT(valley, 80);
    EXPECT_LT(valley, 150);
}

TEST(HistogramValley, NoTwoMaximaGivesMinusOne) {
    EXPECT_EQ(histogramValley(gaussianMixture({{120, 20, 5000}})), -1);
    EXPECT_EQ(histogramValley(Histogram{}), -1);
    Histogram rising{};
    for (int v = 0; v < 256; ++v) rising[v] = v;
    EXPECT_EQ(histogramValley(rising), -1);
}

// ---- flattenTopEdge ----

// A B, G, R page (grey 120) on a dark background (grey 20) whose top edge
// bulges up in the middle, spanning columns 100 .. 699 of 800.
cv::Mat curvedPage() {
    cv::Mat image(500, 800, CV_8UC3, cv::Scalar(20, 20, 20));
    std::vector<cv::Point> outline;
    for (int x = 100; x < 700; ++x) {
        const double t = (x - 400) / 300.0;
        outline.emplace_back(x, static_cast<int>(30 + 50 * t * t));
    }
    outline.emplace_back(699, 470);
    outline.emplace_back(100, 470);
    cv::fillPoly(image, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(120, 120, 120));
    // Stripes in the page-free columns, below the page level.
    for (int y = 0; y < image.rows; y += 8) {
        image(cv::Rect(0, y, 100, 3)).setTo(cv::Scalar(50, 45, 40));
    }
    return image;
}

TEST(FlattenTopEdge, PullsEveryPageColumnsEdgeToTheTopRow) {
    const cv::Mat page = curvedPage();
    const cv::Mat flat = flattenTopEdge(page, 60);
    ASSERT_EQ(flat.size(), page.size());
    for (int x = 110; x < 690; x += 20) {
        EXPECT_GT(flat.at<cv::Vec3b>(1, x)[0], 100) << "column " << x;
    }
    // The correction fades out: the lower half is as it was.
    EXPECT_TRUE(identical(flat.rowRange(250, 500), page.rowRange(250, 500)));
}

TEST(FlattenTopEdge, ColumnsWithoutPagePixelsAreNotStretched) {
    const cv::Mat page = curvedPage();
    const cv::Mat flat = flattenTopEdge(page, 60);
    EXPECT_TRUE(identical(flat.colRange(0, 100), page.colRange(0, 100)));
    EXPECT_TRUE(identical(flat.colRange(700, 800), page.colRange(700, 800)));
    // No page at all: nothing moves.
    EXPECT_TRUE(identical(flattenTopEdge(page, 200), page));
}

// ---- ZELK_OptimizeBook ----

struct Optimized {
    std::int16_t status = 0;
    cv::Mat image;
};

Optimized optimizeBook(const cv::Mat& rgb, int flatten, int enhance) {
    std::vector<std::uint8_t> input = bytesOf(rgb);
    OutputImage out(rgb.total());
    Optimized r;
    r.status = CardsPagesExports::instance().optimizeBook(input.data(), rgb.cols, rgb.rows,
                                                          &out.record, flatten, enhance);
    if (r.status == 1) r.image = out.view().clone();
    return r;
}

TEST(OptimizeBook, NoFlatteningAndNoEnhancementReturnTheInput) {
    const cv::Mat page = testing::swapped(curvedPage());
    const Optimized r = optimizeBook(page, 0, 0);
    ASSERT_EQ(r.status, 1);
    EXPECT_TRUE(identical(r.image, page));
    // Other option values do nothing either.
    const Optimized other = optimizeBook(page, 7, 3);
    ASSERT_EQ(other.status, 1);
    EXPECT_TRUE(identical(other.image, page));
}

TEST(OptimizeBook, LargeFlattenedPageIsTrimmedAndRescaledToTheBookRatio) {
    cv::Mat page(2000, 3000, CV_8UC3, cv::Scalar(25, 25, 25));
    cv::rectangle(page, cv::Rect(150, 120, 2700, 1760), cv::Scalar(210, 205, 200), cv::FILLED);
    const Optimized r = optimizeBook(page, 1, 0);
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(r.image.cols, 1417);  // 0.71 x 1996 = 1417.16
    EXPECT_EQ(r.image.rows, 1996);
}

TEST(OptimizeBook, FourthThresholdSettingDecidesWhatCountsAsPage) {
    auto& lib = CardsPagesExports::instance();
    const cv::Mat page = testing::swapped(curvedPage());  // page grey 120, background 20

    ASSERT_EQ(lib.setThresholdValue(47, 37, 37, 150), 1);
    const Optimized above = optimizeBook(page, 1, 0);
    ASSERT_EQ(above.status, 1);
    // Nothing is brighter than 150: no page, no stretch.
    EXPECT_TRUE(identical(above.image, page));

    ASSERT_EQ(lib.setThresholdValue(47, 37, 37, 60), 1);
    const Optimized below = optimizeBook(page, 1, 0);
    ASSERT_EQ(below.status, 1);
    EXPECT_FALSE(identical(below.image, page));
    EXPECT_GT(below.image.at<cv::Vec3b>(1, 400)[0], 100);  // page pulled up to the top

    // Out of range: replaced by 60, the same page as above.
    ASSERT_EQ(lib.setThresholdValue(300, -1, 10, 256), 1);
    EXPECT_TRUE(identical(optimizeBook(page, 1, 0).image, below.image));
    lib.setThresholdValue(47, 37, 37, 60);
}

// Plain evaluation of the contrast step on an image without hands and dark
// border blobs: per channel the mean of all bytes (integer division), then
// every byte t + mean x 1.3 with t = (value - mean) x 1.5, both truncated
// toward zero, limited to 0..255.
cv::Mat contrastReference(const cv::Mat& image) {
    const std::int64_t pixels = static_cast<std::int64_t>(image.total());
    std::int64_t sums[3] = {0, 0, 0};
    for (auto it = image.begin<cv::Vec3b>(); it != image.end<cv::Vec3b>(); ++it) {
        for (int c = 0; c < 3; ++c) sums[c] += (*it)[c];
    }
    cv::Mat result = image.clone();
    for (auto it = result.begin<cv::Vec3b>(); it != result.end<cv::Vec3b>(); ++it) {
        for (int c = 0; c < 3; ++c) {
            const std::int64_t mean = sums[c] / pixels;
            const double t = std::trunc(((*it)[c] - mean) * 1.5);
            const double value = std::trunc(t + mean * 1.3);
            (*it)[c] = static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, value)));
        }
    }
    return result;
}

TEST(OptimizeBook, ContrastEnhancementStretchesEveryByteAroundItsChannelMean) {
    // R and G ramps across and down, blue the largest channel (so no pixel is
    // skin) and every pixel far above the dark level 75: the contrast step
    // alone decides the result. Bytes below the mean give negative t, which
    // is truncated toward zero (-70.5 -> -70); blue saturates at 255.
    cv::Mat page(48, 64, CV_8UC3);
    for (int y = 0; y < page.rows; ++y) {
        for (int x = 0; x < page.cols; ++x) {
            page.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<uchar>(90 + 2 * x), static_cast<uchar>(95 + 2 * y),
                          static_cast<uchar>(220 + (x + y) % 36));
        }
    }
    const cv::Mat expected = contrastReference(page);
    double low = 0, high = 0;
    cv::minMaxLoc(expected.reshape(1, static_cast<int>(expected.total())).col(0), &low, &high);
    ASSERT_GT(high - low, 126) << "the red ramp (90 .. 216) is stretched";

    const Optimized r = optimizeBook(page, 0, 2);
    ASSERT_EQ(r.status, 1);
    EXPECT_TRUE(identical(r.image, expected));
}

TEST(OptimizeBook, ContrastEnhancementStretchesAroundTheChannelMeans) {
    // Uniform (100, 150, 200): each value is its channel's mean, so t = 0 and
    // the byte becomes mean x 1.3 truncated: 130, 195, 260 -> 255.
    const cv::Mat page(60, 80, CV_8UC3, cv::Scalar(100, 150, 200));
    const Optimized r = optimizeBook(page, 0, 2);
    ASSERT_EQ(r.status, 1);
    EXPECT_TRUE(identical(r.image, cv::Mat(page.size(), CV_8UC3, cv::Scalar(130, 195, 255))));
}

TEST(OptimizeBook, FlatFieldQuotientsAreRoundedToTheNearestAfterAddingOneHalf) {
    // Bytes between 90 and 250 (no dark border blobs): the result is the
    // division step alone. Plain evaluation of that step against the
    // library's sigma-75 background: src / background x 255 in single
    // precision, plus 0.5, rounded to the nearest integer (ties to even),
    // limited to 0..255.
    cv::Mat page(29, 41, CV_8UC3);
    cv::RNG(41).fill(page, cv::RNG::UNIFORM, 90, 251);
    const cv::Mat background = youngVanVlietBlur(page, 75.0f);
    cv::Mat expected(page.size(), CV_8UC3);
    int lifted = 0;  // bytes one level above what truncation would give
    for (int i = 0; i < static_cast<int>(page.total()) * 3; ++i) {
        const std::uint8_t s = page.data[i], b = background.data[i];
        std::uint8_t q = 255;
        if (b != 0) {
            const float value = static_cast<float>(s) / static_cast<float>(b) * 255.0f + 0.5f;
            q = static_cast<std::uint8_t>(std::min(255.0f, std::nearbyint(value)));
            if (std::nearbyint(value) != std::trunc(value) && value < 255.0f) ++lifted;
        }
        expected.data[i] = q;
    }
    ASSERT_GT(lifted, 0) << "the fixture must tell the two roundings apart";

    const Optimized r = optimizeBook(page, 0, 1);
    ASSERT_EQ(r.status, 1);
    EXPECT_TRUE(identical(r.image, expected));
}

TEST(OptimizeBook, FlatFieldEnhancementWhitensPaperAndPaintsBorderBlobs) {
    cv::Mat page(300, 400, CV_8UC3, cv::Scalar(180, 180, 180));
    cv::rectangle(page, cv::Rect(0, 100, 30, 80), cv::Scalar(10, 10, 10), cv::FILLED);
    const Optimized r = optimizeBook(page, 0, 1);
    ASSERT_EQ(r.status, 1);
    // The dark blob at the left border: B, G, R = 255, 254, 255 is R, G, B 255, 254, 255.
    EXPECT_EQ(r.image.at<cv::Vec3b>(140, 10), cv::Vec3b(255, 254, 255));
    // Paper far from the blob comes out close to white.
    EXPECT_GE(r.image.at<cv::Vec3b>(150, 300)[1], 250);
}

// ---- ZELK_GetBookCornerPoint (legacy) ----

struct BookTruth {
    cv::Point tl, gt, tr, bl, gb, br;
};

// An open book on a dark desk: both pages one bright region whose top edge
// dips towards the gutter and whose bottom edge rises towards it.
cv::Mat bookFrame(cv::Size size, const BookTruth& t) {
    const std::vector<cv::Point2f> outline = {t.tl, t.gt, t.tr, t.br, t.gb, t.bl};
    return testing::drawFrame(size, {outline}, 4.0);
}

TEST(GetBookCornerPoint, FindsBothPagesOfAnOpenBook) {
    const BookTruth t{{200, 150}, {800, 200}, {1400, 150}, {200, 850}, {800, 800}, {1400, 850}};
    const cv::Mat frame = bookFrame({1600, 1000}, t);
    std::vector<std::uint8_t> input = bytesOf(frame);
    CornerQuad first = filledQuad(5), second = filledQuad(5);
    ASSERT_EQ(CardsPagesExports::instance().getBookCornerPoint(input.data(), frame.cols, frame.rows,
                                                               &first, &second),
              1);
    const auto near = [](cv::Point2f got, cv::Point want) {
        return cv::norm(got - cv::Point2f(want)) < 25.0;
    };
    // Left page (BL, GT, TL, GB), right page (GB, TR, GT, BR).
    EXPECT_TRUE(near(slot(first, 0), t.bl)) << slot(first, 0);
    EXPECT_TRUE(near(slot(first, 1), t.gt)) << slot(first, 1);
    EXPECT_TRUE(near(slot(first, 2), t.tl)) << slot(first, 2);
    EXPECT_TRUE(near(slot(first, 3), t.gb)) << slot(first, 3);
    EXPECT_EQ(slot(second, 0), slot(first, 3));
    EXPECT_TRUE(near(slot(second, 1), t.tr)) << slot(second, 1);
    EXPECT_EQ(slot(second, 2), slot(first, 1));
    EXPECT_TRUE(near(slot(second, 3), t.br)) << slot(second, 3);
    // The caller's frame is only read.
    EXPECT_EQ(input, bytesOf(frame));
}

TEST(GetBookCornerPoint, NothingOrTooLittleGivesZeroQuads) {
    struct Case {
        std::string name;
        cv::Mat frame;
        std::int16_t status;
    };
    const std::vector<Case> cases = {
        {"UniformDesk", cv::Mat(600, 900, CV_8UC3, cv::Scalar(40, 40, 40)), -2},
        {"NarrowBook",
         bookFrame({500, 400}, {{60, 60}, {250, 80}, {440, 60}, {60, 340}, {250, 320}, {440, 340}}),
         -9},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> input = bytesOf(c.frame);
        CornerQuad first = filledQuad(9), second = filledQuad(9);
        EXPECT_EQ(CardsPagesExports::instance().getBookCornerPoint(input.data(), c.frame.cols,
                                                                   c.frame.rows, &first, &second),
                  c.status)
            << c.name;
        EXPECT_TRUE(sameQuad(first, CornerQuad{})) << c.name;
        EXPECT_TRUE(sameQuad(second, CornerQuad{})) << c.name;
    }
}

// ---- ZELK_GetSplitBook (legacy) ----

const cv::Vec3b kPaper(220, 218, 214);  // R, G, B
const cv::Scalar kSkin(224, 172, 140);  // R, G, B
const cv::Vec3b kHandGrey(42, 34, 32);  // R, G, B of B, G, R = 32, 34, 42

// Two pages side by side (x 100..599 and 600..1099, y 100..699) on a dark
// desk, gutter at x = 600; optionally a hand entering from the left border.
cv::Mat twoPages(bool hand, bool rightPage = true) {
    cv::Mat frame(800, 1200, CV_8UC3, cv::Scalar(25, 25, 25));
    const cv::Scalar paper(kPaper[0], kPaper[1], kPaper[2]);
    frame(cv::Rect(100, 100, 500, 600)).setTo(paper);
    if (rightPage) frame(cv::Rect(600, 100, 500, 600)).setTo(paper);
    if (hand) cv::ellipse(frame, {0, 400}, {170, 50}, 0, 0, 360, kSkin, cv::FILLED);
    return frame;
}

const CornerQuad kLeftQuad = quadFromSlots(
    {cv::Point(100, 699), cv::Point(600, 100), cv::Point(100, 100), cv::Point(600, 699)});
const CornerQuad kRightQuad = quadFromSlots(
    {cv::Point(600, 699), cv::Point(1099, 100), cv::Point(600, 100), cv::Point(1099, 699)});

struct Split {
    std::int16_t status = 0;
    OutputImage left{2000 * 2000};
    OutputImage right{2000 * 2000};
};

void splitBook(const cv::Mat& frame, CornerQuad lq, CornerQuad rq, Split& s) {
    std::vector<std::uint8_t> input = bytesOf(frame);
    s.status = CardsPagesExports::instance().getSplitBook(
        input.data(), frame.cols, frame.rows, &s.left.record, &s.right.record, &lq, &rq);
}

TEST(GetSplitBook, CutsBothPagesToThePapersExtent) {
    Split s;
    splitBook(twoPages(false), kLeftQuad, kRightQuad, s);
    ASSERT_EQ(s.status, 1);
    // Widths: the outer corners' distances from the gutter (500 and 499);
    // heights: the paper rows 100 .. 698 of the 799-row warp.
    EXPECT_EQ(s.left.record.width, 500);
    EXPECT_EQ(s.right.record.width, 499);
    EXPECT_NEAR(s.left.record.height, 599, 2);
    EXPECT_NEAR(s.right.record.height, 599, 2);
    const cv::Mat left = s.left.view();
    EXPECT_EQ(left.at<cv::Vec3b>(left.rows / 2, left.cols / 2), kPaper);
    const cv::Mat right = s.right.view();
    EXPECT_EQ(right.at<cv::Vec3b>(right.rows / 2, right.cols / 2), kPaper);
}

TEST(GetSplitBook, HandsFromTheSideBecomeDarkGrey) {
    Split s;
    splitBook(twoPages(true), kLeftQuad, kRightQuad, s);
    ASSERT_EQ(s.status, 1);
    // Frame (120, 400) is under the hand; the left page starts at frame
    // column 100 and, trimmed to the paper, at frame row 100.
    const cv::Mat left = s.left.view();
    EXPECT_EQ(left.at<cv::Vec3b>(300, 20), kHandGrey);
    EXPECT_EQ(left.at<cv::Vec3b>(300, 200), kPaper);
}

TEST(GetSplitBook, UnusableQuadsOrPagesGiveMinusTwo) {
    Split zero;
    splitBook(twoPages(false), CornerQuad{}, kRightQuad, zero);
    EXPECT_EQ(zero.status, -2);
    EXPECT_TRUE(testing::untouched(zero.left));

    CornerQuad horizontal = kLeftQuad;
    horizontal.q[7] = horizontal.q[3];  // gutter ends on the same row
    Split flat;
    splitBook(twoPages(false), horizontal, kRightQuad, flat);
    EXPECT_EQ(flat.status, -2);
    EXPECT_TRUE(testing::untouched(flat.left));

    // No right page: the left page is written, then the right one fails.
    Split half;
    splitBook(twoPages(false, false), kLeftQuad, kRightQuad, half);
    EXPECT_EQ(half.status, -2);
    EXPECT_EQ(half.left.record.width, 500);
    EXPECT_TRUE(testing::untouched(half.right));
}

}  // namespace
}  // namespace vellora::imgproc
