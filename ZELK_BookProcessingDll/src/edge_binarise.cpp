// Gradient binarisation (Sobel magnitude + moments threshold) and longest outline.
// The Sobel step runs in strips of rows, so its 16-bit derivatives never exist
// for the whole image; a strip of a larger image is filtered with the rows
// around it, so the strips together equal the whole-image filter.
#include "edge_binarise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "pixel_loop.h"

namespace zelk::book {

namespace {

constexpr int kStripRows = 16;

// Luminance of each gradient triple of a strip by table, into the strip's
// rows of out, counted into hist.
BOOK_PIXEL_LOOP void strengthRows(const cv::Mat& grad, const uint8_t* lut, cv::Mat& out,
                                  int firstRow, Histogram& hist) {
    const int n = Workspace::kGradientLevels;
    const int cols = grad.cols;
    for (int y = 0; y < grad.rows; ++y) {
        const uint8_t* g = grad.ptr<uint8_t>(y);
        uint8_t* o = out.ptr<uint8_t>(firstRow + y);
        for (int x = 0; x < cols; ++x, g += 3) {
            const int i =
                (Workspace::gradientIndex(g[0]) * n + Workspace::gradientIndex(g[1])) * n +
                Workspace::gradientIndex(g[2]);
            const uint8_t v = lut[i];
            o[x] = v;
            ++hist[v];
        }
    }
}

}  // namespace

Histogram edgeStrength(const cv::Mat& bgr, EdgeBuffers& b, Workspace& ws) {
    CV_Assert(bgr.type() == CV_8UC3 && b.smoothFirst.size() == bgr.size() &&
              b.smoothSecond.size() == bgr.size() && b.edges.size() == bgr.size());
    // sigmaY 0 means "equal to sigmaX"; in the second pass sigmaX 0 derives from
    // the 3 x 3 kernel while sigmaY is 1.0.
    cv::GaussianBlur(bgr, b.smoothFirst, cv::Size(3, 3), 1.0, 0.0);
    cv::GaussianBlur(b.smoothFirst, b.smoothSecond, cv::Size(3, 3), 0.0, 1.0);

    // Per strip: Sobel with delta 1 in x and y (16-bit), absolute values
    // saturated to 8 bits, grad = 2|gx| + 2|gy| saturated, then the HSV
    // luminance of grad by table (coloured gradients give 0).
    const uint8_t* const lut = ws.hsvLuminance().data();
    Histogram hist{};
    cv::Mat gx, gy, absX, absY, grad;
    for (int y0 = 0; y0 < bgr.rows; y0 += kStripRows) {
        const cv::Range rows(y0, std::min(y0 + kStripRows, bgr.rows));
        const cv::Mat strip = b.smoothSecond.rowRange(rows);
        cv::Sobel(strip, gx, CV_16S, 1, 0, 3, 1.0, 1.0);
        cv::Sobel(strip, gy, CV_16S, 0, 1, 3, 1.0, 1.0);
        cv::convertScaleAbs(gx, absX, 1.0, 0.0);
        cv::convertScaleAbs(gy, absY, 1.0, 0.0);
        cv::addWeighted(absX, 2.0, absY, 2.0, 0.0, grad);
        strengthRows(grad, lut, b.edges, rows.start, hist);
    }
    return hist;
}

void gradientBinarise(const cv::Mat& bgr, EdgeBuffers& b, Workspace& ws) {
    const Histogram hist = edgeStrength(bgr, b, ws);
    const int t = momentsThreshold(hist);
    cv::threshold(b.edges, b.edges, t, 255, cv::THRESH_BINARY);
}

void longestOutline(cv::Mat& edges) {
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty()) return;

    size_t best = 0;
    int bestPerimeter = -1;
    for (size_t i = 0; i < contours.size(); ++i) {
        const int perimeter = static_cast<int>(std::fabs(cv::arcLength(contours[i], true)));
        if (perimeter > bestPerimeter) {
            best = i;
            bestPerimeter = perimeter;
        }
    }
    edges.setTo(0);
    cv::drawContours(edges, contours, static_cast<int>(best), cv::Scalar(255), 2, cv::LINE_AA);
}

GreyImage edgeStrength(const cv::Mat& bgr) {
    Workspace ws;
    EdgeBuffers b{cv::Mat(bgr.size(), CV_8UC3), cv::Mat(bgr.size(), CV_8UC3),
                  cv::Mat(bgr.size(), CV_8UC1)};
    GreyImage out;
    out.histogram = edgeStrength(bgr, b, ws);
    out.grey = b.edges;
    return out;
}

cv::Mat gradientBinarise(const cv::Mat& bgr) {
    Workspace ws;
    EdgeBuffers b{cv::Mat(bgr.size(), CV_8UC3), cv::Mat(bgr.size(), CV_8UC3),
                  cv::Mat(bgr.size(), CV_8UC1)};
    gradientBinarise(bgr, b, ws);
    return b.edges;
}

int largestContour(const std::vector<std::vector<cv::Point>>& contours) {
    int best = -1;
    int bestArea = -1;
    for (size_t i = 0; i < contours.size(); ++i) {
        const int area = static_cast<int>(std::fabs(cv::contourArea(contours[i])));
        if (area > bestArea) {
            best = static_cast<int>(i);
            bestArea = area;
        }
    }
    return best;
}

}  // namespace zelk::book
