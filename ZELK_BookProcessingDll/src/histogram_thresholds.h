// Grey conversion with its histogram and the two histogram thresholds the book
// library binarises with (Huang-Wang fuzzy entropy, Tsai moments).
#pragma once

#include <array>
#include <cstdint>

#include <opencv2/core.hpp>

namespace zelk::book {

using Histogram = std::array<int64_t, 256>;

struct GreyImage {
    cv::Mat grey;  // 8-bit, one channel
    Histogram histogram;
};

// grey = (b0 + 2 * b1 + b2) >> 2 for every pixel of a 3-channel 8-bit image.
GreyImage luminanceHistogram(const cv::Mat& image);

// bin = 255 where that grey is above threshold, else 0 (bin: 8-bit, the
// image's size). The grey weighs the outer bytes alike, so the channel order
// does not matter.
void luminanceAbove(const cv::Mat& image, int threshold, cv::Mat& bin);

// Huang-Wang fuzzy thresholding with Shannon's entropy; class means rounded half
// away from zero, ties keep the lowest t. An empty histogram gives 0.
int huangThreshold(const Histogram& histogram);

// Tsai's moment-preserving threshold: the bin whose cumulative share is
// nearest the darker class's share p0, lowest bin on ties. A histogram of one
// grey level (no second class) gives that level; an empty one gives 0.
int momentsThreshold(const Histogram& histogram);

}  // namespace zelk::book
