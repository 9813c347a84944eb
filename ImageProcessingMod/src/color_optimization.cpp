// Flat-field colour optimisation: Young-van Vliet background (sigma 75),
// per-channel division, dark border regions and near-white made white.
#include "color_optimization.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "frame.h"
#include "recursive_gaussian.h"
#include "working_buffers.h"

namespace vellora::imgproc {

namespace {

// Nearest integer of a non-negative value, ties to the even neighbour;
// independent of the floating-point environment's rounding mode.
float roundHalfEven(float value) {
    // The fraction is found by subtraction and compared explicitly, so no rounding call that
    // depends on the current mode is involved.
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction > 0.5f) return floor + 1.0f;
    if (fraction < 0.5f) return floor;
    // Only an exact half gets here: 2.5 stays at 2 and 3.5 goes to 4. A source of 0 gives the
    // value 0.5 in the division table and so stays 0.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

using DivisionTable = std::array<std::uint8_t, 256 * 256>;

// Quotients for every (source, background) byte pair, computed once per rule.
DivisionTable makeDivisionTable(QuotientRounding rounding) {
    DivisionTable t{};
    for (int s = 0; s < 256; ++s) {
        for (int b = 0; b < 256; ++b) {
            // A background of 0 keeps this 255, so the division below never sees a zero divisor.
            std::uint8_t q = 255;
            if (b != 0) {
                // Source 150 over background 200 gives 191.25 + 0.5 = 191.75, which becomes 191
                // when truncated and 192 when rounded to nearest.
                const float value = static_cast<float>(s) / static_cast<float>(b) * 255.0f + 0.5f;
                const float whole = rounding == QuotientRounding::kAddHalfTruncate
                                        ? std::trunc(value)
                                        : roundHalfEven(value);
                // The comparison must precede the cast: 255 over 1 gives about 65025, and
                // converting a float outside the byte range is undefined.
                q = whole >= 255.0f ? 255 : static_cast<std::uint8_t>(whole);
            }
            // The source is the high byte of the index and the background the low byte; the lookup
            // in divideByBackgroundInto relies on the same layout.
            t[s * 256 + b] = q;
        }
    }
    return t;
}

// The first call builds both tables, whichever rule it asks for. Initialisation of local statics
// is thread-safe, and the returned reference stays valid for later calls.
const DivisionTable& divisionTable(QuotientRounding rounding) {
    static const DivisionTable truncated = makeDivisionTable(QuotientRounding::kAddHalfTruncate);
    static const DivisionTable nearest = makeDivisionTable(QuotientRounding::kAddHalfRoundNearest);
    return rounding == QuotientRounding::kAddHalfTruncate ? truncated : nearest;
}

}  // namespace

cv::Mat divideByBackground(const cv::Mat& src, const cv::Mat& background,
                           QuotientRounding rounding) {
    cv::Mat result(src.size(), CV_8UC3);
    divideByBackgroundInto(src, background, result, rounding);
    return result;
}

void divideByBackgroundInto(const cv::Mat& src, const cv::Mat& background, cv::Mat& result,
                            QuotientRounding rounding) {
    CV_Assert(src.type() == CV_8UC3 && background.type() == CV_8UC3 &&
              src.size() == background.size());
    CV_Assert(result.type() == CV_8UC3 && result.size() == src.size());
    // Fetched before the parallel loop, so the workers share a finished table that they only read.
    const DivisionTable& table = divisionTable(rounding);
    cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& r) {
        for (int y = r.start; y < r.end; ++y) {
            const std::uint8_t* s = src.ptr<std::uint8_t>(y);
            const std::uint8_t* b = background.ptr<std::uint8_t>(y);
            std::uint8_t* d = result.ptr<std::uint8_t>(y);
            const int n = src.cols * 3;
            // Each output byte depends only on the two input bytes at its own position, so rows
            // can run in any order.
            for (int i = 0; i < n; ++i) d[i] = table[s[i] * 256 + b[i]];
        }
    });
}

void fillDarkBorderBlobs(const cv::Mat& source, cv::Mat& target, int level,
                         const cv::Scalar& colour) {
    cv::Mat grey;
    cv::cvtColor(source, grey, cv::COLOR_BGR2GRAY);
    // Inverted, because findContours traces non-zero pixels: grey values up to and including level
    // become 255.
    cv::threshold(grey, grey, level, 255, cv::THRESH_BINARY_INV);
    cv::medianBlur(grey, grey, 3);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(grey, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (touchesBorderBand(contours[i], source.cols, source.rows, 3)) {
            // Filling an outer contour also covers lighter areas enclosed by the blob.
            cv::drawContours(target, contours, static_cast<int>(i), colour, cv::FILLED, cv::LINE_8);
        }
    }
}

cv::Mat multicolorOptimize(const cv::Mat& bgr) {
    cv::Mat result(bgr.size(), CV_8UC3);
    multicolorOptimizeInto(bgr, result);
    return result;
}

// The result must not share memory with bgr, because the search for dark regions reads bgr again
// after the division has overwritten result.
void multicolorOptimizeInto(const cv::Mat& bgr, cv::Mat& result) {
    CV_Assert(bgr.type() == CV_8UC3 && result.type() == CV_8UC3 && result.size() == bgr.size());
    {
        // The background lives only until the division is done.
        WorkingBuffer backgroundMemory(bgr.total() * 3);
        cv::Mat background = backgroundMemory.mat(bgr.rows, bgr.cols, CV_8UC3);
        youngVanVlietBlurInto(bgr, kBackgroundSigma, background);
        divideByBackgroundInto(bgr, background, result, QuotientRounding::kAddHalfTruncate);
    }

    // Dark regions reaching the border (the desk around the page, a shadow):
    // found on the input, grown by dilation, painted white on the result.
    cv::Mat dark;
    // The quotient would hide these regions: a uniform desk of grey 30 over a background of 30
    // divides to 255.
    cv::cvtColor(bgr, dark, cv::COLOR_BGR2GRAY);
    cv::threshold(dark, dark, 35, 255, cv::THRESH_BINARY_INV);
    // An empty kernel means 3x3, so two passes take two pixels off each side and remove strips up
    // to four pixels wide. With the default border value the image edge itself does not erode, so
    // regions lying on it stay attached.
    cv::erode(dark, dark, cv::Mat(), cv::Point(-1, -1), 2);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(dark, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat borderMask = cv::Mat::zeros(bgr.size(), CV_8UC1);
    bool anyAtBorder = false;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (touchesBorderBand(contours[i], bgr.cols, bgr.rows, 3)) {
            cv::drawContours(borderMask, contours, static_cast<int>(i), cv::Scalar(255), cv::FILLED,
                             cv::LINE_8);
            anyAtBorder = true;
        }
    }
    if (anyAtBorder) {
        // Five passes grow the regions by five pixels: two make up for the erosion, three reach
        // past the original outline into the soft transition.
        cv::dilate(borderMask, borderMask, cv::Mat(), cv::Point(-1, -1), 5);
        // Traced anew because grown regions may have merged; this replaces the earlier contours.
        cv::findContours(borderMask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        for (std::size_t i = 0; i < contours.size(); ++i) {
            cv::drawContours(result, contours, static_cast<int>(i), cv::Scalar::all(255),
                             cv::FILLED, cv::LINE_8);
        }
    }

    // Near-white to white.
    cv::parallel_for_(cv::Range(0, result.rows), [&](const cv::Range& r) {
        for (int y = r.start; y < r.end; ++y) {
            std::uint8_t* p = result.ptr<std::uint8_t>(y);
            for (int x = 0; x < result.cols; ++x, p += 3) {
                // All three channels must pass, so a pale tint such as 255, 255, 235 is kept.
                if (p[0] > 235 && p[1] > 235 && p[2] > 235) p[0] = p[1] = p[2] = 255;
            }
        }
    });
}

}  // namespace vellora::imgproc
