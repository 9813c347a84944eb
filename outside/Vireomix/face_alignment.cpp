/*
 * Turns, scales and shifts a picture in a single warp, so that the two eyes end up level at the
 * places the layout gives.
 */
#include "face_alignment.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace vellora::vireomix {

cv::Mat alignFace(const cv::Mat& picture, const EyePair& eyes, const ChipLayout& layout) {
    const cv::Point2f d = eyes.right - eyes.left;
    // The lower bound of 1 keeps the division below valid when both eyes coincide.
    const double distance = std::max(1.0, std::hypot(static_cast<double>(d.x), d.y));
    const double angle = std::atan2(d.y, d.x);
    // With the default layout the eyes belong 51 pixels apart (0.34 * 150), so eyes 102 pixels
    // apart give 0.5.
    const double scale = layout.eyeSpan * layout.side / distance;
    // Similarity transform: rotate by -angle, scale, move the eyes' midpoint
    // to its place in the chip.
    const double c = std::cos(angle) * scale;
    const double s = std::sin(angle) * scale;
    const cv::Point2f mid = (eyes.left + eyes.right) * 0.5f;
    const double tx = layout.side * 0.5 - (c * mid.x + s * mid.y);
    const double ty = layout.side * layout.eyeY - (-s * mid.x + c * mid.y);
    const cv::Matx23d m(c, s, tx, -s, c, ty);
    cv::Mat chip;
    cv::warpAffine(picture, chip, m, cv::Size(layout.side, layout.side), cv::INTER_LINEAR,
                   cv::BORDER_REPLICATE);
    return chip;
}

}  // namespace vellora::vireomix
