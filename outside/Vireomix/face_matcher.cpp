/*
 * Finds the largest face in a picture, turns it into a descriptor and maps the distance between
 * two descriptors to a similarity. Detection runs on a grey copy; the eyes it yields place the
 * chip, which is cut from the RGB image for the learned descriptor and from the grey one for the
 * texture descriptor. The shared instance is built on first use, and a failure to load the weights
 * is kept as text instead of being passed on.
 */
#include "face_matcher.h"

#include <dlfcn.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace vellora::vireomix {

const char* const kManifestName = "face_recognition_model-weights_manifest.json";

namespace {

// Eye placement in the chips (fractions of the side): the learned
// descriptor's chip shows the whole face, forehead to chin, the
// texture chip the inner face. Checked with tools/vireomix_measure.
constexpr ChipLayout kLearnedLayout{LearnedDescriptor::kInputSide, 0.36f, 0.34f};
constexpr ChipLayout kTextureLayout{TextureDescriptor::kInputSide, 0.38f, 0.45f};

}  // namespace

// Solves (2 - s) * s = 0.73 for the root below 1: 1 - sqrt(0.27), about 0.4804.
float thresholdSimilarity() {
    return static_cast<float>(1.0 - std::sqrt(1.0 - 0.73));
}

std::string modelFolder() {
    if (const char* env = std::getenv("VIREOMIX_MODEL_DIR"); env && *env) return env;
    // dladdr names the module that holds this function, so the folder follows the library and not
    // the working directory: /opt/x/lib.so gives /opt/x/models.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&modelFolder), &info) != 0 && info.dli_fname) {
        std::string path = info.dli_fname;
        const std::size_t slash = path.find_last_of('/');
        return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/models";
    }
    return "models";
}

FaceMatcher::FaceMatcher(const std::string& cascadeDir, const std::string& modelDir)
    : detector_(cascadeDir), learnedLayout_(kLearnedLayout), textureLayout_(kTextureLayout) {
    // A throw leaves learned_ unassigned and so null, which makes kind() answer Texture.
    try {
        learned_ = std::make_unique<LearnedDescriptor>(modelDir + "/" + kManifestName);
    } catch (const std::exception& e) {
        learnedProblem_ = e.what();
    }
}

std::vector<cv::Rect> FaceMatcher::faces(const cv::Mat& rgb) {
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    return detector_.faces(grey);
}

std::optional<std::vector<float>> FaceMatcher::describe(const cv::Mat& rgb, DescriptorKind kind) {
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    const std::optional<Face> face = detector_.largestFace(grey);
    if (!face) return std::nullopt;
    if (kind == DescriptorKind::Learned) {
        // Asking for Learned without loaded weights raises cv::Exception here.
        CV_Assert(learned_);
        return learned_->describe(alignFace(rgb, face->eyes, learnedLayout_));
    }
    return TextureDescriptor::describe(alignFace(grey, face->eyes, textureLayout_));
}

float FaceMatcher::distance(const std::vector<float>& a, const std::vector<float>& b,
                            DescriptorKind kind) {
    return kind == DescriptorKind::Learned ? LearnedDescriptor::distance(a, b)
                                           : TextureDescriptor::distance(a, b);
}

Calibration FaceMatcher::calibration(DescriptorKind kind) {
    // Measured on pairs of grey 92 x 112 portraits (see the README).
    return kind == DescriptorKind::Learned ? Calibration{0.55f, 10.0f} : Calibration{0.59f, 15.0f};
}

float FaceMatcher::similarity(float distance, const Calibration& calibration) {
    const double s0 = thresholdSimilarity();
    const double odds = (1.0 - s0) / s0;
    // At the decision distance the exponent is 0 and s equals s0. With {0.55, 10}, a distance of
    // 0.65 gives exponent 1 and s of about 0.25. The cap keeps exp() finite for huge distances.
    const double exponent = std::min(
        60.0, static_cast<double>(calibration.steepness) * (distance - calibration.decision));
    const double s = 1.0 / (1.0 + odds * std::exp(exponent));
    // Any face pair gives a positive similarity: zero and below mean "no face".
    return static_cast<float>(std::max(s, 1e-6));
}

FaceMatcher& FaceMatcher::shared() {
    // Destroyed when the library is unloaded.
    static FaceMatcher instance(cascadeFolder(), modelFolder());
    // A second static, so the messages are printed at most once per process, and after instance
    // exists.
    static const bool reported = [] {
        if (!instance.detectorReady())
            std::fprintf(stderr, "Vireomix: face cascades not found in %s\n",
                         cascadeFolder().c_str());
        if (!instance.learnedReady())
            std::fprintf(stderr,
                         "Vireomix: learned face descriptor unavailable (%s); using the texture "
                         "descriptor\n",
                         instance.learnedProblem().c_str());
        return true;
    }();
    (void)reported;
    return instance;
}

}  // namespace vellora::vireomix
