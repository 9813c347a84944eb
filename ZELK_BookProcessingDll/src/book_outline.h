// Outline of an open book in a camera frame: hand removal, page mask, corner
// sweeps, edge traces, gutter and outer corners of both pages.
#pragma once

#include <array>
#include <cstdint>

#include <opencv2/core.hpp>

namespace zelk::book {

struct BookOutline {
    int16_t status = 0;
    int threshold = -1;              // Huang threshold, -1 until computed
    std::array<int32_t, 8> left{};   // BL, GT, TL, GB
    std::array<int32_t, 8> right{};  // GB, TR, GT, BR
};

// bgr: the frame in B, G, R order. gutterMode 1 takes the gutter at the centre
// column and bridges the pages there; any other value finds it from curvature.
BookOutline detectBookOutline(const cv::Mat& bgr, int gutterMode);

// Hands: skin-coloured regions (YCrCb, Cr 135..174, Cb 106..128) dilated three
// times whose contour reaches into the outer 2 pixels of the frame. Returns the
// frame with those regions set to black.
cv::Mat removeHands(const cv::Mat& bgr);

// Skin mask of a B, G, R image dilated three times (3 x 3, constant border).
cv::Mat skinMask(const cv::Mat& bgr);

}  // namespace zelk::book
