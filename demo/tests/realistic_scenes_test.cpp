// The camera-like drawings: a seed always gives the same picture of the asked
// size, and the QR codes drawn on a sheet are real codes of the listed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include <zbar.h>

#include "DeskScenes.h"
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
        for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image); s; s = zbar::zbar_symbol_next(s))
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
            EXPECT_LT(scene.corners[0].x + scene.corners[0].y, scene.corners[2].x + scene.corners[2].y);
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
