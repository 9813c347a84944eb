// Shared frame of the image-processing library: status codes, wrapping of the
// caller's pixels, channel swap, copy-out, quarter turns and corner ordering.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "ZELK_ImageProcessingMod.h"

namespace vellora::imgproc {

// Status codes of every export (int16_t on the C side).
enum Status : int16_t {
    kSuccess = 1,
    kSuccessFallback = 2,
    kFunctionSpecific = 0,
    kInvalidInput = -1,
    kNothingDetected = -2,
    kNullOutput = -3,
};

// True when (data, width, height) can describe an image: non-null data and
// positive sizes whose byte count fits the matrices' int indexing.
bool validInputTriple(const std::uint8_t* data, std::int32_t width, std::int32_t height);

// True when out can receive pixels (the record and its data pointer are set).
bool validOutput(const ImageBuffer* out);

// An 8-bit three-channel header over the caller's bytes (stride width * 3);
// nothing is copied, writes through it reach the caller's buffer.
cv::Mat wrapInput(std::uint8_t* data, std::int32_t width, std::int32_t height);

// Exchanges the first and third byte of every pixel in place (R, G, B <-> B,
// G, R). Same effect as cvtColor code 4 with the image as source and
// destination, without the temporary copy cvtColor makes for in-place calls.
void swapChannelsInPlace(cv::Mat& image);

// Copies a B, G, R working image into out as R, G, B (the swap is done while
// copying, straight into the caller's memory), then sets width and height.
void copyOutSwapped(const cv::Mat& bgr, ImageBuffer* out);

// Copies an image into out byte for byte (a grey result expanded to three
// equal channels, or a result that must keep its byte order).
void copyOutAsIs(const cv::Mat& image, ImageBuffer* out);

// A new image turned by 90 (clockwise), 180 or 270 (counter-clockwise)
// degrees; any other angle gives a copy.
cv::Mat rotateImage(const cv::Mat& image, int angle);

// Orders four points in place as top-left, top-right, bottom-right,
// bottom-left (y grows downward). Sorts by y with an exchange sort (only a
// strictly smaller y is exchanged forward), then splits the top and the bottom
// pair by x (equal x keeps the pair's order). Returns
// false and leaves the list alone unless it holds exactly four points.
bool sortCornersClockwise(std::vector<cv::Point2f>& points);

// cvtColor code for ZELK_CurrentColorModel2BGR's model number.
int colorModelConversionCode(std::int32_t model);

// The four points of a CornerQuad read in slot order 2, 0, 3, 1.
std::vector<cv::Point2f> quadPointsInOutlineOrder(const CornerQuad& quad);

// True when all eight values are 0 ("no corners").
bool quadIsEmpty(const CornerQuad& quad);

// Truncates toward zero into a CornerQuad coordinate; values beyond the int32
// range saturate and NaN becomes 0 (a plain cast would be undefined there).
std::int32_t truncateToInt32(double value);

// True when a contour point lies in the band along the image border:
// x < band, y < band, x > cols - band or y > rows - band.
bool touchesBorderBand(const std::vector<cv::Point>& contour, int cols, int rows, int band);

// A fresh white page for the compositions: 2200 x 3110, every byte 255.
cv::Mat makePageCanvas();

// The library's version number.
constexpr float kVersion = 0.9f;

}  // namespace vellora::imgproc
