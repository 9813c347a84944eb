// Open-book outline detection: page mask from the Huang threshold, diagonal
// corner sweeps, top and bottom edge traces, gutter and outer-corner refinement.
#include "book_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "edge_binarise.h"
#include "histogram_thresholds.h"
#include "pixel_loop.h"
#include "status_codes.h"

namespace zelk::book {

namespace {

using Contours = std::vector<std::vector<cv::Point>>;

const cv::Point kNoPoint(0, 0);

bool reachesRows(const std::vector<cv::Point>& contour, int rows) {
    for (const cv::Point& p : contour) {
        if (p.y < 5 || p.y > rows - 6) return true;
    }
    return false;
}

// First pixel equal to 255 along successive diagonals k = 0, 1, ... while
// k < width / 2. Diagonal k starts at start(k) and steps by (dx, dy); points
// outside the mask are skipped. (0, 0) when nothing is found.
template <typename Start>
cv::Point sweep(const cv::Mat& mask, Start start, int dx, int dy) {
    const double limit = mask.cols * 0.5;
    for (int k = 0; k < limit; ++k) {
        cv::Point p = start(k);
        for (int i = 0; i <= k; ++i, p.x += dx, p.y += dy) {
            if (p.x < 0 || p.x >= mask.cols || p.y < 0 || p.y >= mask.rows) continue;
            if (mask.at<uint8_t>(p.y, p.x) == 255) return p;
        }
    }
    return kNoPoint;
}

// Top edge: follows the first zero above a set pixel, or the first set pixel
// below a clear one, column by column from the start point to xEnd.
std::vector<cv::Point> traceTop(const cv::Mat& mask, cv::Point start, int xEnd) {
    std::vector<cv::Point> trace{start};
    int y = start.y;
    const int last = mask.rows - 1;
    for (int x = start.x + 1; x <= xEnd && x < mask.cols; ++x) {
        if (mask.at<uint8_t>(y, x) == 0) {
            for (int yy = y + 1; yy <= last; ++yy) {
                if (mask.at<uint8_t>(yy, x) != 0) {
                    trace.emplace_back(x, yy);
                    y = yy;
                    break;
                }
            }
        } else {
            for (int yy = y - 1; yy >= 1; --yy) {
                if (mask.at<uint8_t>(yy, x) == 0) {
                    trace.emplace_back(x, yy + 1);
                    y = yy + 1;
                    break;
                }
            }
        }
    }
    return trace;
}

// Bottom edge: the mirror image of traceTop.
std::vector<cv::Point> traceBottom(const cv::Mat& mask, cv::Point start, int xEnd) {
    std::vector<cv::Point> trace{start};
    int y = start.y;
    const int last = mask.rows - 1;
    for (int x = start.x + 1; x <= xEnd && x < mask.cols; ++x) {
        if (mask.at<uint8_t>(y, x) == 0) {
            for (int yy = y - 1; yy >= 1; --yy) {
                if (mask.at<uint8_t>(yy, x) != 0) {
                    trace.emplace_back(x, yy);
                    y = yy;
                    break;
                }
            }
        } else {
            for (int yy = y + 1; yy <= last; ++yy) {
                if (mask.at<uint8_t>(yy, x) == 0) {
                    trace.emplace_back(x, yy - 1);
                    y = yy - 1;
                    break;
                }
            }
        }
    }
    return trace;
}

// Index of the first point with the given x, -1 when there is none.
int firstAtColumn(const std::vector<cv::Point>& trace, int x) {
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].x == x) return static_cast<int>(i);
    }
    return -1;
}

// First index m of the largest positive value of f(m) for m = 0 .. n - 1001;
// 0 when no value is positive.
template <typename F>
int firstPositiveMaximum(int n, F f) {
    int best = 0;
    int bestValue = 0;
    for (int m = 0; m <= n - 1001; ++m) {
        const int v = f(m);
        if (v > bestValue) {
            best = m;
            bestValue = v;
        }
    }
    return best;
}

// Gutter on a trace from the edge curvature: the top edge dips toward the
// fold, the bottom edge bulges up toward it.
int topGutterIndex(const std::vector<cv::Point>& t) {
    const int n = static_cast<int>(t.size());
    const int m = firstPositiveMaximum(
        n, [&](int i) { return 2 * t[i + 499].y - t[i + 569].y - t[i + 449].y; });
    return t[m + 500].y >= t[m + 570].y ? m + 500 : m + 570;
}

int bottomGutterIndex(const std::vector<cv::Point>& b) {
    const int n = static_cast<int>(b.size());
    const int m = firstPositiveMaximum(
        n, [&](int i) { return b[i + 569].y - 2 * b[i + 499].y + b[i + 449].y; });
    return m + 500;
}

// Outer corners refined along a trace: the point where the edge turns, judged
// by the y difference of points 16 apart. sign = +1 for the top trace (the
// side rises into the corner), -1 for the bottom trace.
cv::Point outerStart(const std::vector<cv::Point>& t, int sign) {
    int found = 0;
    for (int i = 0; i < 300; ++i) {
        if (sign * (t[i].y - t[i + 16].y) > 6) found = i;
    }
    return t[found + 16];
}

cv::Point outerEnd(const std::vector<cv::Point>& t, int sign) {
    const int n = static_cast<int>(t.size());
    int found = n - 1;
    for (int j = n - 300; j < n; ++j) {
        if (sign * (t[j].y - t[j - 16].y) > 6) {
            found = j;
            break;
        }
    }
    return t[found - 16];
}

double distance(cv::Point a, cv::Point b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

PageBlobs pageBlobs(const std::vector<std::vector<cv::Point>>& contours) {
    PageBlobs blobs;
    blobs.main = largestContour(contours);
    if (blobs.main < 0) return blobs;
    // The largest blob between a third of the main blob and the main blob.
    const int mainArea = static_cast<int>(std::fabs(cv::contourArea(contours[blobs.main])));
    int secondArea = 0;
    for (size_t i = 0; i < contours.size(); ++i) {
        const int area = static_cast<int>(std::fabs(cv::contourArea(contours[i])));
        if (area < mainArea && area > mainArea / 3 && (blobs.second < 0 || area > secondArea)) {
            blobs.second = static_cast<int>(i);
            secondArea = area;
        }
    }
    return blobs;
}

OuterCorners outerCorners(const std::vector<cv::Point>& top, const std::vector<cv::Point>& bottom) {
    return {outerStart(top, +1), outerEnd(top, +1), outerStart(bottom, -1), outerEnd(bottom, -1)};
}

void skinMask(const cv::Mat& image, bool rgbOrder, cv::Mat& mask) {
    CV_Assert(image.type() == CV_8UC3 && mask.size() == image.size() && mask.type() == CV_8UC1);
    // In strips of rows, so the YCrCb image never exists for the whole frame.
    constexpr int kStripRows = 32;
    cv::Mat ycrcb;
    for (int y0 = 0; y0 < image.rows; y0 += kStripRows) {
        const cv::Range rows(y0, std::min(y0 + kStripRows, image.rows));
        cv::cvtColor(image.rowRange(rows), ycrcb,
                     rgbOrder ? cv::COLOR_RGB2YCrCb : cv::COLOR_BGR2YCrCb);
        cv::Mat out = mask.rowRange(rows);
        cv::inRange(ycrcb, cv::Scalar(0, 135, 106), cv::Scalar(255, 174, 128), out);
    }
    cv::dilate(mask, mask, cv::Mat(), cv::Point(-1, -1), 3, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
}

namespace {

// Hands: skin regions whose contour reaches into the outer 2 pixels of the
// frame. Turns the skin mask in place into the mask of the hands (255).
void handsOfFrame(cv::Mat& mask) {
    Contours contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    mask.setTo(0);
    for (size_t i = 0; i < contours.size(); ++i) {
        for (const cv::Point& p : contours[i]) {
            if (p.x < 2 || p.y < 2 || p.x > mask.cols - 3 || p.y > mask.rows - 3) {
                cv::drawContours(mask, contours, static_cast<int>(i), cv::Scalar(255), cv::FILLED);
                break;
            }
        }
    }
}

// pages = the frame in B, G, R with the hands black; grey = its luminance
// (b0 + 2 b1 + b2) >> 2, whose histogram is returned.
BOOK_PIXEL_LOOP Histogram pagesWithoutHands(const cv::Mat& rgb, const cv::Mat& hands,
                                            cv::Mat& pages, cv::Mat& grey) {
    Histogram hist{};
    const int rows = rgb.rows, cols = rgb.cols;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = rgb.ptr<uint8_t>(y);
        const uint8_t* h = hands.ptr<uint8_t>(y);
        uint8_t* d = pages.ptr<uint8_t>(y);
        uint8_t* g = grey.ptr<uint8_t>(y);
        for (int x = 0; x < cols; ++x, s += 3, d += 3) {
            // A hand pixel keeps all three bytes 0 (and grey 0).
            const uint8_t keep = h[x] != 0 ? 0 : 0xFF;
            const uint8_t r = s[0] & keep, gr = s[1] & keep, b = s[2] & keep;
            d[0] = b;
            d[1] = gr;
            d[2] = r;
            const uint8_t v = static_cast<uint8_t>((r + 2 * gr + b) >> 2);
            g[x] = v;
            ++hist[v];
        }
    }
    return hist;
}

}  // namespace

BookOutline detectBookOutline(const cv::Mat& rgb, int gutterMode, Workspace& ws) {
    BookOutline out;
    const int width = rgb.cols, height = rgb.rows;
    const cv::Size size = rgb.size();

    cv::Mat hands = ws.image(Workspace::kMaskA, size, CV_8UC1);
    skinMask(rgb, /*rgbOrder=*/true, hands);
    handsOfFrame(hands);
    cv::Mat pages = ws.image(Workspace::kFrame, size, CV_8UC3);
    cv::Mat bin = ws.image(Workspace::kMaskB, size, CV_8UC1);
    const Histogram hist = pagesWithoutHands(rgb, hands, pages, bin);

    out.threshold = huangThreshold(hist);
    cv::threshold(bin, bin, out.threshold, 255, cv::THRESH_BINARY);
    cv::erode(bin, bin, cv::Mat(), cv::Point(-1, -1), 4, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    if (gutterMode == 1) {
        cv::line(bin, cv::Point(width / 2 - 50, height / 2), cv::Point(width / 2 + 50, height / 2),
                 cv::Scalar(255), 5);
    }

    Contours contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty()) {
        out.status = kNothingDetected;
        return out;
    }

    const PageBlobs blobs = pageBlobs(contours);
    const int main = blobs.main, second = blobs.second;

    cv::Mat pageMask = ws.image(Workspace::kMaskC, size, CV_8UC1);
    pageMask.setTo(0);
    cv::drawContours(pageMask, contours, main, cv::Scalar(255), cv::FILLED);
    cv::dilate(pageMask, pageMask, cv::Mat(), cv::Point(-1, -1), 5, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    if (reachesRows(contours[main], height)) {
        out.status = kTouchesBorder;
        return out;
    }
    if (second >= 0) {
        if (reachesRows(contours[second], height)) {
            out.status = kTouchesBorder;
            return out;
        }
        cv::drawContours(pageMask, contours, second, cv::Scalar(255), cv::FILLED);
        cv::dilate(pageMask, pageMask, cv::Mat(), cv::Point(-1, -1), 5, cv::BORDER_CONSTANT,
                   cv::morphologyDefaultBorderValue());
    }
    Contours().swap(contours);
    cv::blur(pageMask, pageMask, cv::Size(7, 7));

    // The longest outline of the pages; their smoothing overwrites them.
    EdgeBuffers edges{ws.image(Workspace::kFrameAux, size, CV_8UC3), pages, hands};
    gradientBinarise(pages, edges, ws);
    longestOutline(edges.edges);
    pageMask.setTo(255, edges.edges);

    // Diagonal sweeps for the outer corners.
    const int w1 = width - 1, h1 = height - 1;
    const cv::Point tl = sweep(
        pageMask, [](int k) { return cv::Point(k, 0); }, -1, 1);
    const int xTR = sweep(
                        pageMask, [&](int k) { return cv::Point(w1, k); }, -1, -1)
                        .x;
    const cv::Point bl = sweep(
        pageMask, [&](int k) { return cv::Point(k, h1); }, -1, -1);
    const int xBR = sweep(
                        pageMask, [&](int k) { return cv::Point(w1, h1 - k); }, -1, 1)
                        .x;

    const std::vector<cv::Point> top = traceTop(pageMask, tl, xTR);
    const std::vector<cv::Point> bottom = traceBottom(pageMask, bl, xBR);
    if (top.size() < 1000 || bottom.size() < 1000) {
        out.status = kTooShort;
        return out;
    }

    int topGutter, bottomGutter;
    if (gutterMode == 1) {
        topGutter = firstAtColumn(top, width / 2);
        bottomGutter = firstAtColumn(bottom, width / 2);
        if (topGutter <= 0 || bottomGutter <= 0) {
            out.status = kInvalidInput;
            return out;
        }
    } else {
        topGutter = topGutterIndex(top);
        bottomGutter = bottomGutterIndex(bottom);
    }
    const cv::Point gt = top[topGutter], gb = bottom[bottomGutter];

    const OuterCorners outer = outerCorners(top, bottom);
    const cv::Point tlc = outer.topLeft, trc = outer.topRight;
    const cv::Point blc = outer.bottomLeft, brc = outer.bottomRight;

    const double sides[] = {distance(tlc, blc), distance(tlc, gt), distance(trc, gt),
                            distance(gb, blc),  distance(gb, brc), distance(trc, brc)};
    for (double d : sides) {
        if (d < 150.0) {
            out.status = kTooShort;
            return out;
        }
    }

    out.left = {blc.x, blc.y, gt.x, gt.y, tlc.x, tlc.y, gb.x, gb.y};
    out.right = {gb.x, gb.y, trc.x, trc.y, gt.x, gt.y, brc.x, brc.y};
    out.status = kOk;
    return out;
}

}  // namespace zelk::book
