// A printed sheet carrying several QR codes of different sizes among lines of
// text, lying on the desk under the document camera: slightly turned and seen
// a little off square, unevenly lit, with sensor noise and JPEG compression.
// The same seed and size always give the same picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace vellora::scenes {

struct SheetOptions {
    // Upright, square-on and without the camera's light falloff, noise and
    // compression: the codes as printed, for checking the drawing itself.
    bool plain = false;
    int desk = -1;  // -1: the seed decides; 0: dark desk; 1: wood
    int jpegQuality = 85;
    // When set (BGR, the frame's size): the desk under the sheet instead of
    // a drawn one; the rest of the scene stays as the seed makes it.
    cv::Mat deskImage;
};

struct SheetScene {
    cv::Mat image;                     // BGR, 8 bits, the asked size
    std::vector<std::string> codes;    // the texts of the drawn codes, top to bottom
    std::vector<double> modulesPx;     // each code's module size in frame pixels
    std::vector<cv::Point2f> corners;  // the sheet's corners in the frame, clockwise from top-left
};

// Draws the sheet into a frame of size (any size; everything scales with the
// width, 3264 being the camera's full resolution). Empty image when a code
// cannot be encoded.
SheetScene drawQrSheet(cv::Size size, uint32_t seed, const SheetOptions& options = {});

// The seed of the demo camera's QR-code sheet.
constexpr uint32_t kDemoSheetSeed = 204;

}  // namespace vellora::scenes
