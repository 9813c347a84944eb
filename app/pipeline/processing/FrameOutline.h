// The outline the program uses for a frame: the processing libraries' own
// finder first, the second finder (FindPageOutline) where the library's
// answer is not a good one, and the rule of ChooseOutline between them. The
// preview draws it and the captures cut along it.
#pragma once

#include <QImage>

#include "CImageProcess.h"
#include "OutlineChoice.h"

// What is looked for: a page or QR-code sheet (the document finder), an
// identity card (the card finder) or an open book (the book finder).
enum class OutlineTarget { Document, Card, Book };

struct FrameOutline {
    vellora::outline::OutlineSource source = vellora::outline::OutlineSource::None;
    // Top-left, top-right, bottom-right, bottom-left in frame pixels; for a
    // book its outer page corners. All zero without an outline.
    vellora::outline::Quad corners{};
    int libraryStatus = -1;  // the library finder's status (-1 when it was not asked)
    // Documents and cards: the corners as the library's cut takes them (the
    // library's own slots when its answer is used).
    CornerQuad cutCorners{};
    // Books: the two page quads in the book library's slots, and the page-mask
    // threshold the book library computed for the frame.
    CornerQuad leftPage{};
    CornerQuad rightPage{};
    int bookThreshold = 0;

    bool found() const { return source != vellora::outline::OutlineSource::None; }
    bool fromSecondFinder() const { return source == vellora::outline::OutlineSource::Second; }
};

// Never throws. Runs the library and the second finder (about 50 ms on a
// 3264 × 2448 frame): call it from a worker thread, never from the GUI thread.
FrameOutline FindFrameOutline(CImageProcess& process, const QImage& frame, OutlineTarget target);

// The corners in the slots the document finder gives an upright page: top-left
// in slot 0, top-right in 3, bottom-right in 1, bottom-left in 2 (rounded to
// whole pixels). The cut turns its result by the slots, so a page comes out
// the same way up whichever finder found it.
CornerQuad DocumentSlotsFromCorners(const vellora::outline::Quad& corners);
// An open book's outer corners as the book finder's two page quads, the
// gutter running from the middle of the top side to the middle of the bottom
// side.
void BookPagesFromCorners(const vellora::outline::Quad& corners, CornerQuad* left,
                          CornerQuad* right);

// The frame a split along the second finder's book outline gets, and the
// page-mask threshold that goes with it. The split trims each page to the
// largest blob brighter than the threshold; on a light desk that blob is the
// desk as well, so everything outside the outline (widened by a few pixels)
// is painted black, and the threshold lies well below the pages' own grey.
QImage BookFrameForSplit(const QImage& frame, const vellora::outline::Quad& corners,
                         int* threshold);
