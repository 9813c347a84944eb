// Grouping of Hough segments on a document outline into two horizontal and two
// vertical edges: direction split, angle pruning, border band, clustering.
#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace vellora::imgproc {

// (x1, y1, x2, y2) as reported by HoughLinesP; groups keep the report order.
using Segment = cv::Vec4i;
using SegmentGroup = std::vector<Segment>;

struct SegmentGroups {
    SegmentGroup horizontal;
    SegmentGroup vertical;
};

// |dy| strictly below |dx| is horizontal; everything else (|dy| = |dx|
// included) is vertical.
SegmentGroups splitByDirection(const std::vector<Segment>& segments);

// Drops angle outliers: for i = 0 while i < size, if the group holds at least
// three segments, the segment deviating most from the mean angle (first on a
// tie) is removed when it deviates by more than 2 degrees.
void pruneAngleOutliers(SegmentGroup& group);

// Drops horizontal segments whose mid row, and vertical segments whose mid
// column, lie within 7 pixels of the image border.
void dropBorderSegments(SegmentGroups& groups, int width, int height);

// The smaller perpendicular distance of the segment's end points to the line
// through the reference segment (single precision).
float segmentDistance(const Segment& segment, const Segment& reference);

// Extent of a cluster along x (alongX) or y, by the running maximum / minimum
// rule: a new maximum is taken from the larger coordinate; only when that does
// not raise the maximum may the smaller coordinate lower the minimum.
int clusterExtent(const SegmentGroup& cluster, bool alongX);

// Splits one direction group into its two edges (first edge, second edge) by
// three-level distance clustering; no value when the group does not form two
// or three clusters.
std::optional<std::pair<SegmentGroup, SegmentGroup>> edgePair(const SegmentGroup& group,
                                                              bool horizontal);

}  // namespace vellora::imgproc
