// JPEG files made ready for a document through TurboJPEG: whether a file
// decodes cleanly, its pixels as viewers show them (CMYK converted, EXIF
// orientation applied), re-encoding, and lossless turning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <opencv2/core.hpp>
#include <optional>
#include <vector>

#include "jpeg_markers.h"

namespace vellora::outside {

struct JpegAssessment {
    uint32_t width = 0;  // as stored
    uint32_t height = 0;
    int components = 0;   // 1 grey, 3 YCbCr/RGB, 4 CMYK/YCCK
    int subsampling = 0;  // TurboJPEG's TJSAMP_*
    JpegMarkers markers;
    // Decoded without a single warning. A warning ("Premature end of JPEG
    // file", "Corrupt JPEG data") means libjpeg filled in what it could not
    // read, typically as grey: such a file must not go into a document as it
    // stands.
    bool clean = false;

    bool cmyk() const { return components == 4; }
    // The size of the picture once turned upright.
    uint32_t uprightWidth() const { return turnsSideways(markers.orientation) ? height : width; }
    uint32_t uprightHeight() const { return turnsSideways(markers.orientation) ? width : height; }
};

// Reads the header and markers and decodes the whole scan once, at 1/8
// scale (every block is still entropy-decoded, so every warning shows).
// Throws ConversionFailure(unreadable image) when libjpeg gives up.
JpegAssessment assessJpeg(const uint8_t* data, size_t size);

// The picture as viewers show it: grey or BGR at 8 bits; CMYK becomes BGR
// (values inverted when the Adobe marker says they are stored so, as Adobe
// writes them), then the EXIF orientation is applied. Throws
// ConversionFailure(unreadable image) when the file does not decode.
cv::Mat decodeUprightJpeg(const uint8_t* data, size_t size, const JpegAssessment& assessment);

// The stored picture turned as an EXIF orientation (1..8) says.
cv::Mat turnUpright(const cv::Mat& image, int orientation);

// The quality pictures are re-encoded at when they must be (turned without
// whole blocks, converted from CMYK): far above what the eye tells from the
// original, well below a lossless copy's size.
inline constexpr int kReencodeQuality = 95;

// Baseline JPEG of grey or BGR pixels, 4:4:4 for colour.
std::vector<uint8_t> encodeJpeg(const cv::Mat& image, int quality);

// The file turned upright in the DCT domain, without re-encoding: only when
// the picture is made of whole MCU blocks (otherwise std::nullopt). All
// markers are kept, the EXIF orientation rewritten to 1 so that no reader
// turns the picture a second time.
std::optional<std::vector<uint8_t>> turnJpegLosslessly(const uint8_t* data, size_t size,
                                                       const JpegAssessment& assessment);

}  // namespace vellora::outside
