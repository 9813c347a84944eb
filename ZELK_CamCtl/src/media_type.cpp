// Media-type table of a start.
#include "media_type.h"

namespace zelk::camctl {

MediaTypeChoice chooseMediaType(uint16_t formatCode, int32_t deliveryMode) {
    if (formatCode == 2) return {Subtype::YUY2, kMediaKindYuy2, Subtype::YUY2};
    if (formatCode == 1) {
        // Mode 0 receives frames through the library's own decoder just as
        // mode 1 does; asking for bitmaps there would leave the JPEG decoder
        // nothing it can decode.
        if (deliveryMode == 0 || deliveryMode == 1) {
            return {Subtype::MJPG, kMediaKindJpeg, Subtype::MJPG};
        }
        return {Subtype::RGB24, kMediaKindJpeg, Subtype::MJPG};
    }
    return {Subtype::MJPG, kMediaKindJpeg, Subtype::RGB24};
}

}  // namespace zelk::camctl
