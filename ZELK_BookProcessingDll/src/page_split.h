// Page split of an open book: the page rectangles between the gutter and the
// parallels through the outer corners, the warp and the trim to the paper.
#pragma once

#include <array>
#include <cstdint>

#include <opencv2/core.hpp>

#include "workspace.h"

namespace zelk::book {

// Source rectangle of one page in the frame, in the order that maps to the
// page corners (0, 0), (W, 0), (W, H), (0, H).
struct PageRect {
    std::array<cv::Point, 4> source;
    int width = 0;   // W
    int height = 0;  // H
};

struct SplitGeometry {
    PageRect left;
    PageRect right;
};

// Single-precision geometry of both pages from the quads' slot layout (left
// quad: slots 0 and 2 outer corners, slots 1 and 3 the gutter; right quad:
// slots 1 and 3 outer corners). Every coordinate is truncated as soon as it is
// computed. Throws UnusableGeometry for a horizontal gutter, a degenerate page,
// a value that does not fit an int, or a page larger than the frame's
// diagonal; the caller checks the all-zero quads first.
SplitGeometry splitGeometry(const std::array<int32_t, 8>& leftQuad,
                            const std::array<int32_t, 8>& rightQuad, int frameWidth,
                            int frameHeight);

// Bilinear perspective warp of the page rectangle out of the frame into page
// (created W x H over its buffer when it has that size already), black
// outside the frame. Channels are warped alike, in whatever order they come.
void warpPage(const cv::Mat& frame, const PageRect& rect, cv::Mat& page);

// The rows of the page's largest paper blob at the grey threshold: [top,
// bottom). All rows when there is no blob at all; an empty range when the
// paper extent is empty. Working masks come from ws.
cv::Range paperRows(const cv::Mat& page, int threshold, Workspace& ws);

// Trims the page to paperRows (a copy). Returns false when they are empty.
bool trimToPaper(cv::Mat& page, int threshold);

}  // namespace zelk::book
