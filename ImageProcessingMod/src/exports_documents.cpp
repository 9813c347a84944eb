// C exports for document work: corner detection, multi-document detection,
// perspective crop, colour-model conversion and the version number. Each
// checks its arguments, runs the internals and turns any exception into -1.
#include <cstdint>
#include <opencv2/imgproc.hpp>

#include "ZELK_ImageProcessingMod.h"
#include "corner_detection.h"
#include "frame.h"
#include "multi_document.h"
#include "perspective_crop.h"
#include "vellora/c_boundary.h"

using namespace vellora::imgproc;

extern "C" {

VELLORA_EXPORT int16_t ZELK_GetRectCornerPoint(uint8_t* data, int32_t width, int32_t height,
                                               CornerQuad* out, int32_t detectMode) {
    // Zeroed on entry, before any check: every failure (an exception
    // included) leaves the record all zero.
    if (out != nullptr) *out = CornerQuad{};
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (out == nullptr) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&] {
        CornerQuad quad{};
        const int16_t status =
            detectDocumentCorners(wrapInput(data, width, height), detectMode, quad);
        *out = quad;
        return status;
    });
}

VELLORA_EXPORT int16_t ZELK_GetMoreRectPoint(uint8_t* data, int32_t width, int32_t height,
                                             CornerQuad** quads, int32_t maxCount, int32_t minArea,
                                             int32_t maxArea) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (maxCount > 0) {
        if (quads == nullptr) return kNullOutput;
        for (int32_t i = 0; i < maxCount; ++i) {
            if (quads[i] == nullptr) return kNullOutput;
        }
    }
    // Every record carries its own index unless a document is written into
    // it; filled before the detection runs, so an exception leaves the pattern.
    for (int32_t i = 0; i < maxCount; ++i) {
        for (int32_t& v : quads[i]->q) v = i;
    }
    return vellora::guardedCall<int16_t>(kInvalidInput, [&] {
        const MultiDocumentResult found =
            detectDocuments(wrapInput(data, width, height), maxCount, minArea, maxArea);
        for (int32_t i = 0; i < maxCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (k < found.written.size() && found.written[k]) *quads[i] = found.quads[k];
        }
        return found.status;
    });
}

VELLORA_EXPORT int16_t ZELK_CutRequestedROI(uint8_t* data, int32_t width, int32_t height,
                                            ImageBuffer* out, CornerQuad* corners, int32_t left,
                                            int32_t top, int32_t right, int32_t bottom,
                                            int32_t cleanBorder) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    if (corners == nullptr) return kInvalidInput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&]() -> int16_t {
        // Corners too far apart, or a straightened image too large to
        // create: refused before the caller's buffer is touched.
        std::optional<StraightenPlan> plan;
        if (!planFromCorners(*corners, plan)) return kInvalidInput;
        const bool wholeImage = !plan;

        cv::Mat work = wrapInput(data, width, height);
        if (wholeImage) {
            swapChannelsInPlace(work);
            copyOutSwapped(work, out);
            return kFunctionSpecific;
        }

        const cv::Size size = straightenedSize(*plan, work.size());
        const auto rect = marginRect(size.width, size.height, left, top, right, bottom);
        const int16_t status = rect ? kSuccess : kFunctionSpecific;
        // Output memory that overlaps the input (one buffer for both) must not
        // be written while the warp still reads it.
        const auto inputBegin = reinterpret_cast<std::uintptr_t>(data);
        const auto outputBegin = reinterpret_cast<std::uintptr_t>(out->data);
        const bool separate =
            outputBegin + size.area() * std::uintptr_t{3} <= inputBegin ||
            outputBegin >= inputBegin + static_cast<std::uintptr_t>(width) * height * 3;
        if (separate && cleanBorder != 1 && (!rect || rect->size() == size)) {
            // The whole straightened image is the result: warp the caller's
            // R, G, B bytes straight into the output (the warp treats every
            // channel alike, so this equals warping the exchanged B, G, R
            // image and exchanging back), then leave the input in B, G, R.
            cv::Mat target(size, CV_8UC3, out->data);
            straightenInto(work, *plan, target);
            swapChannelsInPlace(work);
            out->width = size.width;
            out->height = size.height;
            return status;
        }

        swapChannelsInPlace(work);
        cv::Mat straight = straighten(work, *plan);
        // Light grey over dark blobs reaching the border (B, G, R = 219, 221, 215).
        if (cleanBorder == 1) cleanBorderBlobs(straight, cv::Scalar(219, 221, 215));
        copyOutSwapped(rect ? straight(*rect) : straight, out);
        return status;
    });
}

VELLORA_EXPORT int16_t ZELK_CurrentColorModel2BGR(uint8_t* data, int32_t width, int32_t height,
                                                  ImageBuffer* out, int32_t model) {
    if (!validInputTriple(data, width, height)) return kInvalidInput;
    if (!validOutput(out)) return kNullOutput;
    return vellora::guardedCall<int16_t>(kInvalidInput, [&] {
        cv::Mat converted;
        cv::cvtColor(wrapInput(data, width, height), converted, colorModelConversionCode(model));
        copyOutAsIs(converted, out);
        return static_cast<int16_t>(kSuccess);
    });
}

VELLORA_EXPORT float ZELK_GetVersionInformation(void) {
    return kVersion;
}

}  // extern "C"
