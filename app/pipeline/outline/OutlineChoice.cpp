// The rule that picks the library's or the second finder's outline.
#include "OutlineChoice.h"

namespace vellora::outline {

Quad QuadFromSlots(const int32_t slots[8]) {
    Quad q;
    for (int k = 0; k < 4; ++k) q[k] = cv::Point2f(float(slots[2 * k]), float(slots[2 * k + 1]));
    return q;
}

Quad BookQuadFromPages(const int32_t left[8], const int32_t right[8]) {
    const Quad l = QuadFromSlots(left), r = QuadFromSlots(right);
    // Only the four outer points are kept, in the order top-left, top-right, bottom-right,
    // bottom-left; the gutter points l[1], l[3], r[0] and r[2] are dropped.
    return {l[2], r[1], r[3], l[0]};
}

namespace {

bool statusIsGood(OutlineKind kind, const LibraryOutline& library, cv::Size frame) {
    if (library.status == 1) return true;
    if (kind == OutlineKind::Book || library.status != 2) return false;
    const double frameArea = double(frame.width) * frame.height;
    // The corners may come in any order, so they are sorted before the area is taken. For a 1000 ×
    // 800 frame the limit is 720000: a 950 × 780 fallback (741000) is refused. An empty frame
    // refuses status 2 as well.
    return frameArea > 0 && QuadArea(OrderCorners(library.corners)) < kWholeFrameShare * frameArea;
}

bool secondIsSure(const PageOutline& second) {
    return second.found && second.confidence >= kSecondFinderConfidence;
}

bool contradicted(const LibraryOutline& library, const cv::Mat& frame, const PageOutline& second) {
    // Leaving here spares the two edge measurements below, which read the frame's pixels.
    if (!secondIsSure(second) || QuadIoU(library.corners, second.corners) >= kOutlinesAgree)
        return false;
    const double librarySupport = EdgeSupport(frame, library.corners);
    const double secondSupport = EdgeSupport(frame, second.corners);
    // Support of 0.70 against 0.50 is enough by itself. With 0.57 against 0.60 the outline must
    // also hold the library's. Where both supports are 0, as for a frame EdgeSupport cannot read,
    // that containment alone decides.
    if (secondSupport >= librarySupport + kBetterSupport) return true;
    // Both on edges, the second around the library's: the library stopped
    // at an edge inside the document (a card's coloured band, a table's
    // rule), and the document's own edge is the outer one.
    return QuadCoverage(library.corners, second.corners) >= kInside &&
           secondSupport >= librarySupport - kSameSupport;
}

}  // namespace

ChosenOutline ChooseOutline(OutlineKind kind, const LibraryOutline& library, const cv::Mat& frame,
                            const PageOutline& second) {
    ChosenOutline chosen;
    // A contradiction requires a sure second outline, so a library answer rejected for that reason
    // always ends in the next branch. The last branch is reached only with a positive status that
    // was not good, such as 2 for a book, and no sure second outline.
    if (statusIsGood(kind, library, frame.size()) && !contradicted(library, frame, second)) {
        chosen.source = OutlineSource::Library;
        chosen.corners = OrderCorners(library.corners);
    } else if (secondIsSure(second)) {
        chosen.source = OutlineSource::Second;
        chosen.corners = OrderCorners(second.corners);
    } else if (library.status > 0) {
        chosen.source = OutlineSource::Library;
        chosen.corners = OrderCorners(library.corners);
    }
    return chosen;
}

const char* OutlineSourceName(OutlineSource source) {
    switch (source) {
        case OutlineSource::Library:
            return "library";
        case OutlineSource::Second:
            return "second";
        // None shares the final return with any value outside the enum, so the caller never gets a
        // null pointer.
        case OutlineSource::None:
            break;
    }
    return "none";
}

}  // namespace vellora::outline
