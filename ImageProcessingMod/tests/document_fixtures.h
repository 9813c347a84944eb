// Drawn fixtures and helpers shared by the document tests: the library loaded
// from the program directory, frames with sheets and cards, buffer helpers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "ZELK_ImageProcessingMod.h"
#include "loaded_library.h"

namespace vellora::imgproc::testing {

// The delivered .so and its document exports, resolved by name.
struct DocumentExports {
    vellora::testing::LoadedLibrary lib{"ZELK_ImageProcessingMod"};
    decltype(&ZELK_GetRectCornerPoint) getRectCornerPoint =
        lib.symbol<decltype(ZELK_GetRectCornerPoint)>("ZELK_GetRectCornerPoint");
    decltype(&ZELK_GetMoreRectPoint) getMoreRectPoint =
        lib.symbol<decltype(ZELK_GetMoreRectPoint)>("ZELK_GetMoreRectPoint");
    decltype(&ZELK_CutRequestedROI) cutRequestedROI =
        lib.symbol<decltype(ZELK_CutRequestedROI)>("ZELK_CutRequestedROI");
    decltype(&ZELK_CurrentColorModel2BGR) currentColorModel2BGR =
        lib.symbol<decltype(ZELK_CurrentColorModel2BGR)>("ZELK_CurrentColorModel2BGR");
    decltype(&ZELK_GetVersionInformation) getVersionInformation =
        lib.symbol<decltype(ZELK_GetVersionInformation)>("ZELK_GetVersionInformation");

    static DocumentExports& instance() {
        static DocumentExports exports;
        return exports;
    }
};

using Corners = std::array<cv::Point2f, 4>;

// The corners of a w x h rectangle centred at centre, turned by degrees
// (clockwise on screen), in outline order starting at the top-left corner.
inline Corners rotatedRectangle(cv::Point2f centre, float w, float h, float degrees) {
    const float r = degrees * static_cast<float>(CV_PI) / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const cv::Point2f local[4] = {
        {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    Corners out;
    for (int i = 0; i < 4; ++i) {
        out[i] =
            centre + cv::Point2f(local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c);
    }
    return out;
}

inline std::vector<cv::Point> toPolygon(const std::vector<cv::Point2f>& points) {
    std::vector<cv::Point> poly;
    for (const auto& p : points) poly.emplace_back(cvRound(p.x), cvRound(p.y));
    return poly;
}

// A camera-like frame: dark desk (grey 35 +- noise), the given bright
// polygons (grey 225 +- noise), three bytes per pixel in R, G, B order.
inline cv::Mat drawFrame(cv::Size size, const std::vector<std::vector<cv::Point2f>>& sheets,
                         double noiseSigma = 6.0) {
    cv::Mat frame(size, CV_8UC3, cv::Scalar(30, 36, 40));
    for (const auto& sheet : sheets) {
        const std::vector<cv::Point> poly = toPolygon(sheet);
        cv::fillPoly(frame, std::vector<std::vector<cv::Point>>{poly}, cv::Scalar(230, 226, 220),
                     cv::LINE_8);
    }
    if (noiseSigma > 0) {
        cv::Mat noise(size, CV_16SC3);
        cv::RNG rng(0x5eed);
        rng.fill(noise, cv::RNG::NORMAL, 0, noiseSigma);
        cv::Mat mixed;
        frame.convertTo(mixed, CV_16SC3);
        mixed += noise;
        mixed.convertTo(frame, CV_8UC3);
    }
    return frame;
}

inline std::vector<cv::Point2f> toVector(const Corners& c) {
    return {c.begin(), c.end()};
}

inline cv::Point2f slot(const CornerQuad& q, int s) {
    return cv::Point2f(static_cast<float>(q.q[2 * s]), static_cast<float>(q.q[2 * s + 1]));
}

// Points for slots 0, 1, 2, 3.
inline CornerQuad quadFromSlots(const std::vector<cv::Point>& slots) {
    CornerQuad q{};
    for (int s = 0; s < 4; ++s) {
        q.q[2 * s] = slots[s].x;
        q.q[2 * s + 1] = slots[s].y;
    }
    return q;
}

inline CornerQuad filledQuad(std::int32_t value) {
    CornerQuad q;
    for (auto& v : q.q) v = value;
    return q;
}

inline bool sameQuad(const CornerQuad& a, const CornerQuad& b) {
    for (int i = 0; i < 8; ++i) {
        if (a.q[i] != b.q[i]) return false;
    }
    return true;
}

// Index of the true corner nearest to p and its distance.
inline std::pair<int, float> nearestCorner(const std::vector<cv::Point2f>& truth, cv::Point2f p) {
    int best = 0;
    float bestDistance = 1e30f;
    for (int i = 0; i < static_cast<int>(truth.size()); ++i) {
        const float d = static_cast<float>(cv::norm(truth[i] - p));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return {best, bestDistance};
}

// Checks that every slot lies within tolerance of a distinct true corner
// (given in outline order) and that slots 2, 0, 3, 1 go around the outline.
inline void expectQuadTraces(const CornerQuad& quad, const std::vector<cv::Point2f>& truth,
                             float tolerance) {
    int index[4];
    for (int s = 0; s < 4; ++s) {
        const auto [i, d] = nearestCorner(truth, slot(quad, s));
        EXPECT_LE(d, tolerance) << "slot " << s << " at " << slot(quad, s);
        index[s] = i;
    }
    const int order[4] = {index[2], index[0], index[3], index[1]};
    const int step = (order[1] - order[0] + 4) % 4;
    EXPECT_TRUE(step == 1 || step == 3) << "slots 2 and 0 are not neighbours";
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ((order[(k + 1) % 4] - order[k] + 4) % 4, step)
            << "slots 2, 0, 3, 1 do not go around the outline";
    }
}

// Byte-wise copy of a frame's pixels, as the caller's buffer.
inline std::vector<std::uint8_t> bytesOf(const cv::Mat& image) {
    CV_Assert(image.isContinuous());
    return std::vector<std::uint8_t>(image.data, image.data + image.total() * image.elemSize());
}

inline cv::Mat viewOf(std::vector<std::uint8_t>& bytes, int width, int height) {
    return cv::Mat(height, width, CV_8UC3, bytes.data());
}

inline cv::Mat swapped(const cv::Mat& image) {
    cv::Mat out;
    cv::cvtColor(image, out, cv::COLOR_BGR2RGB);
    return out;
}

inline bool identical(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Output record with its own storage sized for width x height pixels.
struct OutputImage {
    std::vector<std::uint8_t> storage;
    ImageBuffer record{};
    explicit OutputImage(std::size_t pixels) : storage(pixels * 3 + 64, 0xAB) {
        record.data = storage.data();
        record.width = -7;
        record.height = -7;
    }
    cv::Mat view() { return cv::Mat(record.height, record.width, CV_8UC3, storage.data()); }
};

}  // namespace vellora::imgproc::testing
