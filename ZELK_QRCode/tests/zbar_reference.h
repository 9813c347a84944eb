// The reference the library is checked against: the same frame converted to
// grey and read by zbar directly (through zbar's C++ wrapper).
#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "qr_frames.h"

namespace zelk::qrcode::testing {

struct ReferenceSymbol {
    int type = 0;
    Bytes data;
    std::vector<cv::Point> location;
};

// Every symbol of an R, G, B frame, in zbar's order.
std::vector<ReferenceSymbol> referenceDecode(const cv::Mat& rgbFrame);

}  // namespace zelk::qrcode::testing
