// Decoding of images that are not stored as they stand, through OpenCV.
#pragma once

#include <cstddef>
#include <cstdint>
#include <opencv2/core.hpp>
#include <string>

#include "image_probe.h"

namespace vellora::outside {

// Whether OpenCV recognises the file as a format it can decode (reads only
// the signature).
bool decoderAvailable(const std::string& path);

// The image with its own channels (grey, BGR or BGRA) at 8 bits per sample;
// deeper samples are scaled down. Throws ConversionFailure(unreadable image)
// when the bytes cannot be decoded.
// The header checked against the picture bound first.
cv::Mat decodeImage8(const uint8_t* data, size_t size);

// Throws ConversionFailure(unreadable image) when the header declares more
// pixels than any picture may have (vellora/picture_bound.h).
void requireWithinPictureBound(const ImageInfo& info);

}  // namespace vellora::outside
