// ZELK_GetSplitBook through the built library: page sizes from the geometry,
// upright pages, untrimmed pages, pages partly outside the frame, and codes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <opencv2/imgproc.hpp>

#include "book_fixture.h"

namespace zelk::book::testing {
namespace {

struct RotatedBook {
    cv::Mat rgb;
    BookTruth truth;
};

// The plain synthetic book turned about the frame centre (counter-clockwise
// for positive degrees), with its truth points turned alike.
RotatedBook rotatedBook(double degrees) {
    const SyntheticBook book = drawOpenBook(BookLayout{});
    if (degrees == 0.0) return {book.rgb, book.truth};
    const cv::Point2f centre(book.rgb.cols / 2.0f, book.rgb.rows / 2.0f);
    const cv::Mat m = cv::getRotationMatrix2D(centre, degrees, 1.0);
    RotatedBook out;
    cv::warpAffine(book.rgb, out.rgb, m, book.rgb.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(30, 32, 36));
    auto turn = [&](cv::Point p) {
        const double x = m.at<double>(0, 0) * p.x + m.at<double>(0, 1) * p.y + m.at<double>(0, 2);
        const double y = m.at<double>(1, 0) * p.x + m.at<double>(1, 1) * p.y + m.at<double>(1, 2);
        return cv::Point(int(std::lround(x)), int(std::lround(y)));
    };
    const BookTruth& t = book.truth;
    out.truth = {turn(t.topLeft),     turn(t.topRight),  turn(t.bottomLeft),
                 turn(t.bottomRight), turn(t.gutterTop), turn(t.gutterBottom)};
    return out;
}

// Page width by the definition, in double precision: the distance from the
// gutter (left quad slots 1 and 3) of the page's outer corner nearer to it.
int expectedPageWidth(const CornerQuad& gutterQuad, cv::Point a, cv::Point b) {
    const cv::Point g1 = slot(gutterQuad, 1), g3 = slot(gutterQuad, 3);
    auto dist = [&](cv::Point c) {
        const double num = std::fabs(double(c.y) * (g1.x - g3.x) + double(c.x) * (g3.y - g1.y) +
                                     (double(g1.y) * g3.x - double(g1.x) * g3.y));
        return num / std::hypot(double(g1.x - g3.x), double(g3.y - g1.y));
    };
    return int(std::min(dist(a), dist(b)));
}

// Upright: text lines run level (rows entirely clear of ink alternate with
// rows mostly ink) and the shaded gutter is on the expected side.
void expectUpright(const cv::Mat& rgb, bool gutterOnRight) {
    ASSERT_FALSE(rgb.empty());
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    const cv::Mat band = grey(cv::Range(grey.rows / 4, 3 * grey.rows / 4),
                              cv::Range(grey.cols / 4, 3 * grey.cols / 4));
    int clearRows = 0, inkRows = 0;
    for (int y = 0; y < band.rows; ++y) {
        const int ink = band.cols - cv::countNonZero(band.row(y) > 100);
        if (ink == 0) ++clearRows;
        if (ink > 0.4 * band.cols) ++inkRows;
    }
    EXPECT_GE(clearRows, 20) << "text lines are not level";
    EXPECT_GE(inkRows, 20) << "text lines are not level";

    const cv::Range rows(grey.rows / 3, 2 * grey.rows / 3);
    const double atGutter = cv::mean(
        grey(rows, gutterOnRight ? cv::Range(grey.cols - 6, grey.cols) : cv::Range(0, 6)))[0];
    const double atOuter = cv::mean(grey(
        rows, gutterOnRight ? cv::Range(20, 40) : cv::Range(grey.cols - 40, grey.cols - 20)))[0];
    EXPECT_LT(atGutter, atOuter - 15)
        << "the shaded gutter is not on the " << (gutterOnRight ? "right" : "left");
}

size_t pageCapacity(cv::Size frame) {
    const size_t d = size_t(std::ceil(std::hypot(double(frame.width), double(frame.height))));
    return d * d;
}

struct SplitResult {
    int16_t status;
    OutputImage left, right;
};

SplitResult split(const cv::Mat& rgb, CornerQuad lq, CornerQuad rq, int threshold) {
    std::vector<uint8_t> bytes = packedBytes(rgb);
    const std::vector<uint8_t> before = bytes;
    SplitResult r{0, OutputImage(pageCapacity(rgb.size())), OutputImage(pageCapacity(rgb.size()))};
    r.status = bookExports().getSplitBook(bytes.data(), rgb.cols, rgb.rows, &r.left.record,
                                          &r.right.record, &lq, &rq, threshold);
    EXPECT_EQ(bytes, before) << "the split changed its input";
    EXPECT_TRUE(r.left.tailUntouched());
    EXPECT_TRUE(r.right.tailUntouched());
    return r;
}

struct GeometryRow {
    const char* name;
    double degrees;
};

std::ostream& operator<<(std::ostream& os, const GeometryRow& r) {
    return os << r.name;
}

class SplitGeometry : public ::testing::TestWithParam<GeometryRow> {};

TEST_P(SplitGeometry, GivesTwoUprightPagesOfTheGeometrysSize) {
    const RotatedBook book = rotatedBook(GetParam().degrees);
    CornerQuad lq, rq;
    truthQuads(book.truth, lq, rq);
    SplitResult r = split(book.rgb, lq, rq, 128);
    ASSERT_EQ(r.status, 1);

    EXPECT_NEAR(r.left.record.width,
                expectedPageWidth(lq, book.truth.topLeft, book.truth.bottomLeft), 1);
    EXPECT_NEAR(r.right.record.width,
                expectedPageWidth(lq, book.truth.topRight, book.truth.bottomRight), 1);
    // Trimmed to the paper: from the outer top corner to the outer bottom corner.
    const double paperHeight = 1640 - 300;
    EXPECT_NEAR(r.left.record.height, paperHeight, 15);
    EXPECT_NEAR(r.right.record.height, paperHeight, 15);
    expectUpright(r.left.view(), /*gutterOnRight=*/true);
    expectUpright(r.right.view(), /*gutterOnRight=*/false);
}

// 0 degrees: a vertical gutter (x1 = x3, the steep negative slope); +3: the
// gutter's top end left of its bottom end (K > 0); -3: K < 0.
INSTANTIATE_TEST_SUITE_P(Gutters, SplitGeometry,
                         ::testing::Values(GeometryRow{"vertical_gutter", 0.0},
                                           GeometryRow{"gutter_top_leaning_left", 3.0},
                                           GeometryRow{"gutter_top_leaning_right", -3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitBook, SplitsOnTheDetectedQuadsWithTheDetectedThreshold) {
    const SyntheticBook book = drawOpenBook(BookLayout{});
    const Detection d = detectCorners(book.rgb, 1);
    ASSERT_EQ(d.status, 1);
    SplitResult r = split(book.rgb, d.left, d.right, d.params.v[0]);
    ASSERT_EQ(r.status, 1);
    EXPECT_NEAR(r.left.record.width, expectedPageWidth(d.left, slot(d.left, 2), slot(d.left, 0)),
                1);
    EXPECT_NEAR(r.right.record.width, expectedPageWidth(d.left, slot(d.right, 1), slot(d.right, 3)),
                1);
    EXPECT_NEAR(r.left.record.height, 1640 - 300, 25);
    EXPECT_NEAR(r.right.record.height, 1640 - 300, 25);
    expectUpright(r.left.view(), true);
    expectUpright(r.right.view(), false);
}

TEST(SplitBook, PageWithoutPaperContourIsOutputUntrimmed) {
    // Nothing is above threshold 255: no contour, the warped page is output
    // whole, from row 0 to the last row of the frame (vertical gutter).
    const SyntheticBook book = drawOpenBook(BookLayout{});
    CornerQuad lq, rq;
    truthQuads(book.truth, lq, rq);
    SplitResult r = split(book.rgb, lq, rq, 255);
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(r.left.record.height, book.rgb.rows - 1);
    EXPECT_EQ(r.right.record.height, book.rgb.rows - 1);
    // The first row is the desk above the book.
    EXPECT_EQ(r.left.view().at<cv::Vec3b>(0, r.left.record.width / 2), cv::Vec3b(30, 32, 36));
}

TEST(SplitBook, RectangleCornersOutsideTheFrameComeOutBlack) {
    // Turned by 3 degrees the left page's rectangle has its gutter-side top
    // corner above row 0: that corner of the untrimmed page is black, the
    // outer-side top corner (on row 0) shows the desk.
    const RotatedBook book = rotatedBook(3.0);
    CornerQuad lq, rq;
    truthQuads(book.truth, lq, rq);
    SplitResult r = split(book.rgb, lq, rq, 255);
    ASSERT_EQ(r.status, 1);
    const cv::Mat left = r.left.view();
    EXPECT_EQ(left.at<cv::Vec3b>(0, left.cols - 1), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(left.at<cv::Vec3b>(1, 1), cv::Vec3b(30, 32, 36));
}

// Refusals: the code, and neither output touched.
struct RefusalRow {
    const char* name;
    CornerQuad left, right;
    int16_t status;
};

std::ostream& operator<<(std::ostream& os, const RefusalRow& r) {
    return os << r.name;
}

class SplitRefusals : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(SplitRefusals, ReturnTheCodeAndWriteNothing) {
    const cv::Mat frame(600, 800, CV_8UC3, cv::Scalar(200, 200, 200));
    const RefusalRow& row = GetParam();
    SplitResult r = split(frame, row.left, row.right, 100);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.left.record.width, -1);
    EXPECT_EQ(r.right.record.width, -1);
}

// Left quad (BL, GT, TL, GB), right quad (GB, TR, GT, BR) in an 800 x 600 frame.
const CornerQuad kGoodLeft{{100, 550, 400, 40, 100, 50, 400, 560}};
const CornerQuad kGoodRight{{400, 560, 700, 50, 400, 40, 700, 550}};
const CornerQuad kZero{};
const CornerQuad kHorizontalGutter{{100, 550, 400, 300, 100, 50, 500, 300}};
const CornerQuad kFarOutsideLeft{{-900000, 550, 400, 40, -900000, 50, 400, 560}};
const CornerQuad kExtremeLeft{
    {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 7, INT32_MAX, INT32_MIN, 3}};
const CornerQuad kOuterOnGutter{{400, 550, 400, 40, 400, 50, 400, 560}};
const CornerQuad kXSumZero{{-100, 550, 400, 40, 100, 50, -400, 560}};

INSTANTIATE_TEST_SUITE_P(
    Quads, SplitRefusals,
    ::testing::Values(RefusalRow{"left_quad_zero", kZero, kGoodRight, -2},
                      RefusalRow{"right_quad_zero", kGoodLeft, kZero, -2},
                      RefusalRow{"x_values_sum_to_zero", kXSumZero, kGoodRight, -2},
                      RefusalRow{"horizontal_gutter", kHorizontalGutter, kGoodRight, -2},
                      RefusalRow{"page_wider_than_the_diagonal", kFarOutsideLeft, kGoodRight, -2},
                      RefusalRow{"extreme_coordinates", kExtremeLeft, kGoodRight, -2},
                      RefusalRow{"outer_corners_on_the_gutter", kOuterOnGutter, kGoodRight, -2}),
    [](const auto& info) { return std::string(info.param.name); });

// -8: a page whose paper lies only in its upper half has no bottom row.
struct EmptyPageRow {
    const char* name;
    bool leftPaperComplete;
};

std::ostream& operator<<(std::ostream& os, const EmptyPageRow& r) {
    return os << r.name;
}

class SplitEmptyPage : public ::testing::TestWithParam<EmptyPageRow> {};

TEST_P(SplitEmptyPage, StopsAtThatPageKeepingTheLeftOneWritten) {
    cv::Mat frame(600, 800, CV_8UC3, cv::Scalar(30, 32, 36));
    const bool leftComplete = GetParam().leftPaperComplete;
    cv::rectangle(frame, cv::Rect(110, 0, 280, leftComplete ? 600 : 200), cv::Scalar(236, 236, 230),
                  cv::FILLED);
    cv::rectangle(frame, cv::Rect(410, 0, 280, leftComplete ? 200 : 600), cv::Scalar(236, 236, 230),
                  cv::FILLED);
    SplitResult r = split(frame, kGoodLeft, kGoodRight, 128);
    EXPECT_EQ(r.status, -8);
    if (leftComplete) {
        EXPECT_GT(r.left.record.width, 0) << "the left page is written before the right one fails";
        EXPECT_GT(r.left.record.height, 500);
    } else {
        EXPECT_EQ(r.left.record.width, -1);
    }
    EXPECT_EQ(r.right.record.width, -1);
}

INSTANTIATE_TEST_SUITE_P(Pages, SplitEmptyPage,
                         ::testing::Values(EmptyPageRow{"right_page_empty", true},
                                           EmptyPageRow{"left_page_empty", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelk::book::testing
