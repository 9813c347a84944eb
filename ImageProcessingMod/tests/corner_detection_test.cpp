// Document corner detection: the export on drawn frames, and the edge
// grouping internals on hand-made segments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "corner_detection.h"
#include "document_fixtures.h"
#include "edge_clusters.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::DocumentExports;
using testing::drawFrame;
using testing::expectQuadTraces;
using testing::rotatedRectangle;
using testing::toVector;

// Frames drawn on first use; the 2000 x 1500 sheet turned by 10 degrees.
const std::vector<cv::Point2f>& sheetCorners() {
    static const std::vector<cv::Point2f> corners =
        toVector(rotatedRectangle({1300, 1100}, 2000, 1500, 10));
    return corners;
}

const cv::Mat& turnedSheet() {
    static const cv::Mat frame = drawFrame({2600, 2200}, {sheetCorners()});
    return frame;
}

// The same sheet with its top-left corner folded under: cut from 35 % along
// the top edge to 96 % down the left edge, leaving a left edge too short for
// a Hough segment.
const cv::Mat& foldedSheet() {
    const auto& c = sheetCorners();
    static const cv::Mat frame =
        drawFrame({2600, 2200},
                  {{c[0] + 0.35f * (c[1] - c[0]), c[1], c[2], c[3], c[0] + 0.96f * (c[3] - c[0])}});
    return frame;
}

// An upright sheet whose left edge is the image's left column.
const std::vector<cv::Point2f> kBorderSheetCorners = {
    {0, 300}, {1400, 300}, {1400, 1300}, {0, 1300}};

const cv::Mat& borderSheet() {
    static const cv::Mat frame = drawFrame({1800, 1600}, {kBorderSheetCorners});
    return frame;
}

struct Detection {
    int16_t status;
    CornerQuad quad;
};

Detection detect(const cv::Mat& frame, int32_t mode) {
    std::vector<std::uint8_t> bytes = bytesOf(frame);
    Detection d{0, testing::filledQuad(77)};
    d.status = DocumentExports::instance().getRectCornerPoint(bytes.data(), frame.cols, frame.rows,
                                                              &d.quad, mode);
    return d;
}

TEST(GetRectCornerPoint, TurnedSheetGivesLineCornersTracingTheOutline) {
    for (int32_t mode : {0, 1}) {
        const Detection d = detect(turnedSheet(), mode);
        ASSERT_EQ(d.status, 1) << "mode " << mode;
        expectQuadTraces(d.quad, sheetCorners(), 3.0f);
    }
}

TEST(GetRectCornerPoint, FoldedCornerFallsBackToTheRectangle) {
    const Detection d = detect(foldedSheet(), 0);
    ASSERT_EQ(d.status, 2);
    // The minimum-area rectangle of the folded sheet is still the sheet's
    // rectangle (the fold only cuts a corner off).
    expectQuadTraces(d.quad, sheetCorners(), 6.0f);
}

TEST(GetRectCornerPoint, DetectModeChoosesKeepOrDropOfBorderRegions) {
    // Variant A keeps the region, drops the border segments, finds one
    // vertical edge and falls back to the rectangle; variant B drops the region.
    struct Row {
        int32_t mode;
        int16_t expected;
    };
    const std::vector<Row> rows = {{35, 2},  {0, 2},  {2, 2},   {32, 2},  {39, 2},  {-1, 2},
                                   {33, -2}, {1, -2}, {34, -2}, {36, -2}, {37, -2}, {38, -2}};
    const auto& c = kBorderSheetCorners;
    for (const Row& row : rows) {
        SCOPED_TRACE("detectMode " + std::to_string(row.mode));
        const Detection d = detect(borderSheet(), row.mode);
        ASSERT_EQ(d.status, row.expected);
        if (d.status == 2) {
            expectQuadTraces(d.quad, c, 4.0f);
            // Upright document from the fallback rectangle: slot 0 top-left,
            // slot 1 bottom-right, slot 2 bottom-left, slot 3 top-right.
            EXPECT_LE(cv::norm(testing::slot(d.quad, 0) - c[0]), 4.0);
            EXPECT_LE(cv::norm(testing::slot(d.quad, 1) - c[2]), 4.0);
            EXPECT_LE(cv::norm(testing::slot(d.quad, 2) - c[3]), 4.0);
            EXPECT_LE(cv::norm(testing::slot(d.quad, 3) - c[1]), 4.0);
        } else {
            EXPECT_TRUE(testing::sameQuad(d.quad, CornerQuad{})) << "out must be all zero";
        }
    }
}

TEST(GetRectCornerPoint, NothingUsableGivesMinusTwoAndZeroCorners) {
    struct Row {
        std::string name;
        cv::Mat frame;
    };
    const std::vector<Row> rows = {
        {"UniformGrey", cv::Mat(600, 800, CV_8UC3, cv::Scalar::all(128))},
        {"UniformWhite", cv::Mat(600, 800, CV_8UC3, cv::Scalar::all(255))},
        {"RegionUnderFiftyPixels",
         drawFrame({800, 600}, {{{300, 300}, {340, 300}, {340, 340}, {300, 340}}})},
        {"ThinLongRegion",
         drawFrame({800, 600}, {{{100, 300}, {700, 300}, {700, 330}, {100, 330}}})},
    };
    for (const Row& row : rows) {
        for (int32_t mode : {0, 1}) {
            const Detection d = detect(row.frame, mode);
            EXPECT_EQ(d.status, -2) << row.name << " mode " << mode;
            EXPECT_TRUE(testing::sameQuad(d.quad, CornerQuad{})) << row.name;
        }
    }
}

TEST(GetRectCornerPoint, SmallCardOnDeskIsFoundWithItsCorners) {
    const std::vector<cv::Point2f> card = toVector(rotatedRectangle({400, 300}, 430, 270, -6));
    const Detection d = detect(drawFrame({800, 600}, {card}), 1);
    ASSERT_TRUE(d.status == 1 || d.status == 2) << d.status;
    expectQuadTraces(d.quad, card, 4.0f);
}

// A sheet bounded by four straight edges, each turned a few degrees: top and
// bottom through (900, 250) and (900, 1150), turned from the horizontal by
// `top` and `bottom` degrees; left and right through (250, 700) and
// (1550, 700), turned from the vertical by `left` and `right` degrees. The
// corners in outline order from the top-left one.
std::vector<cv::Point2f> sheetWithTurnedEdges(double top, double right, double bottom,
                                              double left) {
    struct Line {
        cv::Point2d p, d;
    };
    const auto rad = [](double degrees) { return degrees * CV_PI / 180.0; };
    const auto horizontal = [&](double y, double turn) {
        return Line{{900, y}, {std::cos(rad(turn)), std::sin(rad(turn))}};
    };
    const auto vertical = [&](double x, double turn) {
        return Line{{x, 700}, {-std::sin(rad(turn)), std::cos(rad(turn))}};
    };
    const auto meet = [](const Line& a, const Line& b) {
        // a.p + s a.d = b.p + t b.d
        const double det = a.d.x * -b.d.y + b.d.x * a.d.y;
        const cv::Point2d r = b.p - a.p;
        const double s = (r.x * -b.d.y + b.d.x * r.y) / det;
        return cv::Point2f(static_cast<float>(a.p.x + s * a.d.x),
                           static_cast<float>(a.p.y + s * a.d.y));
    };
    const Line t = horizontal(250, top), b = horizontal(1150, bottom);
    const Line l = vertical(250, left), r = vertical(1550, right);
    return {meet(t, l), meet(t, r), meet(b, r), meet(b, l)};
}

// Interior angle in degrees at corner k of a quadrilateral.
double interiorAngle(const std::vector<cv::Point2f>& q, int k) {
    const cv::Point2d c = q[k], a = q[(k + 3) % 4], b = q[(k + 1) % 4];
    const cv::Point2d u = a - c, v = b - c;
    return std::acos(u.dot(v) / (cv::norm(u) * cv::norm(v))) * 180.0 / CV_PI;
}

// The line stage accepts its corners only when all four angles lie strictly
// between 85 and 95 degrees; otherwise the fallback rectangle is taken. Each
// row turns the edges so that one corner lies half a degree inside or outside
// one end of the window while the other three stay well within it (top and
// bottom, and left and right, differ by less than 2 degrees, so the angle
// pruning keeps every segment).
TEST(GetRectCornerPoint, CornerAnglesMustLieStrictlyBetween85And95Degrees) {
    struct Row {
        std::string name;
        double top, right, bottom, left;
        double extreme;  // the angle farthest from 90 degrees
        int16_t status;
    };
    const std::vector<Row> rows = {
        {"JustAbove85", 2.25, -0.5, 0.5, -2.25, 85.5, 1},
        {"JustBelow85", 2.75, -1.0, 1.0, -2.75, 84.5, 2},
        {"JustBelow95", -2.25, 0.5, -0.5, 2.25, 94.5, 1},
        {"JustAbove95", -2.75, 1.0, -1.0, 2.75, 95.5, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<cv::Point2f> sheet =
            sheetWithTurnedEdges(row.top, row.right, row.bottom, row.left);
        double extreme = 90.0;
        for (int k = 0; k < 4; ++k) {
            const double angle = interiorAngle(sheet, k);
            if (std::fabs(angle - 90.0) > std::fabs(extreme - 90.0)) {
                extreme = angle;
            } else {
                ASSERT_GT(angle, 86.0);
                ASSERT_LT(angle, 94.0);
            }
        }
        ASSERT_NEAR(extreme, row.extreme, 1e-3);

        const Detection d = detect(drawFrame({1800, 1400}, {sheet}), 0);
        ASSERT_EQ(d.status, row.status);
        // Line corners trace the drawn sheet closely; the fallback rectangle
        // only roughly (a rectangle around a quadrilateral whose corners are
        // up to 5.5 degrees off square).
        expectQuadTraces(d.quad, sheet, row.status == 1 ? 4.0f : 100.0f);
    }
}

// ---- edge grouping internals ----

TEST(EdgeClusters, SplitSendsDiagonalsToVertical) {
    const std::vector<Segment> segments = {
        {0, 0, 100, 10}, {0, 0, 10, 100}, {0, 0, 50, 50}, {0, 0, 50, -49}};
    const SegmentGroups groups = splitByDirection(segments);
    EXPECT_EQ(groups.horizontal, (SegmentGroup{{0, 0, 100, 10}, {0, 0, 50, -49}}));
    EXPECT_EQ(groups.vertical, (SegmentGroup{{0, 0, 10, 100}, {0, 0, 50, 50}}));
}

TEST(EdgeClusters, SegmentDistanceIsTheNearerEndPoint) {
    const Segment reference{0, 0, 100, 0};
    EXPECT_FLOAT_EQ(segmentDistance({10, 30, 90, 50}, reference), 30.0f);
    EXPECT_FLOAT_EQ(segmentDistance({10, -60, 90, -45}, reference), 45.0f);
    // Distance to the infinite line, not to the segment.
    EXPECT_FLOAT_EQ(segmentDistance({500, 5, 900, 7}, reference), 5.0f);
}

TEST(EdgeClusters, PruningDropsTheWorstOutlierOnlyFromThreeSegmentsUp) {
    SegmentGroup three = {{0, 0, 200, 0}, {0, 50, 200, 52}, {0, 100, 200, 140}};
    pruneAngleOutliers(three);
    EXPECT_EQ(three, (SegmentGroup{{0, 0, 200, 0}, {0, 50, 200, 52}}));

    SegmentGroup two = {{0, 0, 200, 0}, {0, 100, 200, 180}};
    pruneAngleOutliers(two);
    EXPECT_EQ(two.size(), 2u);

    SegmentGroup close = {{0, 0, 200, 0}, {0, 50, 200, 53}, {0, 100, 200, 97}};
    pruneAngleOutliers(close);
    EXPECT_EQ(close.size(), 3u) << "deviations within 2 degrees stay";
}

TEST(EdgeClusters, BorderBandUsesIntegerMidpoints) {
    SegmentGroups groups;
    // Mid rows 6, 7, 94, 93 against the band 7 .. 100 - 7; mid columns 6, 7,
    // 194, 193 against 7 .. 200 - 7.
    groups.horizontal = {{10, 6, 300, 7}, {10, 7, 300, 7}, {10, 94, 300, 95}, {10, 92, 300, 95}};
    groups.vertical = {{6, 10, 7, 300}, {7, 10, 7, 300}, {195, 10, 194, 300}, {193, 10, 194, 300}};
    dropBorderSegments(groups, 200, 100);
    EXPECT_EQ(groups.horizontal, (SegmentGroup{{10, 7, 300, 7}, {10, 92, 300, 95}}));
    EXPECT_EQ(groups.vertical, (SegmentGroup{{7, 10, 7, 300}, {193, 10, 194, 300}}));
}

TEST(EdgeClusters, ExtentFollowsTheRunningMaximumRule) {
    // The second segment raises the maximum, so its smaller end does not
    // lower the minimum; the third lowers it.
    EXPECT_EQ(clusterExtent({{100, 0, 200, 0}, {50, 0, 300, 0}, {20, 0, 250, 0}}, true), 280);
    EXPECT_EQ(clusterExtent({{0, 100, 0, 200}}, false), 100);
    EXPECT_EQ(clusterExtent({{0, 100, 0, 200}}, true), 0);
}

struct PairRow {
    std::string name;
    SegmentGroup group;
    bool found;
    SegmentGroup first, second;
    friend void PrintTo(const PairRow& r, std::ostream* os) { *os << r.name; }
};

class EdgePairTest : public ::testing::TestWithParam<PairRow> {};

TEST_P(EdgePairTest, ChoosesTheDocumentedPair) {
    const auto pair = edgePair(GetParam().group, true);
    ASSERT_EQ(pair.has_value(), GetParam().found);
    if (pair) {
        EXPECT_EQ(pair->first, GetParam().first);
        EXPECT_EQ(pair->second, GetParam().second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, EdgePairTest,
    ::testing::Values(
        PairRow{"TwoEdges",
                {{0, 0, 500, 0}, {0, 300, 500, 300}, {600, 2, 900, 2}},
                true,
                {{0, 0, 500, 0}, {600, 2, 900, 2}},
                {{0, 300, 500, 300}}},
        PairRow{"OneEdgeOnly", {{0, 0, 500, 0}, {600, 10, 900, 10}}, false, {}, {}},
        PairRow{"EmptyGroup", {}, false, {}, {}},
        // Third cluster shorter than both: the first two edges.
        PairRow{"ThirdClusterShortest",
                {{0, 0, 800, 0}, {0, 500, 800, 500}, {300, 200, 400, 200}},
                true,
                {{0, 0, 800, 0}},
                {{0, 500, 800, 500}}},
        // First cluster shortest: e1 < e2 gives (N2, F2).
        PairRow{"FirstClusterShortest",
                {{300, 200, 400, 200}, {0, 0, 800, 0}, {0, 500, 800, 500}},
                true,
                {{0, 0, 800, 0}},
                {{0, 500, 800, 500}}},
        // Second cluster shortest: neither rule above, so (N1, F2).
        PairRow{"SecondClusterShortest",
                {{0, 0, 800, 0}, {300, 200, 400, 200}, {0, 500, 800, 500}},
                true,
                {{0, 0, 800, 0}},
                {{0, 500, 800, 500}}},
        PairRow{"FourClusters",
                {{0, 0, 800, 0}, {0, 200, 800, 200}, {0, 400, 800, 400}, {0, 600, 800, 600}},
                false,
                {},
                {}}),
    [](const auto& info) { return info.param.name; });

TEST(MinAreaRectCorners, SlotsTraceTheRectangleAndSmallOnesAreRefused) {
    std::vector<cv::Point> contour;
    cv::ellipse2Poly(cv::Point(300, 200), cv::Size(120, 80), 0, 0, 360, 5, contour);
    CornerQuad quad = testing::filledQuad(5);
    ASSERT_EQ(minAreaRectCorners(contour, quad), 2);
    expectQuadTraces(quad, {{180, 120}, {420, 120}, {420, 280}, {180, 280}}, 3.0f);

    std::vector<cv::Point> small;
    cv::ellipse2Poly(cv::Point(300, 200), cv::Size(120, 20), 0, 0, 360, 5, small);
    CornerQuad untouched = testing::filledQuad(5);
    EXPECT_EQ(minAreaRectCorners(small, untouched), -2);
    EXPECT_TRUE(testing::sameQuad(untouched, testing::filledQuad(5)));
}

}  // namespace
}  // namespace vellora::imgproc
