// The largest picture any part of the system decodes from a file. A document
// camera's largest capture (3672 x 2856, 10.5 megapixels, enlarged at most to
// the next listed size) stays far below it; a header claiming more is taken
// for a damaged or hostile file before a single pixel is allocated.
#pragma once

#include <cstdint>

namespace vellora {

constexpr uint64_t kMaxPicturePixels = 100'000'000;

// Whether a picture of this many pixels may be decoded (zero sides count as
// unknown here and are left to the decoder).
constexpr bool withinPictureBound(uint64_t width, uint64_t height) {
    return width == 0 || height == 0 || width * height <= kMaxPicturePixels;
}

}  // namespace vellora
