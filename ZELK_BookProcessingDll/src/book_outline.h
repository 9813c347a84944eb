// Outline of an open book in a camera frame: hand removal, page mask, corner
// sweeps, edge traces, gutter and outer corners of both pages.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "workspace.h"

namespace zelk::book {

struct BookOutline {
    int16_t status = 0;
    int threshold = -1;              // Huang threshold, -1 until computed
    std::array<int32_t, 8> left{};   // BL, GT, TL, GB
    std::array<int32_t, 8> right{};  // GB, TR, GT, BR
};

// rgb: the caller's frame in R, G, B order (only read). gutterMode 1 takes the
// gutter at the centre column and bridges the pages there; any other value
// finds it from curvature. Working images come from ws.
BookOutline detectBookOutline(const cv::Mat& rgb, int gutterMode, Workspace& ws);

// Skin mask of a three-byte image (R, G, B when rgbOrder, else B, G, R) into
// mask (8-bit, the image's size): YCrCb with Cr 135..174 and Cb 106..128,
// dilated three times (3 x 3, constant border).
void skinMask(const cv::Mat& image, bool rgbOrder, cv::Mat& mask);

// The page blobs among the contours of the page threshold: main = the first
// contour of largest area (areas truncated to integers); second = the largest
// contour whose area is below the main area and above a third of it (integer
// division), the first such on ties; -1 where there is none.
struct PageBlobs {
    int main = -1;
    int second = -1;
};
PageBlobs pageBlobs(const std::vector<std::vector<cv::Point>>& contours);

// Outer corners refined along the edge traces, each judged by the y
// difference of trace points 16 apart exceeding 6: top-left and bottom-left
// from the last such index in 0..299, top-right and bottom-right from the
// first in n-300..n-1 (traces of at least 316 points).
struct OuterCorners {
    cv::Point topLeft, topRight, bottomLeft, bottomRight;
};
OuterCorners outerCorners(const std::vector<cv::Point>& top, const std::vector<cv::Point>& bottom);

}  // namespace zelk::book
