// Decoding of images through OpenCV.
#include "image_decode.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "conversion_failure.h"
#include "vellora/picture_bound.h"

namespace vellora::outside {

bool decoderAvailable(const std::string& path) {
    try {
        // An exception from OpenCV counts as a format it cannot decode.
        return cv::haveImageReader(path);
    } catch (const cv::Exception&) {
        return false;
    }
}

void requireWithinPictureBound(const ImageInfo& info) {
    if (!withinPictureBound(info.width, info.height)) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
}

cv::Mat decodeImage8(const uint8_t* data, size_t size) {
    // Comes before decoding, so an oversized picture is refused before memory is allocated for its
    // pixels.
    requireWithinPictureBound(probeImage(data, size));
    cv::Mat image;
    try {
        // The matrix below takes its column count as an int. ConversionFailure is neither of the
        // types caught below, so it leaves the try block unchanged.
        if (size > static_cast<size_t>(INT32_MAX)) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
        // Wraps the caller's bytes without copying them, so data must stay valid until imdecode
        // returns.
        const cv::Mat encoded(1, static_cast<int>(size), CV_8U, const_cast<uint8_t*>(data));
        image = cv::imdecode(encoded, cv::IMREAD_UNCHANGED);
        if (image.empty()) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
        if (image.depth() == CV_16U) {
            // 65535 / 257 is exactly 255, so full white stays full white.
            image.convertTo(image, CV_8U, 1.0 / 257.0);
        } else if (image.depth() == CV_32F || image.depth() == CV_64F) {
            image.convertTo(image, CV_8U, 255.0);  // floating point samples run 0..1
        } else if (image.depth() != CV_8U) {
            image.convertTo(image, CV_8U);
        }
        if (image.channels() != 1 && image.channels() != 3 && image.channels() != 4) {
            failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
        }
    } catch (const cv::Exception&) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    } catch (const std::bad_alloc&) {
        // Caught here so that running out of memory counts as an unreadable image;
        // convertAtBoundary() would report it as a failed write.
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
    return image;
}

}  // namespace vellora::outside
