// ZELK_OptimizeBook through the built library: straightened edges, the
// alternating trims, the flat-field grey, the output size and fingers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include <opencv2/imgproc.hpp>

#include "book_fixture.h"

namespace zelk::book::testing {
namespace {

struct Optimized {
    int16_t status = 0;
    OutputImage out{0};
    std::vector<uint8_t> input;  // the caller's bytes after the call
};

Optimized optimize(const cv::Mat& rgb, int threshold, int blackWhite) {
    Optimized r;
    r.input = packedBytes(rgb);
    r.out = OutputImage(size_t(rgb.rows) * rgb.rows);  // >= 0.71 x rows x rows
    r.status = bookExports().optimizeBook(r.input.data(), rgb.cols, rgb.rows, &r.out.record,
                                          threshold, blackWhite);
    EXPECT_TRUE(r.out.tailUntouched());
    return r;
}

int expectedWidth(int height) {
    return static_cast<int>((height - 10) * 0.71);
}

// Row of the paper's top edge in column x: the first row brighter than 128.
int topEdgeRow(const cv::Mat& rgb, int x) {
    for (int y = 0; y < rgb.rows; ++y) {
        if (rgb.at<cv::Vec3b>(y, x)[1] > 128) return y;
    }
    return rgb.rows;
}
int bottomEdgeRow(const cv::Mat& rgb, int x) {
    for (int y = rgb.rows - 1; y >= 0; --y) {
        if (rgb.at<cv::Vec3b>(y, x)[1] > 128) return y;
    }
    return -1;
}

struct Spread {
    int top, bottom;
};

// Max - min of the edge rows over the columns away from the sides.
Spread edgeSpread(const cv::Mat& rgb) {
    int tMin = rgb.rows, tMax = 0, bMin = rgb.rows, bMax = 0;
    for (int x = rgb.cols / 10; x < rgb.cols * 9 / 10; ++x) {
        const int t = topEdgeRow(rgb, x), b = bottomEdgeRow(rgb, x);
        tMin = std::min(tMin, t);
        tMax = std::max(tMax, t);
        bMin = std::min(bMin, b);
        bMax = std::max(bMax, b);
    }
    return {tMax - tMin, bMax - bMin};
}

struct FlattenRow {
    const char* name;
    bool leftPage;
};

std::ostream& operator<<(std::ostream& os, const FlattenRow& r) {
    return os << r.name;
}

class Flattening : public ::testing::TestWithParam<FlattenRow> {};

TEST_P(Flattening, StraightensTheCurvedTopAndBottomEdges) {
    const bool left = GetParam().leftPage;
    const cv::Mat page = drawCurvedPage(cv::Size(900, 1300), 70, /*gutterRight=*/left, true);
    const Spread before = edgeSpread(page);
    ASSERT_GE(before.top, 40);
    ASSERT_GE(before.bottom, 40);

    makeNextPageLeft();
    if (!left) {
        // Spend the left-page call.
        ASSERT_EQ(optimize(page, 128, 0).status, 1);
    }
    const Optimized r = optimize(page, 128, 0);
    ASSERT_EQ(r.status, 1);
    const Spread after = edgeSpread(r.out.view());
    std::cout << "[ measured ] " << GetParam().name << ": top edge spread " << before.top << " -> "
              << after.top << " rows, bottom edge " << before.bottom << " -> " << after.bottom
              << "\n";
    EXPECT_LE(after.top, 4);
    EXPECT_LE(after.bottom, 4);
    // The text is still there.
    cv::Mat grey;
    cv::cvtColor(r.out.view(), grey, cv::COLOR_RGB2GRAY);
    EXPECT_GT(cv::countNonZero(grey < 100), int(grey.total() / 20));
}

INSTANTIATE_TEST_SUITE_P(Pages, Flattening,
                         ::testing::Values(FlattenRow{"left_page", true},
                                           FlattenRow{"right_page", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptimizeBook, SuccessiveCallsTrimTheGutterSideInTurn) {
    // Grey columns coded by x, the same in every row: flattening moves rows
    // only, so each result is the resized trim of the input.
    cv::Mat page(240, 300, CV_8UC3);
    for (int x = 0; x < page.cols; ++x) {
        const uint8_t v = static_cast<uint8_t>(x * 255 / (page.cols - 1));
        page.col(x).setTo(cv::Scalar(v, v, v));
    }
    auto expected = [&](int firstColumn) {
        cv::Mat trimmed = page(cv::Rect(firstColumn, 5, page.cols - 10, page.rows - 10)), resized;
        cv::resize(trimmed, resized, cv::Size(expectedWidth(page.rows), page.rows - 10), 0, 0,
                   cv::INTER_LINEAR);
        return resized;
    };
    makeNextPageLeft();
    for (int call = 0; call < 3; ++call) {
        const Optimized r = optimize(page, 0, 0);
        ASSERT_EQ(r.status, 1);
        const int firstColumn = call % 2 == 0 ? 0 : 10;  // left, right, left
        EXPECT_LE(cv::norm(r.out.view(), expected(firstColumn), cv::NORM_INF), 1.0)
            << "call " << call;
    }
}

TEST(OptimizeBook, RefusedCallsDoNotAdvanceTheSides) {
    cv::Mat page(100, 120, CV_8UC3, cv::Scalar(200, 200, 200));
    page.colRange(0, 12).setTo(cv::Scalar(255, 0, 0));
    makeNextPageLeft();
    std::vector<uint8_t> bytes = packedBytes(page);
    EXPECT_EQ(bookExports().optimizeBook(bytes.data(), page.cols, page.rows, nullptr, 128, 0), -3);
    EXPECT_EQ(bookExports().optimizeBook(nullptr, page.cols, page.rows, nullptr, 128, 0), -1);
    const Optimized r = optimize(page, 128, 0);
    ASSERT_EQ(r.status, 1);
    const cv::Vec3b px = r.out.view().at<cv::Vec3b>(r.out.record.height / 2, 2);
    EXPECT_GT(px[0], 200) << "still a left page: its red outer columns are kept";
    EXPECT_LT(px[1], 60);
}

TEST(OptimizeBook, BlackWhiteOfUniformGrey128IsGreen254Red254Blue255) {
    const cv::Mat grey(300, 200, CV_8UC3, cv::Scalar(128, 128, 128));
    const Optimized r = optimize(grey, 100, 1);
    ASSERT_EQ(r.status, 1);
    const cv::Mat out = r.out.view();
    ASSERT_EQ(out.rows, 290);
    ASSERT_EQ(out.cols, expectedWidth(300));
    std::vector<cv::Mat> rgb;
    cv::split(out, rgb);
    for (int c = 0; c < 3; ++c) {
        double lo, hi;
        cv::minMaxLoc(rgb[c], &lo, &hi);
        const double want = c == 2 ? 255 : 254;  // R, G 254; B 254 + 10.5 saturates
        EXPECT_EQ(lo, want) << "channel " << c;
        EXPECT_EQ(hi, want) << "channel " << c;
    }
}

TEST(OptimizeBook, ConvertsTheCallersBufferToBgrInPlace) {
    cv::Mat page(40, 50, CV_8UC3, cv::Scalar(10, 20, 30));
    const Optimized r = optimize(page, 100, 0);
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(r.input[0], 30);
    EXPECT_EQ(r.input[1], 20);
    EXPECT_EQ(r.input[2], 10);
    EXPECT_EQ(r.input[r.input.size() - 3], 30);
}

struct SizeRow {
    const char* name;
    cv::Size size;
    int blackWhite;
};

std::ostream& operator<<(std::ostream& os, const SizeRow& r) {
    return os << r.name;
}

class OutputSize : public ::testing::TestWithParam<SizeRow> {};

TEST_P(OutputSize, IsHeightMinusTenByTruncatedPoint71OfIt) {
    const SizeRow& row = GetParam();
    cv::Mat page(row.size, CV_8UC3);
    cv::RNG(3).fill(page, cv::RNG::UNIFORM, 0, 256);
    const Optimized r = optimize(page, 120, row.blackWhite);
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(r.out.record.height, row.size.height - 10);
    EXPECT_EQ(r.out.record.width, expectedWidth(row.size.height));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OutputSize,
    ::testing::Values(SizeRow{"smallest_accepted", {11, 12}, 0},
                      SizeRow{"smallest_accepted_black_white", {11, 12}, 1},
                      SizeRow{"odd_sizes", {37, 23}, 0},
                      SizeRow{"wide_page", {900, 110}, 1},   // 100 x 0.71 truncates to 70
                      SizeRow{"tall_page", {60, 1003}, 0}),  // 993 x 0.71 = 705.03
    [](const auto& info) { return std::string(info.param.name); });

// Fingers at the outer edge are painted out: white in black-and-white,
// light grey near the top in colour, the page above or below otherwise.
struct FingerRow {
    const char* name;
    bool leftPage;
    int blackWhite;
    int fingerRow;    // centre row of the finger in the input
    cv::Vec3b paint;  // expected colour where the finger was (R, G, B)
};

std::ostream& operator<<(std::ostream& os, const FingerRow& r) {
    return os << r.name;
}

class Fingers : public ::testing::TestWithParam<FingerRow> {};

int skinPixels(const cv::Mat& rgb, cv::Rect area) {
    cv::Mat ycrcb, mask;
    cv::cvtColor(rgb(area), ycrcb, cv::COLOR_RGB2YCrCb);
    cv::inRange(ycrcb, cv::Scalar(0, 135, 106), cv::Scalar(255, 174, 128), mask);
    return cv::countNonZero(mask);
}

TEST_P(Fingers, ArePaintedOut) {
    const FingerRow& row = GetParam();
    cv::Mat page(1000, 700, CV_8UC3, cv::Scalar(kPaper[0], kPaper[1], kPaper[2]));
    const int outer = row.leftPage ? 0 : page.cols - 1;
    const int tip = row.leftPage ? 140 : page.cols - 141;
    cv::line(page, cv::Point(outer, row.fingerRow), cv::Point(tip, row.fingerRow),
             cv::Scalar(kSkin[0], kSkin[1], kSkin[2]), 40);
    const cv::Rect fingerArea(row.leftPage ? 0 : page.cols - 141, row.fingerRow - 20, 141, 41);
    ASSERT_GT(skinPixels(page, fingerArea), 4000);

    makeNextPageLeft();
    if (!row.leftPage) {
        ASSERT_EQ(optimize(page, 128, row.blackWhite).status, 1);  // spend the left-page call
    }
    const Optimized r = optimize(page, 128, row.blackWhite);
    ASSERT_EQ(r.status, 1);
    const cv::Mat out = r.out.view();

    // The finger's area in the output: rows shift by the 5-row trim, columns
    // scale by the resize. Leave out the outermost output columns, which the
    // painting does not reach.
    const double sx = out.cols / double(page.cols - 10);
    const int x0 = row.leftPage ? 3 : int((page.cols - 151) * sx);
    const int x1 = row.leftPage ? int(130 * sx) : out.cols - 3;
    const cv::Rect outArea(x0, row.fingerRow - 5 - 18, x1 - x0, 36);
    EXPECT_EQ(skinPixels(out, outArea), 0);
    const cv::Scalar mean = cv::mean(out(outArea));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(mean[c], row.paint[c], 2.0) << "channel " << c;
}

const cv::Vec3b kWhite(255, 255, 255);
const cv::Vec3b kLightGrey(211, 211, 211);

INSTANTIATE_TEST_SUITE_P(
    Pages, Fingers,
    ::testing::Values(FingerRow{"left_page_black_white", true, 1, 500, kWhite},
                      FingerRow{"right_page_black_white", false, 1, 500, kWhite},
                      // Colour, finger well inside the page: the page 65 rows away.
                      FingerRow{"left_page_colour_mid", true, 0, 500, kPaper},
                      FingerRow{"right_page_colour_mid", false, 0, 500, kPaper},
                      // Colour, finger near the top edge (top < 82): light grey.
                      FingerRow{"left_page_colour_near_top", true, 0, 70, kLightGrey},
                      FingerRow{"right_page_colour_near_bottom", false, 0, 940, kLightGrey}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelk::book::testing
