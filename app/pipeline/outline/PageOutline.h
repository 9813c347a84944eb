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

// How well the sides of quad (any corner order, frame pixels) lie on edges
// of the BGR, BGRA or grey 8-bit frame: the share of probes along the four
// sides where the colour just inside the side differs from the colour just
// outside it (0..1). A side drawn across a page or across the plain desk
// scores low; a side on a page's edge scores high whatever the desk. 0 for
// an unusable frame or a degenerate quad.
double EdgeSupport(const cv::Mat& frame, const Quad& quad);

}  // namespace vellora::outline
