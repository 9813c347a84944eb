// JPEG fixtures for the converter tests: a picture whose corners tell every
// turn apart, the stored form of an upright picture under an EXIF
// orientation, Adobe CMYK files, EXIF blocks spliced in, cut files.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace vellora::testing {

// Four quadrants, BGR: red top left, green top right, blue bottom left,
// grey (127) bottom right. Colours CMYK can also say exactly.
cv::Mat quadrantPicture(int width, int height);
// The colours of quadrantPicture, in the order TL, TR, BL, BR.
extern const cv::Scalar kQuadrantColours[4];
// Mean colour of each quadrant's middle (a third of its size), TL, TR, BL, BR.
std::vector<cv::Scalar> quadrantMeans(const cv::Mat& picture);
// True when every quadrant mean is within tolerance of kQuadrantColours on
// every channel; otherwise false with the means in `why`.
bool showsQuadrants(const cv::Mat& picture, double tolerance, std::string& why);

// What a camera stores for a picture that viewers turn upright with the given
// EXIF orientation (1..8): the inverse turn, written out case by case.
cv::Mat storedForOrientation(const cv::Mat& upright, int orientation);

// The inverse: the upright picture from the stored one.
cv::Mat uprightFromStored(const cv::Mat& stored, int orientation);

// TurboJPEG's BGR decoding of a file, warnings allowed (empty on an error).
cv::Mat decodeLeniently(const std::vector<uint8_t>& jpeg);

std::vector<uint8_t> encodeJpeg(const cv::Mat& bgr, int quality = 95,
                                const std::vector<int>& extra = {});
// A colour JPEG with a sampling layout TurboJPEG has no name for (Y 2x2,
// Cb 2x1, Cr 1x1), written with libjpeg.
std::vector<uint8_t> unusualSamplingJpeg(const cv::Mat& bgr);

// A 4-component JPEG with the Adobe marker and inverted values, as Adobe
// applications write CMYK: ink = 255 - stored. `bgr` is turned into inks with
// K = 255 - max(R, G, B).
std::vector<uint8_t> adobeCmykJpeg(const cv::Mat& bgr);

// An APP1 Exif segment holding `tiff` inserted right after SOI.
std::vector<uint8_t> withExifBlock(const std::vector<uint8_t>& jpeg,
                                   const std::vector<uint8_t>& tiff);
// A TIFF block whose IFD0 has the orientation tag (and one other tag before
// it), in either byte order, as a SHORT or (as some writers do) a LONG.
std::vector<uint8_t> orientationTiff(int orientation, bool bigEndian, bool asLong = false);

// Offset of the first byte after the SOS segment header (the entropy-coded
// data), or 0.
size_t scanDataStart(const std::vector<uint8_t>& jpeg);
// The number of components in the first frame header, or 0.
int frameComponents(const std::string& jpeg);

}  // namespace vellora::testing
