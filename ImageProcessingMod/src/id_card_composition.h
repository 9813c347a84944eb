// Composition of an identity card's front and back on one white page.
#pragma once

#include <opencv2/core.hpp>

namespace vellora::imgproc {

// Size of each card side on the page.
constexpr int kCardWidth = 912;
constexpr int kCardHeight = 589;

// Where the front and the back go on the 2200 x 3110 page: side by side
// (vertical 0) or one above the other (any other value).
cv::Rect frontPlacement(int vertical);
cv::Rect backPlacement(int vertical);

// A fresh white page with the front and the back (B, G, R images of any size)
// each resized bilinearly to 912 x 589 and copied into its placement.
cv::Mat composeCardPage(const cv::Mat& front, const cv::Mat& back, int vertical);

}  // namespace vellora::imgproc
