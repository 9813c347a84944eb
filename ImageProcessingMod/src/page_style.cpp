// Style reset: quarter turns, optional rescale, placement on the white page.
#include "page_style.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "frame.h"

namespace vellora::imgproc {

namespace {
constexpr int kPageWidth = ZELK_PAGE_CANVAS_WIDTH;
constexpr int kPageHeight = ZELK_PAGE_CANVAS_HEIGHT;
}  // namespace

cv::Mat resetImageStyle(const cv::Mat& bgr, int rotation, int newWidth, int newHeight, int style) {
    cv::Mat image =
        (rotation == 90 || rotation == 180 || rotation == 270) ? rotateImage(bgr, rotation) : bgr;
    if (newWidth > 0 && newHeight > 0) {
        cv::Mat resized;
        cv::resize(image, resized, cv::Size(newWidth, newHeight), 0, 0, cv::INTER_LINEAR);
        image = resized;
    }
    // With no turn and no resize, image is only a header over bgr's pixels. The clone gives the
    // caller a result that can be changed without touching the input.
    if (style != 1 && style != 2) return image.data == bgr.data ? image.clone() : image;

    int cols = image.cols;
    int rows = image.rows;
    // The ratio is taken once, before fitting, and both steps below use it. For 3000 x 6000 it is
    // 2: the width step gives 2200 x 4400, then the height step gives 1555 x 3110.
    const float ratio = static_cast<float>(rows) / static_cast<float>(cols);
    // A very flat or very tall image keeps at least one row or column when fitted.
    if (cols > kPageWidth) {
        rows = std::max(1, static_cast<int>(ratio * kPageWidth));
        cols = kPageWidth;
        cv::Mat resized;
        cv::resize(image, resized, cv::Size(cols, rows), 0, 0, cv::INTER_LINEAR);
        image = resized;
    }
    // Tests the height left by the width step. Columns can only shrink here, so the width limit
    // still holds.
    if (rows > kPageHeight) {
        cols = std::max(1, static_cast<int>(kPageHeight / ratio));
        rows = kPageHeight;
        cv::Mat resized;
        cv::resize(image, resized, cv::Size(cols, rows), 0, 0, cv::INTER_LINEAR);
        image = resized;
    }

    cv::Mat page = makePageCanvas();
    // Both sides fit the page by now, so the origin is never negative; 1555 columns start at 1100
    // - 777 = 323.
    const cv::Point origin = style == 1
                                 ? cv::Point(0, 0)
                                 : cv::Point(kPageWidth / 2 - cols / 2, kPageHeight / 2 - rows / 2);
    image.copyTo(page(cv::Rect(origin, cv::Size(cols, rows))));
    return page;
}

}  // namespace vellora::imgproc
