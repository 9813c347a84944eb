// Which outline the program uses: the processing library's own answer when
// it is a good one, otherwise the second finder's when that one is sure
// enough.
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

#include "PageOutline.h"

namespace vellora::outline {

enum class OutlineSource {
    None,     // no outline
    Library,  // the processing library's corners
    Second,   // FindPageOutline's corners
};

struct LibraryOutline {
    int status = 0;  // the library's status code
    Quad corners{};  // any order; ignored when status <= 0
};

struct ChosenOutline {
    OutlineSource source = OutlineSource::None;
    Quad corners{};  // top-left, top-right, bottom-right, bottom-left
};

// The second finder's answer is taken only from this confidence up.
constexpr double kSecondFinderConfidence = 0.5;
// A fallback rectangle covering at least this share of the frame is the
// document finder's answer when the desk itself was taken for the page.
constexpr double kWholeFrameShare = 0.9;

// The document finder's corner slots (eight values, four points) as a quad.
Quad QuadFromSlots(const int32_t slots[8]);
// The book finder's two page quads (left: outer bottom, gutter top, outer
// top, gutter bottom; right: gutter bottom, outer top, gutter top, outer
// bottom) as the book's outer quad.
Quad BookQuadFromPages(const int32_t left[8], const int32_t right[8]);

// Documents: the library's answer is kept when its status is 1, or 2 (the
// fallback rectangle) without covering the whole frame. Books: kept when the
// status is 1. Otherwise the second finder's answer when found with at least
// kSecondFinderConfidence; failing that, a library answer with a positive
// status, else none.
ChosenOutline ChooseOutline(OutlineKind kind, const LibraryOutline& library, cv::Size frame,
                            const PageOutline& second);

const char* OutlineSourceName(OutlineSource source);

}  // namespace vellora::outline
