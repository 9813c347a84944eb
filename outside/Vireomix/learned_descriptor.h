// The learned face descriptor: a ResNet (29 convolutions in residual pairs,
// "scale" layers after each) that maps a 150 x 150 RGB face chip to 128
// values; two chips of one person lie close in Euclidean distance. The
// weights are read from a TensorFlow.js weights manifest and its binary
// file (float32 or uint8-quantised tensors, concatenated in manifest order)
// and the network is assembled layer by layer in OpenCV's DNN module.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vellora::vireomix {

class LearnedDescriptor {
public:
    static constexpr int kInputSide = 150;
    static constexpr int kLength = 128;

    // Reads `manifestPath` and the weights file it names (beside it). Throws
    // std::runtime_error with the reason when a file is missing, malformed,
    // too short, or lacks a tensor of the expected shape.
    explicit LearnedDescriptor(const std::string& manifestPath);

    // 128 values of a 150 x 150 8-bit RGB chip (CV_8UC3, R first).
    std::vector<float> describe(const cv::Mat& rgbChip) const;

    static float distance(const std::vector<float>& a, const std::vector<float>& b);

private:
    struct Conv {
        cv::Mat filters;  // out x in x kh x kw, the scale layer folded in
        cv::Mat bias;     // 1 x out
    };

    Conv loadConv(const std::string& prefix, int kernel, int cin, int cout) const;
    const std::vector<float>& tensor(const std::string& name, const std::vector<int>& shape) const;
    void build();

    std::map<std::string, std::vector<float>> tensors_;
    std::map<std::string, std::vector<int>> shapes_;

    mutable std::mutex mutex_;  // a network runs one input at a time
    mutable cv::dnn::Net net_;
};

}  // namespace vellora::vireomix
