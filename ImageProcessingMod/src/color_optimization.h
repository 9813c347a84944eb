// Flat-field colour optimisation of a page: division by a recursive-Gaussian
// background, whitening of dark regions at the border and of near-white.
#pragma once

#include <opencv2/core.hpp>

namespace vellora::imgproc {

// Standard deviation of the background blur, in pixels.
constexpr float kBackgroundSigma = 75.0f;

// Per pixel and channel: src / background * 255 in single precision, rounded
// by adding 0.5 and truncating, limited to 0..255; a background of 0 gives 255.
cv::Mat divideByBackground(const cv::Mat& src, const cv::Mat& background);

// Fills with `colour`, on `target`, every outermost dark blob of `source` that
// reaches the 3-pixel border band (x < 3, y < 3, x > cols - 3, y > rows - 3).
// Dark means grey (cvtColor code 6) at or below `level`; the binary image is
// median-filtered with aperture 3 before the contours are traced.
void fillDarkBorderBlobs(const cv::Mat& source, cv::Mat& target, int level,
                         const cv::Scalar& colour);

// The whole colour optimisation of a B, G, R page before the margins: the
// sigma-75 background, the division, the dark border regions turned white and
// near-white (all three bytes above 235) pushed to white.
cv::Mat multicolorOptimize(const cv::Mat& bgr);

}  // namespace vellora::imgproc
