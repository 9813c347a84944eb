// Corners of one document on a darker background: bright-region mask, largest
// outline, Hough edges with Huber line fits, and the minimum-area rectangle
// fallback.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "ZELK_ImageProcessingMod.h"

namespace vellora::imgproc {

// What the line stage gives back.
enum class LineStageResult {
    kCorners,      // four corners with right angles (within 85..95 degrees)
    kTooSmall,     // a side of the quadrilateral is under 50 pixels
    kUseFallback,  // not enough edges, or the angles are off
};

struct LineStageOptions {
    bool borderBand = true;  // drop segments within 7 pixels of the border
    bool sizeCheck = true;   // reject quadrilaterals with a side under 50 pixels
};

// Hough segments on a one-pixel outline image (8-bit, 255 on the outline),
// grouped into two horizontal and two vertical edges, each fitted with a Huber
// line; the corners are the edges' intersections. On kCorners writes slot 0 =
// C1, slot 1 = C3, slot 2 = C0, slot 3 = C2 (truncated toward zero).
LineStageResult fitQuadFromOutline(const cv::Mat& outline, const LineStageOptions& options,
                                   CornerQuad& quad);

// The same for an outline of a larger frame held in its top-left part: every
// outline pixel of the frame lies in `outline`, which is then searched alone
// (the segments found there are the ones the whole frame gives, as the search
// runs in the frame's coordinates and the rest of the frame is empty); the
// border band is measured against the frame.
LineStageResult fitQuadFromOutline(const cv::Mat& outline, cv::Size frame,
                                   const LineStageOptions& options, CornerQuad& quad);

// The minimum-area rectangle of the contour: status 2 with its corners (slot 0
// = p1, slot 1 = p3, slot 2 = p0, slot 3 = p2 of RotatedRect::points), or -2
// without writing when a side is under 50 pixels.
std::int16_t minAreaRectCorners(const std::vector<cv::Point>& contour, CornerQuad& quad);

// detectMode 1, 33, 34, 36, 37, 38: ignore regions touching the border;
// otherwise keep them and drop border segments instead.
bool isBorderFreeVariant(std::int32_t detectMode);

// The whole detector on a three-byte image (byte order irrelevant). quad is
// zeroed first and written only on success. Returns 1, 2 or -2.
std::int16_t detectDocumentCorners(const cv::Mat& image, std::int32_t detectMode, CornerQuad& quad);

}  // namespace vellora::imgproc
