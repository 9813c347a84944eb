// Camera-like frames with QR codes drawn at run time: libqrencode makes the
// module matrix, OpenCV paints it with a quiet zone onto a frame (R, G, B).
#pragma once

#include <opencv2/core.hpp>
#include <string_view>
#include <vector>

#include "ZELK_QRCode.h"

namespace zelk::qrcode::testing {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(std::string_view text);

// Colours are given in R, G, B order, the order of the frames' bytes.
struct Rgb {
    unsigned char r, g, b;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// Side of the quiet zone around every drawn code, in modules.
inline constexpr int kQuietZoneModules = 4;

// The payload encoded in 8-bit mode at the smallest version that holds it.
// Rows of the result are modules; 1 is dark. Throws when it does not fit.
cv::Mat qrModules(const Bytes& payload);

// The code with its quiet zone, modulePx pixels per module (CV_8UC3).
cv::Mat renderCode(const Bytes& payload, int modulePx, Rgb ink = kBlack, Rgb paper = kWhite);

// A frame of this size filled with one colour (CV_8UC3, R, G, B).
cv::Mat blankFrame(cv::Size size, Rgb fill);

// Copies the code into the frame with its top-left corner at `at`.
void placeCode(cv::Mat& frame, const cv::Mat& code, cv::Point at);

// Codes for each payload laid out left to right, top to bottom, with a gap
// of one code side, on a frame of the given size. Throws when they do not fit.
cv::Mat frameWithCodes(cv::Size size, const std::vector<Bytes>& payloads, int modulePx,
                       Rgb background = kWhite, Rgb ink = kBlack, Rgb paper = kWhite);

// The frame rotated about its centre, same size, uncovered corners filled.
cv::Mat rotated(const cv::Mat& frame, double degrees, Rgb fill);

// A record over the frame's pixels (the frame must be continuous).
QrImage asQrImage(cv::Mat& frame);

}  // namespace zelk::qrcode::testing
