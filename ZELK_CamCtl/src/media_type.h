// The media types a start asks of the grabber and of the device, chosen from a
// resolution entry's format code and the delivery mode.
#pragma once

#include <cstdint>

#include "capture_interface.h"

namespace zelk::camctl {

constexpr int32_t kMediaKindYuy2 = 2;
constexpr int32_t kMediaKindJpeg = 1;

struct MediaTypeChoice {
    Subtype grabberSubtype;  // what the sample grabber hands on
    int32_t mediaKind;       // 2 YUY2 samples, 1 everything else
    Subtype deviceSubtype;   // what the device pin is set to
};

// format 2 -> YUY2 throughout; format 1 -> MJPG samples in delivery modes 0
// and 1 (the library decodes them), uncompressed bitmaps from an MJPG device
// in other modes; any other format -> MJPG asked of an RGB24 pin.
MediaTypeChoice chooseMediaType(uint16_t formatCode, int32_t deliveryMode);

}  // namespace zelk::camctl
