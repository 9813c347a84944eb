// Flat-field colour optimisation: the division rule, and
// ZELK_MulticolorOptimizeImage through the built .so (margins, shaded pages,
// dark border regions).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "cards_pages_fixtures.h"
#include "color_optimization.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::CardsPagesExports;
using testing::drawPrint;
using testing::OutputImage;

// Pins the default rule, which adds one half and then drops the fraction. For 37/113 that is
// 83.496 + 0.5 = 83.996 -> 83, the case where the nearest rule of the next test gives 84.
TEST(DivideByBackground, RoundsHalfUpClampsAndMapsZeroBackgroundToWhite) {
    struct Case {
        uchar src, background, expected;
    };
    // 1/2*255 = 127.5 -> 128; 100/200*255 = 127.5 -> 128; 10/3*255 clamps;
    // 0/0 and 9/0 -> 255; 0/x -> 0; 254/255*255 = 254.
    const Case cases[] = {{1, 2, 128},     {100, 200, 128}, {10, 3, 255},    {0, 0, 255},
                          {9, 0, 255},     {0, 77, 0},      {254, 255, 254}, {51, 255, 51},
                          {200, 201, 254}, {37, 113, 83}};
    for (const Case& c : cases) {
        const cv::Mat src(1, 1, CV_8UC3, cv::Scalar(c.src, c.src, c.src));
        // The other two channels get backgrounds 1 and 0, so reading the wrong channel would
        // change the value checked in channel 0 for most cases.
        const cv::Mat bg(1, 1, CV_8UC3, cv::Scalar(c.background, 1, 0));
        const cv::Mat result = divideByBackground(src, bg);
        EXPECT_EQ(result.at<cv::Vec3b>(0, 0)[0], c.expected)
            << int{c.src} << " / " << int{c.background};
    }
    // Channels are divided independently.
    const cv::Mat src(1, 1, CV_8UC3, cv::Scalar(50, 100, 150));
    // Expected per channel: 50/100 gives 127.5 -> 128, the zero background gives 255, and 150/200
    // gives 191.25 -> 191.
    const cv::Mat bg(1, 1, CV_8UC3, cv::Scalar(100, 0, 200));
    EXPECT_EQ(divideByBackground(src, bg).at<cv::Vec3b>(0, 0), cv::Vec3b(128, 255, 191));
}

// Here the half is added and the sum is then rounded to nearest, with ties going to the even
// number: 1/3*255 + 0.5 = 85.5 -> 86. 5/200 separates the rules too, since 6.875 becomes 7 here
// and 6 by truncation.
TEST(DivideByBackground, NearestRuleRoundsAfterAddingOneHalf) {
    struct Case {
        uchar src, background, expected;
    };
    // 37/113*255 = 83.50 + 0.5 -> 84 (truncation would give 83); 5/200*255 =
    // 6.375 + 0.5 -> 7; 1/2*255 + 0.5 = 128 exactly; 0 + 0.5 is a tie -> 0
    // (even); clamps and the zero background as in the truncating rule.
    const Case cases[] = {{37, 113, 84}, {5, 200, 7},  {3, 200, 4},    {1, 2, 128},
                          {0, 77, 0},    {10, 3, 255}, {9, 0, 255},    {0, 0, 255},
                          {60, 61, 251}, {1, 3, 86},   {200, 201, 254}};
    for (const Case& c : cases) {
        const cv::Mat src(1, 1, CV_8UC3, cv::Scalar(c.src, c.src, c.src));
        const cv::Mat bg(1, 1, CV_8UC3, cv::Scalar(c.background, 1, 0));
        const cv::Mat result = divideByBackground(src, bg, QuotientRounding::kAddHalfRoundNearest);
        EXPECT_EQ(result.at<cv::Vec3b>(0, 0)[0], c.expected)
            << int{c.src} << " / " << int{c.background};
    }
}

// A page (R, G, B) with a smooth grey gradient, dark print away from the
// border, and optionally a black region along the left edge.
cv::Mat shadedPage(cv::Size size, bool blackLeftBorder) {
    cv::Mat page(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Multiplication comes before the integer division, otherwise x / size.width would be
            // 0 throughout. The two terms reach at most 69 and 19, so the grey runs from 150 to no
            // more than 238 and fits a byte.
            const auto v = static_cast<uchar>(150 + 70 * x / size.width + 20 * y / size.height);
            page.at<cv::Vec3b>(y, x) = cv::Vec3b(v, v, v);
        }
    }
    // The print fills the middle three fifths in each direction, leaving a fifth of plain paper on
    // all sides.
    drawPrint(page,
              cv::Rect(size.width / 5, size.height / 5, size.width * 3 / 5, size.height * 3 / 5),
              cv::Scalar(30, 30, 30));
    // Drawn after the print because on narrow pages the two overlap: at width 97 the print starts
    // at x = 19, inside the 40-pixel band.
    if (blackLeftBorder) {
        cv::rectangle(page, cv::Rect(0, 0, 40, size.height), cv::Scalar(8, 8, 8), cv::FILLED);
    }
    return page;
}

// The image stays empty when the call was refused, so callers check the status or the size before
// using it.
struct Optimized {
    std::int16_t status = 0;
    cv::Mat image;
};

// Works on a byte copy, since the export reorders the channels of its input; the page passed in
// can be used again for comparison. The output needs no more than the page's pixel count because
// margins can only shrink it.
Optimized optimize(const cv::Mat& rgb, int left, int top, int right, int bottom) {
    std::vector<std::uint8_t> input = bytesOf(rgb);
    OutputImage out(rgb.total());
    Optimized result;
    result.status = CardsPagesExports::instance().multicolorOptimizeImage(
        input.data(), rgb.cols, rgb.rows, &out.record, left, top, right, bottom);
    // Both 0 and 1 come with an image. The clone gives the result pixels of its own, as out is
    // destroyed on return.
    if (result.status >= 0) result.image = out.view().clone();
    return result;
}

struct MarginRow {
    std::string name;
    int left, top, right, bottom;
    // 1 when the margins were applied, 0 when they were unusable and the whole image came back.
    std::int16_t status;
    cv::Rect expected;  // within the whole (untrimmed) result of the 301 x 203 page
};

void PrintTo(const MarginRow& row, std::ostream* os) {
    *os << row.name;
}

class MulticolorMargins : public ::testing::TestWithParam<MarginRow> {
protected:
    // Built once and shared by all rows; optimize() leaves it unchanged.
    static const cv::Mat& page() {
        static const cv::Mat p = shadedPage({301, 203}, false);
        return p;
    }
    // The reference the rows are cropped from. A left margin of -1 makes the export skip trimming.
    static const cv::Mat& whole() {
        static const cv::Mat w = optimize(page(), -1, 0, 0, 0).image;
        return w;
    }
};

TEST_P(MulticolorMargins, TrimsAsRequested) {
    const MarginRow& row = GetParam();
    // Guards the crop below: if the reference were smaller than the page, taking the expected
    // rectangle from it would throw.
    ASSERT_EQ(whole().size(), page().size());
    const Optimized r = optimize(page(), row.left, row.top, row.right, row.bottom);
    EXPECT_EQ(r.status, row.status);
    ASSERT_EQ(r.image.size(), row.expected.size());
    // Trimming may not alter any value, so the trimmed result must equal the same rectangle cut
    // from the untrimmed one. The size assertion above is needed because cv::norm rejects images
    // of different sizes.
    EXPECT_EQ(cv::norm(r.image, whole()(row.expected), cv::NORM_INF), 0.0);
}

// When all four margins are below 3, each becomes 3: 301 - 6 = 295 and 203 - 6 = 197. One margin
// of 3 or more makes them all count as given, so 5, 0, 0, 0 leaves 296 x 203. 150 + 151 uses up
// all 301 columns, which gives the whole image. In the last row the sum of the margins exceeds an
// int; wrapped to -2 it would seem to leave columns over.
INSTANTIATE_TEST_SUITE_P(
    Margins, MulticolorMargins,
    ::testing::Values(
        MarginRow{"AllZeroTrimsThreeEverywhere", 0, 0, 0, 0, 1, {3, 3, 295, 197}},
        MarginRow{"AllBelowThreeBecomeThree", 2, 1, 0, 2, 1, {3, 3, 295, 197}},
        MarginRow{"FiveLeftOnly", 5, 0, 0, 0, 1, {5, 0, 296, 203}},
        MarginRow{"MixedMargins", 10, 20, 30, 40, 1, {10, 20, 261, 143}},
        MarginRow{"NegativeLeftGivesWhole", -1, 0, 0, 0, 0, {0, 0, 301, 203}},
        MarginRow{"NegativeBottomGivesWhole", 4, 4, 4, -9, 0, {0, 0, 301, 203}},
        MarginRow{"NoColumnLeftGivesWhole", 150, 0, 151, 0, 0, {0, 0, 301, 203}},
        MarginRow{"HugeMarginsGiveWhole", 2147483647, 3, 2147483647, 3, 0, {0, 0, 301, 203}}),
    [](const auto& info) { return info.param.name; });

TEST(MulticolorOptimize, ShadedPageComesOutWhiteWithItsPrintKept) {
    const cv::Mat page = shadedPage({640, 480}, false);
    const Optimized r = optimize(page, -1, 0, 0, 0);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.image.size(), page.size());
    cv::Mat grey, ink;
    cv::cvtColor(page, grey, cv::COLOR_RGB2GRAY);
    // Splits the page cleanly, because print is 30 and paper is at least 150.
    ink = grey < 60;
    cv::Mat nearInk;
    // Two passes of the default 3 x 3 kernel widen the print by two pixels. That rim is left out
    // of the paper check, since values next to an edge may not be pure white.
    cv::dilate(ink, nearInk, cv::Mat(), cv::Point(-1, -1), 2);
    cv::Mat resultGrey;
    cv::cvtColor(r.image, resultGrey, cv::COLOR_RGB2GRAY);
    // Paper: pure white everywhere, although it ran from 150 to 240.
    cv::Mat paperNotWhite = (resultGrey != 255) & (nearInk == 0);
    EXPECT_EQ(cv::countNonZero(paperNotWhite), 0);
    // Print: still dark.
    double inkMax = 0;
    cv::minMaxLoc(resultGrey, nullptr, &inkMax, nullptr, nullptr, ink);
    // The brightest print pixel is tested, so one washed-out spot is enough to fail.
    EXPECT_LT(inkMax, 110.0);
}

TEST(MulticolorOptimize, BlackRegionAtTheBorderTurnsWhite) {
    const cv::Mat page = shadedPage({400, 300}, true);
    const Optimized r = optimize(page, -1, 0, 0, 0);
    ASSERT_EQ(r.status, 0);
    const cv::Mat band = r.image(cv::Rect(0, 0, 40, 300));
    // Reshaping to one channel makes each colour byte an element of its own, which countNonZero
    // requires, so all three channels must be 255.
    EXPECT_EQ(cv::countNonZero(band.reshape(1) != 255), 0);
    // Print inside the page is not touched by the border whitening.
    cv::Mat grey;
    cv::cvtColor(r.image, grey, cv::COLOR_RGB2GRAY);
    // The rectangle is the one the print was drawn into: 400/5, 300/5 and three fifths of each
    // side. About 12,000 pixels were drawn there, so 1000 is a low bar that shows the print
    // survived.
    EXPECT_GT(cv::countNonZero(grey(cv::Rect(80, 60, 240, 180)) < 110), 1000);
}

// Working buffers are kept between calls: a call after a larger one (whose
// data is left in them) gives the same bytes as before it.
TEST(MulticolorOptimize, ResultDoesNotDependOnEarlierCalls) {
    const cv::Mat small = shadedPage({173, 131}, true);
    const Optimized first = optimize(small, 0, 0, 0, 0);
    ASSERT_EQ(first.status, 1);
    cv::Mat large = shadedPage({900, 700}, false);
    // Noise from a fixed seed covers the corner where the small page would lie in a reused buffer,
    // so leftovers would differ from the small page's own data and still be repeatable.
    cv::RNG(3).fill(large(cv::Rect(0, 0, 400, 300)), cv::RNG::UNIFORM, 0, 256);
    ASSERT_EQ(optimize(large, 0, 0, 0, 0).status, 1);
    const Optimized again = optimize(small, 0, 0, 0, 0);
    ASSERT_EQ(again.status, 1);
    // Compared byte for byte with the result from before the large call.
    EXPECT_TRUE(testing::identical(again.image, first.image));
}

// Calls on different buffers may run at the same time; each takes working
// memory of its own.
TEST(MulticolorOptimize, ConcurrentCallsGiveTheSameBytesAsOneAtATime) {
    const std::vector<cv::Mat> pages = {shadedPage({173, 131}, true), shadedPage({240, 200}, false),
                                        shadedPage({97, 301}, true)};
    // The reference results are computed one at a time, before any thread starts.
    std::vector<cv::Mat> alone;
    for (const cv::Mat& page : pages) alone.push_back(optimize(page, 0, 0, 0, 0).image);
    // Sized in advance so that each thread appends to its own element and the outer vector never
    // moves while they run.
    std::vector<std::vector<cv::Mat>> together(pages.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The index is captured by value, because the loop changes it while the threads are
        // running.
        threads.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round) {
                together[i].push_back(optimize(pages[i], 0, 0, 0, 0).image);
            }
        });
    }
    // Joining comes before the comparison, so the results are read after all writes are done and
    // the assertions run on the main thread.
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        for (const cv::Mat& image : together[i]) {
            EXPECT_TRUE(testing::identical(image, alone[i])) << "page " << i;
        }
    }
}

// Calls the export directly, because optimize() keeps its input buffer to itself. The page is 30
// rows by 20 columns of (1, 2, 3); afterwards the first and third bytes have changed places. Zero
// margins trim 3 from each side, giving 20 - 6 = 14 by 30 - 6 = 24.
TEST(MulticolorOptimize, LeavesTheCallersBufferInBlueGreenRedOrder) {
    cv::Mat page(30, 20, CV_8UC3, cv::Scalar(1, 2, 3));
    std::vector<std::uint8_t> input = bytesOf(page);
    OutputImage out(page.total());
    ASSERT_EQ(CardsPagesExports::instance().multicolorOptimizeImage(input.data(), 20, 30,
                                                                    &out.record, 0, 0, 0, 0),
              1);
    EXPECT_EQ(input[0], 3);
    EXPECT_EQ(input[2], 1);
    EXPECT_EQ(out.record.width, 14);
    EXPECT_EQ(out.record.height, 24);
}

}  // namespace
}  // namespace vellora::imgproc
