// Turning, rescaling and page placement of a finished image (the style reset
// of the page output).
#pragma once

#include <opencv2/core.hpp>

namespace vellora::imgproc {

// Turns the B, G, R image by `rotation` (90, 180, 270; other values leave
// it), resizes it to newWidth x newHeight when both are positive, and for
// style 1 or 2 fits it onto a white 2200 x 3110 page at the top-left corner
// (1) or centred (2). Any other style returns the turned, rescaled image.
cv::Mat resetImageStyle(const cv::Mat& bgr, int rotation, int newWidth, int newHeight, int style);

}  // namespace vellora::imgproc
