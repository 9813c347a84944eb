// Loading of the built book library and helpers shared by the export tests.
#include "book_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <opencv2/imgproc.hpp>

namespace zelk::book::testing {

namespace {
// Gives the export tests one loaded copy of the library and helpers that make its writes visible.
// Quads and output buffers are filled with nonzero patterns before a call, so untouched memory can
// be told from written memory. The library keeps a page toggle between calls, so makeNextPageLeft
// must come directly before the optimizeBook call it prepares.
constexpr uint8_t kGuard = 0xA5;
}

const BookExports& bookExports() {
    // Static, so the library stays loaded while the function pointers below are in use.
    static const auto lib =
        std::make_unique<vellora::testing::LoadedLibrary>("ZELK_BookProcessingDll");
    static const BookExports exports{
        lib->symbol<decltype(ZELK_GetBookCornerPoint)>("ZELK_GetBookCornerPoint"),
        lib->symbol<decltype(ZELK_GetSplitBook)>("ZELK_GetSplitBook"),
        lib->symbol<decltype(ZELK_OptimizeBook)>("ZELK_OptimizeBook"),
    };
    return exports;
}

Detection detectCorners(const cv::Mat& rgb, int gutterMode) {
    std::vector<uint8_t> bytes = packedBytes(rgb);
    const std::vector<uint8_t> before = bytes;
    Detection d;
    d.params.v[0] = -12345;
    d.params.v[1] = gutterMode;
    std::memset(&d.left, 0x7F, sizeof d.left);
    std::memset(&d.right, 0x7F, sizeof d.right);
    d.status = bookExports().getBookCornerPoint(bytes.data(), rgb.cols, rgb.rows, &d.left, &d.right,
                                                &d.params);
    EXPECT_EQ(bytes, before) << "the corner detection changed its input";
    return d;
}

bool isZero(const CornerQuad& q) {
    for (int32_t v : q.q) {
        if (v != 0) return false;
    }
    return true;
}

// The 64 extra bytes keep a guard zone even when an image fills the whole capacity.
OutputImage::OutputImage(size_t capacityPixels) : bytes(capacityPixels * 3 + 64, kGuard) {
    record.data = bytes.data();
    record.width = -1;
    record.height = -1;
}

cv::Mat OutputImage::view() const {
    if (record.width <= 0 || record.height <= 0) return {};
    return cv::Mat(record.height, record.width, CV_8UC3, const_cast<uint8_t*>(bytes.data()));
}

bool OutputImage::tailUntouched() const {
    // A refused call leaves the size at -1, which counts as nothing used; the cast comes first so
    // the product is computed in size_t.
    const size_t used =
        record.width > 0 && record.height > 0 ? size_t(record.width) * record.height * 3 : 0;
    for (size_t i = used; i < bytes.size(); ++i) {
        if (bytes[i] != kGuard) return false;
    }
    return true;
}

void truthQuads(const BookTruth& t, CornerQuad& left, CornerQuad& right) {
    const cv::Point l[4] = {t.bottomLeft, t.gutterTop, t.topLeft, t.gutterBottom};
    const cv::Point r[4] = {t.gutterBottom, t.topRight, t.gutterTop, t.bottomRight};
    for (int s = 0; s < 4; ++s) {
        left.q[2 * s] = l[s].x;
        left.q[2 * s + 1] = l[s].y;
        right.q[2 * s] = r[s].x;
        right.q[2 * s + 1] = r[s].y;
    }
}

void makeNextPageLeft() {
    // Red columns 0..11 on white: a left-page call keeps them, a right-page
    // call trims ten of them and shrinks the rest into the first output column.
    cv::Mat probe(60, 80, CV_8UC3, cv::Scalar(255, 255, 255));
    probe.colRange(0, 12).setTo(cv::Scalar(255, 0, 0));
    std::vector<uint8_t> bytes = packedBytes(probe);
    OutputImage out(80 * 60);
    ASSERT_EQ(bookExports().optimizeBook(bytes.data(), probe.cols, probe.rows, &out.record, 128, 0),
              1);
    // Column 2 lies inside the red strip of a left page, but right of the single column that holds
    // the red after a right-page call.
    const cv::Vec3b px = out.view().at<cv::Vec3b>(out.record.height / 2, 2);
    const bool wasLeft = px[0] > 200 && px[1] < 60;
    // Each call flips the toggle. If the probe was a left page, the next would be a right one, so
    // a second call uses that up; otherwise left is already next.
    if (wasLeft) {
        bytes = packedBytes(probe);
        ASSERT_EQ(
            bookExports().optimizeBook(bytes.data(), probe.cols, probe.rows, &out.record, 128, 0),
            1);
    }
}

}  // namespace zelk::book::testing
