// The exported C interface of the book library: argument checks in the
// documented order, the C++ internals, and the guard that keeps every
// exception (OpenCV's included) inside the library.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include <opencv2/imgproc.hpp>

#include "ZELK_BookProcessingDll.h"
#include "book_outline.h"
#include "page_flatten.h"
#include "page_split.h"
#include "pixel_loop.h"
#include "status_codes.h"
#include "vellora/c_boundary.h"
#include "workspace.h"

using namespace zelk::book;

namespace {

// Page-side toggle of this loaded copy: odd = the next page is a left page.
int pageSide = 1;

// Working images of this loaded copy, kept from call to call and released
// when the library is unloaded. Calls into one copy do not overlap.
Workspace workspace;

// Positive sizes whose packed three-byte image fits in INT_MAX bytes (what
// OpenCV's int-indexed operations can address).
bool validImage(const unsigned char* data, int32_t width, int32_t height) {
    if (data == nullptr || width <= 0 || height <= 0) return false;
    return static_cast<int64_t>(width) * height <= INT_MAX / 3;
}

std::array<int32_t, 8> toArray(const CornerQuad& q) {
    std::array<int32_t, 8> a{};
    std::copy(std::begin(q.q), std::end(q.q), a.begin());
    return a;
}

bool allXZero(const CornerQuad& q) {
    return static_cast<int64_t>(q.q[0]) + q.q[2] + q.q[4] + q.q[6] == 0;
}

// Copies rows of a packed three-byte image out (in the order they are in) and
// sets the size.
void copyRowsOut(const cv::Mat& image, cv::Range rows, ImageBuffer* out) {
    const size_t rowBytes = static_cast<size_t>(image.cols) * 3;
    for (int y = rows.start; y < rows.end; ++y) {
        std::memcpy(out->data + rowBytes * (y - rows.start), image.ptr<uint8_t>(y), rowBytes);
    }
    out->width = image.cols;
    out->height = rows.size();
}

// Swaps the first and third byte of every pixel: R, G, B <-> B, G, R.
BOOK_PIXEL_LOOP void swapRedBlue(cv::Mat& image) {
    for (int y = 0; y < image.rows; ++y) {
        uint8_t* p = image.ptr<uint8_t>(y);
        for (int x = 0; x < image.cols; ++x, p += 3) std::swap(p[0], p[2]);
    }
}

}  // namespace

extern "C" {

VELLORA_EXPORT int16_t ZELK_GetBookCornerPoint(unsigned char* data, int32_t width, int32_t height,
                                               CornerQuad* leftPage, CornerQuad* rightPage,
                                               BookParams* params) {
    if (!validImage(data, width, height)) return kInvalidInput;
    if (leftPage == nullptr || rightPage == nullptr || params == nullptr) return kNullOutput;
    std::memset(leftPage, 0, sizeof(CornerQuad));
    std::memset(rightPage, 0, sizeof(CornerQuad));
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        const cv::Mat rgb(height, width, CV_8UC3, data);
        const BookOutline outline = detectBookOutline(rgb, params->v[1], workspace);
        if (outline.threshold >= 0) params->v[0] = outline.threshold;
        if (outline.status == kOk) {
            std::copy(outline.left.begin(), outline.left.end(), leftPage->q);
            std::copy(outline.right.begin(), outline.right.end(), rightPage->q);
        }
        return outline.status;
    });
}

VELLORA_EXPORT int16_t ZELK_GetSplitBook(unsigned char* data, int32_t width, int32_t height,
                                         ImageBuffer* leftOut, ImageBuffer* rightOut,
                                         CornerQuad* leftQuad, CornerQuad* rightQuad,
                                         int32_t threshold) {
    if (!validImage(data, width, height)) return kInvalidInput;
    if (leftOut == nullptr || rightOut == nullptr || leftQuad == nullptr || rightQuad == nullptr ||
        leftOut->data == nullptr || rightOut->data == nullptr) {
        return kNullOutput;
    }
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        if (allXZero(*leftQuad) || allXZero(*rightQuad)) return kNothingDetected;
        SplitGeometry geometry;
        try {
            geometry = splitGeometry(toArray(*leftQuad), toArray(*rightQuad), width, height);
        } catch (const UnusableGeometry&) {
            return kNothingDetected;
        }
        // The pages are warped straight out of the caller's R, G, B frame: the
        // warp treats the channels alike and the paper threshold reads the
        // luminance, which weighs the outer bytes alike.
        const cv::Mat rgb(height, width, CV_8UC3, data);
        for (const auto& [rect, out] :
             {std::pair{&geometry.left, leftOut}, std::pair{&geometry.right, rightOut}}) {
            cv::Mat page =
                workspace.image(Workspace::kFrameAux, cv::Size(rect->width, rect->height), CV_8UC3);
            warpPage(rgb, *rect, page);
            const cv::Range rows = paperRows(page, threshold, workspace);
            if (rows.empty()) return kEmptyPage;
            copyRowsOut(page, rows, out);
        }
        return kOk;
    });
}

VELLORA_EXPORT int16_t ZELK_OptimizeBook(unsigned char* data, int32_t width, int32_t height,
                                         ImageBuffer* out, int32_t threshold, int32_t blackWhite) {
    // Trimming takes 10 columns and 10 rows and the result needs at least one
    // column, so smaller pages are refused.
    if (!validImage(data, width, height) || width < 11 || height < 12) return kInvalidInput;
    const int64_t rows = height - 10;
    if (static_cast<int64_t>(rows * 0.71) * rows * 3 > INT_MAX) return kInvalidInput;
    if (out == nullptr || out->data == nullptr) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        cv::Mat image(height, width, CV_8UC3, data);
        swapRedBlue(image);  // in place, in the caller's buffer
        const bool leftPage = (pageSide % 2) != 0;
        const cv::Mat page = optimizePage(image, threshold, blackWhite == 1, leftPage, workspace);
        // Resized straight into the caller's buffer (the resize treats the
        // channels alike), then turned to R, G, B there.
        cv::Mat rgbOut(finalPageSize(page), CV_8UC3, out->data);
        resizeToPage(page, rgbOut);
        swapRedBlue(rgbOut);
        out->width = rgbOut.cols;
        out->height = rgbOut.rows;
        // Only a call that completes advances the alternation.
        pageSide = leftPage ? 2 : 1;
        return kOk;
    });
}

}  // extern "C"
