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
// Two outlines overlapping at least this much (IoU) agree.
constexpr double kOutlinesAgree = 0.9;
// The second outline contradicts the library's only when its sides lie on
// edges of the frame at this share of probes more than the library's do.
constexpr double kBetterSupport = 0.15;
// ... or when its sides lie on edges as well (within kSameSupport) and it
// holds the library's outline (at least kInside of its area).
constexpr double kSameSupport = 0.05;
constexpr double kInside = 0.97;

// The document finder's corner slots (eight values, four points) as a quad.
Quad QuadFromSlots(const int32_t slots[8]);
// The book finder's two page quads (left: outer bottom, gutter top, outer
// top, gutter bottom; right: gutter bottom, outer top, gutter top, outer
// bottom) as the book's outer quad.
Quad BookQuadFromPages(const int32_t left[8], const int32_t right[8]);

// The library's answer is a good one when
//  - its status says so: 1 (documents and books), or for documents 2 (the
//    fallback rectangle) without covering kWholeFrameShare of the frame;
//  - and it is not contradicted by the second finder: a second outline
//    found with at least kSecondFinderConfidence that disagrees with it
//    (IoU below kOutlinesAgree) and whose sides either lie on the frame's
//    edges (EdgeSupport) by at least kBetterSupport more than the
//    library's, or lie on edges as well as the library's while holding the
//    library's outline inside (the library stopped at an edge within the
//    document; the document's own edge is the outer one).
// A good library answer is used. Otherwise the second finder's when found
// with at least kSecondFinderConfidence; failing that, a library answer
// with a positive status, else none. frame is the picture both finders
// looked at (BGR, BGRA or grey, 8 bits); the edges are read from it only
// when the two outlines disagree.
ChosenOutline ChooseOutline(OutlineKind kind, const LibraryOutline& library, const cv::Mat& frame,
                            const PageOutline& second);

const char* OutlineSourceName(OutlineSource source);

}  // namespace vellora::outline
