// Young-van Vliet recursive Gaussian (third-order IIR, forward and backward
// passes per axis) in single precision, for three-channel 8-bit images.
#include "recursive_gaussian.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>

#include "working_buffers.h"

namespace vellora::imgproc {

YoungVanVlietCoefficients youngVanVlietCoefficients(float sigma) {
    float q;
    if (sigma >= 2.5f) {
        q = 0.98711f * sigma - 0.96330f;
    } else if (sigma >= 0.5f) {
        q = 3.97156f - 4.14554f * std::sqrt(1.0f - 0.26891f * sigma);
    } else {
        q = 0.1147705f;
    }
    const float q2 = q * q;
    const float q3 = q2 * q;
    YoungVanVlietCoefficients c{};
    c.b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    c.b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
    c.b2 = -(1.4281f * q2 + 1.26661f * q3);
    c.b3 = 0.422205f * q3;
    c.B = 1.0f - (c.b1 + c.b2 + c.b3) / c.b0;
    return c;
}

namespace {

// Rows handled together by the horizontal pass; their samples are interleaved
// so that the recursion runs over independent lanes side by side.
constexpr int kRowBlock = 16;
// Floats per strip of the vertical pass (one task of the parallel loop).
constexpr int kColumnStrip = 2048;

// One recursion step over `lanes` independent lines:
// out = B * in + (b1 * p1 + b2 * p2 + b3 * p3) / b0, four lanes at a time
// (the vector operations round exactly as the scalar ones, no fused
// multiply-add), the remainder one by one.
inline void recursionStep(float* __restrict sample, const float* __restrict p1,
                          const float* __restrict p2, const float* __restrict p3, int lanes,
                          const YoungVanVlietCoefficients& c) {
    int j = 0;
#if CV_SIMD128
    const cv::v_float32x4 B = cv::v_setall_f32(c.B), b0 = cv::v_setall_f32(c.b0),
                          b1 = cv::v_setall_f32(c.b1), b2 = cv::v_setall_f32(c.b2),
                          b3 = cv::v_setall_f32(c.b3);
    for (; j + 4 <= lanes; j += 4) {
        const cv::v_float32x4 x = cv::v_load(sample + j);
        const cv::v_float32x4 history =
            b1 * cv::v_load(p1 + j) + b2 * cv::v_load(p2 + j) + b3 * cv::v_load(p3 + j);
        cv::v_store(sample + j, B * x + history / b0);
    }
#endif
    for (; j < lanes; ++j) {
        sample[j] = c.B * sample[j] + (c.b1 * p1[j] + c.b2 * p2[j] + c.b3 * p3[j]) / c.b0;
    }
}

// Truncation toward zero, limited to 0..255.
inline void truncateToBytes(const float* __restrict values, std::uint8_t* __restrict bytes,
                            int lanes) {
    int j = 0;
#if CV_SIMD128
    for (; j + 16 <= lanes; j += 16) {
        const cv::v_int16x8 low = cv::v_pack(cv::v_trunc(cv::v_load(values + j)),
                                             cv::v_trunc(cv::v_load(values + j + 4)));
        const cv::v_int16x8 high = cv::v_pack(cv::v_trunc(cv::v_load(values + j + 8)),
                                              cv::v_trunc(cv::v_load(values + j + 12)));
        cv::v_store(bytes + j, cv::v_pack_u(low, high));
    }
#endif
    for (; j < lanes; ++j) {
        const int v = static_cast<int>(values[j]);
        bytes[j] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
}

// Forward then backward recursion over `count` samples of `lanes` lines;
// sample i of lane j is data[i * stride + j]. Before each line's first sample
// (forward) and after its last (backward) the recursion sees the edge sample
// of this pass's input three times. When bytes is set, the backward pass also
// writes each finished sample truncated to bytes[i * byteStride + j].
void filterLanes(float* data, int count, int lanes, std::size_t stride,
                 const YoungVanVlietCoefficients& c, std::uint8_t* bytes = nullptr,
                 std::size_t byteStride = 0) {
    std::vector<float> edges(static_cast<std::size_t>(lanes) * 2);
    float* first = edges.data();
    float* last = edges.data() + lanes;
    std::memcpy(first, data, sizeof(float) * lanes);
    std::memcpy(last, data + (count - 1) * stride, sizeof(float) * lanes);

    auto row = [&](int i) -> float* { return data + static_cast<std::size_t>(i) * stride; };
    for (int i = 0; i < count; ++i) {
        const float* p1 = i >= 1 ? row(i - 1) : first;
        const float* p2 = i >= 2 ? row(i - 2) : first;
        const float* p3 = i >= 3 ? row(i - 3) : first;
        recursionStep(row(i), p1, p2, p3, lanes, c);
    }
    for (int i = count - 1; i >= 0; --i) {
        const float* n1 = i + 1 < count ? row(i + 1) : last;
        const float* n2 = i + 2 < count ? row(i + 2) : last;
        const float* n3 = i + 3 < count ? row(i + 3) : last;
        recursionStep(row(i), n1, n2, n3, lanes, c);
        if (bytes != nullptr) truncateToBytes(row(i), bytes + i * byteStride, lanes);
    }
}

// Horizontal pass for rows [begin, end): the 8-bit rows are read into a block
// laid out column by column (lane = row * 3 + channel), filtered, and written
// as float rows into plane.
void horizontalPass(const cv::Mat& bgr, cv::Mat& plane, int begin, int end,
                    const YoungVanVlietCoefficients& c) {
    const int cols = bgr.cols;
    std::vector<float> block(static_cast<std::size_t>(cols) * kRowBlock * 3);
    for (int y0 = begin; y0 < end; y0 += kRowBlock) {
        const int rowsHere = std::min(kRowBlock, end - y0);
        const int lanes = rowsHere * 3;
        for (int r = 0; r < rowsHere; ++r) {
            const std::uint8_t* src = bgr.ptr<std::uint8_t>(y0 + r);
            float* dst = block.data() + r * 3;
            for (int x = 0; x < cols; ++x, src += 3, dst += lanes) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
        filterLanes(block.data(), cols, lanes, static_cast<std::size_t>(lanes), c);
        for (int r = 0; r < rowsHere; ++r) {
            const float* src = block.data() + r * 3;
            float* dst = plane.ptr<float>(y0 + r);
            for (int x = 0; x < cols; ++x, src += lanes, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
    }
}

}  // namespace

cv::Mat youngVanVlietBlur(const cv::Mat& bgr, float sigma) {
    cv::Mat blurred(bgr.size(), CV_8UC3);
    youngVanVlietBlurInto(bgr, sigma, blurred);
    return blurred;
}

void youngVanVlietBlurInto(const cv::Mat& bgr, float sigma, cv::Mat& blurred) {
    CV_Assert(bgr.type() == CV_8UC3 && !bgr.empty());
    CV_Assert(blurred.type() == CV_8UC3 && blurred.size() == bgr.size());
    const YoungVanVlietCoefficients c = youngVanVlietCoefficients(sigma);
    const int rows = bgr.rows;
    const int lanesPerRow = bgr.cols * 3;

    // The float plane is lent from the working-buffer cache; the horizontal
    // pass writes every sample before anything reads it.
    WorkingBuffer planeMemory(static_cast<std::size_t>(rows) * bgr.cols * 3 * sizeof(float));
    cv::Mat plane = planeMemory.mat(rows, bgr.cols, CV_32FC3);
    const int rowBlocks = (rows + kRowBlock - 1) / kRowBlock;
    cv::parallel_for_(cv::Range(0, rowBlocks), [&](const cv::Range& r) {
        horizontalPass(bgr, plane, r.start * kRowBlock, std::min(rows, r.end * kRowBlock), c);
    });

    const int strips = (lanesPerRow + kColumnStrip - 1) / kColumnStrip;
    cv::parallel_for_(cv::Range(0, strips), [&](const cv::Range& r) {
        for (int s = r.start; s < r.end; ++s) {
            const int offset = s * kColumnStrip;
            const int lanes = std::min(kColumnStrip, lanesPerRow - offset);
            filterLanes(plane.ptr<float>(0) + offset, rows, lanes, plane.step1(), c,
                        blurred.ptr<std::uint8_t>(0) + offset, blurred.step1());
        }
    });
}

}  // namespace vellora::imgproc
