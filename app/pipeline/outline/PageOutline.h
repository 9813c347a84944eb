// A document or open-book finder for camera frames that does not assume the
// desk is darker than the paper: light, dark, wooden, white, patterned or
// cluttered desks, uneven light and a lamp's soft shadow.
#pragma once

#include <opencv2/core.hpp>

#include "QuadGeometry.h"

namespace vellora::outline {

enum class OutlineKind {
    Document,  // a page, an identity card or a QR-code sheet
    Book,      // an open book: the outer corners of its two pages
};

struct PageOutline {
    bool found = false;
    Quad corners{};           // top-left, top-right, bottom-right, bottom-left (frame pixels)
    double confidence = 0.0;  // 0..1; 0 when nothing was found
};

// Finds the one document or book in a BGR (or grey) 8-bit frame. Empty,
// tiny or featureless frames give found == false; never throws.
PageOutline FindPageOutline(const cv::Mat& bgr, OutlineKind kind);

}  // namespace vellora::outline
