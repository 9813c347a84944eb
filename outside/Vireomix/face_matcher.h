// Face comparison: detection, alignment, a descriptor, and the mapping of
// descriptor distances to a similarity in (0, 1].
#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "face_alignment.h"
#include "face_detection.h"
#include "learned_descriptor.h"
#include "texture_descriptor.h"

namespace vellora::vireomix {

enum class DescriptorKind { Learned, Texture };

// similarity(d) = 1 / (1 + odds * exp(steepness * (d - decision))), where
// odds makes similarity(decision) = the similarity at which the program's
// score (2 - s) * s reaches its 0.73 threshold.
struct Calibration {
    float decision;   // distance at which same and different people part
    float steepness;  // per unit of distance
};

class FaceMatcher {
public:
    // Loads the cascades from cascadeDir and the learned descriptor's
    // weights from modelDir; a failure of the latter leaves the texture
    // descriptor in use (learnedProblem() says why). Never throws.
    FaceMatcher(const std::string& cascadeDir, const std::string& modelDir);

    bool detectorReady() const { return detector_.ready(); }
    bool learnedReady() const { return learned_ != nullptr; }
    const std::string& learnedProblem() const { return learnedProblem_; }
    // The descriptor the exports use.
    DescriptorKind kind() const {
        return learned_ ? DescriptorKind::Learned : DescriptorKind::Texture;
    }

    // All faces of an RGB image, largest first.
    std::vector<cv::Rect> faces(const cv::Mat& rgb);

    // The descriptor of the largest face of an RGB image, or nothing when it
    // holds no face. Learned needs learnedReady().
    std::optional<std::vector<float>> describe(const cv::Mat& rgb, DescriptorKind kind);

    // Eye placement in the chips of each descriptor (for measurements).
    const ChipLayout& learnedLayout() const { return learnedLayout_; }
    const ChipLayout& textureLayout() const { return textureLayout_; }
    void setLayouts(const ChipLayout& learned, const ChipLayout& texture) {
        learnedLayout_ = learned;
        textureLayout_ = texture;
    }

    static float distance(const std::vector<float>& a, const std::vector<float>& b,
                          DescriptorKind kind);
    static Calibration calibration(DescriptorKind kind);
    static float similarity(float distance, const Calibration& calibration);

    // The instance the exports share: cascades from cascadeFolder(), weights
    // from modelFolder(). Reports a missing learned descriptor once on
    // standard error.
    static FaceMatcher& shared();

private:
    FaceDetector detector_;
    std::unique_ptr<LearnedDescriptor> learned_;
    std::string learnedProblem_;
    ChipLayout learnedLayout_;
    ChipLayout textureLayout_;
};

// Where the learned descriptor's files are: $VIREOMIX_MODEL_DIR when set,
// else the folder "models" beside this library file.
std::string modelFolder();

// File name of the weights manifest inside the model folder.
extern const char* const kManifestName;

// The similarity at which (2 - s) * s = 0.73.
float thresholdSimilarity();

}  // namespace vellora::vireomix
