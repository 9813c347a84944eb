// Recursive (IIR) Gaussian blur of Young and van Vliet for three-channel 8-bit
// images, used for the flat-field background of the colour optimisation.
#pragma once

#include <opencv2/core.hpp>

namespace vellora::imgproc {

// Coefficients of the third-order recursion
//   w[n] = B * x[n] + (b1 * w[n-1] + b2 * w[n-2] + b3 * w[n-3]) / b0
// for one standard deviation sigma, in single precision.
struct YoungVanVlietCoefficients {
    float b0;
    float b1;
    float b2;
    float b3;
    float B;
};

// q from sigma by Young and van Vliet's piecewise fit, then b0..b3 and B.
YoungVanVlietCoefficients youngVanVlietCoefficients(float sigma);

// Blurs an 8-bit three-channel image with the recursion above, each channel
// forward then backward along every row, then forward then backward along
// every column, all in single precision. At both ends of a line the three
// samples the recursion looks back on are the line's edge sample (the edge
// value repeated three times). The result is truncated to bytes and limited
// to 0..255. Cost per pixel does not depend on sigma.
cv::Mat youngVanVlietBlur(const cv::Mat& bgr, float sigma);

// The same blur written into `blurred`, which must already have the input's
// size and type (e.g. a header over kept working memory). Its float working
// plane is lent from the working-buffer cache.
void youngVanVlietBlurInto(const cv::Mat& bgr, float sigma, cv::Mat& blurred);

}  // namespace vellora::imgproc
