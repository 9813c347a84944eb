// Earlier generation of the book functions kept in this library: outline of
// an open book, page split with hand removal, page flattening and enhancement.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>

#include "ZELK_ImageProcessingMod.h"
#include "threshold.h"

namespace vellora::imgproc {

// Valley of a histogram after three-point smoothing until exactly two strict
// local maxima remain among bins 1..254 (at most 1000 rounds): the bin before
// the first local minimum that follows the first maximum; -1 when smoothing
// never leaves two maxima or no valley follows.
int histogramValley(const Histogram& histogram);

// Straightens a page whose top edge is curved: the largest bright region
// (grey above `level`) is the page; column x is pulled up so that its first
// page row top(x) maps to row 0, fading out linearly to the middle row.
// Columns without page pixels are left as they are.
cv::Mat flattenTopEdge(const cv::Mat& bgr, int level);

// ZELK_OptimizeBook on a B, G, R page: flatten 1 straightens top and bottom
// edge (and, above 1000 x 1000, trims 2 pixels and rescales to width 0.71 x
// height); enhance 1 flat-field colour, 2 hand removal and contrast.
// `level` is the page-mask threshold of the flattening.
cv::Mat optimizeBookPage(const cv::Mat& bgr, int flatten, int enhance, int level);

// Outline of an open book (B, G, R frame): left page (BL, GT, TL, GB) into
// `first` and right page (GB, TR, GT, BR) into `second`, slots 0..3, where GT
// and GB are the gutter's top and bottom end. Both are zeroed first.
// Returns 1, -2 no page region, -9 page edges too short or a side under 150
// pixels.
std::int16_t legacyBookCorners(const cv::Mat& bgr, CornerQuad& first, CornerQuad& second);

// The legacy page split, in two steps so that the left page can be written
// before the right one is cut.
class LegacyPageSplit {
public:
    // Paints the operator's hands dark grey and checks the quads: false when
    // the x values of a quad sum to 0 or the gutter (left quad, slots 1 and 3)
    // is horizontal.
    bool prepare(const cv::Mat& bgr, const CornerQuad& leftQuad, const CornerQuad& rightQuad);

    // The warped and trimmed page (B, G, R), or an empty image when the page
    // has no usable size, no contour or an empty paper extent.
    cv::Mat cutPage(bool leftPage) const;

private:
    cv::Mat work_;
    CornerQuad left_{};
    CornerQuad right_{};
};

}  // namespace vellora::imgproc
