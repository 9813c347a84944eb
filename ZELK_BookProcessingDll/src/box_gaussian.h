// Approximate Gaussian blur by three successive box blurs (running sums).
#pragma once

#include <array>

#include <opencv2/core.hpp>

namespace zelk::book {

// Box widths of the three passes for sigma: the ideal width rounded down to
// an odd wl, wu = wl + 2, wl for the first m passes (m rounded half away from
// zero). For sigma 65: 129, 129, 131.
std::array<int, 3> boxGaussianWidths(double sigma);

// One box pass of odd width: horizontal then vertical running-sum mean over
// width samples, ends replicated, each 1-D mean rounded half away from zero.
void boxBlurPass(const cv::Mat& src, cv::Mat& dst, int width);

// Three-box Gaussian of an 8-bit grey image into out, with tmp as the buffer
// between the horizontal and vertical pass (both 8-bit, the image's size).
// Every pass maps grey levels to grey levels, so this equals the
// single-precision blur of the same levels.
void boxGaussian8(const cv::Mat& grey, cv::Mat& out, cv::Mat& tmp, double sigma);

// Three-box Gaussian of a single-precision, single-channel image.
cv::Mat boxGaussian(const cv::Mat& image, double sigma);

}  // namespace zelk::book
