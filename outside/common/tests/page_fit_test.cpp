// Page fitting: orientation, the margin box, aspect ratio and centring.
#include <gtest/gtest.h>

#include <algorithm>

#include "page_fit.h"

namespace vellora::outside {
namespace {

struct FitRow {
    const char* name;
    uint32_t width;
    uint32_t height;
};

class PageFitTest : public ::testing::TestWithParam<FitRow> {};

// A4 in millimetres with the 10 mm margin.
constexpr double kShort = 210;
constexpr double kLong = 297;
constexpr double kMargin = 10;
constexpr double kEps = 1e-9;

TEST_P(PageFitTest, FillsTheMarginBoxCentredWithItsAspectRatio) {
    const FitRow row = GetParam();
    const PagePlacement p = fitOnPage(row.width, row.height, kShort, kLong, kMargin);

    const bool landscape = row.width > row.height;
    EXPECT_EQ(p.landscape, landscape);
    EXPECT_DOUBLE_EQ(p.pageWidth, landscape ? kLong : kShort);
    EXPECT_DOUBLE_EQ(p.pageHeight, landscape ? kShort : kLong);

    // Inside the margin box, touching it on at least one axis.
    const double boxWidth = p.pageWidth - 2 * kMargin;
    const double boxHeight = p.pageHeight - 2 * kMargin;
    EXPECT_GE(p.x, kMargin - kEps);
    EXPECT_GE(p.y, kMargin - kEps);
    EXPECT_LE(p.x + p.width, p.pageWidth - kMargin + kEps);
    EXPECT_LE(p.y + p.height, p.pageHeight - kMargin + kEps);
    EXPECT_TRUE(std::abs(p.width - boxWidth) < kEps || std::abs(p.height - boxHeight) < kEps);

    // Same shape as the image, centred.
    EXPECT_NEAR(p.width * row.height, p.height * row.width,
                1e-9 * std::max(p.width * row.height, 1.0));
    EXPECT_NEAR(p.x, p.pageWidth - p.x - p.width, kEps);
    EXPECT_NEAR(p.y, p.pageHeight - p.y - p.height, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PageFitTest,
    ::testing::Values(FitRow{"Square", 1000, 1000}, FitRow{"Portrait4x3", 2448, 3264},
                      FitRow{"Landscape4x3", 3264, 2448}, FitRow{"ExactlyTheBoxShape", 190, 277},
                      FitRow{"TallerThanTheBox", 100, 1000}, FitRow{"WiderThanTheBox", 1000, 100},
                      FitRow{"OnePixel", 1, 1}, FitRow{"OneByMany", 1, 65535},
                      FitRow{"ManyByOne", 65535, 1}, FitRow{"AlmostSquareLandscape", 1001, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageFit, WorkedExamples) {
    // A square on A4: 190 mm across, centred 53.5 mm from the top.
    PagePlacement p = fitOnPage(500, 500, kShort, kLong, kMargin);
    EXPECT_DOUBLE_EQ(p.width, 190);
    EXPECT_DOUBLE_EQ(p.height, 190);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 53.5);

    // Twice as wide as high: landscape page, full 277 mm width, 138.5 mm high.
    p = fitOnPage(2000, 1000, kShort, kLong, kMargin);
    EXPECT_DOUBLE_EQ(p.pageWidth, 297);
    EXPECT_DOUBLE_EQ(p.width, 277);
    EXPECT_DOUBLE_EQ(p.height, 138.5);
    EXPECT_DOUBLE_EQ(p.y, 35.75);

    // Small images are scaled up to the box as well.
    p = fitOnPage(19, 10, kShort, kLong, kMargin);
    EXPECT_DOUBLE_EQ(p.width, 277);
}

}  // namespace
}  // namespace vellora::outside
