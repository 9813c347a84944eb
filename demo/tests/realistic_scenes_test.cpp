// The camera-like drawings: a seed always gives the same picture of the asked
// size, the QR codes drawn on a sheet are real codes of the listed texts, a
// book's pages change alone, and the hands-free sequences rest without a
// hand and move with one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include <zbar.h>

#include "DeskScenes.h"
#include "HandsFreeScenes.h"
#include "RealisticBook.h"
#include "RealisticSheet.h"

namespace {

using vellora::scenes::drawOpenBook;
using vellora::scenes::drawQrSheet;

struct Drawing {
    const char* name;
    cv::Mat (*draw)(cv::Size, uint32_t);
};

const Drawing kDrawings[] = {
    {"book", [](cv::Size size, uint32_t seed) { return drawOpenBook(size, seed).image; }},
    {"sheet", [](cv::Size size, uint32_t seed) { return drawQrSheet(size, seed).image; }},
};

bool same(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

TEST(RealisticScenes, SeedGivesTheSamePictureOfTheAskedSize) {
    const cv::Size size(816, 612);
    for (const Drawing& d : kDrawings) {
        SCOPED_TRACE(d.name);
        const cv::Mat first = d.draw(size, 5);
        ASSERT_EQ(first.size(), size);
        ASSERT_EQ(first.type(), CV_8UC3);
        EXPECT_TRUE(same(first, d.draw(size, 5)));
        EXPECT_FALSE(same(first, d.draw(size, 6)));
    }
}

std::vector<std::string> zbarTexts(const cv::Mat& bgr) {
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(grey.cols), unsigned(grey.rows));
    zbar::zbar_image_set_data(image, grey.data, grey.total(), nullptr);
    std::vector<std::string> texts;
    if (zbar::zbar_scan_image(scanner, image) > 0) {
        for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image); s;
             s = zbar::zbar_symbol_next(s))
            texts.emplace_back(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
    }
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(RealisticScenes, PlainSheetCodesReadBackAsDrawn) {
    vellora::scenes::SheetOptions plain;
    plain.plain = true;
    for (uint32_t seed : {1u, 2u}) {
        const vellora::scenes::SheetScene sheet = drawQrSheet(cv::Size(3264, 2448), seed, plain);
        std::vector<std::string> drawn = sheet.codes;
        std::sort(drawn.begin(), drawn.end());
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(zbarTexts(sheet.image), drawn) << "seed " << seed;
    }
}

// Another page of the same book: only the two top pages change.
TEST(RealisticScenes, PagesSeedChangesThePagesAlone) {
    const cv::Size size(816, 612);
    vellora::scenes::BookOptions options;
    options.jpegQuality = 0;  // the round trip would spread a change over its blocks
    EXPECT_TRUE(same(drawOpenBook(size, 5, options).image,
                     [&] {
                         vellora::scenes::BookOptions zero = options;
                         zero.pages = 0;
                         return drawOpenBook(size, 5, zero).image;
                     }()))
        << "0 keeps the seed's own pages";
    options.pages = 1;
    const vellora::scenes::BookScene one = drawOpenBook(size, 5, options);
    options.pages = 2;
    const vellora::scenes::BookScene two = drawOpenBook(size, 5, options);
    EXPECT_FALSE(same(one.image, two.image));
    // Outside the pages (widened by the lens softness) nothing changes.
    cv::Mat pages(size, CV_8UC1, cv::Scalar(0));
    for (const auto* outline : {&one.left, &one.right}) {
        std::vector<cv::Point> corners;
        for (const cv::Point2f& p : *outline) corners.emplace_back(cvRound(p.x), cvRound(p.y));
        cv::fillConvexPoly(pages, corners, cv::Scalar(255));
    }
    // The page edges bow outwards between the corners: widen generously.
    cv::dilate(pages, pages, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(41, 41)));
    cv::Mat difference;
    cv::absdiff(one.image, two.image, difference);
    cv::cvtColor(difference, difference, cv::COLOR_BGR2GRAY);
    difference.setTo(0, pages);
    EXPECT_EQ(cv::countNonZero(difference), 0);
    EXPECT_EQ(one.angle, two.angle);
    EXPECT_EQ(one.right, two.right);
}

// Pixels of the drawn skin: warm and bright, unlike paper, print, desk or
// the yellow sun of a printed picture.
int skinPixels(const cv::Mat& bgr) {
    int count = 0;
    for (int y = 0; y < bgr.rows; ++y) {
        for (int x = 0; x < bgr.cols; ++x) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
            const int warm = p[2] - p[1], yellow = p[1] - p[0];
            if (p[2] > 130 && warm > 35 && yellow > 10 && yellow < 60) ++count;
        }
    }
    return count;
}

struct Sequence {
    std::vector<vellora::scenes::SequenceFrame> frames;
    vellora::scenes::FrameSink sink() {
        return [this](const vellora::scenes::SequenceFrame& f) {
            frames.push_back({f.image.clone(), f.seconds, f.resting});
            return true;
        };
    }
};

struct HandsFreeRow {
    const char* name;
    bool (*draw)(cv::Size, int, const vellora::scenes::FrameSink&,
                 const vellora::scenes::HandsFreeTiming&);
    std::vector<bool> resting;  // of each frame, with 3 pages and 2 motion frames between
    double firstSeconds;
};

class HandsFree : public ::testing::TestWithParam<HandsFreeRow> {};

TEST_P(HandsFree, PagesRestWithoutAHandAndChangeWithOne) {
    const HandsFreeRow& row = GetParam();
    vellora::scenes::HandsFreeTiming timing;
    timing.motionFrames = 2;
    Sequence seq;
    const cv::Size size(408, 306);
    ASSERT_TRUE(row.draw(size, 3, seq.sink(), timing));
    ASSERT_EQ(seq.frames.size(), row.resting.size());
    EXPECT_DOUBLE_EQ(seq.frames[0].seconds, row.firstSeconds);
    std::vector<cv::Mat> rests;
    for (size_t i = 0; i < seq.frames.size(); ++i) {
        const auto& f = seq.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_EQ(f.image.size(), size);
        EXPECT_EQ(f.resting, bool(row.resting[i]));
        if (i > 0) {
            EXPECT_DOUBLE_EQ(f.seconds, f.resting ? timing.restSeconds : timing.motionSeconds);
            EXPECT_FALSE(same(f.image, seq.frames[i - 1].image)) << "each frame changes the scene";
        }
        const int skin = skinPixels(f.image);
        if (f.resting || i == 0) {
            EXPECT_EQ(skin, 0) << "no hand over a page at rest";
        } else {
            EXPECT_GT(skin, size.area() / 100) << "a hand in each motion frame";
        }
        if (f.resting) rests.push_back(f.image);
    }
    ASSERT_EQ(rests.size(), 3u);
    EXPECT_FALSE(same(rests[0], rests[2])) << "three distinct pages";
    // The same drawing again, stopped by its sink after the first page.
    int calls = 0;
    EXPECT_FALSE(row.draw(
        size, 3, [&](const auto&) { return ++calls < 1; }, timing));
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Demos, HandsFree,
                         ::testing::Values(HandsFreeRow{"book",
                                                        vellora::scenes::drawBookTurning,
                                                        {true, false, false, true, false, false,
                                                         true},
                                                        3.0},
                                           HandsFreeRow{"sheets",
                                                        vellora::scenes::drawSheetPile,
                                                        {false, false, false, true, false, false,
                                                         true, false, false, true},
                                                        2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The desk scenes: a seed always gives the same picture; every desk and item
// draws, with its corners inside the frame and clockwise from the top-left;
// a given desk lies under the book and the sheet instead of their own.
TEST(DeskScenes, EveryDeskAndItemDrawsTheSameFrameWithItsCorners) {
    using namespace vellora::scenes;
    const cv::Size size(640, 480);
    for (DeskStyle desk : kDeskStyles) {
        for (DeskItem item : kDeskItems) {
            SCOPED_TRACE(std::string(deskStyleName(desk)) + " / " + deskItemName(item));
            const DeskScene scene = drawDeskScene(size, desk, item, 3);
            ASSERT_EQ(scene.image.size(), size);
            ASSERT_EQ(scene.image.type(), CV_8UC3);
            EXPECT_TRUE(same(scene.image, drawDeskScene(size, desk, item, 3).image));
            EXPECT_FALSE(same(scene.image, drawDeskScene(size, desk, item, 4).image));
            ASSERT_EQ(scene.corners.size(), 4u);
            for (const cv::Point2f& p : scene.corners) {
                EXPECT_GE(p.x, 0.f);
                EXPECT_GE(p.y, 0.f);
                EXPECT_LT(p.x, float(size.width));
                EXPECT_LT(p.y, float(size.height));
            }
            // Clockwise on screen: a positive signed area with y down.
            double twice = 0;
            for (size_t k = 0; k < 4; ++k) {
                const cv::Point2f& a = scene.corners[k];
                const cv::Point2f& b = scene.corners[(k + 1) % 4];
                twice += double(a.x) * b.y - double(b.x) * a.y;
            }
            EXPECT_GT(twice, 0.0);
            EXPECT_LT(scene.corners[0].x + scene.corners[0].y,
                      scene.corners[2].x + scene.corners[2].y);
        }
    }
}

TEST(DeskScenes, GivenDeskLiesUnderTheBookAndTheSheet) {
    using namespace vellora::scenes;
    const cv::Size size(640, 480);
    const cv::Mat white(size, CV_8UC3, cv::Scalar(250, 250, 250));
    BookOptions bookOptions;
    bookOptions.deskImage = white;
    bookOptions.camera = false;
    const cv::Mat book = drawOpenBook(size, 7, bookOptions).image;
    SheetOptions sheetOptions;
    sheetOptions.deskImage = white;
    sheetOptions.plain = true;
    const cv::Mat sheet = drawQrSheet(size, 7, sheetOptions).image;
    // The frame's corner is desk in both drawings.
    EXPECT_EQ(book.at<cv::Vec3b>(2, 2), cv::Vec3b(250, 250, 250));
    EXPECT_EQ(sheet.at<cv::Vec3b>(2, 2), cv::Vec3b(250, 250, 250));
    // Without a given desk the drawings stay as they were.
    BookOptions plainBook;
    plainBook.camera = false;
    EXPECT_NE(drawOpenBook(size, 7, plainBook).image.at<cv::Vec3b>(2, 2), cv::Vec3b(250, 250, 250));
}

}  // namespace
