// Page split: gutter line, anchor corners and perpendicular feet in single
// precision with truncation at every point, perspective warp, paper trim.
#include "page_split.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "edge_binarise.h"
#include "histogram_thresholds.h"
#include "status_codes.h"

namespace zelk::book {

namespace {

// Truncation toward zero of a single-precision value that must fit an int.
int trunc32(float v) {
    if (!std::isfinite(v) || std::fabs(v) >= 1073741824.0f) {
        throw UnusableGeometry("page coordinate out of range");
    }
    return static_cast<int>(v);
}

struct Gutter {
    float x1, y1, x3, y3;
    float R;   // last row
    int xTop;  // crossing of row 0
    int xBot;  // crossing of row R
    float K, invK, S;
};

float gutterDistance(const Gutter& g, float cx, float cy) {
    const float num =
        std::fabs(cy * (g.x1 - g.x3) + cx * (g.y3 - g.y1) + (g.y1 * g.x3 - g.x1 * g.y3));
    const float den = std::sqrt((g.x1 - g.x3) * (g.x1 - g.x3) + (g.y3 - g.y1) * (g.y3 - g.y1));
    return num / den;
}

// Foot of the perpendicular from (a, row) onto the line of slope K whose
// crossing of that row gives kq = K * q; x truncated first, y from the
// truncated x.
cv::Point foot(const Gutter& g, float kq, int a, float row) {
    const int x = trunc32((kq + static_cast<float>(a) * g.invK) / g.S);
    const int y = trunc32(row - (static_cast<float>(x) - static_cast<float>(a)) * g.invK);
    return {x, y};
}

int truncatedLength(cv::Point a, cv::Point b) {
    const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    const float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
    return trunc32(std::sqrt(dx * dx + dy * dy));
}

// preferred and other: the page's two outer corners; the one nearer to the
// gutter is used, preferred on equal distances.
PageRect pageRect(const Gutter& g, cv::Point preferred, cv::Point other, bool leftPage,
                  float diagonal) {
    const float dPreferred =
        gutterDistance(g, static_cast<float>(preferred.x), static_cast<float>(preferred.y));
    const float dOther =
        gutterDistance(g, static_cast<float>(other.x), static_cast<float>(other.y));
    const bool useOther = dOther < dPreferred;
    const cv::Point c = useOther ? other : preferred;
    const float d = useOther ? dOther : dPreferred;
    PageRect rect;
    rect.width = trunc32(d);

    const float K = g.K, R = g.R;
    const float cx = static_cast<float>(c.x), cy = static_cast<float>(c.y);
    const int oTop = trunc32((K * cx - cy) / K);
    const int oBot = trunc32((K * cx + R - cy) / K);

    // Left page: outer line left, gutter right. Right page: gutter left, outer right.
    const int leftTop = leftPage ? oTop : g.xTop;
    const int leftBot = leftPage ? oBot : g.xBot;
    const int rightTop = leftPage ? g.xTop : oTop;
    const int rightBot = leftPage ? g.xBot : oBot;
    const int r = static_cast<int>(R);

    if (K > 0.0f) {
        const cv::Point a1(leftTop, 0), a2(rightBot, r);
        const cv::Point f1 = foot(g, K * static_cast<float>(rightTop), a1.x, 0.0f);
        const float kq2 =
            leftPage ? K * static_cast<float>(oTop) + R : K * static_cast<float>(leftBot);
        const cv::Point f2 = foot(g, kq2, a2.x, R);
        rect.source = {a1, f1, a2, f2};
        rect.height = truncatedLength(f2, a1);
    } else {
        const cv::Point a1(rightTop, 0), a2(leftBot, r);
        const cv::Point f1 = foot(g, K * static_cast<float>(leftTop), a1.x, 0.0f);
        const cv::Point f2 = foot(g, K * static_cast<float>(rightBot), a2.x, R);
        rect.source = {f1, a1, f2, a2};
        rect.height = truncatedLength(a2, f1);
    }
    if (rect.width < 1 || rect.height < 1 || rect.width > diagonal || rect.height > diagonal) {
        throw UnusableGeometry("page rectangle degenerate or larger than the frame");
    }
    return rect;
}

}  // namespace

SplitGeometry splitGeometry(const std::array<int32_t, 8>& lq, const std::array<int32_t, 8>& rq,
                            int frameWidth, int frameHeight) {
    if (lq[3] == lq[7]) throw UnusableGeometry("horizontal gutter");
    Gutter g;
    g.x1 = static_cast<float>(lq[2]);
    g.y1 = static_cast<float>(lq[3]);
    g.x3 = static_cast<float>(lq[6]);
    g.y3 = static_cast<float>(lq[7]);
    g.R = static_cast<float>(frameHeight - 1);
    const float dy = g.y3 - g.y1;
    g.xTop = trunc32((g.x1 * g.y3 - g.y1 * g.x3) / dy);
    g.xBot = trunc32(((g.x3 - g.x1) * g.R + g.x1 * g.y3 - g.y1 * g.x3) / dy);
    // A vertical gutter takes x1 + 1 for the slope only: a steep negative slope.
    const float x1s = (lq[6] == lq[2]) ? g.x1 + 1.0f : g.x1;
    g.K = dy / (g.x3 - x1s);
    g.invK = 1.0f / g.K;
    g.S = g.K + g.invK;
    if (!std::isfinite(g.K) || g.K == 0.0f || !std::isfinite(g.invK) || !std::isfinite(g.S) ||
        g.S == 0.0f) {
        throw UnusableGeometry("gutter slope not representable");
    }

    const float diagonal = std::ceil(std::sqrt(static_cast<float>(frameWidth) * frameWidth +
                                               static_cast<float>(frameHeight) * frameHeight));
    SplitGeometry out;
    // Left page: slots 0 and 2, slot 2 on equal distances. Right page: slots 1
    // and 3, slot 1 on equal distances.
    out.left = pageRect(g, cv::Point(lq[4], lq[5]), cv::Point(lq[0], lq[1]), true, diagonal);
    out.right = pageRect(g, cv::Point(rq[2], rq[3]), cv::Point(rq[6], rq[7]), false, diagonal);
    return out;
}

void warpPage(const cv::Mat& frame, const PageRect& rect, cv::Mat& page) {
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    const cv::Point2f src[4] = {rect.source[0], rect.source[1], rect.source[2], rect.source[3]};
    const cv::Point2f dst[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    const cv::Mat m = cv::getPerspectiveTransform(src, dst);
    cv::warpPerspective(frame, page, m, cv::Size(rect.width, rect.height), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar());
}

cv::Range paperRows(const cv::Mat& page, int threshold, Workspace& ws) {
    cv::Mat bin = ws.image(Workspace::kMaskA, page.size(), CV_8UC1);
    luminanceAbove(page, threshold, bin);  // either channel order
    cv::erode(bin, bin, cv::Mat(), cv::Point(-1, -1), 4, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    cv::dilate(bin, bin, cv::Mat(), cv::Point(-1, -1), 5, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty()) return cv::Range(0, page.rows);

    bin.setTo(0);
    cv::drawContours(bin, contours, largestContour(contours), cv::Scalar(255), cv::FILLED);
    const int rows = bin.rows;
    auto rowHasPaper = [&](int y) {
        const uint8_t* p = bin.ptr<uint8_t>(y);
        return std::find_if(p, p + bin.cols, [](uint8_t v) { return v != 0; }) != p + bin.cols;
    };
    int top = 0;
    for (int y = 0; y <= rows / 2 - 1; ++y) {
        if (rowHasPaper(y)) {
            top = y;
            break;
        }
    }
    int bottom = 0;
    for (int y = rows - 1; y >= rows / 2 + 1; --y) {
        if (rowHasPaper(y)) {
            bottom = y;
            break;
        }
    }
    if (bottom - top <= 0) return cv::Range(0, 0);
    return cv::Range(top, bottom);
}

bool trimToPaper(cv::Mat& page, int threshold) {
    Workspace ws;
    const cv::Range rows = paperRows(page, threshold, ws);
    if (rows.empty()) return false;
    page = page.rowRange(rows).clone();
    return true;
}

}  // namespace zelk::book
