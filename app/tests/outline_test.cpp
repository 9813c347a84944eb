// The second outline finder on drawn desk scenes, the rule that chooses
// between its outline and the library's, and the quad geometry both use.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "DeskScenes.h"
#include "OutlineChoice.h"
#include "PageOutline.h"

namespace {

using namespace vellora::outline;
namespace scenes = vellora::scenes;

Quad toQuad(const std::vector<cv::Point2f>& pts) {
    return {pts[0], pts[1], pts[2], pts[3]};
}

// Overlap of two convex quads counted on a pixel grid: the oracle of QuadIoU.
double rasterIoU(const Quad& a, const Quad& b, cv::Size canvas) {
    const auto fill = [&](const Quad& q) {
        cv::Mat m(canvas, CV_8U, cv::Scalar(0));
        std::vector<cv::Point> pts;
        for (const cv::Point2f& p : q) pts.emplace_back(cvRound(p.x * 4), cvRound(p.y * 4));
        cv::fillConvexPoly(m, pts, cv::Scalar(255), cv::LINE_8, 0);
        return m;
    };
    const cv::Mat ma = fill(a), mb = fill(b);
    const double inter = cv::countNonZero(ma & mb), uni = cv::countNonZero(ma | mb);
    return uni > 0 ? inter / uni : 0;
}

TEST(QuadGeometry, IoUMatchesAPixelCount) {
    const Quad square = {{{10, 10}, {60, 10}, {60, 60}, {10, 60}}};
    const Quad shifted = {{{35, 10}, {85, 10}, {85, 60}, {35, 60}}};  // half over: 1/3
    const Quad far = {{{100, 100}, {120, 100}, {120, 120}, {100, 120}}};
    const Quad tilted = {{{30, 5}, {70, 25}, {50, 70}, {8, 48}}};
    const Quad shuffled = {{tilted[2], tilted[0], tilted[3], tilted[1]}};
    EXPECT_NEAR(QuadIoU(square, square), 1.0, 1e-9);
    EXPECT_NEAR(QuadIoU(square, shifted), 1.0 / 3.0, 1e-6);
    EXPECT_EQ(QuadIoU(square, far), 0.0);
    EXPECT_NEAR(QuadIoU(square, tilted), rasterIoU(square, tilted, {600, 600}), 0.01);
    // The corner order does not matter.
    EXPECT_NEAR(QuadIoU(square, shuffled), QuadIoU(square, tilted), 1e-9);
    const Quad flat = {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}};
    EXPECT_EQ(QuadIoU(flat, square), 0.0);
    const Quad broken = {{{0, 0}, {NAN, 0}, {20, 20}, {0, 20}}};
    EXPECT_EQ(QuadIoU(broken, square), 0.0);
}

TEST(QuadGeometry, CornersComeTopLeftFirstAndClockwise) {
    const Quad expected = {{{12, 8}, {90, 20}, {84, 70}, {6, 60}}};
    const Quad orders[] = {{{expected[2], expected[0], expected[3], expected[1]}},
                           {{expected[3], expected[2], expected[1], expected[0]}},
                           {{expected[1], expected[3], expected[0], expected[2]}}};
    for (const Quad& q : orders) {
        const Quad ordered = OrderCorners(q);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(ordered[k], expected[k]) << "corner " << k;
    }
    EXPECT_DOUBLE_EQ(QuadArea(expected), 4044.0);  // shoelace, by hand
}

TEST(LibraryQuads, SlotsBecomeTheOuterQuad) {
    // The document finder writes an upright rectangle as top-left,
    // bottom-right, bottom-left, top-right.
    const int32_t doc[8] = {10, 20, 300, 220, 10, 220, 300, 20};
    const Quad d = OrderCorners(QuadFromSlots(doc));
    EXPECT_EQ(d[0], cv::Point2f(10, 20));
    EXPECT_EQ(d[1], cv::Point2f(300, 20));
    EXPECT_EQ(d[2], cv::Point2f(300, 220));
    EXPECT_EQ(d[3], cv::Point2f(10, 220));
    // Left page: outer bottom, gutter top, outer top, gutter bottom; right
    // page: gutter bottom, outer top, gutter top, outer bottom.
    const int32_t left[8] = {100, 900, 500, 110, 90, 100, 505, 905};
    const int32_t right[8] = {505, 905, 920, 95, 500, 110, 930, 910};
    const Quad b = BookQuadFromPages(left, right);
    EXPECT_EQ(b[0], cv::Point2f(90, 100));
    EXPECT_EQ(b[1], cv::Point2f(920, 95));
    EXPECT_EQ(b[2], cv::Point2f(930, 910));
    EXPECT_EQ(b[3], cv::Point2f(100, 900));
}

struct ChoiceCase {
    const char* name;
    OutlineKind kind;
    int status;
    bool wholeFrame;  // the library's quad covers the frame
    bool secondFound;
    double secondConfidence;
    bool agree;  // the second quad is the library's, a few pixels off
    // Where the frame's one page lies: under the library's quad or under
    // the second finder's (then the library's sides cross the plain desk).
    OutlineSource pageUnder;
    OutlineSource expected;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, FollowsTheRule) {
    const ChoiceCase& c = GetParam();
    cv::Mat frame(800, 1000, CV_8UC3, cv::Scalar(70, 85, 95));
    LibraryOutline library;
    library.status = c.status;
    // Slot order as the document finder writes it (not clockwise).
    library.corners = c.wholeFrame ? Quad{{{0, 0}, {999, 799}, {0, 799}, {999, 0}}}
                                   : Quad{{{200, 150}, {700, 600}, {210, 590}, {690, 140}}};
    PageOutline second;
    second.found = c.secondFound;
    second.confidence = c.secondConfidence;
    second.corners = {{{300, 200}, {650, 210}, {640, 520}, {310, 515}}};
    if (c.agree)
        for (int k = 0; k < 4; ++k)
            second.corners[k] = OrderCorners(library.corners)[k] + cv::Point2f(4, -3);
    const Quad& page = c.pageUnder == OutlineSource::Second ? second.corners : library.corners;
    std::vector<cv::Point> pts;
    for (const cv::Point2f& p : OrderCorners(page)) pts.emplace_back(cvRound(p.x), cvRound(p.y));
    cv::fillConvexPoly(frame, pts, cv::Scalar(225, 232, 236), cv::LINE_AA);
    const ChosenOutline chosen = ChooseOutline(c.kind, library, frame, second);
    EXPECT_EQ(chosen.source, c.expected) << OutlineSourceName(chosen.source);
    if (chosen.source == OutlineSource::Second) {
        EXPECT_EQ(chosen.corners, OrderCorners(second.corners));
    } else if (chosen.source == OutlineSource::Library) {
        // Handed on clockwise from the top-left.
        EXPECT_EQ(chosen.corners, OrderCorners(library.corners));
        EXPECT_EQ(chosen.corners[1], c.wholeFrame ? cv::Point2f(999, 0) : cv::Point2f(690, 140));
    }
}

constexpr auto Doc = OutlineKind::Document;
constexpr auto Book = OutlineKind::Book;
constexpr auto Lib = OutlineSource::Library;
constexpr auto Sec = OutlineSource::Second;
constexpr auto None = OutlineSource::None;

INSTANTIATE_TEST_SUITE_P(
    Rule, Choice,
    ::testing::Values(
        ChoiceCase{"doc_line_stage_on_the_page_kept_over_a_sure_second", Doc, 1, false, true, 0.99,
                   false, Lib, Lib},
        ChoiceCase{"doc_line_stage_kept_even_covering_the_frame", Doc, 1, true, true, 0.99, false,
                   Lib, Lib},
        ChoiceCase{"doc_line_stage_kept_when_the_two_agree", Doc, 1, false, true, 0.99, true, Sec,
                   Lib},
        ChoiceCase{"doc_line_stage_off_the_page_kept_when_second_unsure", Doc, 1, false, true, 0.45,
                   false, Sec, Lib},
        ChoiceCase{"doc_line_stage_off_the_page_gives_way_to_a_sure_second", Doc, 1, false, true,
                   0.9, false, Sec, Sec},
        ChoiceCase{"doc_fallback_inside_the_frame_kept", Doc, 2, false, true, 0.99, false, Lib,
                   Lib},
        ChoiceCase{"doc_fallback_inside_the_frame_off_the_page_gives_way", Doc, 2, false, true, 0.9,
                   false, Sec, Sec},
        ChoiceCase{"doc_fallback_over_the_frame_gives_way", Doc, 2, true, true, 0.9, false, Lib,
                   Sec},
        ChoiceCase{"doc_fallback_over_the_frame_stays_when_second_unsure", Doc, 2, true, true, 0.49,
                   false, Lib, Lib},
        ChoiceCase{"doc_fallback_over_the_frame_stays_when_second_found_nothing", Doc, 2, true,
                   false, 0.0, false, Lib, Lib},
        ChoiceCase{"doc_nothing_detected_second_at_threshold", Doc, -2, false, true,
                   kSecondFinderConfidence, false, Sec, Sec},
        ChoiceCase{"doc_nothing_detected_second_unsure", Doc, -2, false, true, 0.3, false, Sec,
                   None},
        ChoiceCase{"doc_nothing_anywhere", Doc, -2, false, false, 0.0, false, Sec, None},
        ChoiceCase{"book_split_corners_on_the_book_kept", Book, 1, false, true, 0.99, false, Lib,
                   Lib},
        ChoiceCase{"book_split_corners_off_the_book_give_way", Book, 1, false, true, 0.8, false,
                   Sec, Sec},
        ChoiceCase{"book_failed_second_sure", Book, -9, false, true, 0.8, false, Sec, Sec},
        ChoiceCase{"book_touching_border_second_sure", Book, -7, false, true, 0.6, false, Sec, Sec},
        ChoiceCase{"book_failed_second_unsure", Book, -9, false, true, 0.2, false, Sec, None},
        ChoiceCase{"book_status_two_is_no_book_answer", Book, 2, false, true, 0.9, false, Lib,
                   Sec}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Both outlines on edges, one inside the other: a card with a dark band
// across its top, where one finder stopped at the band's lower edge. The
// outer outline is the card's, whichever finder gave it.
TEST(OutlineChoice, NestedOutlinesOnEdgesTheOuterOneWins) {
    cv::Mat frame(800, 1000, CV_8UC3, cv::Scalar(120, 120, 118));
    const Quad card = {{{300, 250}, {700, 250}, {700, 500}, {300, 500}}};
    const Quad belowBand = {{{300, 310}, {700, 310}, {700, 500}, {300, 500}}};
    cv::rectangle(frame, cv::Rect(300, 250, 400, 250), cv::Scalar(215, 235, 220), cv::FILLED);
    cv::rectangle(frame, cv::Rect(300, 250, 400, 60), cv::Scalar(110, 40, 30), cv::FILLED);
    struct Case {
        const char* name;
        Quad library, second;
        OutlineSource expected;
    } const cases[] = {
        {"library_stopped_at_the_band", belowBand, card, OutlineSource::Second},
        {"second_stopped_at_the_band", card, belowBand, OutlineSource::Library},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryOutline library;
        library.status = 1;
        library.corners = c.library;
        PageOutline second;
        second.found = true;
        second.confidence = 0.9;
        second.corners = c.second;
        EXPECT_LT(QuadIoU(c.library, c.second), kOutlinesAgree);
        EXPECT_EQ(ChooseOutline(OutlineKind::Document, library, frame, second).source, c.expected);
    }
}

TEST(EdgeSupport, HighOnThePagesEdgesLowAcrossPageOrDesk) {
    // A pale sheet on a pale desk (a few grey levels apart, as on a white
    // desk), given in colour and in grey.
    cv::Mat colour(900, 1200, CV_8UC3, cv::Scalar(212, 214, 216));
    const Quad sheet = {{{300, 150}, {900, 180}, {880, 760}, {280, 730}}};
    std::vector<cv::Point> pts;
    for (const cv::Point2f& p : sheet) pts.emplace_back(cvRound(p.x), cvRound(p.y));
    cv::fillConvexPoly(colour, pts, cv::Scalar(236, 238, 240), cv::LINE_AA);
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    Quad inside = sheet, outside = sheet, near = sheet;
    const cv::Point2f centre = (sheet[0] + sheet[2]) * 0.5f;
    for (int k = 0; k < 4; ++k) {
        inside[k] = centre + (sheet[k] - centre) * 0.7f;
        outside[k] = centre + (sheet[k] - centre) * 1.25f;
        near[k] = sheet[k] + cv::Point2f(1.5f, -1.5f);  // within the band's gap
    }
    for (const cv::Mat& frame : {colour, grey}) {
        SCOPED_TRACE(frame.channels());
        EXPECT_GE(EdgeSupport(frame, sheet), 0.95);
        EXPECT_GE(EdgeSupport(frame, near), 0.95);
        EXPECT_LE(EdgeSupport(frame, inside), 0.05);
        EXPECT_LE(EdgeSupport(frame, outside), 0.05);
    }
    // Sides along the frame's border cannot be judged; unusable input.
    EXPECT_EQ(EdgeSupport(colour, {{{0, 0}, {1199, 0}, {1199, 899}, {0, 899}}}), 0.0);
    EXPECT_EQ(EdgeSupport(cv::Mat(), sheet), 0.0);
    EXPECT_EQ(EdgeSupport(cv::Mat(900, 1200, CV_32FC3, cv::Scalar::all(0.5)), sheet), 0.0);
    EXPECT_EQ(EdgeSupport(colour, {{{10, 10}, {10, 10}, {10, 10}, {10, 10}}}), 0.0);
}

// One drawn frame per desk and item at two preview sizes: the second
// finder's outline covers the drawn one with an IoU of at least kFoundIoU
// (the worst of these frames measures about 0.967).
constexpr double kFoundIoU = 0.96;

struct SceneCase {
    scenes::DeskStyle desk;
    scenes::DeskItem item;
    int width;  // the frame is 4:3
};

class DeskFrames : public ::testing::TestWithParam<SceneCase> {};

TEST_P(DeskFrames, OutlineLiesOnTheDrawnOne) {
    const SceneCase& c = GetParam();
    const cv::Size size(c.width, c.width * 3 / 4);
    const scenes::DeskScene scene = scenes::drawDeskScene(size, c.desk, c.item, 1);
    ASSERT_FALSE(scene.image.empty());
    ASSERT_EQ(scene.corners.size(), 4u);
    const OutlineKind kind =
        c.item == scenes::DeskItem::Book ? OutlineKind::Book : OutlineKind::Document;
    const PageOutline found = FindPageOutline(scene.image, kind);
    ASSERT_TRUE(found.found);
    EXPECT_GE(QuadIoU(found.corners, toQuad(scene.corners)), kFoundIoU);
    EXPECT_GE(found.confidence, kSecondFinderConfidence);
    // Clockwise from the top-left, as the crop expects.
    EXPECT_EQ(OrderCorners(found.corners), found.corners);
}

std::vector<SceneCase> everyDeskAndItem() {
    std::vector<SceneCase> cases;
    for (int width : {1280, 1600})
        for (scenes::DeskStyle desk : scenes::kDeskStyles)
            for (scenes::DeskItem item : scenes::kDeskItems) cases.push_back({desk, item, width});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Desks, DeskFrames, ::testing::ValuesIn(everyDeskAndItem()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             std::string name =
                                 std::string(scenes::deskStyleName(info.param.desk)) + "_" +
                                 scenes::deskItemName(info.param.item) + "_" +
                                 std::to_string(info.param.width);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Frames at 1600 x 1200 where the finder once gave a wrong outline with the
// confidence the choice takes: the sheet's quad reaching over the mug under
// it, a page's quad running out over the cutting mat, one page of a book
// whose other page a hand covers. Whatever it finds there, a wrong outline
// must come with a confidence below the choice's threshold.
struct HardCase {
    scenes::DeskStyle desk;
    scenes::DeskItem item;
    uint32_t seed;
};

class HardFrames : public ::testing::TestWithParam<HardCase> {};

TEST_P(HardFrames, AWrongOutlineIsNotASureOne) {
    const HardCase& c = GetParam();
    const scenes::DeskScene scene = scenes::drawDeskScene({1600, 1200}, c.desk, c.item, c.seed);
    ASSERT_FALSE(scene.image.empty());
    const OutlineKind kind =
        c.item == scenes::DeskItem::Book ? OutlineKind::Book : OutlineKind::Document;
    const PageOutline found = FindPageOutline(scene.image, kind);
    const double iou = found.found ? QuadIoU(found.corners, toQuad(scene.corners)) : 0.0;
    if (iou < 0.9) {
        EXPECT_LT(found.confidence, kSecondFinderConfidence) << "IoU " << iou;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, HardFrames,
    ::testing::Values(HardCase{scenes::DeskStyle::Cluttered, scenes::DeskItem::QrSheet, 6},
                      HardCase{scenes::DeskStyle::GreyPattern, scenes::DeskItem::Page, 8},
                      HardCase{scenes::DeskStyle::Cluttered, scenes::DeskItem::Book, 3},
                      HardCase{scenes::DeskStyle::Cluttered, scenes::DeskItem::Book, 10}),
    [](const ::testing::TestParamInfo<HardCase>& info) {
        std::string name = std::string(scenes::deskStyleName(info.param.desk)) + "_" +
                           scenes::deskItemName(info.param.item) + "_seed_" +
                           std::to_string(info.param.seed);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(FindPageOutline, BadInputFindsNothingWithoutThrowing) {
    cv::Mat noise(480, 640, CV_8UC3);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
    const cv::Mat frames[] = {
        cv::Mat(),
        cv::Mat(1, 1, CV_8UC3, cv::Scalar(255, 255, 255)),
        cv::Mat(31, 640, CV_8UC3, cv::Scalar(200, 200, 200)),
        cv::Mat(480, 640, CV_8UC3, cv::Scalar(128, 128, 128)),
        cv::Mat(480, 640, CV_8UC1, cv::Scalar(90)),
        cv::Mat(2448, 3264, CV_8UC3, cv::Scalar(30, 30, 30)),
        cv::Mat(480, 640, CV_16UC3, cv::Scalar(1000, 1000, 1000)),
        cv::Mat(480, 640, CV_32FC3, cv::Scalar(0.5, 0.5, 0.5)),
    };
    for (OutlineKind kind : {OutlineKind::Document, OutlineKind::Book}) {
        for (const cv::Mat& frame : frames) {
            SCOPED_TRACE(std::to_string(frame.cols) + "x" + std::to_string(frame.rows) + " type " +
                         std::to_string(frame.type()));
            PageOutline found;
            EXPECT_NO_THROW(found = FindPageOutline(frame, kind));
            EXPECT_FALSE(found.found);
            EXPECT_EQ(found.confidence, 0.0);
        }
    }
}

TEST(FindPageOutline, GreyFrameAndItsColourCopyGiveTheSameOutline) {
    // A light sheet on a mid-grey desk, drawn in grey: one channel and three
    // give the same answer, and the sheet is found.
    cv::Mat grey(600, 800, CV_8UC1, cv::Scalar(110));
    const std::vector<cv::Point> sheet = {{200, 120}, {610, 150}, {590, 500}, {180, 470}};
    cv::fillConvexPoly(grey, sheet, cv::Scalar(235), cv::LINE_AA);
    cv::Mat colour;
    cv::cvtColor(grey, colour, cv::COLOR_GRAY2BGR);
    const PageOutline a = FindPageOutline(grey, OutlineKind::Document);
    const PageOutline b = FindPageOutline(colour, OutlineKind::Document);
    ASSERT_TRUE(a.found);
    ASSERT_TRUE(b.found);
    EXPECT_EQ(a.corners, b.corners);
    const Quad truth = {{{200, 120}, {610, 150}, {590, 500}, {180, 470}}};
    EXPECT_GE(QuadIoU(a.corners, truth), 0.98);
}

}  // namespace
