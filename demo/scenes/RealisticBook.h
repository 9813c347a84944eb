// An open book as a document camera on a stand sees it from above: two
// curved pages of text (the paper rises from the gutter and bows the top and
// bottom edges, and the lines follow), a shadowed gutter, the splayed page
// stack at the outer sides, the operator's fingers holding the outer edges,
// uneven light, sensor noise and JPEG compression. The same seed and size
// always give the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace vellora::scenes {

struct BookOptions {
    int fingers = -1;    // -1: the seed decides; 0: none; 1: at least one hand on the book
    int desk = -1;       // -1: the seed decides; 0: dark desk; 1: wood
    bool camera = true;  // light falloff, noise and the JPEG round trip
    int jpegQuality = 85;
    // 0: the seed decides the text of the two top pages; otherwise the seed
    // of that text alone, the rest of the scene (book, desk, hands, light,
    // noise) staying the seed's: the same book with another page open.
    uint32_t pages = 0;
    // When set (BGR, the frame's size): the desk under the book instead of
    // a drawn one; the rest of the scene stays as the seed makes it.
    cv::Mat deskImage;
};

struct BookScene {
    cv::Mat image;     // BGR, 8 bits, the asked size
    int hands = 0;     // hands holding the book (0, 1 or 2)
    double angle = 0;  // the book's turn on the desk, degrees
    // Corners of each page's outline in the frame: outer top, gutter top,
    // gutter bottom, outer bottom.
    std::vector<cv::Point2f> left, right;
};

// Draws the book into a frame of size (any size; 3264 × 2448 is the camera's
// full resolution, and everything scales with the width).
BookScene drawOpenBook(cv::Size size, uint32_t seed, const BookOptions& options = {});

}  // namespace vellora::scenes
