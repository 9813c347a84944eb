// The book library as the benchmarks load it, and the book flow of one
// capture, shared by the timed benchmarks and the peak-memory run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "ZELK_BookProcessingDll.h"
#include "synthetic_book.h"

namespace zelk::book::bench {

struct Exports {
    decltype(&ZELK_GetBookCornerPoint) corners;
    decltype(&ZELK_GetSplitBook) split;
    decltype(&ZELK_OptimizeBook) optimize;
};

// Loaded from $VELLORA_DIST_DIR once and kept.
const Exports& exports();

// A camera-like open book with fingers, scaled to the frame.
zelk::book::testing::BookLayout cameraLayout(cv::Size frame);

// A caller-side buffer of the flow, kept between runs as the program keeps its
// own. Not filled on allocation: only the bytes a call writes become resident,
// so a process's peak memory shows the library's use, not the caller's slack.
class ScratchBuffer {
public:
    uint8_t* reserve(size_t bytes);

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t capacity_ = 0;
};

struct FlowScratch {
    ScratchBuffer left, right, page, out;
};

// Corners (gutter mode 1), and with flatten the split and both pages flattened
// in black and white, as book mode runs a capture. False when a call fails.
bool runBookFlow(const Exports& e, std::vector<uint8_t>& frame, cv::Size size, bool flatten,
                 FlowScratch& scratch);

}  // namespace zelk::book::bench
