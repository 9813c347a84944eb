// Shared frame of the image-processing library: wrapping, channel swap,
// copy-out, quarter turns and corner ordering.
#include "frame.h"

#include <climits>
#include <cstring>
#include <opencv2/imgproc.hpp>

namespace vellora::imgproc {

bool validInputTriple(const std::uint8_t* data, std::int32_t width, std::int32_t height) {
    if (data == nullptr || width <= 0 || height <= 0) return false;
    // The matrices index bytes with int; a larger image cannot be created.
    const std::int64_t bytes = std::int64_t{width} * height * 3;
    return bytes <= INT_MAX;
}

bool validOutput(const ImageBuffer* out) {
    return out != nullptr && out->data != nullptr;
}

cv::Mat wrapInput(std::uint8_t* data, std::int32_t width, std::int32_t height) {
    return cv::Mat(height, width, CV_8UC3, data, static_cast<std::size_t>(width) * 3);
}

void swapChannelsInPlace(cv::Mat& image) {
    CV_Assert(image.type() == CV_8UC3);
    // cvtColor copies its source first when source and destination are the
    // same object. Two headers over the same bytes skip that copy: the
    // conversion loads each block of pixels before it stores it, so working
    // over itself is safe (checked by the frame tests on long rows).
    cv::Mat source(image.rows, image.cols, CV_8UC3, image.data, image.step);
    cv::Mat target(image.rows, image.cols, CV_8UC3, image.data, image.step);
    cv::cvtColor(source, target, cv::COLOR_BGR2RGB);
    CV_Assert(target.data == image.data);
}

void copyOutSwapped(const cv::Mat& bgr, ImageBuffer* out) {
    CV_Assert(bgr.type() == CV_8UC3);
    cv::Mat target(bgr.rows, bgr.cols, CV_8UC3, out->data);
    cv::cvtColor(bgr, target, cv::COLOR_BGR2RGB);
    // cvtColor must have written into the caller's memory, never reallocated.
    CV_Assert(target.data == out->data);
    out->width = bgr.cols;
    out->height = bgr.rows;
}

void copyOutAsIs(const cv::Mat& image, ImageBuffer* out) {
    CV_Assert(image.type() == CV_8UC3);
    cv::Mat target(image.rows, image.cols, CV_8UC3, out->data);
    image.copyTo(target);
    CV_Assert(target.data == out->data);
    out->width = image.cols;
    out->height = image.rows;
}

cv::Mat rotateImage(const cv::Mat& image, int angle) {
    cv::Mat turned;
    switch (angle) {
        case 90:
            cv::transpose(image, turned);
            cv::flip(turned, turned, 1);
            break;
        case 180:
            cv::flip(image, turned, -1);
            break;
        case 270:
            cv::transpose(image, turned);
            cv::flip(turned, turned, 0);
            break;
        default:
            turned = image.clone();
            break;
    }
    return turned;
}

bool sortCornersClockwise(std::vector<cv::Point2f>& points) {
    if (points.size() != 4) return false;
    std::vector<cv::Point2f> p = points;
    // Exchange sort by y: only a strictly smaller y moves forward.
    for (std::size_t j = 0; j < p.size(); ++j) {
        for (std::size_t i = j + 1; i < p.size(); ++i) {
            if (p[i].y < p[j].y) std::swap(p[i], p[j]);
        }
    }
    const bool topInOrder = !(p[0].x > p[1].x);
    const cv::Point2f topLeft = topInOrder ? p[0] : p[1];
    const cv::Point2f topRight = topInOrder ? p[1] : p[0];
    const bool bottomInOrder = !(p[2].x > p[3].x);
    const cv::Point2f bottomLeft = bottomInOrder ? p[2] : p[3];
    const cv::Point2f bottomRight = bottomInOrder ? p[3] : p[2];
    points = {topLeft, topRight, bottomRight, bottomLeft};
    return true;
}

int colorModelConversionCode(std::int32_t model) {
    switch (model) {
        case 21:
            return cv::COLOR_BGR2RGB;  // 4
        case 22:
            return cv::COLOR_HSV2BGR;  // 54
        case 23:
            return cv::COLOR_YCrCb2BGR;  // 38
        case 24:
            return cv::COLOR_HLS2BGR;  // 60
        case 25:
            return cv::COLOR_RGBA2BGR;  // 3
        case 26:
            return cv::COLOR_YUV2BGR;  // 84
        default:
            return cv::COLOR_BGRA2BGR;  // 1
    }
}

std::vector<cv::Point2f> quadPointsInOutlineOrder(const CornerQuad& quad) {
    std::vector<cv::Point2f> points;
    for (int slot : {2, 0, 3, 1}) {
        points.emplace_back(static_cast<float>(quad.q[2 * slot]),
                            static_cast<float>(quad.q[2 * slot + 1]));
    }
    return points;
}

bool quadIsEmpty(const CornerQuad& quad) {
    for (std::int32_t v : quad.q) {
        if (v != 0) return false;
    }
    return true;
}

std::int32_t truncateToInt32(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

bool touchesBorderBand(const std::vector<cv::Point>& contour, int cols, int rows, int band) {
    for (const cv::Point& p : contour) {
        if (p.x < band || p.y < band || p.x > cols - band || p.y > rows - band) return true;
    }
    return false;
}

cv::Mat makePageCanvas() {
    return cv::Mat(ZELK_PAGE_CANVAS_HEIGHT, ZELK_PAGE_CANVAS_WIDTH, CV_8UC3, cv::Scalar::all(255));
}

}  // namespace vellora::imgproc
