// Grey image, luminance histogram and the Kittler-Illingworth minimum-error
// threshold used by the document detectors.
#pragma once

#include <array>
#include <cstdint>
#include <opencv2/core.hpp>

namespace vellora::imgproc {

using Histogram = std::array<std::int32_t, 256>;

// One integer pass over the three-byte pixels: grey = (b0 + 2*b1 + b2) >> 2,
// symmetric in the first and third byte, counted into a 256-bin histogram.
// grey is (re)allocated to the image size as 8-bit single channel.
void luminanceHistogram(const cv::Mat& image, cv::Mat& grey, Histogram& histogram);

// Kittler-Illingworth minimum-error threshold on pixel counts. Candidates run
// from the first to the last non-empty bin minus one; a class without spread
// (s = 0) only sets the result while none is chosen; otherwise the criterion
// must be strictly smaller than the best so far, so the lowest level wins
// ties. One non-empty bin gives that level, two adjacent ones the lower.
int minimumErrorThreshold(const Histogram& histogram);

// The mask level of the detectors: the minimum-error level + 6, or the level
// itself when the sum would pass 255.
int detectionLevel(const Histogram& histogram);

}  // namespace vellora::imgproc
