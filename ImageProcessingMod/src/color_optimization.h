// Flat-field colour optimisation of a page: division by a recursive-Gaussian
// background, whitening of dark regions at the border and of near-white.
#pragma once

#include <opencv2/core.hpp>

namespace vellora::imgproc {

// Standard deviation of the background blur, in pixels.
constexpr float kBackgroundSigma = 75.0f;

// How a quotient src / background * 255 (single precision) becomes a byte.
enum class QuotientRounding {
    // Add 0.5 and truncate: round half up (the colour optimisation).
    kAddHalfTruncate,
    // Add 0.5, then round to the nearest integer with ties to even (the legacy
    // book enhancement). Unlike truncation this lifts every quotient whose
    // fraction is below one half by one level: 83.49 becomes 84, not 83. A tie
    // occurs only for a whole quotient k (k + 0.5), which goes to the even one
    // of k and k + 1, as IEEE rounding and OpenCV's saturate_cast do.
    kAddHalfRoundNearest,
};

// Per pixel and channel: src / background * 255 in single precision, rounded
// as `rounding` says, limited to 0..255; a background of 0 gives 255.
cv::Mat divideByBackground(const cv::Mat& src, const cv::Mat& background,
                           QuotientRounding rounding = QuotientRounding::kAddHalfTruncate);

// The same written into `result`, which must already have src's size and type.
void divideByBackgroundInto(const cv::Mat& src, const cv::Mat& background, cv::Mat& result,
                            QuotientRounding rounding);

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

// The same written into `result`, which must already have the input's size and
// type (e.g. a header over kept working memory). The background is held in
// kept working memory too.
void multicolorOptimizeInto(const cv::Mat& bgr, cv::Mat& result);

}  // namespace vellora::imgproc
