// Cuts a face out of a picture so that its eyes lie level at fixed places.
#pragma once

#include <opencv2/core.hpp>

#include "face_detection.h"

namespace vellora::vireomix {

// Where the eyes go in the square cut-out, as fractions of its side.
struct ChipLayout {
    int side = 150;
    float eyeY = 0.36f;     // height of the eye line
    float eyeSpan = 0.34f;  // distance between the eyes
};

// The face cut out of `picture` (any type OpenCV warps), turned and scaled so
// the eyes sit where `layout` says; pixels outside the picture repeat its
// edge.
cv::Mat alignFace(const cv::Mat& picture, const EyePair& eyes, const ChipLayout& layout);

}  // namespace vellora::vireomix
