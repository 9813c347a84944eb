// The hand-made face descriptor used when the learned one is not installed:
// histograms of uniform local binary patterns on a grid over a grey face
// chip, compared by chi-square distance.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace vellora::vireomix {

class TextureDescriptor {
public:
    static constexpr int kInputSide = 96;
    static constexpr int kGrid = 8;

    // Histograms of a kInputSide x kInputSide 8-bit grey chip.
    static std::vector<float> describe(const cv::Mat& greyChip);

    // Chi-square distance of two descriptors, 0 for equal ones.
    static float distance(const std::vector<float>& a, const std::vector<float>& b);
};

}  // namespace vellora::vireomix
