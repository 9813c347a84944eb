/*
 * Turns a face chip into one flat vector of pattern frequencies and measures how far apart two
 * such vectors are. describe() codes each inner pixel by its eight neighbours, maps the code to a
 * bin through a table built on first use, and counts it in the pixel's grid cell. distance()
 * depends on that layout, so both vectors must come from the same grid and bin count.
 */
#include "texture_descriptor.h"

#include <opencv2/imgproc.hpp>

#include <array>

namespace vellora::vireomix {
namespace {

constexpr int kBins = 59;  // 58 uniform patterns and one for all others

// Bin of each 8-bit pattern: patterns with at most two 0/1 transitions
// around the circle get their own bin.
const std::array<unsigned char, 256>& uniformBins() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        int next = 0;
        for (int p = 0; p < 256; ++p) {
            int transitions = 0;
            for (int b = 0; b < 8; ++b) transitions += ((p >> b) & 1) != ((p >> ((b + 1) % 8)) & 1);
            // Uniform patterns take bins 0 to 57 in rising order; 00000101 has four transitions
            // and shares bin 58.
            t[p] = static_cast<unsigned char>(transitions <= 2 ? next++ : kBins - 1);
        }
        return t;
    }();
    return table;
}

}  // namespace

std::vector<float> TextureDescriptor::describe(const cv::Mat& greyChip) {
    CV_Assert(greyChip.type() == CV_8UC1 && greyChip.rows == kInputSide &&
              greyChip.cols == kInputSide);
    // Lighting evened out, then a little smoothing against sensor noise.
    cv::Mat face;
    cv::equalizeHist(greyChip, face);
    cv::GaussianBlur(face, face, cv::Size(3, 3), 0.8);

    const auto& bins = uniformBins();
    const int cell = kInputSide / kGrid;
    std::vector<float> hist(static_cast<std::size_t>(kGrid * kGrid * kBins), 0.0f);
    // The offsets go once around the pixel, so adjacent bits are adjacent neighbours, as the
    // transition count in uniformBins() needs.
    static const int dy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    static const int dx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    for (int y = 1; y < kInputSide - 1; ++y) {
        for (int x = 1; x < kInputSide - 1; ++x) {
            const unsigned char c = face.at<unsigned char>(y, x);
            int code = 0;
            for (int i = 0; i < 8; ++i)
                code |= (face.at<unsigned char>(y + dy[i], x + dx[i]) >= c) << i;
            const int gy = std::min(kGrid - 1, y / cell);
            const int gx = std::min(kGrid - 1, x / cell);
            // Pixel y=30, x=50 lies in row 2, column 4: cell 20, whose bins start at 1180.
            hist[static_cast<std::size_t>((gy * kGrid + gx) * kBins + bins[code])] += 1.0f;
        }
    }
    // Each cell's histogram sums to one.
    for (int g = 0; g < kGrid * kGrid; ++g) {
        float sum = 0;
        for (int b = 0; b < kBins; ++b) sum += hist[static_cast<std::size_t>(g * kBins + b)];
        if (sum > 0)
            for (int b = 0; b < kBins; ++b) hist[static_cast<std::size_t>(g * kBins + b)] /= sum;
    }
    return hist;
}

float TextureDescriptor::distance(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const double s = a[i] + b[i];
        // Bins empty in both are skipped to avoid 0/0. A cell with no shared bins adds 2, so
        // normalised vectors end between 0 and 2.
        if (s > 0) sum += (a[i] - b[i]) * (a[i] - b[i]) / s;
    }
    return static_cast<float>(sum / (kGrid * kGrid));
}

}  // namespace vellora::vireomix
