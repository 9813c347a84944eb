// C exports for identity cards, binarisation, colour optimisation, page
// styles, household-register pages and the legacy book functions. Each checks
// its arguments, runs the internals and turns any exception into -1.
//
// Argument checks beyond the bare interface: the household-register functions
// and the legacy corner function refuse a null or empty image (-1) and null
// output records (-3) instead of reading or writing through them.
#include <climits>
#include <cstring>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "ZELK_ImageProcessingMod.h"
#include "adaptive_threshold.h"
#include "color_optimization.h"
#include "frame.h"
#include "id_card_calibration.h"
#include "id_card_composition.h"
#include "legacy_book.h"
#include "page_style.h"
#include "perspective_crop.h"
#include "threshold_settings.h"
#include "vellora/c_boundary.h"
#include "working_buffers.h"

using namespace vellora::imgproc;

namespace {

// A colour image read from a file (B, G, R), empty when the path is null,
// empty or unreadable.
cv::Mat readColourImage(const char* path) {
    if (path == nullptr || path[0] == '\0') return cv::Mat();
    return cv::imread(path, cv::IMREAD_COLOR);
}

}  // namespace

extern "C" {

VELLORA_EXPORT int16_t ZELK_CalibrateIDCard(uint8_t* data, int32_t width, int32_t height,
                                            ImageBuffer* out, CornerQuad* corners, int32_t left,
                                            int32_t top, int32_t right, int32_t bottom,
                                            int32_t orient) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    if (corners == nullptr) return kInvalidInput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        // A card too large to create is refused before the caller's buffer
        // is touched.
        std::optional<StraightenPlan> plan;
        if (!planFromCorners(*corners, plan)) return kInvalidInput;
        const bool wholeImage = !plan;

        cv::Mat work = wrapInput(data, width, height);
        swapChannelsInPlace(work);
        if (wholeImage) {
            copyOutSwapped(work, out);
            return kFunctionSpecific;
        }

        cv::Mat card = straighten(work, *plan);
        if (orient == 1) card = orientCard(card);
        // Margins that are negative or leave no rectangle: the whole card.
        const auto rect = marginRect(card.cols, card.rows, left, top, right, bottom);
        if (!rect) {
            copyOutSwapped(card, out);
            return kFunctionSpecific;
        }
        copyOutSwapped(card(*rect), out);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_SynthesisIDCard(uint8_t* frontData, int32_t frontWidth,
                                            int32_t frontHeight, uint8_t* backData,
                                            int32_t backWidth, int32_t backHeight, ImageBuffer* out,
                                            int32_t vertical) {
    if (!validInputTriple(frontData, frontWidth, frontHeight)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        // The front is exchanged before the back is looked at.
        cv::Mat front = wrapInput(frontData, frontWidth, frontHeight);
        swapChannelsInPlace(front);
        if (!validInputTriple(backData, backWidth, backHeight)) return kInvalidInput;
        cv::Mat back = wrapInput(backData, backWidth, backHeight);
        swapChannelsInPlace(back);
        copyOutSwapped(composeCardPage(front, back, vertical), out);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_SynthesisIDCardFromPath(const char* frontPath, const char* backPath,
                                                    ImageBuffer* out, int32_t vertical) {
    if (!validOutput(out)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        const cv::Mat front = readColourImage(frontPath);
        if (front.empty()) return kInvalidInput;
        const cv::Mat back = readColourImage(backPath);
        if (back.empty()) return kInvalidInput;
        copyOutSwapped(composeCardPage(front, back, vertical), out);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_ThresholdImage(uint8_t* data, int32_t width, int32_t height,
                                           ImageBuffer* out) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        cv::Mat work = wrapInput(data, width, height);
        swapChannelsInPlace(work);
        // The grey page is working memory kept between calls.
        WorkingBuffer greyMemory(work.total());
        cv::Mat grey = greyMemory.mat(work.rows, work.cols, CV_8UC1);
        cv::cvtColor(work, grey, cv::COLOR_BGR2GRAY);
        // Three equal channels written straight into the caller's memory
        // (equal channels need no exchange back).
        cv::Mat target(grey.rows, grey.cols, CV_8UC3, out->data);
        integralThresholdExpanded(grey, target);
        out->width = grey.cols;
        out->height = grey.rows;
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_SetThresholdValue(int32_t first, int32_t second, int32_t third,
                                              int32_t fourth) {
    setThresholdSettings(first, second, third, fourth);
    return kSuccess;
}

VELLORA_EXPORT int16_t ZELK_MulticolorOptimizeImage(uint8_t* data, int32_t width, int32_t height,
                                                    ImageBuffer* out, int32_t left, int32_t top,
                                                    int32_t right, int32_t bottom) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        cv::Mat work = wrapInput(data, width, height);
        swapChannelsInPlace(work);
        // The result is kept working memory until it is copied out.
        WorkingBuffer resultMemory(work.total() * 3);
        cv::Mat result = resultMemory.mat(work.rows, work.cols, CV_8UC3);
        multicolorOptimizeInto(work, result);
        // Margins all below 3 become 3 (the border row the blur and the
        // whitening cannot settle); a negative margin, or margins that leave
        // no rectangle, give the whole result untrimmed.
        if (left >= 0 && top >= 0 && right >= 0 && bottom >= 0 && left < 3 && top < 3 &&
            right < 3 && bottom < 3) {
            left = top = right = bottom = 3;
        }
        const auto rect = marginRect(result.cols, result.rows, left, top, right, bottom);
        if (!rect) {
            copyOutSwapped(result, out);
            return kFunctionSpecific;
        }
        copyOutSwapped(result(*rect), out);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_ResetImageStyle(uint8_t* data, int32_t width, int32_t height,
                                            ImageBuffer* out, int32_t rotation, int32_t newWidth,
                                            int32_t newHeight, int32_t style) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    // A rescale beyond the matrices' int byte indexing cannot be created:
    // refused before the caller's bytes are exchanged.
    if (newWidth > 0 && newHeight > 0 && std::int64_t{newWidth} * newHeight * 3 > INT_MAX) {
        return kInvalidInput;
    }
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        cv::Mat work = wrapInput(data, width, height);
        swapChannelsInPlace(work);
        copyOutSwapped(resetImageStyle(work, rotation, newWidth, newHeight, style), out);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_GetHouseholderPage(uint8_t* data, int32_t width, int32_t height,
                                               ImageBuffer* out) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        cv::Mat work = wrapInput(data, width, height);
        swapChannelsInPlace(work);
        copyOutAsIs(work, out);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_GetMemberPage(uint8_t* data, int32_t width, int32_t height,
                                          ImageBuffer* out1, ImageBuffer* out2) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out1) || !validOutput(out2)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        cv::Mat work = wrapInput(data, width, height);
        swapChannelsInPlace(work);
        copyOutAsIs(work, out1);
        copyOutAsIs(work, out2);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_SynthesisHMPageFromPath(const char* path1, const char* path2,
                                                    ImageBuffer* out) {
    if (!validOutput(out)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        if (readColourImage(path1).empty()) return kInvalidInput;
        if (readColourImage(path2).empty()) return kInvalidInput;
        // The pages read are not drawn: the result is the blank page.
        copyOutSwapped(makePageCanvas(), out);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_GetBookCornerPoint(uint8_t* data, int32_t width, int32_t height,
                                               CornerQuad* first, CornerQuad* second) {
    // Both records are zeroed on entry, before any check, so that every
    // failure (an exception included) leaves them all zero.
    if (first != nullptr) *first = CornerQuad{};
    if (second != nullptr) *second = CornerQuad{};
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (first == nullptr || second == nullptr) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        // A B, G, R copy of its own: the caller's buffer stays as it is.
        cv::Mat bgr;
        cv::cvtColor(wrapInput(data, width, height), bgr, cv::COLOR_RGB2BGR);
        CornerQuad leftPage{}, rightPage{};
        const int16_t status = legacyBookCorners(bgr, leftPage, rightPage);
        *first = leftPage;
        *second = rightPage;
        return status;
    });
}

VELLORA_EXPORT int16_t ZELK_GetSplitBook(uint8_t* data, int32_t width, int32_t height,
                                         ImageBuffer* leftOut, ImageBuffer* rightOut,
                                         CornerQuad* leftQuad, CornerQuad* rightQuad) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(leftOut) || !validOutput(rightOut) || leftQuad == nullptr ||
        rightQuad == nullptr) {
        return kNullOutput;
    }
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        cv::Mat work = wrapInput(data, width, height);
        swapChannelsInPlace(work);
        LegacyPageSplit split;
        if (!split.prepare(work, *leftQuad, *rightQuad)) return kNothingDetected;
        // The left page is written before the right one is cut.
        const cv::Mat leftPage = split.cutPage(true);
        if (leftPage.empty()) return kNothingDetected;
        copyOutSwapped(leftPage, leftOut);
        const cv::Mat rightPage = split.cutPage(false);
        if (rightPage.empty()) return kNothingDetected;
        copyOutSwapped(rightPage, rightOut);
        return kSuccess;
    });
}

VELLORA_EXPORT int16_t ZELK_OptimizeBook(uint8_t* data, int32_t width, int32_t height,
                                         ImageBuffer* out, int32_t flatten, int32_t enhance) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        cv::Mat work = wrapInput(data, width, height);
        swapChannelsInPlace(work);
        copyOutSwapped(optimizeBookPage(work, flatten, enhance, pageMaskThreshold()), out);
        return kSuccess;
    });
}

}  // extern "C"
