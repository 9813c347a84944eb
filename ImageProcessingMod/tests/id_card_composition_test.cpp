// ZELK_SynthesisIDCard and ZELK_SynthesisIDCardFromPath through the built
// .so: placement on the page for both layouts, scaling, byte order, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "cards_pages_fixtures.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::CardsPagesExports;
using testing::kPagePixels;
using testing::OutputImage;
using testing::untouched;

const cv::Vec3b kWhite(255, 255, 255);
// The first and third bytes differ in both card colours, so a missing or doubled exchange shows:
// (200, 30, 40) would turn into (40, 30, 200). White cannot reveal this.
const cv::Vec3b kFront(200, 30, 40);  // R, G, B
const cv::Vec3b kBack(20, 180, 90);

// One flat colour per side means that scaling has nothing to blend, so the placed card can be
// compared exactly, right up to its edges.
cv::Mat side(cv::Size size, const cv::Vec3b& colour) {
    return cv::Mat(size, CV_8UC3, cv::Scalar(colour[0], colour[1], colour[2]));
}

struct LayoutRow {
    std::string name;
    // Handed to the exports unchanged: 0 puts the sides next to each other, and the rows with 1
    // and -5 both expect them stacked.
    int vertical;
    // Page pixels as x, y, width, height.
    cv::Rect front;
    cv::Rect back;
};

// googletest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const LayoutRow& row, std::ostream* os) {
    *os << row.name;
}

class CardPageLayout : public ::testing::TestWithParam<LayoutRow> {};

// Each pixel of the page is the front's colour inside its rectangle, the
// back's inside its own, and white elsewhere.
void expectLayout(const cv::Mat& page, const LayoutRow& row) {
    // absdiff throws on unequal sizes, so the check has to stop here. ASSERT leaves only this
    // helper; the calling test carries on.
    ASSERT_EQ(page.size(), cv::Size(2200, 3110));
    cv::Mat expected(page.size(), CV_8UC3, cv::Scalar::all(255));
    expected(row.front).setTo(cv::Scalar(kFront[0], kFront[1], kFront[2]));
    expected(row.back).setTo(cv::Scalar(kBack[0], kBack[1], kBack[2]));
    cv::Mat diff;
    cv::absdiff(page, expected, diff);
    // Viewed as one channel, because countNonZero accepts no more; a single differing byte
    // anywhere on the page is counted.
    EXPECT_EQ(cv::countNonZero(diff.reshape(1)), 0);
}

// The sides go in at 1000 x 630 and come out at 912 x 589, factors of 0.912 and about 0.935, so
// width and height are scaled separately.
TEST_P(CardPageLayout, InMemorySidesArePlacedAt912By589) {
    const LayoutRow& row = GetParam();
    const cv::Mat front = side({1000, 630}, kFront);
    const cv::Mat back = side({1000, 630}, kBack);
    std::vector<std::uint8_t> f = bytesOf(front), b = bytesOf(back);
    OutputImage out(kPagePixels);
    ASSERT_EQ(CardsPagesExports::instance().synthesisIDCard(f.data(), 1000, 630, b.data(), 1000,
                                                            630, &out.record, row.vertical),
              1);
    expectLayout(out.view(), row);
    // The named pixels of the side-by-side layout.
    if (row.vertical == 0) {
        // at() takes the row first. Row 1260 is the top row of both cards; the front covers
        // columns 125 to 1036, since 125 + 912 = 1037 is white again, and the back starts at 1162.
        const cv::Mat page = out.view();
        EXPECT_EQ(page.at<cv::Vec3b>(1260, 124), kWhite);
        EXPECT_EQ(page.at<cv::Vec3b>(1260, 125), kFront);
        EXPECT_EQ(page.at<cv::Vec3b>(1260, 1037), kWhite);
        EXPECT_EQ(page.at<cv::Vec3b>(1260, 1162), kBack);
    }
    // Both callers' buffers are left in B, G, R order.
    EXPECT_EQ(f[0], kFront[2]);
    EXPECT_EQ(b[0], kBack[2]);
}

TEST_P(CardPageLayout, FilesAreReadAndPlacedTheSameWay) {
    const LayoutRow& row = GetParam();
    // The row name in the folder keeps the parameter rows apart when they run at the same time, as
    // each one deletes its folder at the end.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("vellora_cards_" + row.name);
    std::filesystem::create_directories(dir);
    const std::string frontPath = (dir / "front.png").string();
    const std::string backPath = (dir / "back.png").string();
    // Files hold B, G, R as imwrite expects; portrait sides are squeezed too.
    cv::imwrite(frontPath, testing::swapped(side({589, 912}, kFront)));
    cv::imwrite(backPath, testing::swapped(side({1500, 700}, kBack)));
    OutputImage out(kPagePixels);
    ASSERT_EQ(CardsPagesExports::instance().synthesisIDCardFromPath(
                  frontPath.c_str(), backPath.c_str(), &out.record, row.vertical),
              1);
    expectLayout(out.view(), row);
    std::filesystem::remove_all(dir);
}

// Side by side, the gap is 1162 - (125 + 912) = 125, equal to the left margin. Stacked, 644 + 912
// + 644 = 2200 centres the cards across the page. The third row repeats the second one's
// rectangles with a negative flag.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CardPageLayout,
    ::testing::Values(LayoutRow{"SideBySide", 0, {125, 1260, 912, 589}, {1162, 1260, 912, 589}},
                      LayoutRow{"OneAboveTheOther", 1, {644, 580, 912, 589}, {644, 1935, 912, 589}},
                      LayoutRow{
                          "AnyNonZeroIsVertical", -5, {644, 580, 912, 589}, {644, 1935, 912, 589}}),
    [](const auto& info) { return info.param.name; });

// The front is exchanged in place before the back is checked, so each failing call flips the
// caller's buffer once more: f[0] goes 200, 40, 200. The order of the calls therefore matters to
// the checks between them.
TEST(SynthesisIDCard, BadBackFailsAfterTheFrontWasExchanged) {
    const cv::Mat front = side({40, 30}, kFront);
    std::vector<std::uint8_t> f = bytesOf(front);
    std::vector<std::uint8_t> b(40 * 30 * 3, 1);
    OutputImage out(kPagePixels);
    auto& lib = CardsPagesExports::instance();
    EXPECT_EQ(lib.synthesisIDCard(f.data(), 40, 30, nullptr, 40, 30, &out.record, 0), -1);
    EXPECT_EQ(f[0], kFront[2]);  // exchanged once
    EXPECT_EQ(lib.synthesisIDCard(f.data(), 40, 30, b.data(), 0, 30, &out.record, 0), -1);
    EXPECT_EQ(f[0], kFront[0]);  // and back again by the second call
    EXPECT_EQ(lib.synthesisIDCard(f.data(), 40, 30, b.data(), 40, 0, &out.record, 0), -1);
    // The three calls share one output, so this single check covers them all.
    EXPECT_TRUE(untouched(out));
}

TEST(SynthesisIDCardFromPath, MissingOrEmptyPathsLeaveTheOutputUntouched) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "vellora_cards_missing";
    std::filesystem::create_directories(dir);
    const std::string frontPath = (dir / "front.png").string();
    // Written without swapped(), so the file holds the colour in the other order; no page is
    // composed from it here, so only its being readable counts.
    cv::imwrite(frontPath, side({50, 30}, kFront));
    const std::string missing = (dir / "no_such_back.png").string();
    const std::string notAnImage = (dir / "text.png").string();
    { std::ofstream(notAnImage) << "not an image"; }
    auto& lib = CardsPagesExports::instance();
    struct Case {
        const char* front;
        const char* back;
    };
    // Each case pairs the one readable file with a bad path, on either side, so the bad path alone
    // explains the -1.
    for (const Case& c :
         {Case{frontPath.c_str(), missing.c_str()}, Case{missing.c_str(), frontPath.c_str()},
          Case{frontPath.c_str(), ""}, Case{"", frontPath.c_str()},
          Case{frontPath.c_str(), nullptr}, Case{nullptr, frontPath.c_str()},
          Case{frontPath.c_str(), notAnImage.c_str()}}) {
        OutputImage out(kPagePixels);
        EXPECT_EQ(lib.synthesisIDCardFromPath(c.front, c.back, &out.record, 0), -1)
            << (c.front ? c.front : "null") << " + " << (c.back ? c.back : "null");
        EXPECT_TRUE(untouched(out));
    }
    // Both paths are readable here, which leaves the null output as the only cause and shows that
    // it has its own status, -3 instead of -1.
    EXPECT_EQ(lib.synthesisIDCardFromPath(frontPath.c_str(), frontPath.c_str(), nullptr, 0), -3);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vellora::imgproc
