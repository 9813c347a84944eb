// Page split steps against plain evaluations: the single-precision page
// rectangles (every coordinate truncated as soon as it is computed, a point's
// y from its truncated x) and the trim of a page to its paper rows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "histogram_thresholds.h"
#include "page_split.h"

namespace zelk::book {
namespace {

using Quad = std::array<int32_t, 8>;

struct ReferenceRect {
    cv::Point source[4];
    int width, height;
};

// The page rectangle worked out as the steps read, in float.
ReferenceRect referenceRect(const Quad& lq, const Quad& rq, int frameHeight, bool leftPage) {
    const float x1 = float(lq[2]), y1 = float(lq[3]), x3 = float(lq[6]), y3 = float(lq[7]);
    const float R = float(frameHeight - 1);
    const int xTop = int((x1 * y3 - y1 * x3) / (y3 - y1));
    const int xBot = int(((x3 - x1) * R + x1 * y3 - y1 * x3) / (y3 - y1));
    const float x1s = lq[6] == lq[2] ? x1 + 1.0f : x1;
    const float K = (y3 - y1) / (x3 - x1s);
    const float invK = 1.0f / K, S = K + invK;
    auto dist = [&](cv::Point c) {
        return std::fabs(float(c.y) * (x1 - x3) + float(c.x) * (y3 - y1) + (y1 * x3 - x1 * y3)) /
               std::sqrt((x1 - x3) * (x1 - x3) + (y3 - y1) * (y3 - y1));
    };
    // Left page: slots 0 and 2, slot 2 on equal distances; right page: slots
    // 1 and 3, slot 1 on equal distances.
    const cv::Point preferred = leftPage ? cv::Point(lq[4], lq[5]) : cv::Point(rq[2], rq[3]);
    const cv::Point other = leftPage ? cv::Point(lq[0], lq[1]) : cv::Point(rq[6], rq[7]);
    const cv::Point c = dist(other) < dist(preferred) ? other : preferred;
    ReferenceRect r;
    r.width = int(dist(c));
    const float cx = float(c.x), cy = float(c.y);
    const int oTop = int((K * cx - cy) / K);
    const int oBot = int((K * cx + R - cy) / K);
    const int leftTop = leftPage ? oTop : xTop, leftBot = leftPage ? oBot : xBot;
    const int rightTop = leftPage ? xTop : oTop, rightBot = leftPage ? xBot : oBot;
    auto footTop = [&](float kq, int a) {
        const int x = int((kq + float(a) * invK) / S);
        return cv::Point(x, int(-(float(x) - float(a)) * invK));
    };
    auto footBottom = [&](float kq, int a) {
        const int x = int((kq + float(a) * invK) / S);
        return cv::Point(x, int(R - (float(x) - float(a)) * invK));
    };
    auto length = [](cv::Point a, cv::Point b) {
        const float dx = float(a.x - b.x), dy = float(a.y - b.y);
        return int(std::sqrt(dx * dx + dy * dy));
    };
    if (K > 0.0f) {
        const cv::Point a1(leftTop, 0), a2(rightBot, int(R));
        const cv::Point f1 = footTop(K * float(rightTop), a1.x);
        const float kq2 = leftPage ? K * float(oTop) + R : K * float(leftBot);
        const cv::Point f2 = footBottom(kq2, a2.x);
        r.source[0] = a1, r.source[1] = f1, r.source[2] = a2, r.source[3] = f2;
        r.height = length(f2, a1);
    } else {
        const cv::Point a1(rightTop, 0), a2(leftBot, int(R));
        const cv::Point f1 = footTop(K * float(leftTop), a1.x);
        const cv::Point f2 = footBottom(K * float(rightBot), a2.x);
        r.source[0] = f1, r.source[1] = a1, r.source[2] = f2, r.source[3] = a2;
        r.height = length(a2, f1);
    }
    return r;
}

struct GeometryRow {
    const char* name;
    Quad left, right;  // (BL, GT, TL, GB) and (GB, TR, GT, BR)
    int frameHeight;
};

std::ostream& operator<<(std::ostream& os, const GeometryRow& r) {
    return os << r.name;
}

class PageRectangles : public ::testing::TestWithParam<GeometryRow> {};

TEST_P(PageRectangles, EqualThePlainSinglePrecisionEvaluation) {
    const GeometryRow& row = GetParam();
    const SplitGeometry g = splitGeometry(row.left, row.right, 4000, row.frameHeight);
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left page" : "right page");
        const PageRect& got = left ? g.left : g.right;
        const ReferenceRect want = referenceRect(row.left, row.right, row.frameHeight, left);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got.source[i], want.source[i]) << "corner " << i;
    }
}

// Gutters leaning either way (K > 0: the top end left of the bottom end),
// steep and shallow, a vertical one, and outer corners at equal distances.
INSTANTIATE_TEST_SUITE_P(
    Quads, PageRectangles,
    ::testing::Values(GeometryRow{"steep_top_left_of_bottom",
                                  {433, 2107, 1633, 377, 401, 339, 1651, 2139},
                                  {1651, 2139, 2871, 401, 1633, 377, 2903, 2090},
                                  2448},
                      GeometryRow{"shallow_top_left_of_bottom",
                                  {300, 2200, 1200, 300, 350, 250, 1900, 2300},
                                  {1900, 2300, 2800, 250, 1200, 300, 2900, 2200},
                                  2448},
                      GeometryRow{"steep_top_right_of_bottom",
                                  {477, 2093, 1641, 371, 455, 350, 1623, 2117},
                                  {1623, 2117, 2877, 381, 1641, 371, 2855, 2101},
                                  2448},
                      GeometryRow{"vertical_gutter",
                                  {331, 2060, 1632, 455, 331, 380, 1632, 1985},
                                  {1632, 1985, 2932, 380, 1632, 455, 2932, 2060},
                                  2448},
                      GeometryRow{"outer_corners_equally_far",
                                  {301, 1900, 1001, 211, 301, 300, 1001, 1989},
                                  {1001, 1989, 1701, 300, 1001, 211, 1701, 1900},
                                  2100}),
    [](const auto& info) { return std::string(info.param.name); });

// The trim written out: luminance grey, threshold, erode 4, dilate 5, the
// largest external contour filled, its first row in the upper half and its
// last row in the lower half; rows top .. bottom - 1 are kept.
bool referenceTrim(cv::Mat& page, int threshold) {
    const GreyImage lum = luminanceHistogram(page);
    cv::Mat bin = lum.grey > threshold;
    cv::erode(bin, bin, cv::Mat(), cv::Point(-1, -1), 4, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    cv::dilate(bin, bin, cv::Mat(), cv::Point(-1, -1), 5, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty()) return true;
    int best = 0;
    for (size_t i = 1; i < contours.size(); ++i) {
        if (int(std::fabs(cv::contourArea(contours[i]))) >
            int(std::fabs(cv::contourArea(contours[best])))) {
            best = int(i);
        }
    }
    cv::Mat filled = cv::Mat::zeros(page.size(), CV_8UC1);
    cv::drawContours(filled, contours, best, cv::Scalar(255), cv::FILLED);
    const int h = page.rows;
    int top = 0, bottom = 0;
    for (int y = 0; y <= h / 2 - 1; ++y) {
        if (cv::countNonZero(filled.row(y)) > 0) {
            top = y;
            break;
        }
    }
    for (int y = h - 1; y >= h / 2 + 1; --y) {
        if (cv::countNonZero(filled.row(y)) > 0) {
            bottom = y;
            break;
        }
    }
    if (bottom - top <= 0) return false;
    page = page.rowRange(top, bottom).clone();
    return true;
}

struct TrimRow {
    const char* name;
    cv::Size size;
    std::vector<cv::Rect> paper;  // bright rectangles on a dark page, the first the largest
    bool trimmed;
};

std::ostream& operator<<(std::ostream& os, const TrimRow& r) {
    return os << r.name;
}

class TrimToPaper : public ::testing::TestWithParam<TrimRow> {};

TEST_P(TrimToPaper, KeepsThePaperRowsOfThePlainEvaluation) {
    const TrimRow& row = GetParam();
    cv::Mat page(row.size, CV_8UC3);
    cv::RNG(9).fill(page, cv::RNG::UNIFORM, 0, 60);
    for (const cv::Rect& r : row.paper) page(r).setTo(cv::Scalar(230, 236, 240));
    cv::Mat want = page.clone(), got = page.clone();
    const bool wantOk = referenceTrim(want, 128);
    EXPECT_EQ(wantOk, row.trimmed);
    ASSERT_EQ(trimToPaper(got, 128), wantOk);
    if (!wantOk) return;
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(cv::norm(got, want, cv::NORM_INF), 0.0);
    if (!row.paper.empty()) {
        // Erode 4 and dilate 5 grow the paper by a row: it starts a row above
        // the rectangle and ends with the rectangle's last row.
        EXPECT_EQ(got.rows, row.paper[0].height + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TrimToPaper,
    ::testing::Values(
        TrimRow{"paper_in_the_middle", {90, 120}, {{10, 20, 70, 75}}, true},
        TrimRow{"largest_of_two_blobs", {90, 121}, {{10, 15, 70, 80}, {30, 100, 20, 12}}, true},
        TrimRow{"no_paper_kept_whole", {40, 50}, {}, true},
        TrimRow{"paper_only_in_the_upper_half", {60, 100}, {{5, 10, 50, 30}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelk::book
