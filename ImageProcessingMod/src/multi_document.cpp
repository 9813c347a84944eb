// Several documents side by side in one frame: every bright region within an
// area window and away from the border gets its own corner set.
#include "multi_document.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "corner_detection.h"
#include "frame.h"
#include "threshold.h"

namespace vellora::imgproc {

namespace {
constexpr int kRegionBorderBand = 3;
}

MultiDocumentResult detectDocuments(const cv::Mat& image, std::int32_t maxCount,
                                    std::int32_t minArea, std::int32_t maxArea) {
    MultiDocumentResult result;
    cv::Mat grey;
    Histogram histogram;
    luminanceHistogram(image, grey, histogram);
    const int level = detectionLevel(histogram);

    // Only shrunk, so that neighbouring documents stay apart.
    cv::threshold(grey, grey, level, 255, cv::THRESH_BINARY);
    cv::erode(grey, grey, cv::Mat(), cv::Point(-1, -1), 3);

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(grey, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty()) {
        result.status = kNothingDetected;
        return result;
    }

    // Area window (inclusive, single precision) and the border band.
    const float lowest = static_cast<float>(minArea);
    const float highest = static_cast<float>(maxArea);
    std::vector<std::vector<cv::Point>> kept;
    for (auto& c : contours) {
        const float area = static_cast<float>(std::fabs(cv::contourArea(c)));
        if (lowest > area || area > highest) continue;
        if (touchesBorderBand(c, image.cols, image.rows, kRegionBorderBand)) continue;
        kept.push_back(std::move(c));
    }
    if (kept.empty()) {
        result.status = kNothingDetected;
        return result;
    }

    LineStageOptions options;
    options.borderBand = false;
    options.sizeCheck = false;
    for (std::size_t i = 0; i < kept.size() && static_cast<std::int64_t>(i) < maxCount; ++i) {
        grey.setTo(0);
        cv::drawContours(grey, kept, static_cast<int>(i), cv::Scalar(255), 1, cv::LINE_8);
        CornerQuad quad{};
        bool written = fitQuadFromOutline(grey, options, quad) == LineStageResult::kCorners;
        if (!written) written = minAreaRectCorners(kept[i], quad) == kSuccessFallback;
        result.written.push_back(written);
        result.quads.push_back(quad);
    }
    result.status = result.quads.empty() ? kFunctionSpecific : kSuccess;
    return result;
}

}  // namespace vellora::imgproc
