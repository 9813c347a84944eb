// Pieces shared by the realistic scene drawings: the desk under the camera,
// printed-looking text, and what the camera itself adds to a picture (uneven
// light, lens softness, sensor noise, JPEG compression). Everything is drawn
// from a seed, so the same seed always gives the same pixels.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace vellora::scenes {

using Rng = std::mt19937;

// Uniform value in [lo, hi) and a fair coin, both from rng.
double uniform(Rng& rng, double lo, double hi);
bool coin(Rng& rng, double chance = 0.5);

// A desk filling size (BGR): dark laminate or lighter wood with grain.
enum class DeskKind { Dark, Wood };
cv::Mat drawDesk(cv::Size size, DeskKind kind, Rng& rng);

// Words of a made-up language, line by line, for body text.
std::string pseudoWords(Rng& rng, int count);

// Paragraph lines in [x0, x1) from baseline y0 on with the given line pitch,
// until yEnd; returns the baseline after the last line. Hershey font text at
// scale (font height about 22 × scale pixels).
int drawParagraphs(cv::Mat& page, Rng& rng, int x0, int x1, int y0, int yEnd, int pitch,
                   double scale, const cv::Scalar& ink);

// A small photograph-like block (sky, hills, a sun) with a caption line below.
void drawPicture(cv::Mat& page, const cv::Rect& box, Rng& rng);

// Light that is not even: a soft gradient across the frame from a light on
// one side (direction in radians, strength 0..1) and a falloff towards the
// corners. Returns per-pixel gain (CV_32F, same size).
cv::Mat lightField(cv::Size size, double direction, double strength, double vignette);

// The camera: multiplies by the gain field, softens slightly, adds sensor
// noise (grain scaled by noise), then does a JPEG round trip at quality
// (0 skips it). Works on BGR 8-bit images in place.
void cameraFinish(cv::Mat& bgr, const cv::Mat& gain, double softness, double noise, int jpegQuality,
                  Rng& rng);

// A soft shadow: darkens image under the polygon (shifted by offset and
// blurred by blur pixels) by up to depth (0..1).
void castShadow(cv::Mat& image, const std::vector<cv::Point>& polygon, cv::Point offset, int blur,
                double depth);

}  // namespace vellora::scenes
