// The bright-region mask of the document detector: the grey image thresholded
// at a level, grown by 2 pixels and shrunk by 3 (square neighbourhoods), in
// one parallel pass instead of a threshold, a dilation and an erosion over the
// whole frame one after the other.
#pragma once

#include <opencv2/core.hpp>

namespace vellora::imgproc {

// mask = erode(dilate(grey > level ? 255 : 0, 5 x 5), 7 x 7) with the image
// border left out of every neighbourhood, exactly as cv::threshold
// (THRESH_BINARY), cv::dilate with 2 and cv::erode with 3 iterations of the
// default 3 x 3 kernel give it. grey and mask are 8-bit single channel
// planes of one size and separate memory. Returns the bounding box of the
// mask's nonzero pixels, empty when there are none.
cv::Rect brightRegionMask(const cv::Mat& grey, int level, cv::Mat& mask);

}  // namespace vellora::imgproc
