// V4L2 format and frame-size mapping.
#include "v4l2_formats.h"

#include <linux/videodev2.h>

namespace zelk::camctl {

// Decides which nodes count as cameras, translates pixel formats in both directions and turns a
// size range into a finite list. The backend uses the node test while enumerating; V4l2Source uses
// the rest to build its capabilities and to set and check a format. The functions are stateless
// and work only on the values passed in.
bool isVideoCaptureNode(uint32_t capabilities, uint32_t deviceCaps) {
    const uint32_t caps = (capabilities & V4L2_CAP_DEVICE_CAPS) ? deviceCaps : capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0 && (caps & V4L2_CAP_STREAMING) != 0;
}

std::optional<Subtype> subtypeFromFourcc(uint32_t fourcc) {
    if (fourcc == V4L2_PIX_FMT_YUYV) return Subtype::YUY2;
    if (fourcc == V4L2_PIX_FMT_MJPEG) return Subtype::MJPG;
    return std::nullopt;
}

uint32_t fourccFromSubtype(Subtype subtype) {
    switch (subtype) {
        case Subtype::YUY2:
            return V4L2_PIX_FMT_YUYV;
        case Subtype::MJPG:
            return V4L2_PIX_FMT_MJPEG;
        case Subtype::RGB24:
            return V4L2_PIX_FMT_BGR24;
    }
    return V4L2_PIX_FMT_MJPEG;
}

std::vector<std::pair<int32_t, int32_t>> expandFrameSizeRange(const FrameSizeRange& r) {
    static const std::pair<int32_t, int32_t> kCommon[] = {
        {320, 240},   {640, 480},   {800, 600},   {1024, 768},  {1280, 720},
        {1280, 960},  {1600, 1200}, {1920, 1080}, {2048, 1536}, {2592, 1944},
        {3264, 2448}, {3840, 2160}, {4000, 3000}, {4608, 3456}};
    std::vector<std::pair<int32_t, int32_t>> sizes;
    // An empty or inverted range offers nothing, not even its largest size.
    if (r.maxWidth == 0 || r.maxHeight == 0 || r.minWidth > r.maxWidth ||
        r.minHeight > r.maxHeight) {
        return sizes;
    }
    const auto onGrid = [](uint32_t v, uint32_t lo, uint32_t hi, uint32_t step) {
        if (v < lo || v > hi) return false;
        // Steps count from the minimum, not from zero: with lo 48 and step 32, width 640 is off
        // the grid, as 592 % 32 is 16. Testing step <= 1 first also avoids a division by zero.
        return step <= 1 || (v - lo) % step == 0;
    };
    for (const auto& s : kCommon) {
        const auto w = static_cast<uint32_t>(s.first), h = static_cast<uint32_t>(s.second);
        // The largest size is appended after the loop, so it is skipped here to keep it from
        // appearing twice.
        if (w == r.maxWidth && h == r.maxHeight) continue;
        if (onGrid(w, r.minWidth, r.maxWidth, r.stepWidth) &&
            onGrid(h, r.minHeight, r.maxHeight, r.stepHeight)) {
            sizes.push_back(s);
        }
    }
    sizes.emplace_back(static_cast<int32_t>(r.maxWidth), static_cast<int32_t>(r.maxHeight));
    return sizes;
}

}  // namespace zelk::camctl
