// ZELK_CalibrateIDCard through the built .so: straightening, landscape turn,
// border whitening, the upside-down test and the margins; plus the Otsu level
// and the densest-row rule of the orientation test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "cards_pages_fixtures.h"
#include "id_card_calibration.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::CardsPagesExports;
using testing::drawPrint;
using testing::identical;
using testing::OutputImage;
using testing::rectangleQuad;

const cv::Scalar kCardColour(236, 232, 226);  // R, G, B
const cv::Scalar kInk(20, 22, 25);
const cv::Scalar kStampRed(215, 35, 40);

// A dark desk (R, G, B) with a card of `card.size()` at card.tl(); the
// callback draws on the card in card coordinates.
template <typename Draw>
cv::Mat frameWithCard(cv::Size frameSize, const cv::Rect& card, Draw draw) {
    cv::Mat frame(frameSize, CV_8UC3, cv::Scalar(38, 34, 30));
    cv::Mat face(card.size(), CV_8UC3, kCardColour);
    draw(face);
    face.copyTo(frame(card));
    return frame;
}

struct Calibrated {
    std::int16_t status = 0;
    cv::Mat image;  // R, G, B
};

Calibrated calibrate(const cv::Mat& frame, const CornerQuad& corners, int left, int top, int right,
                     int bottom, int orient) {
    std::vector<std::uint8_t> input = bytesOf(frame);
    OutputImage out(frame.total() * 2);
    CornerQuad quad = corners;
    Calibrated c;
    c.status = CardsPagesExports::instance().calibrateIDCard(
        input.data(), frame.cols, frame.rows, &out.record, &quad, left, top, right, bottom, orient);
    if (c.status >= 0) c.image = out.view().clone();
    return c;
}

// Rows of the result holding dark print, by half.
std::pair<int, int> darkRowsByHalf(const cv::Mat& rgb) {
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    int upper = 0, lower = 0;
    for (int y = 0; y < grey.rows; ++y) {
        if (cv::countNonZero(grey.row(y) < 80) > 50) (y < grey.rows / 2 ? upper : lower)++;
    }
    return {upper, lower};
}

const cv::Rect kLandscapeCard(150, 120, 950, 600);
const cv::Size kFrame(1300, 900);

struct OrientRow {
    std::string name;
    cv::Rect print;  // in card coordinates
    cv::Rect stamp;  // red, in card coordinates (empty: none)
    bool turned;
};

void PrintTo(const OrientRow& row, std::ostream* os) {
    *os << row.name;
}

class CalibrateOrientation : public ::testing::TestWithParam<OrientRow> {};

TEST_P(CalibrateOrientation, TurnsOnlyCardsWhosePrintIsInTheUpperHalf) {
    const OrientRow& row = GetParam();
    const cv::Mat frame = frameWithCard(kFrame, kLandscapeCard, [&](cv::Mat& face) {
        drawPrint(face, row.print, kInk);
        if (!row.stamp.empty()) cv::rectangle(face, row.stamp, kStampRed, cv::FILLED);
    });
    const cv::Mat card = frame(kLandscapeCard);

    const Calibrated upright = calibrate(frame, rectangleQuad(kLandscapeCard), 0, 0, 0, 0, 1);
    ASSERT_EQ(upright.status, 1);
    ASSERT_EQ(upright.image.size(), cv::Size(950, 600));
    cv::Mat expected = card.clone();
    if (row.turned) cv::flip(card, expected, -1);
    EXPECT_TRUE(identical(upright.image, expected));
    const auto [upper, lower] = darkRowsByHalf(upright.image);
    EXPECT_EQ(upper == 0, true) << upper << " dark rows above the middle";
    EXPECT_GT(lower, 0);

    // orient 0 never turns.
    const Calibrated asIs = calibrate(frame, rectangleQuad(kLandscapeCard), 0, 0, 0, 0, 0);
    ASSERT_EQ(asIs.status, 1);
    EXPECT_TRUE(identical(asIs.image, card));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, CalibrateOrientation,
    ::testing::Values(
        OrientRow{"PrintInLowerHalfStays", {120, 360, 520, 110}, {}, false},
        OrientRow{"PrintInUpperHalfIsTurned", {330, 110, 520, 110}, {}, true},
        OrientRow{"RedStampAboveDoesNotTurn", {120, 380, 400, 100}, {100, 80, 760, 130}, false}),
    [](const auto& info) { return info.param.name; });

TEST(CalibrateIDCard, RedStampWouldTurnTheCardIfItWereDark) {
    // The same layout as RedStampAboveDoesNotTurn with the stamp in dark
    // grey instead: then the upper rows are the densest and the card turns.
    const cv::Mat frame = frameWithCard(kFrame, kLandscapeCard, [&](cv::Mat& face) {
        drawPrint(face, {120, 380, 400, 100}, kInk);
        cv::rectangle(face, cv::Rect(100, 80, 760, 130), cv::Scalar(60, 60, 60), cv::FILLED);
    });
    const Calibrated c = calibrate(frame, rectangleQuad(kLandscapeCard), 0, 0, 0, 0, 1);
    ASSERT_EQ(c.status, 1);
    cv::Mat turned;
    cv::flip(frame(kLandscapeCard), turned, -1);
    EXPECT_TRUE(identical(c.image, turned));
}

TEST(CalibrateIDCard, PortraitCardComesOutLandscapeOnlyWithOrientOne) {
    const cv::Rect portrait(200, 100, 600, 950);
    const cv::Mat frame = frameWithCard({1000, 1200}, portrait, [](cv::Mat& face) {
        // Print along the right side of the portrait card: after the quarter
        // turn clockwise it lies along the bottom, so no half turn follows.
        drawPrint(face, {440, 150, 120, 650}, kInk);
    });
    const Calibrated turned = calibrate(frame, rectangleQuad(portrait), 0, 0, 0, 0, 1);
    ASSERT_EQ(turned.status, 1);
    cv::Mat expected;
    cv::transpose(frame(portrait), expected);
    cv::flip(expected, expected, 1);
    ASSERT_EQ(turned.image.size(), cv::Size(950, 600));
    EXPECT_TRUE(identical(turned.image, expected));

    const Calibrated plain = calibrate(frame, rectangleQuad(portrait), 0, 0, 0, 0, 0);
    ASSERT_EQ(plain.status, 1);
    EXPECT_EQ(plain.image.size(), cv::Size(600, 950));
}

struct MarginRow {
    std::string name;
    int left, top, right, bottom, orient;
    std::int16_t status;
    cv::Rect expected;  // within the card
};

void PrintTo(const MarginRow& row, std::ostream* os) {
    *os << row.name;
}

class CalibrateMargins : public ::testing::TestWithParam<MarginRow> {};

TEST_P(CalibrateMargins, TrimOrWholeCard) {
    const MarginRow& row = GetParam();
    const cv::Mat frame = frameWithCard(kFrame, kLandscapeCard, [](cv::Mat& face) {
        drawPrint(face, {100, 380, 500, 120}, kInk);
    });
    const Calibrated c = calibrate(frame, rectangleQuad(kLandscapeCard), row.left, row.top,
                                   row.right, row.bottom, row.orient);
    EXPECT_EQ(c.status, row.status);
    ASSERT_EQ(c.image.size(), row.expected.size());
    EXPECT_TRUE(identical(c.image, frame(kLandscapeCard)(row.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Margins, CalibrateMargins,
    ::testing::Values(MarginRow{"OnePixelEverySide", 1, 1, 1, 1, 1, 1, {1, 1, 948, 598}},
                      MarginRow{"OnePixelEverySideNoOrient", 1, 1, 1, 1, 0, 1, {1, 1, 948, 598}},
                      MarginRow{"MixedMargins", 10, 0, 40, 5, 1, 1, {10, 0, 900, 595}},
                      MarginRow{"NegativeMarginWithOrient", 0, -1, 0, 0, 1, 0, {0, 0, 950, 600}},
                      MarginRow{"NegativeMarginWithoutOrient", -3, 0, 0, 0, 0, 0, {0, 0, 950, 600}},
                      MarginRow{"NoRowLeft", 0, 300, 0, 300, 1, 0, {0, 0, 950, 600}},
                      MarginRow{
                          "NoColumnLeftWithoutOrient", 900, 0, 50, 0, 0, 0, {0, 0, 950, 600}}),
    [](const auto& info) { return info.param.name; });

TEST(CalibrateIDCard, AllZeroCornersGiveTheWholeInput) {
    const cv::Mat frame = frameWithCard({320, 200}, {20, 20, 200, 120}, [](cv::Mat&) {});
    const Calibrated c = calibrate(frame, CornerQuad{}, 1, 1, 1, 1, 1);
    EXPECT_EQ(c.status, 0);
    EXPECT_TRUE(identical(c.image, frame));
}

TEST(CalibrateIDCard, DarkBlobsAtTheCardBorderTurnWhiteWithOrientOne) {
    const cv::Mat frame = frameWithCard(kFrame, kLandscapeCard, [](cv::Mat& face) {
        drawPrint(face, {100, 380, 500, 120}, kInk);
        // A thumb over the left edge, and a dark dot well inside.
        cv::ellipse(face, cv::Point(0, 200), cv::Size(60, 35), 0, 0, 360, cv::Scalar(70, 60, 50),
                    cv::FILLED);
        cv::circle(face, cv::Point(700, 150), 12, cv::Scalar(10, 10, 10), cv::FILLED);
    });
    const Calibrated oriented = calibrate(frame, rectangleQuad(kLandscapeCard), 0, 0, 0, 0, 1);
    ASSERT_EQ(oriented.status, 1);
    EXPECT_EQ(oriented.image.at<cv::Vec3b>(200, 10), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(oriented.image.at<cv::Vec3b>(150, 700), cv::Vec3b(10, 10, 10));
    const Calibrated plain = calibrate(frame, rectangleQuad(kLandscapeCard), 0, 0, 0, 0, 0);
    EXPECT_EQ(plain.image.at<cv::Vec3b>(200, 10), cv::Vec3b(70, 60, 50));
}

TEST(CalibrateIDCard, TiltedCardIsStraightenedLikeThePerspectiveCrop) {
    // A card turned by 4 degrees; the result size follows the corner distances.
    const std::vector<cv::Point2f> c =
        testing::toVector(testing::rotatedRectangle({640, 450}, 950, 600, 4.0f));
    cv::Mat frame(kFrame, CV_8UC3, cv::Scalar(38, 34, 30));
    cv::fillConvexPoly(frame, testing::toPolygon(c), kCardColour);
    const CornerQuad quad = testing::quadFromSlots(
        {cv::Point(c[0]), cv::Point(c[2]), cv::Point(c[3]), cv::Point(c[1])});
    const Calibrated r = calibrate(frame, quad, 0, 0, 0, 0, 1);
    ASSERT_EQ(r.status, 1);
    EXPECT_NEAR(r.image.cols, 950, 2);
    EXPECT_NEAR(r.image.rows, 600, 2);
}

// ---- Orientation internals ----

TEST(OtsuLevelTruncated, SplitsTwoLevelsAndFallsBackTo150) {
    cv::Mat twoLevels(100, 100, CV_8UC1, cv::Scalar(200));
    twoLevels(cv::Rect(0, 0, 100, 30)).setTo(40);
    // Candidates i split 0..i-1 from i..255: every i in 41..200 separates the
    // two levels equally well, and the first of them wins.
    EXPECT_EQ(otsuLevelTruncated(twoLevels), 41);
    EXPECT_EQ(otsuLevelTruncated(cv::Mat(50, 60, CV_8UC1, cv::Scalar(123))), 150);
    EXPECT_EQ(otsuLevelTruncated(cv::Mat(1, 1, CV_8UC1, cv::Scalar(0))), 150);
}

TEST(OtsuLevelTruncated, ThreeLevelsSplitAtTheWidestGap) {
    cv::Mat grey(90, 100, CV_8UC1, cv::Scalar(230));
    grey(cv::Rect(0, 0, 100, 30)).setTo(20);
    grey(cv::Rect(0, 30, 100, 30)).setTo(60);
    EXPECT_EQ(otsuLevelTruncated(grey), 61);
}

TEST(DensestDarkRow, TopmostOfEqualRowsWinsAndRowsNearTheEdgesAreIgnored) {
    cv::Mat card(200, 300, CV_8UC3, cv::Scalar(230, 230, 230));
    // Rows 0..15 are darkest of all, but lie outside rows 20 .. rows - 21.
    card(cv::Rect(0, 0, 300, 15)).setTo(cv::Scalar(10, 10, 10));
    card(cv::Rect(50, 60, 100, 10)).setTo(cv::Scalar(10, 10, 10));
    card(cv::Rect(50, 140, 100, 10)).setTo(cv::Scalar(10, 10, 10));
    // Erosion by 5 x 5 grows each bar by two rows: bar 60..69 spans 58..71;
    // rows 58..71 and 138..151 tie, and the first wins. The top band reaches
    // down to row 16 only.
    EXPECT_EQ(densestDarkRow(card), 58);
    EXPECT_EQ(densestDarkRow(cv::Mat(200, 300, CV_8UC3, cv::Scalar::all(200))), 0);
}

}  // namespace
}  // namespace vellora::imgproc
