// Gradient-based binarisation of a colour image and the longest outline drawn
// from it, shared by the outline detection and the page flattening.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "histogram_thresholds.h"
#include "workspace.h"

namespace zelk::book {

// Buffers of one edge binarisation, each of the image's size: two B, G, R
// images for the smoothing passes (the second may be the input's own buffer
// when the input is not needed afterwards) and the 8-bit result.
struct EdgeBuffers {
    cv::Mat smoothFirst;
    cv::Mat smoothSecond;
    cv::Mat edges;
};

// Steps 1-5 of the edge binarisation into buffers.edges: the luminance grey
// of the twice-smoothed Sobel magnitude in HSV, coloured gradients set to 0.
// Returns its histogram.
Histogram edgeStrength(const cv::Mat& bgr, EdgeBuffers& buffers, Workspace& ws);

// Edge mask (0 or 255) of a B, G, R image into buffers.edges: twice-smoothed
// Sobel magnitude, coloured gradients discarded in HSV, moments threshold.
void gradientBinarise(const cv::Mat& bgr, EdgeBuffers& buffers, Workspace& ws);

// Turns an edge mask in place into its external contour of greatest perimeter
// drawn 2 pixels wide (anti-aliased); left as it is when it has no contour.
void longestOutline(cv::Mat& edges);

// The same with buffers of their own, for callers outside a call of the library.
GreyImage edgeStrength(const cv::Mat& bgr);
cv::Mat gradientBinarise(const cv::Mat& bgr);

// Index of the first contour with the largest absolute area, areas truncated to
// integers; -1 for an empty list.
int largestContour(const std::vector<std::vector<cv::Point>>& contours);

}  // namespace zelk::book
