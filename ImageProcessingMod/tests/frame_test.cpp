// The library frame: corner ordering, quarter turns, colour-model conversion,
// byte-order rules of the exports and the version number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document_fixtures.h"
#include "frame.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::DocumentExports;
using testing::identical;
using testing::OutputImage;
using testing::swapped;
using testing::viewOf;

// ---- sortCornersClockwise ----

struct SortRow {
    std::string name;
    std::vector<cv::Point2f> expected;  // top-left, top-right, bottom-right, bottom-left
    // GoogleTest finds this friend by argument lookup, so a failing row is reported by its name
    // and not as a dump of its bytes.
    friend void PrintTo(const SortRow& r, std::ostream* os) { *os << r.name; }
};

class SortCornersTest : public ::testing::TestWithParam<SortRow> {};

TEST_P(SortCornersTest, EveryInputOrderGivesTheSameClockwiseOrder) {
    std::vector<cv::Point2f> permutation = GetParam().expected;
    // std::next_permutation runs through all orders only when it starts from the smallest one.
    // cv::Point2f has no operator<, so this sort and the loop condition below must use the same
    // rule: x first, then y.
    std::sort(permutation.begin(), permutation.end(),
              [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    int permutations = 0;
    do {
        // The function sorts in place, so it gets a copy; sorting the permutation itself would
        // break the enumeration.
        std::vector<cv::Point2f> points = permutation;
        ASSERT_TRUE(sortCornersClockwise(points));
        EXPECT_EQ(points, GetParam().expected) << "input " << cv::Mat(permutation).t();
        ++permutations;
    } while (std::next_permutation(permutation.begin(), permutation.end(), [](auto a, auto b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }));
    // Four distinct points have 4! = 24 orders. A row with a repeated point would give fewer and
    // fail here.
    EXPECT_EQ(permutations, 24);
}

// The rows differ in what the y values say about the top pair. In the square both top corners
// share y = 0, so x must separate them; in the last row the top-right corner (y = 100) lies above
// the top-left one (y = 120), so the smallest y alone does not mark the top-left corner.
INSTANTIATE_TEST_SUITE_P(
    Quadrilaterals, SortCornersTest,
    ::testing::Values(
        SortRow{"SlightlyTurnedSheet", {{10, 10}, {90, 12}, {88, 95}, {12, 93}}},
        SortRow{"AxisAlignedSquareWithTiedRows", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        SortRow{"TopEdgeRisingToTheRight", {{100, 120}, {900, 100}, {880, 700}, {120, 680}}}),
    [](const auto& info) { return info.param.name; });

TEST(SortCorners, ReportsFailureAndKeepsListsThatAreNotFourPoints) {
    for (std::size_t count : {0u, 1u, 3u, 5u}) {
        std::vector<cv::Point2f> points;
        // x falls by 7 from 50 with each point, so a list reordered by x would differ from the
        // saved copy.
        for (std::size_t i = 0; i < count; ++i) points.emplace_back(50.0f - i * 7, 3.0f * i);
        const std::vector<cv::Point2f> before = points;
        EXPECT_FALSE(sortCornersClockwise(points)) << count << " points";
        EXPECT_EQ(points, before);
    }
}

TEST(SortCorners, FollowsTheExchangeSortOnEqualRows) {
    // Three points share y = 5: the exchange sort moves (7, 1) forward past
    // them, which puts (3, 5) behind (2, 5); the top pair is then split by x.
    std::vector<cv::Point2f> points = {{3, 5}, {2, 5}, {7, 1}, {9, 5}};
    ASSERT_TRUE(sortCornersClockwise(points));
    // Here the result depends on the input order. A stable sort by y would keep (3, 5) ahead of
    // (2, 5) and give (3, 5), (7, 1), (9, 5), (2, 5) instead, so replacing the exchange sort with
    // a library sort can change the corners when rows tie.
    const std::vector<cv::Point2f> expected = {{2, 5}, {7, 1}, {9, 5}, {3, 5}};
    EXPECT_EQ(points, expected);
}

// ---- rotateImage ----

TEST(RotateImage, QuarterTurnsOfATwoByThreeImage) {
    // 2 rows, 3 columns; each pixel's first byte names it.
    cv::Mat image(2, 3, CV_8UC3);
    for (int y = 0; y < 2; ++y) {
        // The tens digit is the row and the units digit the column: 12 is row 1, column 2.
        for (int x = 0; x < 3; ++x) image.at<cv::Vec3b>(y, x) = cv::Vec3b(10 * y + x, 1, 2);
    }
    // Flattens the image row by row. The list alone does not show the shape, which is why the size
    // is compared separately.
    auto firstBytes = [](const cv::Mat& m) {
        std::vector<int> v;
        for (int y = 0; y < m.rows; ++y) {
            for (int x = 0; x < m.cols; ++x) v.push_back(m.at<cv::Vec3b>(y, x)[0]);
        }
        return v;
    };
    struct Row {
        int angle;
        cv::Size size;
        std::vector<int> pixels;
    };
    // cv::Size is width before height, so {2, 3} means 2 columns and 3 rows, and the 90 degree
    // list reads as rows 10 0, 11 1, 12 2. Angles other than 90, 180 and 270 leave the pixels in
    // place; -90 is not taken as 270.
    const std::vector<Row> rows = {
        // Clockwise: the first row is the first column read bottom to top.
        {90, {2, 3}, {10, 0, 11, 1, 12, 2}},  {180, {3, 2}, {12, 11, 10, 2, 1, 0}},
        {270, {2, 3}, {2, 12, 1, 11, 0, 10}}, {0, {3, 2}, {0, 1, 2, 10, 11, 12}},
        {45, {3, 2}, {0, 1, 2, 10, 11, 12}},  {-90, {3, 2}, {0, 1, 2, 10, 11, 12}},
    };
    for (const Row& row : rows) {
        const cv::Mat turned = rotateImage(image, row.angle);
        EXPECT_EQ(turned.size(), row.size) << row.angle;
        EXPECT_EQ(firstBytes(turned), row.pixels) << row.angle;
        // Holds for the unturned cases too, so a caller can write to the result without changing
        // the source image.
        EXPECT_NE(turned.data, image.data) << "angle " << row.angle << " must give a new image";
    }
}

// ---- wrapping and swapping ----

TEST(Frame, WrapsWithoutCopyAndSwapsInPlace) {
    std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // The header points into the vector's storage, so the vector must stay alive and must not
    // reallocate while the image is in use.
    cv::Mat wrapped = wrapInput(bytes.data(), 5, 1);
    EXPECT_EQ(wrapped.data, bytes.data());
    swapChannelsInPlace(wrapped);
    const std::vector<std::uint8_t> expected = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13};
    // Checked on the caller's bytes and not on the wrapped image, which shows that the exchange
    // reached the original buffer.
    EXPECT_EQ(bytes, expected);
}

TEST(Frame, SwapInPlaceMatchesAPlainByteExchangeOnLongAndOddRows) {
    // Every width is odd, so a routine that handles an even number of pixels per block has a
    // remainder to finish in each row.
    for (const cv::Size size :
         {cv::Size(1, 1), cv::Size(31, 3), cv::Size(1001, 17), cv::Size(4099, 2)}) {
        cv::Mat image(size, CV_8UC3);
        // Seeding with the width makes each size's content repeatable. The upper bound is
        // exclusive, so bytes run from 0 to 255.
        cv::RNG(size.width).fill(image, cv::RNG::UNIFORM, 0, 256);
        std::vector<std::uint8_t> expected = bytesOf(image);
        // The bound is written as i + 2 < size because subtracting from the unsigned size would
        // wrap around on a buffer shorter than two bytes.
        for (std::size_t i = 0; i + 2 < expected.size(); i += 3)
            std::swap(expected[i], expected[i + 2]);
        std::vector<std::uint8_t> bytes = bytesOf(image);
        cv::Mat wrapped = wrapInput(bytes.data(), size.width, size.height);
        swapChannelsInPlace(wrapped);
        // A swap that allocated a new image would move this pointer and leave the caller's buffer
        // as it was.
        EXPECT_EQ(wrapped.data, bytes.data()) << size;
        EXPECT_EQ(bytes, expected) << size;
    }
}

TEST(Frame, ValidInputTripleRejectsWhatCannotBeAnImage) {
    std::uint8_t pixel[3] = {};
    EXPECT_TRUE(validInputTriple(pixel, 1, 1));
    EXPECT_FALSE(validInputTriple(nullptr, 1, 1));
    EXPECT_FALSE(validInputTriple(pixel, 0, 1));
    EXPECT_FALSE(validInputTriple(pixel, 1, 0));
    EXPECT_FALSE(validInputTriple(pixel, -1, 1));
    EXPECT_FALSE(validInputTriple(pixel, 1, -5));
    // Both sides are positive, but 65536 x 65536 is 2^32 pixels, more than an int can count. Only
    // three bytes stand behind the pointer, so the check has to decide from the numbers without
    // reading pixels.
    EXPECT_FALSE(validInputTriple(pixel, 65536, 65536));
}

TEST(Frame, TruncateToInt32GoesTowardZeroAndSaturates) {
    EXPECT_EQ(truncateToInt32(12.9), 12);
    // Tells truncation from flooring, which would give -13.
    EXPECT_EQ(truncateToInt32(-12.9), -12);
    EXPECT_EQ(truncateToInt32(1e12), INT32_MAX);
    EXPECT_EQ(truncateToInt32(-1e12), INT32_MIN);
    // A plain cast of NaN or of an out-of-range double to an integer is undefined behaviour in
    // C++, so these results have to come from explicit handling.
    EXPECT_EQ(truncateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Frame, PageCanvasIsWhite2200By3110) {
    const cv::Mat page = makePageCanvas();
    EXPECT_EQ(page.size(), cv::Size(2200, 3110));
    EXPECT_EQ(page.type(), CV_8UC3);
    double lowest = 0;
    // minMaxLoc takes only single-channel images when no position is asked for across channels, so
    // reshape(1) lays the three channels side by side without copying. A minimum of 255 proves the
    // whole page white, since no byte can be larger.
    cv::minMaxLoc(page.reshape(1), &lowest);
    EXPECT_EQ(lowest, 255);
}

// ---- ZELK_CurrentColorModel2BGR through the .so ----

cv::Mat colourFixture() {
    // Odd width so that rows are not a multiple of 4 bytes.
    cv::Mat image(37, 53, CV_8UC3);
    // The fixed seed gives the same pixels on every call, so tests can compare results between
    // runs.
    cv::RNG(21).fill(image, cv::RNG::UNIFORM, 0, 256);
    cv::rectangle(image, {5, 5, 10, 10}, cv::Scalar(255, 0, 0), cv::FILLED);
    return image;
}

struct ModelRow {
    std::string name;
    int model;
    int oracleCode;  // cvtColor code of the expected result
    friend void PrintTo(const ModelRow& r, std::ostream* os) { *os << r.name; }
};

class ColorModelTest : public ::testing::TestWithParam<ModelRow> {};

TEST_P(ColorModelTest, ConvertsAndLeavesTheInputAlone) {
    const cv::Mat image = colourFixture();
    std::vector<std::uint8_t> input = bytesOf(image);
    // Takes a pixel count, here 53 x 37 = 1961; the record's width and height start at -7, so the
    // size checks below prove that the export filled them in.
    OutputImage out(image.total());
    const int16_t status = DocumentExports::instance().currentColorModel2BGR(
        input.data(), image.cols, image.rows, &out.record, GetParam().model);
    // Must stop the test on failure: view() builds its image from the record's size, which is
    // still negative if the export wrote nothing.
    ASSERT_EQ(status, 1);
    EXPECT_EQ(out.record.width, image.cols);
    EXPECT_EQ(out.record.height, image.rows);
    cv::Mat expected;
    cv::cvtColor(image, expected, GetParam().oracleCode);
    EXPECT_TRUE(identical(out.view(), expected));
    EXPECT_EQ(input, bytesOf(image)) << "the input must be read as it is";
}

// cvtColor also accepts three-channel input for the BGRA and RGBA source codes; there they come
// down to a plain copy and an exchange of the outer bytes. Model -21 shows that the sign counts
// and that unknown numbers take the copy path.
INSTANTIATE_TEST_SUITE_P(Models, ColorModelTest,
                         ::testing::Values(ModelRow{"Rgb21", 21, cv::COLOR_BGR2RGB},
                                           ModelRow{"Hsv22", 22, cv::COLOR_HSV2BGR},
                                           ModelRow{"YCrCb23", 23, cv::COLOR_YCrCb2BGR},
                                           ModelRow{"Hls24", 24, cv::COLOR_HLS2BGR},
                                           ModelRow{"Rgba25", 25, cv::COLOR_RGBA2BGR},
                                           ModelRow{"Yuv26", 26, cv::COLOR_YUV2BGR},
                                           ModelRow{"Other0", 0, cv::COLOR_BGRA2BGR},
                                           ModelRow{"Other99", 99, cv::COLOR_BGRA2BGR},
                                           ModelRow{"OtherNegative", -21, cv::COLOR_BGRA2BGR}),
                         [](const auto& info) { return info.param.name; });

TEST(ColorModel, ExchangesOrKeepsBytesAsTheTableSays) {
    // Independent of OpenCV: 21 and 25 exchange the first and third byte,
    // other models copy.
    const cv::Mat image = colourFixture();
    std::vector<std::uint8_t> input = bytesOf(image);
    for (int model : {21, 25, 0, 99}) {
        // A fresh buffer for each model, prefilled with 0xAB, keeps one model's output from
        // passing as the next one's.
        OutputImage out(image.total());
        ASSERT_EQ(DocumentExports::instance().currentColorModel2BGR(input.data(), image.cols,
                                                                    image.rows, &out.record, model),
                  1);
        const bool exchanges = model == 21 || model == 25;
        for (int i = 0; i < static_cast<int>(image.total()); ++i) {
            // Pixels are packed in three bytes with no row padding, even at this odd width, so one
            // running index addresses both buffers.
            const std::uint8_t* in = &input[i * 3];
            const std::uint8_t* res = &out.storage[i * 3];
            const bool ok = exchanges ? (res[0] == in[2] && res[1] == in[1] && res[2] == in[0])
                                      : (res[0] == in[0] && res[1] == in[1] && res[2] == in[2]);
            ASSERT_TRUE(ok) << "model " << model << " pixel " << i;
        }
    }
}

// ---- byte-order rules of the document exports ----

TEST(ByteOrder, DetectorsOnlyReadTheCropLeavesBgr) {
    auto& lib = DocumentExports::instance();
    const cv::Mat image = colourFixture();
    const std::vector<std::uint8_t> original = bytesOf(image);

    std::vector<std::uint8_t> input = original;
    CornerQuad quad{};
    // The status is ignored on purpose, as only the effect on the buffer matters here.
    lib.getRectCornerPoint(input.data(), image.cols, image.rows, &quad, 0);
    EXPECT_EQ(input, original) << "ZELK_GetRectCornerPoint must not touch its input";

    CornerQuad record{};
    CornerQuad* records[1] = {&record};
    lib.getMoreRectPoint(input.data(), image.cols, image.rows, records, 1, 0, 1 << 30);
    EXPECT_EQ(input, original) << "ZELK_GetMoreRectPoint must not touch its input";

    // All-zero corners: the first call returns the input in R, G, B order and
    // leaves the buffer in B, G, R; a second call sees the exchanged bytes.
    CornerQuad none{};
    OutputImage first(image.total()), second(image.total());
    // A pixel stored as 10, 20, 30 comes out as 10, 20, 30 while the buffer turns to 30, 20, 10.
    // The second call must get that same buffer unrestored: it returns 30, 20, 10 and puts the
    // buffer back to 10, 20, 30.
    ASSERT_EQ(lib.cutRequestedROI(input.data(), image.cols, image.rows, &first.record, &none, 0, 0,
                                  0, 0, 0),
              0);
    EXPECT_TRUE(identical(viewOf(input, image.cols, image.rows), swapped(image)));
    EXPECT_TRUE(identical(first.view(), image));
    ASSERT_EQ(lib.cutRequestedROI(input.data(), image.cols, image.rows, &second.record, &none, 0, 0,
                                  0, 0, 0),
              0);
    EXPECT_TRUE(identical(second.view(), swapped(image)));
    EXPECT_TRUE(identical(viewOf(input, image.cols, image.rows), image));
}

TEST(Version, IsPointNineAsFloat) {
    const float version = DocumentExports::instance().getVersionInformation();
    // The comparison is exact and needs the f suffix: 0.9 has no exact binary form, so the float
    // and the double 0.9 differ.
    EXPECT_EQ(version, 0.9f);
}

}  // namespace
}  // namespace vellora::imgproc
