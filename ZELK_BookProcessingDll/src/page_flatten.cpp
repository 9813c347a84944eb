// Page flattening by vertical remapping of both edges, flat-field rendering
// and painting out of the fingers that hold the page at its outer edge.
#include "page_flatten.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "book_outline.h"
#include "box_gaussian.h"
#include "edge_binarise.h"
#include "histogram_thresholds.h"
#include "pixel_loop.h"

namespace zelk::book {

BOOK_PIXEL_LOOP std::vector<int> topProfile(const cv::Mat& mask) {
    // Row by row, so the mask is read in memory order; each column keeps the
    // first row that set it.
    std::vector<int> profile(mask.cols, 0);
    std::vector<uint8_t> found(mask.cols, 0);
    const int cols = mask.cols;
    int open = cols;
    for (int y = 0; y < mask.rows && open > 0; ++y) {
        const uint8_t* m = mask.ptr<uint8_t>(y);
        for (int x = 0; x < cols; ++x) {
            if (m[x] == 255 && !found[x]) {
                found[x] = 1;
                profile[x] = y;
                --open;
            }
        }
    }
    return profile;
}

void smoothProfile(std::vector<int>& p) {
    const int n = static_cast<int>(p.size());
    for (int i = 0; i < n; ++i) {
        int sum = 0;
        for (int j = i - 10; j <= i + 9; ++j) sum += p[std::clamp(j, 0, n - 1)];
        p[i] = sum / 20 + 1;
    }
}

namespace {

// Rows y0 .. y0 + n - 1 of the stretch maps into rows 0 .. n - 1 of mapX and
// mapY: mapX = x; mapY = (t + y) - t * y / h above h = rows * 0.5, else y.
BOOK_PIXEL_LOOP void fillMapRows(const std::vector<int>& profile, int rows, int y0, int n,
                                 cv::Mat& mapX, cv::Mat& mapY) {
    const float h = static_cast<float>(rows) * 0.5f;
    const int cols = mapX.cols;
    for (int i = 0; i < n; ++i) {
        float* mx = mapX.ptr<float>(i);
        float* my = mapY.ptr<float>(i);
        const float fy = static_cast<float>(y0 + i);
        for (int x = 0; x < cols; ++x) {
            const float t = static_cast<float>(profile[x]);
            mx[x] = static_cast<float>(x);
            my[x] = fy < h ? (t + fy) - t * fy / h : fy;
        }
    }
}

// out = (blue, v, v) with v the table's level of (grey, blurred) and blue =
// v + 10.5 rounded and saturated.
BOOK_PIXEL_LOOP void applyFlatField(const cv::Mat& grey, const cv::Mat& blurred, const uint8_t* lut,
                                    cv::Mat& out) {
    const int cols = grey.cols;
    for (int y = 0; y < grey.rows; ++y) {
        const uint8_t* g = grey.ptr<uint8_t>(y);
        const uint8_t* b = blurred.ptr<uint8_t>(y);
        uint8_t* p = out.ptr<uint8_t>(y);
        for (int x = 0; x < cols; ++x, p += 3) {
            const uint8_t v = lut[g[x] * 256 + b[x]];
            p[0] = cv::saturate_cast<uint8_t>(v + 10.5);
            p[1] = v;
            p[2] = v;
        }
    }
}

}  // namespace

void flattenTop(const cv::Mat& page, int threshold, cv::Mat& out, Workspace& ws) {
    const cv::Size size = page.size();
    CV_Assert(out.size() == size && out.type() == CV_8UC3 && out.data != page.data);
    // out holds the first smoothing pass until the remap writes it.
    EdgeBuffers e{out, ws.image(Workspace::kFrame, size, CV_8UC3),
                  ws.image(Workspace::kMaskA, size, CV_8UC1)};
    gradientBinarise(page, e, ws);

    // Luminance grey at the threshold; the histogram is not needed here.
    cv::Mat bin = ws.image(Workspace::kMaskB, size, CV_8UC1);
    luminanceAbove(page, threshold, bin);
    cv::erode(bin, bin, cv::Mat(), cv::Point(-1, -1), 4, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    cv::dilate(bin, bin, cv::Mat(), cv::Point(-1, -1), 5, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    bin.setTo(255, e.edges);

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat mask = e.edges;  // the edges are merged into bin; their buffer is free
    mask.setTo(0);
    if (!contours.empty()) {
        cv::drawContours(mask, contours, largestContour(contours), cv::Scalar(255), cv::FILLED);
    }
    std::vector<int> profile = topProfile(mask);
    smoothProfile(profile);

    // Row t of each column moves to row 0, row h stays; the lower half is kept.
    // The maps are built and applied a strip of rows at a time: each output
    // pixel reads only its own map entries.
    constexpr int kMapRows = 64;
    const int stripRows = std::min(kMapRows, page.rows);
    cv::Mat mapX = ws.image(Workspace::kMapX, cv::Size(page.cols, stripRows), CV_32FC1);
    cv::Mat mapY = ws.image(Workspace::kMapY, cv::Size(page.cols, stripRows), CV_32FC1);
    for (int y0 = 0; y0 < page.rows; y0 += stripRows) {
        const int n = std::min(stripRows, page.rows - y0);
        fillMapRows(profile, page.rows, y0, n, mapX, mapY);
        cv::Mat outRows = out.rowRange(y0, y0 + n);
        cv::remap(page, outRows, mapX.rowRange(0, n), mapY.rowRange(0, n), cv::INTER_LINEAR,
                  cv::BORDER_CONSTANT, cv::Scalar());
    }
}

void flatField(const cv::Mat& bgr, cv::Mat& out, cv::Mat& grey, cv::Mat& blurred, cv::Mat& tmp) {
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    boxGaussian8(grey, blurred, tmp, 65.0);

    // v = grey / (blurred + 0.5) x 255, rounded to nearest with ties to even
    // (the default rounding mode) and clamped, for every pair of levels.
    std::vector<uint8_t> level(256 * 256);
    for (int g = 0; g < 256; ++g) {
        for (int b = 0; b < 256; ++b) {
            const double v = std::nearbyint(g / (b + 0.5) * 255.0);
            level[g * 256 + b] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
        }
    }
    // Grey to three equal channels, then blue + 10.5 rounded and saturated.
    applyFlatField(grey, blurred, level.data(), out);
}

bool handMask(const cv::Mat& page, bool leftPage, cv::Mat& skin, cv::Mat& hands) {
    skinMask(page, /*rgbOrder=*/false, skin);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(skin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    hands.setTo(0);
    bool any = false;
    for (size_t i = 0; i < contours.size(); ++i) {
        for (const cv::Point& p : contours[i]) {
            if (leftPage ? p.x < 2 : p.x > page.cols - 3) {
                cv::drawContours(hands, contours, static_cast<int>(i), cv::Scalar(255), cv::FILLED);
                any = true;
                break;
            }
        }
    }
    return any;
}

namespace {

// Vertical extent of the hand mask in column x: the first set row in
// 0 .. rows - 2 and the last set row below it. False when either is missing.
bool handExtent(const cv::Mat& hands, int x, int& top, int& bottom) {
    const int rows = hands.rows;
    top = -1;
    for (int y = 0; y <= rows - 2; ++y) {
        if (hands.at<uint8_t>(y, x) == 255) {
            top = y;
            break;
        }
    }
    if (top < 0) return false;
    bottom = -1;
    for (int y = rows - 1; y > top; --y) {
        if (hands.at<uint8_t>(y, x) == 255) {
            bottom = y;
            break;
        }
    }
    return bottom >= 0;
}

// Columns from the outer edge toward the middle.
template <typename Fn>
void forOuterColumns(int cols, bool leftPage, Fn fn) {
    if (leftPage) {
        for (int x = 1; x <= cols / 2 - 1; ++x) fn(x);
    } else {
        for (int x = cols - 2; x >= cols / 2 + 1; --x) fn(x);
    }
}

}  // namespace

void paintHandsWhite(cv::Mat& page, const cv::Mat& hands, bool leftPage) {
    const int rows = page.rows;
    forOuterColumns(page.cols, leftPage, [&](int x) {
        int top, bottom;
        if (!handExtent(hands, x, top, bottom)) return;
        const int from = std::max(top - 80, 0), to = std::min(bottom + 81, rows - 1);
        for (int y = from; y < to; ++y) page.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 255, 255);
    });
}

void paintHandsFromPage(cv::Mat& page, const cv::Mat& hands, bool leftPage, cv::Mat& grey) {
    const int rows = page.rows;
    cv::cvtColor(page, grey, cv::COLOR_BGR2GRAY);
    forOuterColumns(page.cols, leftPage, [&](int x) {
        int top, bottom;
        if (!handExtent(hands, x, top, bottom)) return;
        cv::Vec3b fill(211, 211, 211);
        if (top >= 82 && bottom < rows - 81) {
            // The darker of the page 65 rows above and 65 rows below the hand.
            const int above = top - 65, below = bottom + 65;
            fill = grey.at<uint8_t>(above, x) < grey.at<uint8_t>(below, x)
                       ? page.at<cv::Vec3b>(above, x)
                       : page.at<cv::Vec3b>(below, x);
        }
        const int from = std::max(top - 50, 0), to = std::min(bottom + 51, rows - 1);
        for (int y = from; y < to; ++y) page.at<cv::Vec3b>(y, x) = fill;
    });
}

cv::Mat optimizePage(const cv::Mat& bgr, int threshold, bool blackWhite, bool leftPage,
                     Workspace& ws) {
    const cv::Size size = bgr.size();
    // Both edges: the bottom one is the top edge of the page turned by 180 degrees.
    cv::Mat flat = ws.image(Workspace::kPageAux, size, CV_8UC3);
    cv::Mat page = ws.image(Workspace::kFrameAux, size, CV_8UC3);
    flattenTop(bgr, threshold, flat, ws);
    cv::flip(flat, page, -1);
    flattenTop(page, threshold, flat, ws);
    cv::flip(flat, page, -1);

    // Five rows off the top and bottom, ten columns off the gutter side.
    const cv::Mat kept = page(cv::Rect(leftPage ? 0 : 10, 5, page.cols - 10, page.rows - 10));
    const cv::Size keptSize = kept.size();

    cv::Mat skin = ws.image(Workspace::kMaskA, keptSize, CV_8UC1);
    cv::Mat hands = ws.image(Workspace::kMaskB, keptSize, CV_8UC1);
    cv::Mat grey = ws.image(Workspace::kMaskC, keptSize, CV_8UC1);
    const bool anyHand = handMask(kept, leftPage, skin, hands);
    cv::Mat result = kept;
    if (blackWhite) {
        result = ws.image(Workspace::kPageAux, keptSize, CV_8UC3);
        cv::Mat tmp = ws.image(Workspace::kMapX, keptSize, CV_8UC1);
        flatField(kept, result, grey, skin, tmp);
        if (anyHand) paintHandsWhite(result, hands, leftPage);
    } else if (anyHand) {
        paintHandsFromPage(result, hands, leftPage, grey);
    }
    return result;
}

cv::Size finalPageSize(const cv::Mat& page) {
    return cv::Size(static_cast<int>(page.rows * 0.71), page.rows);
}

void resizeToPage(const cv::Mat& page, cv::Mat& out) {
    cv::resize(page, out, finalPageSize(page), 0.0, 0.0, cv::INTER_LINEAR);
}

cv::Mat flattenTop(const cv::Mat& page, int threshold) {
    Workspace ws;
    cv::Mat out(page.size(), CV_8UC3);
    flattenTop(page, threshold, out, ws);
    return out;
}

cv::Mat flatField(const cv::Mat& bgr) {
    cv::Mat out(bgr.size(), CV_8UC3), grey(bgr.size(), CV_8UC1), blurred(bgr.size(), CV_8UC1),
        tmp(bgr.size(), CV_8UC1);
    flatField(bgr, out, grey, blurred, tmp);
    return out;
}

cv::Mat handMask(const cv::Mat& page, bool leftPage, bool& any) {
    cv::Mat skin(page.size(), CV_8UC1), hands(page.size(), CV_8UC1);
    any = handMask(page, leftPage, skin, hands);
    return hands;
}

void paintHandsFromPage(cv::Mat& page, const cv::Mat& hands, bool leftPage) {
    cv::Mat grey(page.size(), CV_8UC1);
    paintHandsFromPage(page, hands, leftPage, grey);
}

cv::Mat optimizePage(const cv::Mat& bgr, int threshold, bool blackWhite, bool leftPage) {
    Workspace ws;
    cv::Mat out;
    resizeToPage(optimizePage(bgr, threshold, blackWhite, leftPage, ws), out);
    return out;
}

}  // namespace zelk::book
