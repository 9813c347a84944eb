// The book library loaded from the program directory as the program loads it,
// and helpers around its exports shared by the export tests.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "ZELK_BookProcessingDll.h"
#include "loaded_library.h"
#include "synthetic_book.h"

namespace zelk::book::testing {

struct BookExports {
    decltype(&ZELK_GetBookCornerPoint) getBookCornerPoint;
    decltype(&ZELK_GetSplitBook) getSplitBook;
    decltype(&ZELK_OptimizeBook) optimizeBook;
};

// Loaded once per test program and kept until it ends.
const BookExports& bookExports();

struct Detection {
    int16_t status = 0;
    CornerQuad left{};
    CornerQuad right{};
    BookParams params{};
};

// ZELK_GetBookCornerPoint on a copy of the frame; the copy is checked to be
// unchanged afterwards (the export only reads its input).
Detection detectCorners(const cv::Mat& rgb, int gutterMode);

inline cv::Point slot(const CornerQuad& q, int s) {
    return {q.q[2 * s], q.q[2 * s + 1]};
}
bool isZero(const CornerQuad& q);

// A caller-owned output record with room for `capacity` pixels, filled with a
// guard byte so that writes beyond the reported size show.
struct OutputImage {
    explicit OutputImage(size_t capacityPixels);
    OutputImage(const OutputImage&) = delete;
    OutputImage& operator=(const OutputImage&) = delete;
    OutputImage(OutputImage&&) = default;  // the vector keeps its buffer, record.data stays valid
    OutputImage& operator=(OutputImage&&) = default;
    std::vector<uint8_t> bytes;
    ImageBuffer record{};
    cv::Mat view() const;  // the reported width x height, R, G, B
    // True when no byte after the reported size was touched.
    bool tailUntouched() const;
};

// Quads as the outline detection writes them, from the generator's truth.
void truthQuads(const BookTruth& t, CornerQuad& left, CornerQuad& right);

// Makes the next ZELK_OptimizeBook call a left-page call, whatever the
// toggle's state, by probing it with a small page.
void makeNextPageLeft();

}  // namespace zelk::book::testing
