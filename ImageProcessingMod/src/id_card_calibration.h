// Identity-card calibration after straightening: landscape turn, whitening of
// border blobs and the upside-down test by the densest row of dark print.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>

namespace vellora::imgproc {

// Otsu's level of an 8-bit grey image: candidates i = 1..255 split the
// histogram into 0..i-1 and i..255; score (1 - w0) * w0 * (mu0 - mu1)^2 in
// single precision; the first largest score wins; 150 when none is above 0.
// Pixel counts and grey-weighted sums are accumulated in single precision and
// truncated to integers after every addition.
int otsuLevelTruncated(const cv::Mat& grey);

// The row (among rows 20 .. rows - 21) holding the most dark pixels of the
// card after red print is removed, the grey image is thresholded at its Otsu
// level and eroded with a 5 x 5 rectangle; the topmost wins ties, row 0 when
// no row there has a dark pixel.
int densestDarkRow(const cv::Mat& card);

// The straightened card with orient 1 applied: landscape (a quarter turn
// clockwise when taller than wide), dark blobs at the border painted white,
// turned by 180 degrees when the densest dark row lies in the upper half.
cv::Mat orientCard(const cv::Mat& straightened);

}  // namespace vellora::imgproc
