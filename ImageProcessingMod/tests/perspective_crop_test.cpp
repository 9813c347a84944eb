// Perspective crop through the built library: corner order, size rule,
// margins, border cleaning, all-zero corners; the top-left choice directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "document_fixtures.h"
#include "frame.h"
#include "perspective_crop.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::DocumentExports;
using testing::identical;
using testing::OutputImage;
using testing::quadFromSlots;
using testing::swapped;
using testing::viewOf;

// Clockwise from the top left. The top edge is sqrt(800² + 20²) = 800.2 long and the left edge
// sqrt(20² + 580²) = 580.3, which gives the 800 x 580 result used throughout. The four x values
// differ, and the slot order test depends on that.
const cv::Point kTL(100, 100), kTR(900, 120), kBR(880, 700), kBL(120, 680);

// A 1000 x 800 frame in R, G, B order: a smooth colour ramp with a marker
// inside each corner of the quad (red TL, green TR, blue BR, yellow BL).
const cv::Mat& quadFrame() {
    static const cv::Mat frame = [] {
        cv::Mat f(800, 1000, CV_8UC3);
        for (int y = 0; y < f.rows; ++y) {
            for (int x = 0; x < f.cols; ++x) {
                // Across the frame the channels stay between 60 and 199, so no value wraps in a
                // byte, and the slope makes a shifted or mirrored crop differ from the reference.
                f.at<cv::Vec3b>(y, x) = cv::Vec3b(100 + x / 10, 60 + y / 8, 150 - x / 20);
            }
        }
        // Each centre lies 25 px inside its corner on both axes. The radius of 10 leaves room for
        // the slight displacement by the warp when a test samples the expected centre.
        cv::circle(f, kTL + cv::Point(25, 25), 10, cv::Scalar(255, 0, 0), cv::FILLED);
        cv::circle(f, kTR + cv::Point(-25, 25), 10, cv::Scalar(0, 255, 0), cv::FILLED);
        cv::circle(f, kBR + cv::Point(-25, -25), 10, cv::Scalar(0, 0, 255), cv::FILLED);
        cv::circle(f, kBL + cv::Point(25, -25), 10, cv::Scalar(255, 255, 0), cv::FILLED);
        return f;
    }();
    return frame;
}

struct Crop {
    int16_t status;
    cv::Mat image;                    // the output record's pixels (R, G, B), empty if not written
    std::vector<std::uint8_t> input;  // the caller's buffer after the call
};

// Runs one crop with separate input and output buffers. The library works directly on c.input, so
// a test can see what the call did to the caller's bytes. The default capacity, in pixels, is that
// of the 1000 x 800 frame; a larger result needs its own value.
Crop crop(const cv::Mat& frame, const CornerQuad& corners, int left, int top, int right, int bottom,
          int cleanBorder = 0, std::size_t capacity = 1000 * 800) {
    Crop c{0, {}, bytesOf(frame)};
    OutputImage out(capacity);
    CornerQuad quad = corners;
    c.status = DocumentExports::instance().cutRequestedROI(c.input.data(), frame.cols, frame.rows,
                                                           &out.record, &quad, left, top, right,
                                                           bottom, cleanBorder);
    // Decided by the record's size and not by the status, because status 0 also comes with an
    // image, for example when the margins are not applied. A refused call leaves the width
    // negative and the image empty.
    if (out.record.width > 0 && out.record.height > 0) c.image = out.view().clone();
    return c;
}

// The reference straightening: OpenCV's own warp of the B, G, R frame with
// TL at the origin, given back in R, G, B.
cv::Mat referenceStraightened() {
    const cv::Point2f src[4] = {kTL, kTR, kBR, kBL};
    // The far corners map to 800 and 580, not to 799 and 579. Tests compare pixels exactly, so
    // this convention, the interpolation and the border mode must all match the library's.
    const cv::Point2f dst[4] = {{0, 0}, {800, 0}, {800, 580}, {0, 580}};
    cv::Mat warped;
    cv::warpPerspective(swapped(quadFrame()), warped, cv::getPerspectiveTransform(src, dst),
                        cv::Size(800, 580), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
    return swapped(warped);
}

TEST(CutRequestedROI, EverySlotOrderGivesTheSameStraightenedQuad) {
    const cv::Mat reference = referenceStraightened();
    std::vector<cv::Point> slots = {kTL, kTR, kBR, kBL};
    // next_permutation visits every order only when it starts from the sorted one, and it needs
    // the same comparison in both places. Comparing x alone is enough because no two corners share
    // an x; equal values would reduce the 4! = 24 orders counted below.
    std::sort(slots.begin(), slots.end(), [](auto a, auto b) { return a.x < b.x; });
    int orders = 0;
    do {
        SCOPED_TRACE("slot order " + std::to_string(orders));
        const CornerQuad quad = quadFromSlots(slots);
        const Crop trimmed = crop(quadFrame(), quad, 0, 0, 0, 0);
        ASSERT_EQ(trimmed.status, 1);
        ASSERT_EQ(trimmed.image.size(), cv::Size(800, 580));
        EXPECT_TRUE(identical(trimmed.image, reference));
        // A negative left margin turns trimming off: the status changes to 0 but the pixels must
        // equal those of the zero-margin call.
        const Crop untrimmed = crop(quadFrame(), quad, -1, 0, 0, 0);
        ASSERT_EQ(untrimmed.status, 0);
        EXPECT_TRUE(identical(untrimmed.image, trimmed.image));
        EXPECT_TRUE(
            identical(viewOf(const_cast<std::vector<std::uint8_t>&>(trimmed.input), 1000, 800),
                      swapped(quadFrame())))
            << "the caller's buffer is left in B, G, R order";
        ++orders;
    } while (std::next_permutation(slots.begin(), slots.end(),
                                   [](auto a, auto b) { return a.x < b.x; }));
    EXPECT_EQ(orders, 24);
}

TEST(CutRequestedROI, OneBufferForInputAndOutputGivesTheSameResult) {
    const cv::Mat reference = referenceStraightened();
    for (int clean : {0, 1}) {
        SCOPED_TRACE("cleanBorder " + std::to_string(clean));
        std::vector<std::uint8_t> shared = bytesOf(quadFrame());
        // Output goes to the start of the input buffer. The result takes 800 * 580 * 3 = 1,392,000
        // of its 2,400,000 bytes, so it fits, but source pixels that are still needed must not be
        // overwritten on the way.
        ImageBuffer out{shared.data(), 0, 0};
        CornerQuad quad = quadFromSlots({kTL, kBR, kBL, kTR});
        ASSERT_EQ(DocumentExports::instance().cutRequestedROI(shared.data(), 1000, 800, &out, &quad,
                                                              0, 0, 0, 0, clean),
                  1);
        ASSERT_EQ(out.width, 800);
        ASSERT_EQ(out.height, 580);
        // The quad holds no dark blob at its border, so cleaning changes nothing.
        EXPECT_TRUE(identical(cv::Mat(580, 800, CV_8UC3, shared.data()), reference));
    }
}

TEST(CutRequestedROI, MarkersLandInTheirCornersInRgbOrder) {
    const Crop c = crop(quadFrame(), quadFromSlots({kBR, kTL, kBL, kTR}), 0, 0, 0, 0);
    ASSERT_EQ(c.status, 1);
    auto at = [&](int x, int y) { return c.image.at<cv::Vec3b>(y, x); };
    // Samples sit 25 px inside each corner of the 800 x 580 result, so 775 = 800 - 25 and 555 =
    // 580 - 25. Red and blue would trade places if the output were left in B, G, R order.
    EXPECT_EQ(at(25, 25), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(at(775, 25), cv::Vec3b(0, 255, 0));
    EXPECT_EQ(at(775, 555), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(at(25, 555), cv::Vec3b(255, 255, 0));
}

TEST(CutRequestedROI, MarginsCutTheStraightenedImage) {
    const cv::Mat reference = referenceStraightened();
    const CornerQuad quad = quadFromSlots({kTL, kBR, kBL, kTR});
    struct Row {
        std::string name;
        int left, top, right, bottom;
        int16_t status;
        cv::Rect expected;  // part of the straightened 800 x 580 image
    };
    // Margins are taken off the straightened size: 800 - 10 - 30 = 760 columns and 580 - 20 - 40 =
    // 520 rows. One unusable margin discards all four, with status 0. A remainder of 1 is still
    // cut, while 800 - 400 - 400 = 0 or 580 - 600 = -20 keeps the whole image. The INT_MAX row
    // would overflow a sum made in int.
    const std::vector<Row> rows = {
        {"Margins10_20_30_40", 10, 20, 30, 40, 1, {10, 20, 760, 520}},
        {"OneColumnOneRowLeft", 799, 579, 0, 0, 1, {799, 579, 1, 1}},
        {"NegativeTopKeepsWhole", 10, -1, 30, 40, 0, {0, 0, 800, 580}},
        {"NegativeBottomKeepsWhole", 0, 0, 0, -100, 0, {0, 0, 800, 580}},
        {"NoColumnLeftKeepsWhole", 400, 0, 400, 0, 0, {0, 0, 800, 580}},
        {"NoRowLeftKeepsWhole", 0, 600, 0, 0, 0, {0, 0, 800, 580}},
        {"HugeMarginsKeepWhole", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, {0, 0, 800, 580}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Crop c = crop(quadFrame(), quad, row.left, row.top, row.right, row.bottom);
        EXPECT_EQ(c.status, row.status);
        ASSERT_EQ(c.image.size(), row.expected.size());
        EXPECT_TRUE(identical(c.image, reference(row.expected)));
    }
}

TEST(CutRequestedROI, AllZeroCornersCopyTheInput) {
    // The 1001 px wide frame has rows of 3003 bytes, not a multiple of four, so any row padding
    // would show up as a difference.
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(3, 2), cv::Size(1001, 7)}) {
        cv::Mat frame(size, CV_8UC3);
        // Seeded with the area, so the noise is the same in every run; the upper bound 256 is
        // exclusive.
        cv::RNG(size.area()).fill(frame, cv::RNG::UNIFORM, 0, 256);
        // Margins of 5 and border cleaning are requested but must have no effect here, even on the
        // 1 x 1 frame. The copy keeps the input's channel order.
        const Crop c = crop(frame, CornerQuad{}, 5, 5, 5, 5, 1);
        EXPECT_EQ(c.status, 0) << size;
        EXPECT_TRUE(identical(c.image, frame)) << size;
    }
}

// A light 800 x 600 page (axis-aligned quad, so the straightened image is the
// page itself) with a black strip along its left edge and a black dot inside.
const cv::Mat& stripFrame() {
    static const cv::Mat frame = [] {
        cv::Mat f(800, 1000, CV_8UC3, cv::Scalar(40, 40, 40));
        cv::rectangle(f, cv::Rect(100, 100, 800, 600), cv::Scalar(200, 205, 210), cv::FILLED);
        // In page coordinates, 100 less on both axes, the strip covers columns 0 to 29 and rows 50
        // to 449, and the dot is centred on column 400, row 300.
        cv::rectangle(f, cv::Rect(100, 150, 30, 400), cv::Scalar(0, 0, 0), cv::FILLED);
        cv::circle(f, {500, 400}, 12, cv::Scalar(0, 0, 0), cv::FILLED);
        return f;
    }();
    return frame;
}

TEST(CutRequestedROI, BorderCleaningPaintsBlobsReachingTheBorderOnly) {
    const CornerQuad quad = quadFromSlots({{100, 100}, {900, 700}, {100, 700}, {900, 100}});
    // Only the value 1 switches cleaning on; 2 and -1 must behave like 0.
    for (int clean : {1, 0, 2, -1}) {
        SCOPED_TRACE("cleanBorder " + std::to_string(clean));
        const Crop c = crop(stripFrame(), quad, 0, 0, 0, 0, clean);
        ASSERT_EQ(c.status, 1);
        ASSERT_EQ(c.image.size(), cv::Size(800, 600));
        const cv::Vec3b strip = c.image.at<cv::Vec3b>(300, 10);
        const cv::Vec3b stripEdge = c.image.at<cv::Vec3b>(60, 1);
        if (clean == 1) {
            // The painted colour differs from the page's (200, 205, 210), so the check tells a
            // painted strip from plain page. The second sample lies near the strip's upper end,
            // one column from the border.
            EXPECT_EQ(strip, cv::Vec3b(215, 221, 219));
            EXPECT_EQ(stripEdge, cv::Vec3b(215, 221, 219));
        } else {
            EXPECT_EQ(strip, cv::Vec3b(0, 0, 0));
        }
        EXPECT_EQ(c.image.at<cv::Vec3b>(300, 400), cv::Vec3b(0, 0, 0)) << "the dot stays black";
        EXPECT_EQ(c.image.at<cv::Vec3b>(300, 300), cv::Vec3b(200, 205, 210))
            << "the page is untouched";
    }
}

TEST(CutRequestedROI, CornersOutsideTheImageGiveBlackBorderOrAreRefused) {
    const cv::Mat& frame = quadFrame();
    // 2000 x 1800 around the whole frame: the frame sits in a black border.
    const Crop around =
        crop(frame, quadFromSlots({{-500, -500}, {1500, 1300}, {-500, 1300}, {1500, -500}}), 0, 0,
             0, 0, 0, 2000 * 1800);
    ASSERT_EQ(around.status, 1);
    ASSERT_EQ(around.image.size(), cv::Size(2000, 1800));
    EXPECT_EQ(around.image.at<cv::Vec3b>(10, 10), cv::Vec3b(0, 0, 0));
    // The quad starts at (-500, -500), so every frame pixel moves by 500 on both axes: column 300,
    // row 400 lands in column 800, row 900. Output pixel (10, 10) comes from (-490, -490), outside
    // the frame, and is black.
    EXPECT_EQ(around.image.at<cv::Vec3b>(500 + 400, 500 + 300), frame.at<cv::Vec3b>(400, 300));

    // Quadrilaterals whose straightened image could not be created.
    const std::vector<std::vector<cv::Point>> refused = {
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}},
        {{0, 0}, {2000000000, 2000000000}, {0, 2000000000}, {2000000000, 0}},
    };
    for (const auto& slots : refused) {
        std::vector<std::uint8_t> input = bytesOf(frame);
        // Room for 16 pixels is enough because a refused call must not write; the fixture's
        // starting values, -7 and 0xAB, reveal it if it does.
        OutputImage out(16);
        CornerQuad far = quadFromSlots(slots);
        EXPECT_EQ(DocumentExports::instance().cutRequestedROI(input.data(), frame.cols, frame.rows,
                                                              &out.record, &far, 0, 0, 0, 0, 1),
                  -1);
        EXPECT_EQ(out.record.width, -7) << "nothing written";
        EXPECT_EQ(out.storage[0], 0xAB) << "nothing written";
        EXPECT_EQ(input, bytesOf(frame)) << "refused before the channel exchange";
    }
}

TEST(CutRequestedROI, DegenerateQuadTakesTheInputSize) {
    // Two slots hold the same point, so one side of the quad has length zero and gives no usable
    // size. The result then takes the frame's 1000 x 800, which just fits the default capacity,
    // and still counts as a success.
    const Crop c = crop(
        quadFrame(), quadFromSlots({{300, 300}, {300, 300}, {600, 500}, {300, 500}}), 0, 0, 0, 0);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.image.size(), quadFrame().size());
}

// ---- choice of the top-left corner and of the size ----

TEST(PlanStraighten, RefusesSizesBeyondIntByteIndexing) {
    struct Row {
        std::string name;
        std::vector<cv::Point2f> points;
        bool accepted;
    };
    // The limit is on width * height * 3 against INT_MAX = 2,147,483,647. 32768 x 21845 needs
    // 2,147,450,880 bytes and passes; one more row makes 2,147,549,184 and is refused. The 2e9 x 1
    // row shows that a side which fits an int is not enough.
    const std::vector<Row> rows = {
        // Both sides just under 2^31: their product would overflow 64 bits.
        {"SidesNearTwoToThe31", {{0, 0}, {2e9f, 0}, {2e9f, 2e9f}, {0, 2e9f}}, false},
        {"OneLongSide", {{0, 0}, {2e9f, 0}, {2e9f, 1}, {0, 1}}, false},
        {"JustTooManyBytes", {{0, 0}, {32768, 0}, {32768, 21846}, {0, 21846}}, false},
        {"JustEnoughBytes", {{0, 0}, {32768, 0}, {32768, 21845}, {0, 21845}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<cv::Point2f> ordered = row.points;
        // planStraighten is given corners already in clockwise order, so the sort has to succeed
        // first; otherwise a refusal could not be put down to the size.
        ASSERT_TRUE(sortCornersClockwise(ordered));
        EXPECT_EQ(planStraighten(ordered).has_value(), row.accepted);
    }
}

struct PlanRow {
    std::string name;
    std::vector<cv::Point2f> points;  // any order
    std::vector<cv::Point2f> source;  // corners mapped to (0,0), (W,0), (W,H), (0,H)
    int width, height;
    friend void PrintTo(const PlanRow& r, std::ostream* os) { *os << r.name; }
};

class PlanStraightenTest : public ::testing::TestWithParam<PlanRow> {};

TEST_P(PlanStraightenTest, MapsTheDocumentedCornerToTheOrigin) {
    // A copy, since the sort reorders the vector in place and the parameter is const.
    std::vector<cv::Point2f> ordered = GetParam().points;
    ASSERT_TRUE(sortCornersClockwise(ordered));
    const auto plan = planStraighten(ordered);
    ASSERT_TRUE(plan.has_value());
    // Exact float comparison works because the plan passes the corners on unchanged and only
    // chooses which one comes first.
    EXPECT_EQ(std::vector<cv::Point2f>(plan->source.begin(), plan->source.end()),
              GetParam().source);
    EXPECT_EQ(plan->width, GetParam().width);
    EXPECT_EQ(plan->height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Quadrilaterals, PlanStraightenTest,
    ::testing::Values(
        // TL.y <= TR.y, flat bottom: TL first; W = |TL TR|, H = |TL BL|.
        PlanRow{"LevelTopEdge",
                {{880, 700}, {100, 100}, {120, 680}, {900, 120}},
                {{100, 100}, {900, 120}, {880, 700}, {120, 680}},
                800,
                580},
        // TL.y > TR.y, steep left edge: TL first; W = |TL TR|, H = |TR BR|.
        PlanRow{"TopRisingSteepLeft",
                {{100, 120}, {900, 100}, {880, 700}, {120, 680}},
                {{100, 120}, {900, 100}, {880, 700}, {120, 680}},
                800,
                600},
        // TL.y > TR.y, flat left edge: TR first; W = |TR BR| = 290, H = |BR BL|.
        PlanRow{"TopRisingFlatLeft",
                {{100, 290}, {300, 100}, {510, 300}, {330, 490}},
                {{300, 100}, {510, 300}, {330, 490}, {100, 290}},
                290,
                261},
        // TL.y <= TR.y, steep bottom: BL first; W = |BL TL|, H = |BR BL|.
        PlanRow{"TopFallingSteepBottom",
                {{300, 100}, {500, 290}, {310, 500}, {110, 300}},
                {{110, 300}, {300, 100}, {500, 290}, {310, 500}},
                275,
                282}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vellora::imgproc
