// Several documents side by side in one frame: every bright region within an
// area window and away from the border gets its own corner set.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "ZELK_ImageProcessingMod.h"

namespace vellora::imgproc {

struct MultiDocumentResult {
    std::int16_t status = 0;  // 1 records used, 0 none (maxCount <= 0), -2 no region
    // One entry per used record, in contour order; an entry without a value
    // keeps its fill pattern (its fallback rectangle was too small).
    std::vector<bool> written;
    std::vector<CornerQuad> quads;
};

// Runs the detection on a three-byte image (byte order irrelevant) for at most
// maxCount records; the caller applies the fill pattern and writes records.
MultiDocumentResult detectDocuments(const cv::Mat& image, std::int32_t maxCount,
                                    std::int32_t minArea, std::int32_t maxArea);

}  // namespace vellora::imgproc
