// The exported entry points of Vireomix: argument checks and the boundary
// (no exception leaves it).
#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>

#include "face_comparison.h"
#include "face_matcher.h"
#include "vellora/c_boundary.h"

namespace {

using vellora::vireomix::FaceMatcher;

// Both entry points call this before they touch the pixels. The area is computed in 64 bits
// because a product such as 60000 x 60000 does not fit into 32.
bool validImage(const unsigned char* data, int32_t width, int32_t height) {
    if (!data || width <= 0 || height <= 0) return false;
    if (width > VIREOMIX_MAX_SIDE || height > VIREOMIX_MAX_SIDE) return false;
    return static_cast<int64_t>(width) * height <= VIREOMIX_MAX_PIXELS;
}

// The caller's pixels, not copied: rows of width * 3 bytes.
cv::Mat wrap(const unsigned char* data, int32_t width, int32_t height) {
    // The matrix does not own the pixels, so the caller's buffer must stay valid while it is used,
    // and nothing may write through it despite the cast.
    return cv::Mat(height, width, CV_8UC3, const_cast<unsigned char*>(data),
                   static_cast<size_t>(width) * 3);
}

}  // namespace

// Returns a similarity or one of the VIREOMIX codes. The first picture is examined first, so when
// neither shows a face, the first one is reported.
extern "C" VELLORA_EXPORT float ZELK_FaceCompare(const unsigned char* first, int32_t firstWidth,
                                                 int32_t firstHeight, const unsigned char* second,
                                                 int32_t secondWidth, int32_t secondHeight) {
    if (!validImage(first, firstWidth, firstHeight) ||
        !validImage(second, secondWidth, secondHeight))
        return VIREOMIX_BAD_ARGUMENT;
    return vellora::guardedCall(static_cast<float>(VIREOMIX_FAILED), [&]() -> float {
        FaceMatcher& matcher = FaceMatcher::shared();
        if (!matcher.detectorReady()) return VIREOMIX_NOT_READY;
        // Read once, so that both descriptions, their distance and the calibration belong to the
        // same kind.
        const auto kind = matcher.kind();
        const auto a = matcher.describe(wrap(first, firstWidth, firstHeight), kind);
        if (!a) return VIREOMIX_NO_FACE_FIRST;
        const auto b = matcher.describe(wrap(second, secondWidth, secondHeight), kind);
        if (!b) return VIREOMIX_NO_FACE_SECOND;
        return FaceMatcher::similarity(FaceMatcher::distance(*a, *b, kind),
                                       FaceMatcher::calibration(kind));
    });
}

// Returns the number of faces found, not the number written. With 5 faces and a capacity of 2, the
// two largest fill boxes[0] to boxes[7] and the result is 5; a capacity of 0 with null boxes just
// counts.
extern "C" VELLORA_EXPORT int32_t ZELK_GetFaces(const unsigned char* image, int32_t width,
                                                int32_t height, int32_t* boxes, int32_t capacity) {
    if (!validImage(image, width, height) || capacity < 0 || (capacity > 0 && !boxes))
        return VIREOMIX_BAD_ARGUMENT;
    return vellora::guardedCall<int32_t>(VIREOMIX_FAILED, [&]() -> int32_t {
        FaceMatcher& matcher = FaceMatcher::shared();
        if (!matcher.detectorReady()) return VIREOMIX_NOT_READY;
        // Boxes reaching past the edge are cut to the image.
        std::vector<cv::Rect> faces = matcher.faces(wrap(image, width, height));
        for (cv::Rect& f : faces) f &= cv::Rect(0, 0, width, height);
        // Sorted after the cut, because cutting changes the areas.
        std::stable_sort(faces.begin(), faces.end(),
                         [](const cv::Rect& a, const cv::Rect& b) { return a.area() > b.area(); });
        const std::size_t written = std::min(faces.size(), static_cast<std::size_t>(capacity));
        for (std::size_t i = 0; i < written; ++i) {
            boxes[4 * i] = faces[i].x;
            boxes[4 * i + 1] = faces[i].y;
            boxes[4 * i + 2] = faces[i].width;
            boxes[4 * i + 3] = faces[i].height;
        }
        return static_cast<int32_t>(std::min<std::size_t>(faces.size(), INT32_MAX));
    });
}
