// Mapping between V4L2 pixel formats and frame sizes and the library's
// stream capabilities.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "../capture_interface.h"

namespace zelk::camctl {

// A node is listed when it captures video (single-planar) and streams; the
// device's own capabilities count when the driver reports them, so metadata
// nodes of the same camera are skipped.
bool isVideoCaptureNode(uint32_t capabilities, uint32_t deviceCaps);

// YUYV -> YUY2, MJPG -> MJPG; other formats are not offered.
std::optional<Subtype> subtypeFromFourcc(uint32_t fourcc);
// The pixel format a subtype is requested as (RGB24 as V4L2's BGR24, whose
// bytes are B, G, R).
uint32_t fourccFromSubtype(Subtype subtype);

struct FrameSizeRange {
    uint32_t minWidth, maxWidth, stepWidth;
    uint32_t minHeight, maxHeight, stepHeight;
};

// The sizes a stepwise or continuous range offers: the usual camera sizes that
// lie on the range's grid, smallest first, then the largest size.
std::vector<std::pair<int32_t, int32_t>> expandFrameSizeRange(const FrameSizeRange& range);

}  // namespace zelk::camctl
