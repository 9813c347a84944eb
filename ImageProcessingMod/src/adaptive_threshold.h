// Integral-image adaptive threshold of the page binarisation: a window of one
// eighth of the image height and a 15 percent margin below the window mean.
#pragma once

#include <opencv2/core.hpp>

namespace vellora::imgproc {

// Fastest: the AVX2 kernels where the processor has them; Portable: the
// 128-bit and scalar code everywhere (both give the same bytes).
enum class ThresholdKernel { Fastest, Portable };

// Binarises an 8-bit grey image: with half = (rows / 8) / 2 the window of
// (x, y) spans columns x1 = max(x - half, 0) .. x2 = min(x + half, cols - 1)
// and rows y1 .. y2 likewise; sum is the integral-image window sum
// I(y2, x2) - I(y1, x2) - I(y2, x1) + I(y1, x1) taken in 32 bits (the pixels
// of rows y1+1..y2 and columns x1+1..x2), count = (x2 - x1) * (y2 - y1). A
// pixel becomes 255 when grey * count >= sum * 85 / 100 (64-bit products,
// integer division toward zero), else 0.
//
// The window sums are formed from running column sums and one prefix row per
// image row in wrapping 32-bit arithmetic, which gives exactly the 32-bit
// value of the four-look-up difference without storing the integral image.
cv::Mat integralThreshold(const cv::Mat& grey, ThresholdKernel kernel = ThresholdKernel::Fastest);

// The same decisions written as three equal bytes per pixel into `target`
// (8-bit three-channel, the grey image's size), e.g. the caller's memory.
void integralThresholdExpanded(const cv::Mat& grey, cv::Mat& target,
                               ThresholdKernel kernel = ThresholdKernel::Fastest);

}  // namespace vellora::imgproc
