// Plane geometry of four-corner outlines: corner order, area and the overlap
// of two outlines.
#pragma once

#include <array>
#include <vector>

#include <opencv2/core.hpp>

namespace vellora::outline {

using Quad = std::array<cv::Point2f, 4>;

// The same four points ordered top-left, top-right, bottom-right,
// bottom-left: clockwise on screen around their centre, starting with the
// point whose x + y is smallest.
Quad OrderCorners(const Quad& quad);

// Area of the polygon through the points in their given order (absolute).
double QuadArea(const Quad& quad);

// Intersection over union of the two outlines' convex hulls; 0 when either
// is degenerate (no area).
double QuadIoU(const Quad& a, const Quad& b);

// Share of a's convex hull that lies inside b's (0..1); 0 when either is
// degenerate.
double QuadCoverage(const Quad& a, const Quad& b);

}  // namespace vellora::outline
