// ZELK_GetBookCornerPoint through the built library on synthetic open books:
// corners against the generator's truth, border, width and gutter failures.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "book_fixture.h"

namespace zelk::book::testing {
namespace {

// Largest corner error accepted, in pixels (each of x and y). The detection
// reports the traced boundary of a dilated, blurred page mask and refines the
// outer corners 16 trace points in from the swept corner, so it sits a few
// pixels outside the paper and up to ~20 pixels along the edge.
constexpr int kCornerTolerance = 24;

struct CornerRow {
    const char* name;
    BookLayout layout;
    int gutterMode;
};

std::ostream& operator<<(std::ostream& os, const CornerRow& r) {
    return os << r.name;
}

BookLayout withFlags(bool cover, bool fingers, int leftOffset = 0) {
    BookLayout s;
    s.cover = cover;
    s.fingers = fingers;
    s.leftOffset = leftOffset;
    // Fingers over a skin-coloured cover would join it to the border and take
    // it away as a hand; with fingers the cover is a brown outside the range.
    if (cover && fingers) s.coverColour = kBrownOutsideSkin;
    return s;
}

class CornerDetection : public ::testing::TestWithParam<CornerRow> {};

TEST_P(CornerDetection, FindsTheSixCornersInSlotLayout) {
    const CornerRow& row = GetParam();
    const SyntheticBook book = drawOpenBook(row.layout);
    const Detection d = detectCorners(book.rgb, row.gutterMode);
    ASSERT_EQ(d.status, 1);

    // The threshold separates the desk from the paper.
    EXPECT_GT(d.params.v[0], 36);
    EXPECT_LT(d.params.v[0], 200);
    EXPECT_EQ(d.params.v[1], row.gutterMode) << "the gutter mode is an input";

    const BookTruth& t = book.truth;
    struct Expect {
        const char* what;
        cv::Point got, truth;
    };
    const Expect expects[] = {
        {"left slot 0 outer bottom", slot(d.left, 0), t.bottomLeft},
        {"left slot 1 gutter top", slot(d.left, 1), t.gutterTop},
        {"left slot 2 outer top", slot(d.left, 2), t.topLeft},
        {"left slot 3 gutter bottom", slot(d.left, 3), t.gutterBottom},
        {"right slot 0 gutter bottom", slot(d.right, 0), t.gutterBottom},
        {"right slot 1 outer top", slot(d.right, 1), t.topRight},
        {"right slot 2 gutter top", slot(d.right, 2), t.gutterTop},
        {"right slot 3 outer bottom", slot(d.right, 3), t.bottomRight},
    };
    int worst = 0;
    for (const Expect& e : expects) {
        const int err = std::max(std::abs(e.got.x - e.truth.x), std::abs(e.got.y - e.truth.y));
        worst = std::max(worst, err);
        EXPECT_LE(err, kCornerTolerance)
            << e.what << ": got (" << e.got.x << ", " << e.got.y << "), drawn at (" << e.truth.x
            << ", " << e.truth.y << ")";
    }
    // Both quads share the gutter ends.
    EXPECT_EQ(slot(d.left, 1), slot(d.right, 2));
    EXPECT_EQ(slot(d.left, 3), slot(d.right, 0));
    if (row.gutterMode == 1) {
        EXPECT_EQ(slot(d.left, 1).x, row.layout.frame.width / 2);
        EXPECT_EQ(slot(d.left, 3).x, row.layout.frame.width / 2);
    }
    RecordProperty("worst_corner_error_px", worst);
    std::cout << "[ measured ] " << row.name << ": worst corner error " << worst << " px\n";
}

INSTANTIATE_TEST_SUITE_P(
    SyntheticBooks, CornerDetection,
    ::testing::Values(CornerRow{"plain", withFlags(false, false), 1},
                      CornerRow{"cover_edge", withFlags(true, false), 1},
                      CornerRow{"fingers", withFlags(false, true), 1},
                      CornerRow{"cover_fingers_skewed", withFlags(true, true, 18), 1},
                      CornerRow{"curvature_gutter", withFlags(false, false), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurvatureGutter, StraightEdgesPutTheGutter500TracePointsIn) {
    // Without a dip no curvature value is positive: the gutter falls back to
    // trace index 500 on both edges. The traces hold one point per column from
    // the swept corner, and the reported outer corners are trace points 16, so
    // the gutter lies 484 columns right of them.
    BookLayout layout;
    layout.dip = 0;
    layout.gutterShade = false;  // the shaded fold would show as a dip in the outline
    const SyntheticBook book = drawOpenBook(layout);
    const Detection d = detectCorners(book.rgb, 0);
    ASSERT_EQ(d.status, 1);
    EXPECT_EQ(slot(d.left, 1).x - slot(d.left, 2).x, 484);  // gutter top - outer top
    EXPECT_EQ(slot(d.left, 3).x - slot(d.left, 0).x, 484);  // gutter bottom - outer bottom
    EXPECT_EQ(slot(d.left, 1).y, slot(d.left, 2).y) << "a straight top edge";
}

// A skin-coloured region counts as a hand only when it reaches the frame's
// border: a photograph on the page corner stays, the same photograph joined
// to the border by a finger is blacked out and the corner moves. The desk is
// black here so that a blacked-out region leaves no edge against it.
struct SkinRow {
    const char* name;
    bool joinsBorder;
};

std::ostream& operator<<(std::ostream& os, const SkinRow& r) {
    return os << r.name;
}

class SkinRegions : public ::testing::TestWithParam<SkinRow> {};

TEST_P(SkinRegions, OnlyBorderRegionsAreRemoved) {
    BookLayout layout;
    layout.skinPatch = true;
    layout.skinPatchJoinsBorder = GetParam().joinsBorder;
    layout.desk = cv::Vec3b(0, 0, 0);
    const SyntheticBook book = drawOpenBook(layout);
    const Detection d = detectCorners(book.rgb, 1);
    ASSERT_EQ(d.status, 1);
    const cv::Point tl = slot(d.left, 2);
    const int err =
        std::max(std::abs(tl.x - book.truth.topLeft.x), std::abs(tl.y - book.truth.topLeft.y));
    if (GetParam().joinsBorder) {
        EXPECT_GT(err, 100) << "a skin region joined to the border must be removed";
    } else {
        EXPECT_LE(err, kCornerTolerance) << "a skin region inside the frame must stay";
    }
}

INSTANTIATE_TEST_SUITE_P(Patch, SkinRegions,
                         ::testing::Values(SkinRow{"inside_frame_kept", false},
                                           SkinRow{"joined_to_border_removed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Failures: the code, both quads zero, the threshold written once computed.
struct FailureRow {
    const char* name;
    BookLayout layout;
    int gutterMode;
    int16_t status;
};

std::ostream& operator<<(std::ostream& os, const FailureRow& r) {
    return os << r.name;
}

class CornerFailures : public ::testing::TestWithParam<FailureRow> {};

TEST_P(CornerFailures, ReturnsTheCodeWithZeroQuads) {
    const FailureRow& row = GetParam();
    const SyntheticBook book = drawOpenBook(row.layout);
    const Detection d = detectCorners(book.rgb, row.gutterMode);
    EXPECT_EQ(d.status, row.status);
    EXPECT_TRUE(isZero(d.left));
    EXPECT_TRUE(isZero(d.right));
    EXPECT_GE(d.params.v[0], 0) << "the threshold is written before the failure";
    EXPECT_LE(d.params.v[0], 255);
}

BookLayout touchingTop() {
    BookLayout s;
    s.top = -20;  // the book runs out of the frame
    return s;
}
BookLayout touchingBottom() {
    BookLayout s;
    s.bottom = 1960;
    return s;
}
BookLayout narrowFrame() {
    BookLayout s;
    s.frame = cv::Size(1000, 1400);
    s.pageWidth = 420;
    s.top = 200;
    s.bottom = 1200;
    return s;
}
BookLayout centreMissed() {
    // Pages apart: the desk shows between them across the whole frame height,
    // wider than the 100-pixel bridge, so no mask pixel lies in the centre column.
    BookLayout s;
    s.pageWidth = 800;
    s.gapFrom = 2592 / 2 - 70;
    s.gapTo = 2592 / 2 + 110;
    return s;
}
BookLayout shortSides() {
    BookLayout s;
    s.top = 900;
    s.bottom = 1020;
    s.dip = 10;
    s.text = false;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    SyntheticBooks, CornerFailures,
    ::testing::Values(FailureRow{"book_touches_top_border", touchingTop(), 1, -7},
                      FailureRow{"book_touches_bottom_border", touchingBottom(), 1, -7},
                      FailureRow{"frame_narrower_than_1001", narrowFrame(), 1, -9},
                      FailureRow{"gutter_mode_1_centre_column_missed", centreMissed(), 1, -1},
                      FailureRow{"page_sides_shorter_than_150", shortSides(), 1, -9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CornerFailures, UniformFrameHasNoOutline) {
    // One grey level: everything at or below the threshold, nothing to outline.
    const cv::Mat flat(600, 800, CV_8UC3, cv::Scalar(90, 90, 90));
    const Detection d = detectCorners(flat, 0);
    EXPECT_EQ(d.status, -2);
    EXPECT_TRUE(isZero(d.left));
    EXPECT_TRUE(isZero(d.right));
}

}  // namespace
}  // namespace zelk::book::testing
