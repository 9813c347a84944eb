// Synthetic open books on a dark desk, drawn with OpenCV for the tests and the
// benchmarks: curved page edges, text lines, cover edge, fingers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace zelk::book::testing {

// Colours in R, G, B.
extern const cv::Vec3b kSkin;       // inside the library's skin range
extern const cv::Vec3b kLightSkin;  // skin range, brighter than the page threshold
extern const cv::Vec3b kPaper;
extern const cv::Vec3b kBrownOutsideSkin;

struct BookLayout {
    cv::Size frame{2592, 1944};
    int gutterX = -1;         // -1: the frame's centre column
    int pageWidth = 1000;     // each page, gutter to outer edge
    int top = 300;            // top edge row at the outer corners
    int bottom = 1640;        // bottom edge row at the outer corners
    int dip = 60;             // the top edge dips and the bottom edge rises this much at the fold
    int leftOffset = 0;       // the left page's outer corners this much lower (a slight skew)
    bool text = true;         // lines of dark text
    bool gutterShade = true;  // paper darkens toward the fold
    bool cover = false;       // a brown cover edge around the page block
    int coverMargin = 14;
    bool fingers = false;        // skin-coloured fingers entering from the outer frame edges
    int gapFrom = 0, gapTo = 0;  // frame columns [gapFrom, gapTo) left as desk (pages apart)
    // A light skin-coloured patch (a photograph) over the left page's outer top
    // corner, optionally joined to the frame's left border by a skin strip.
    bool skinPatch = false;
    bool skinPatchJoinsBorder = false;
    cv::Vec3b desk{30, 32, 36};          // R, G, B
    cv::Vec3b coverColour{150, 95, 75};  // a brown inside the skin range
};

// Where the generator put the six points the outline detection reports.
struct BookTruth {
    cv::Point topLeft, topRight, bottomLeft, bottomRight;  // outer corners
    cv::Point gutterTop, gutterBottom;                     // ends of the fold
};

struct SyntheticBook {
    cv::Mat rgb;  // 8-bit, R, G, B
    BookTruth truth;
    int gutterX = 0;
    // Edge rows as drawn, per frame column (-1 outside the book).
    std::vector<int> topEdge, bottomEdge;
};

SyntheticBook drawOpenBook(const BookLayout& layout);

// A single page image as the split produces it: paper on a dark band at the
// top and bottom edges, whose top edge curves down by `curve` rows toward the
// gutter side. gutterRight: the gutter is on the right (a left page).
cv::Mat drawCurvedPage(cv::Size size, int curve, bool gutterRight, bool text);

// Packed R, G, B bytes of an 8UC3 image.
std::vector<uint8_t> packedBytes(const cv::Mat& rgb);

}  // namespace zelk::book::testing
