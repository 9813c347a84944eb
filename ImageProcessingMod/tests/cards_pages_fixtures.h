// Helpers shared by the card, binarisation, colour and page tests: the
// library's card and page exports resolved by name from the built .so, and
// small drawn pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "ZELK_ImageProcessingMod.h"
#include "document_fixtures.h"
#include "loaded_library.h"

namespace vellora::imgproc::testing {

#define VELLORA_RESOLVE(name) lib.symbol<decltype(ZELK_##name)>("ZELK_" #name)

// The delivered .so and its card, page and legacy book exports.
struct CardsPagesExports {
    vellora::testing::LoadedLibrary lib{"ZELK_ImageProcessingMod"};
    decltype(&ZELK_CalibrateIDCard) calibrateIDCard = VELLORA_RESOLVE(CalibrateIDCard);
    decltype(&ZELK_SynthesisIDCard) synthesisIDCard = VELLORA_RESOLVE(SynthesisIDCard);
    decltype(&ZELK_SynthesisIDCardFromPath) synthesisIDCardFromPath =
        VELLORA_RESOLVE(SynthesisIDCardFromPath);
    decltype(&ZELK_ThresholdImage) thresholdImage = VELLORA_RESOLVE(ThresholdImage);
    decltype(&ZELK_SetThresholdValue) setThresholdValue = VELLORA_RESOLVE(SetThresholdValue);
    decltype(&ZELK_MulticolorOptimizeImage) multicolorOptimizeImage =
        VELLORA_RESOLVE(MulticolorOptimizeImage);
    decltype(&ZELK_ResetImageStyle) resetImageStyle = VELLORA_RESOLVE(ResetImageStyle);
    decltype(&ZELK_GetHouseholderPage) getHouseholderPage = VELLORA_RESOLVE(GetHouseholderPage);
    decltype(&ZELK_GetMemberPage) getMemberPage = VELLORA_RESOLVE(GetMemberPage);
    decltype(&ZELK_SynthesisHMPageFromPath) synthesisHMPageFromPath =
        VELLORA_RESOLVE(SynthesisHMPageFromPath);
    decltype(&ZELK_GetBookCornerPoint) getBookCornerPoint = VELLORA_RESOLVE(GetBookCornerPoint);
    decltype(&ZELK_GetSplitBook) getSplitBook = VELLORA_RESOLVE(GetSplitBook);
    decltype(&ZELK_OptimizeBook) optimizeBook = VELLORA_RESOLVE(OptimizeBook);

    static CardsPagesExports& instance() {
        static CardsPagesExports exports;
        return exports;
    }
};

#undef VELLORA_RESOLVE

// Largest fixed-size result: the 2200 x 3110 page.
constexpr std::size_t kPagePixels = std::size_t{ZELK_PAGE_CANVAS_WIDTH} * ZELK_PAGE_CANVAS_HEIGHT;

// A CornerQuad of an axis-aligned rectangle (x, y, w, h): slot 0 top-left,
// slot 1 bottom-right, slot 2 bottom-left, slot 3 top-right, as the
// detectors write an upright document.
inline CornerQuad rectangleQuad(const cv::Rect& r) {
    return quadFromSlots({cv::Point(r.x, r.y), cv::Point(r.x + r.width, r.y + r.height),
                          cv::Point(r.x, r.y + r.height), cv::Point(r.x + r.width, r.y)});
}

// The caller's buffer must be untouched: every byte still the fill pattern
// and the size fields as OutputImage left them.
inline bool untouched(const OutputImage& out) {
    if (out.record.width != -7 || out.record.height != -7) return false;
    for (std::uint8_t b : out.storage) {
        if (b != 0xAB) return false;
    }
    return true;
}

// Rows of dark "print" (bars of grey `ink`) drawn into rect on image.
inline void drawPrint(cv::Mat& image, const cv::Rect& rect, const cv::Scalar& ink,
                      int lineHeight = 6, int lineGap = 10) {
    for (int y = rect.y; y + lineHeight <= rect.y + rect.height; y += lineHeight + lineGap) {
        for (int x = rect.x; x < rect.x + rect.width; x += 37) {
            const int w = std::min(28, rect.x + rect.width - x);
            cv::rectangle(image, cv::Rect(x, y, w, lineHeight), ink, cv::FILLED);
        }
    }
}

}  // namespace vellora::imgproc::testing
