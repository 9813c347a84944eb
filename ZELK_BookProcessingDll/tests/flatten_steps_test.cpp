// Page flattening steps against plain evaluations: the top-edge remap, the
// trims and final resize of the whole page, and the painting out of fingers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "edge_binarise.h"
#include "histogram_thresholds.h"
#include "page_flatten.h"

namespace zelk::book {
namespace {

// flattenTop written out: mask of the largest blob of (threshold, erode 4,
// dilate 5, edges added), first set row per column (0 when none), in-place
// 20-wide mean + 1, stretch of the top half, bilinear remap.
cv::Mat referenceFlattenTop(const cv::Mat& page, int threshold) {
    // Edges come from the untouched page and are merged only after the erosion, which would
    // otherwise wipe out such thin lines.
    const cv::Mat edges = gradientBinarise(page);
    cv::Mat bin = luminanceHistogram(page).grey > threshold;
    // An empty kernel means 3 x 3, so four rounds remove bright specks less than 9 pixels across.
    // The default border value keeps the image frame from eroding paper that touches it. The fifth
    // dilation leaves the surviving blobs one pixel larger than before.
    cv::erode(bin, bin, cv::Mat(), cv::Point(-1, -1), 4, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    cv::dilate(bin, bin, cv::Mat(), cv::Point(-1, -1), 5, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    bin.setTo(255, edges);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat mask = cv::Mat::zeros(page.size(), CV_8UC1);
    if (!contours.empty()) {
        int best = 0;
        for (size_t i = 1; i < contours.size(); ++i) {
            // Areas are cut to whole numbers and compared strictly, so blobs of 12.5 and 12.0
            // count as equal and the earlier contour is kept.
            if (int(std::fabs(cv::contourArea(contours[i]))) >
                int(std::fabs(cv::contourArea(contours[best])))) {
                best = int(i);
            }
        }
        // Filling the outer contour also closes the holes left by dark text, so the column scan
        // below meets the blob's outline first.
        cv::drawContours(mask, contours, best, cv::Scalar(255), cv::FILLED);
    }
    const int n = page.cols;
    std::vector<int> t(n, 0);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < page.rows; ++y) {
            if (mask.at<uint8_t>(y, x) == 255) {
                t[x] = y;
                break;
            }
        }
    }
    // The window holds ten entries to the left, the entry itself and nine to the right, with
    // indexes clamped to the page. Entries to the left have already been replaced, so the result
    // depends on the direction of the loop. A profile of zeros becomes 1 everywhere, since at most
    // ten 1s enter a window and 10 / 20 is 0.
    for (int i = 0; i < n; ++i) {
        int sum = 0;
        for (int j = i - 10; j <= i + 9; ++j) sum += t[std::min(std::max(j, 0), n - 1)];
        t[i] = sum / 20 + 1;
    }
    cv::Mat mapX(page.size(), CV_32FC1), mapY(page.size(), CV_32FC1);
    const float h = float(page.rows) * 0.5f;
    for (int y = 0; y < page.rows; ++y) {
        for (int x = 0; x < n; ++x) {
            const float tf = float(t[x]), fy = float(y);
            mapX.at<float>(y, x) = float(x);
            // Row 0 reads row t and the shift fades to nothing at half height, so the two halves
            // join without a jump. With 200 rows and t = 20, row 0 reads 20, row 50 reads 20 + 50
            // - 10 = 60 and row 100 reads itself.
            mapY.at<float>(y, x) = fy < h ? (tf + fy) - tf * fy / h : fy;
        }
    }
    cv::Mat out;
    cv::remap(page, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
    return out;
}

// A page of paper on a dark band whose top edge rises toward one side, with
// lines of text; grey only, so no pixel falls in the skin range.
cv::Mat greyPage(cv::Size size, int rise) {
    cv::Mat page(size, CV_8UC3, cv::Scalar(34, 34, 34));
    // Both the top and the bottom edge slope, so flattening has work to do at either end. For 161
    // x 203 and a rise of 40, the top edge runs from row 52 at the left to row 12 at the right,
    // and the bottom edge from row 173 to row 189.
    std::vector<cv::Point> poly{{0, 12 + rise},
                                {size.width - 1, 12},
                                {size.width - 1, size.height - 14},
                                {0, size.height - 10 - rise / 2}};
    cv::fillPoly(page, std::vector<std::vector<cv::Point>>{poly}, cv::Scalar(232, 232, 232));
    // Lines start 28 rows below the lowest point of the top edge, so they do not cut into it. A
    // 64-row page with a rise of 10 gets none, because 50 is already past 24.
    for (int y = 40 + rise; y < size.height - 40; y += 17) {
        cv::line(page, {20, y}, {size.width - 25, y + 3}, cv::Scalar(50, 50, 50), 3);
    }
    return page;
}

struct PageRow {
    const char* name;
    cv::Size size;
    int rise;
    int threshold;
};

std::ostream& operator<<(std::ostream& os, const PageRow& r) {
    return os << r.name;
}

class FlattenTopSteps : public ::testing::TestWithParam<PageRow> {};

TEST_P(FlattenTopSteps, EqualsThePlainEvaluation) {
    const PageRow& row = GetParam();
    const cv::Mat page = greyPage(row.size, row.rise);
    const cv::Mat got = flattenTop(page, row.threshold);
    const cv::Mat want = referenceFlattenTop(page, row.threshold);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(cv::norm(got, want, cv::NORM_INF), 0.0);
}

// Paper is drawn at grey 232, so a threshold of 250 leaves only the gradient edges to form blobs.
// The page of 9 columns is narrower than the smoothing window, which is clamped on both sides at
// every column.
INSTANTIATE_TEST_SUITE_P(Pages, FlattenTopSteps,
                         ::testing::Values(PageRow{"rising_edge", {161, 203}, 40, 128},
                                           PageRow{"no_paper_above_threshold", {50, 64}, 10, 250},
                                           PageRow{"narrow_page", {9, 120}, 20, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WholeRow {
    const char* name;
    cv::Size size;
    bool leftPage;
    bool blackWhite;
};

std::ostream& operator<<(std::ostream& os, const WholeRow& r) {
    return os << r.name;
}

class OptimizePageSteps : public ::testing::TestWithParam<WholeRow> {};

// Without fingers: both edges flattened (the bottom one on the page turned by
// 180 degrees), rows 5 .. rows - 6 and all columns but the ten on the gutter
// side kept, optionally the flat field, and the resize to 0.71 x rows columns.
TEST_P(OptimizePageSteps, EqualsTheComposedSteps) {
    const WholeRow& row = GetParam();
    const cv::Mat page = greyPage(row.size, 30);
    cv::Mat want = flattenTop(page, 128);
    // Flip code -1 reverses rows and columns together. Reversing the rows alone would also bring
    // the bottom edge to the top, but the left-to-right smoothing would then cross the profile in
    // the other direction and could give different values.
    cv::flip(want, want, -1);
    want = flattenTop(want, 128);
    cv::flip(want, want, -1);
    // For 171 x 230 this keeps 161 x 220 pixels: columns 0 to 160 on a left page, 10 to 170 on a
    // right one. The clone gives the crop its own buffer instead of a view into the larger image.
    want = want(cv::Rect(row.leftPage ? 0 : 10, 5, want.cols - 10, want.rows - 10)).clone();
    if (row.blackWhite) want = flatField(want);
    // The height stays and the width is truncated: 220 rows give int(156.2) = 156 columns.
    // Resizing comes after the flat field, so that step sees pixels that have not been
    // interpolated.
    cv::resize(want, want, cv::Size(int(want.rows * 0.71), want.rows), 0, 0, cv::INTER_LINEAR);

    const cv::Mat got = optimizePage(page, 128, row.blackWhite, row.leftPage);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(cv::norm(got, want, cv::NORM_INF), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Pages, OptimizePageSteps,
                         ::testing::Values(WholeRow{"left_colour", {171, 230}, true, false},
                                           WholeRow{"right_colour", {171, 230}, false, false},
                                           WholeRow{"left_black_white", {143, 190}, true, true},
                                           WholeRow{"right_black_white", {143, 190}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fingers painted out, written out column by column.
void referencePaint(cv::Mat& page, const cv::Mat& hands, bool leftPage, bool white) {
    const int rows = page.rows, cols = page.cols;
    cv::Mat grey;
    // Grey is taken once, before any painting. Each column reads and writes only itself, so the
    // order of the columns does not affect the result.
    cv::cvtColor(page, grey, cv::COLOR_BGR2GRAY);
    std::vector<int> columns;
    if (leftPage) {
        // The outermost column and the middle one are left alone: with 120 columns, a left page
        // covers 1 to 59 and a right page 118 down to 61.
        for (int x = 1; x <= cols / 2 - 1; ++x) columns.push_back(x);
    } else {
        for (int x = cols - 2; x >= cols / 2 + 1; --x) columns.push_back(x);
    }
    for (int x : columns) {
        int top = -1, bottom = -1;
        for (int y = 0; y <= rows - 2 && top < 0; ++y) {
            if (hands.at<uint8_t>(y, x) == 255) top = y;
        }
        if (top < 0) continue;
        // The search stops above top, so a column with a single hand pixel finds no bottom and is
        // skipped. Gaps between the two ends are ignored and painted over with the rest.
        for (int y = rows - 1; y > top && bottom < 0; --y) {
            if (hands.at<uint8_t>(y, x) == 255) bottom = y;
        }
        if (bottom < 0) continue;
        if (white) {
            // Paints 80 rows beyond the finger on both sides, clipped at row 0 and at the
            // second-to-last row. In a page of 400 rows, a finger at 300 to 360 is painted from
            // 220 to 398.
            for (int y = std::max(top - 80, 0); y < std::min(bottom + 81, rows - 1); ++y) {
                page.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 255, 255);
            }
            continue;
        }
        cv::Vec3b fill(211, 211, 211);
        // Sampling needs room on both sides; otherwise the light grey stays. With 400 rows, top
        // must be at least 82 and bottom at most 318, which keeps the sampled rows between 17 and
        // 383.
        if (!(top < 82 || bottom >= rows - 81)) {
            const int a = top - 65, b = bottom + 65;
            // The darker of the two samples fills the whole column, and equal grey takes the lower
            // one. They lie 65 rows out while painting reaches 50, so both come from outside the
            // painted span.
            fill = grey.at<uint8_t>(a, x) < grey.at<uint8_t>(b, x) ? page.at<cv::Vec3b>(a, x)
                                                                   : page.at<cv::Vec3b>(b, x);
        }
        for (int y = std::max(top - 50, 0); y < std::min(bottom + 51, rows - 1); ++y) {
            page.at<cv::Vec3b>(y, x) = fill;
        }
    }
}

struct PaintRow {
    const char* name;
    bool leftPage;
    bool white;
    int handTop, handBottom;  // rows of the finger in the hand mask
    bool tie;                 // rows 65 above and below of equal grey, different colour
};

std::ostream& operator<<(std::ostream& os, const PaintRow& r) {
    return os << r.name;
}

class HandPainting : public ::testing::TestWithParam<PaintRow> {};

TEST_P(HandPainting, EqualsThePlainEvaluation) {
    const PaintRow& row = GetParam();
    cv::Mat page(400, 120, CV_8UC3);
    cv::RNG(21).fill(page, cv::RNG::UNIFORM, 0, 256);
    // Green weighs 0.587 in the grey conversion, and 0.587 * 170 = 99.79 rounds to 100.
    const cv::Vec3b green(0, 170, 0), grey100(100, 100, 100);  // both grey 100 (B, G, R)
    if (row.tie) {
        page.row(row.handTop - 65).setTo(cv::Scalar(green[0], green[1], green[2]));
        page.row(row.handBottom + 65).setTo(cv::Scalar(grey100[0], grey100[1], grey100[2]));
    }
    cv::Mat hands = cv::Mat::zeros(page.size(), CV_8UC1);
    const cv::Rect finger(row.leftPage ? 0 : page.cols - 45, row.handTop, 45,
                          row.handBottom - row.handTop + 1);
    hands(finger).setTo(255);
    // This column's bottom moves down by 9 rows, and its painted span with it, which a search that
    // stopped at the end of the finger would miss.
    hands.at<uint8_t>(row.handBottom + 9, finger.x + 20) = 255;  // a stray pixel below one column

    cv::Mat want = page.clone(), got = page.clone();
    referencePaint(want, hands, row.leftPage, row.white);
    if (row.white) {
        paintHandsWhite(got, hands, row.leftPage);
    } else {
        paintHandsFromPage(got, hands, row.leftPage);
    }
    EXPECT_EQ(cv::norm(got, want, cv::NORM_INF), 0.0);
    if (row.tie) {
        // Equal grey: the pixel below the finger is taken.
        EXPECT_EQ(got.at<cv::Vec3b>(row.handTop, row.leftPage ? 10 : page.cols - 10), grey100);
    }
}

// The two colour rows near an edge take the fixed light grey: top 60 is below 82, and bottom 320
// is not below 319. The other colour rows sample the page.
INSTANTIATE_TEST_SUITE_P(
    Fingers, HandPainting,
    ::testing::Values(PaintRow{"white_left_mid", true, true, 170, 210, false},
                      PaintRow{"white_right_mid", false, true, 170, 210, false},
                      PaintRow{"white_left_near_top", true, true, 40, 70, false},
                      PaintRow{"white_right_near_bottom", false, true, 300, 360, false},
                      PaintRow{"colour_left_mid", true, false, 170, 210, false},
                      PaintRow{"colour_right_mid", false, false, 150, 230, false},
                      PaintRow{"colour_left_near_top", true, false, 60, 100, false},
                      PaintRow{"colour_right_near_bottom", false, false, 250, 320, false},
                      PaintRow{"colour_left_equal_grey", true, false, 120, 180, true},
                      PaintRow{"colour_right_equal_grey", false, false, 120, 180, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelk::book
