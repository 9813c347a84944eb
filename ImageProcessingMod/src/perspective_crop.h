// Perspective crop: straightening a document quadrilateral into an upright
// rectangle, painting dark blobs that reach its border, and trimming margins.
#pragma once

#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <optional>
#include <vector>

#include "ZELK_ImageProcessingMod.h"

namespace vellora::imgproc {

// Which corner becomes the result's top-left, and the result size.
struct StraightenPlan {
    std::array<cv::Point2f, 4> source;  // mapped to (0,0), (W,0), (W,H), (0,H)
    int width = 0;
    int height = 0;
};

// Chooses the mapping from corners ordered top-left, top-right, bottom-right,
// bottom-left (single-precision distances, truncated sizes). No value when the
// straightened image would not fit the matrices' int byte indexing.
std::optional<StraightenPlan> planStraighten(const std::vector<cv::Point2f>& ordered);

// False when two of the points lie 2^30 pixels or more apart. Such a
// quadrilateral is refused even when the two sides that set the result size
// are short: its perspective transform has no useful precision left in single
// precision, and a longer side would overflow the size product.
bool cornersWithinReach(const std::vector<cv::Point2f>& points);

// The plan for a caller's corners: the points in outline order, sorted
// clockwise, then planStraighten. All-zero corners leave plan empty (the whole
// image is used). False when the corners are not within reach of each other
// (cornersWithinReach) or the straightened image could not be created; the
// perspective crop and the card straightening refuse the same quadrilaterals.
bool planFromCorners(const CornerQuad& corners, std::optional<StraightenPlan>& plan);

// Size of the straightened image: plan.width x plan.height, or the image's
// own size when either is 0 (a degenerate quadrilateral).
cv::Size straightenedSize(const StraightenPlan& plan, cv::Size imageSize);

// Bilinear perspective warp of the whole image into straightenedSize(),
// constant black border. Each channel is warped on its own, so the byte
// order of the pixels passes through unchanged.
cv::Mat straighten(const cv::Mat& image, const StraightenPlan& plan);

// The same warp written into target, which must already have the
// straightened size and the image's type (e.g. a header over caller memory).
void straightenInto(const cv::Mat& image, const StraightenPlan& plan, cv::Mat& target);

// Paints every dark blob (grey <= 75 after a 3x3 median) that reaches the
// 3-pixel border band with the colour `fill` (filled contour, 8-connected).
void cleanBorderBlobs(cv::Mat& image, const cv::Scalar& fill);

// The crop rectangle left by the margins, or no value when a margin is
// negative or the margins leave no column or no row.
std::optional<cv::Rect> marginRect(int width, int height, std::int32_t left, std::int32_t top,
                                   std::int32_t right, std::int32_t bottom);

}  // namespace vellora::imgproc
