// Gradient-based binarisation of a colour image and the longest outline drawn
// from it, shared by the outline detection and the page flattening.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace zelk::book {

// Edge mask (8-bit, 0 or 255) of a B, G, R image: twice-smoothed Sobel
// magnitude, coloured gradients discarded in HSV, moments threshold.
cv::Mat gradientBinarise(const cv::Mat& bgr);

// The edge mask's external contour of greatest perimeter, drawn 2 pixels wide
// (anti-aliased) on a cleared mask; the bare edge mask when there is none.
cv::Mat longestOutline(const cv::Mat& bgr);

// Index of the first contour with the largest absolute area, areas truncated to
// integers; -1 for an empty list.
int largestContour(const std::vector<std::vector<cv::Point>>& contours);

}  // namespace zelk::book
