// Working images kept between the calls of one loaded copy of the library, so
// that a call reuses the memory of the last one instead of touching freshly
// allocated pages (on camera frames page faults cost more than the work).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

namespace zelk::book {

class Workspace {
public:
    // One buffer per role; a step that needs an image of a role takes it from
    // here. Roles used at the same time never share a buffer.
    enum Slot {
        kFrame,     // the frame as B, G, R with hands blacked out, later its
                    // smoothing; the smoothing of a page
        kFrameAux,  // first smoothing pass of the frame; the page being split
                    // or flattened
        kMaskA,     // skin and hand masks, edge strength and edges; page masks
        kMaskB,     // grey and page threshold; page masks
        kMaskC,     // page mask; grey of a page
        kPageAux,   // flattened page, flat field
        kMapX,      // remap coordinates (a strip of rows); blur buffer of a page
        kMapY,
        kSlotCount
    };

    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // An image of the given size and type over the slot's buffer, which grows
    // when it is too small. Contents are undefined. The view stays valid until
    // the slot is taken again.
    cv::Mat image(Slot slot, cv::Size size, int type);

    // Per gradient triple (B, G, R, each an even value or 255): the luminance
    // of its 8-bit HSV conversion, 0 where hue or saturation exceeds the value.
    // Indexed by gradientIndex of each channel; built once by OpenCV's own
    // conversion, so the look-up equals converting pixel by pixel.
    const std::vector<uint8_t>& hsvLuminance();
    static int gradientIndex(int v) { return (v + 1) >> 1; }  // 0..128
    static constexpr int kGradientLevels = 129;

private:
    struct Buffer {
        std::unique_ptr<uint8_t[]> data;
        size_t capacity = 0;
    };
    std::array<Buffer, kSlotCount> buffers_;
    std::vector<uint8_t> hsvLuminance_;
};

}  // namespace zelk::book
