// libFuzzer target for the reader of the EXIF and Adobe segments of every
// input JPEG: arbitrary bytes must give a result, never a crash or an
// over-read, and an orientation value that lies inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "jpeg_markers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vellora::outside::JpegMarkers m = vellora::outside::readJpegMarkers(data, size);
    if (m.orientation < 1 || m.orientation > 8) std::abort();
    if (m.orientationOffset != 0 &&
        (m.orientationOffset > size ||
         size - m.orientationOffset < static_cast<size_t>(m.orientationBytes))) {
        std::abort();
    }
    return 0;
}
