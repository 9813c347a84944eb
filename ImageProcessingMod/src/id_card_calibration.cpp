// Identity-card orientation: Otsu's level with truncated single-precision
// sums, red print removed, 5 x 5 erosion, densest dark row decides 180 turns.
#include "id_card_calibration.h"

#include <array>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "color_optimization.h"
#include "frame.h"

namespace vellora::imgproc {

namespace {

// Adds in single precision and truncates the sum to an integer.
inline std::int32_t addTruncated(std::int32_t accumulator, float value) {
    // A float holds 24 significant bits, so above 16777216 small additions can vanish: 16777216 +
    // 1 stays 16777216.
    return static_cast<std::int32_t>(static_cast<float>(accumulator) + value);
}

// Red print (red above green by more than 50) becomes white.
void removeRed(cv::Mat& bgr) {
    for (int y = 0; y < bgr.rows; ++y) {
        std::uint8_t* p = bgr.ptr<std::uint8_t>(y);
        for (int x = 0; x < bgr.cols; ++x, p += 3) {
            // Bytes are B, G, R, so p[2] is red. Red 180 over green 120 turns white, 170 over 120
            // stays, and blue is not consulted.
            if (int{p[2]} - int{p[1]} > 50) p[0] = p[1] = p[2] = 255;
        }
    }
}

}  // namespace

int otsuLevelTruncated(const cv::Mat& grey) {
    CV_Assert(grey.type() == CV_8UC1);
    std::array<std::int32_t, 256> histogram{};
    for (int y = 0; y < grey.rows; ++y) {
        const std::uint8_t* g = grey.ptr<std::uint8_t>(y);
        for (int x = 0; x < grey.cols; ++x) ++histogram[g[x]];
    }
    std::int32_t total = 0;
    std::int32_t weightedTotal = 0;
    for (int v = 0; v < 256; ++v) {
        total = addTruncated(total, static_cast<float>(histogram[v]));
        weightedTotal =
            addTruncated(weightedTotal, static_cast<float>(v) * static_cast<float>(histogram[v]));
    }

    int level = 150;
    float best = 0.0f;
    std::int32_t darkCount = 0;
    std::int32_t darkWeighted = 0;
    for (int i = 1; i < 256; ++i) {
        darkCount = addTruncated(darkCount, static_cast<float>(histogram[i - 1]));
        darkWeighted = addTruncated(
            darkWeighted, static_cast<float>(i - 1) * static_cast<float>(histogram[i - 1]));
        const std::int32_t brightCount = total - darkCount;
        // An empty side has no mean and would divide by zero. An image of one single grey skips
        // every candidate and keeps 150.
        if (darkCount <= 0 || brightCount <= 0) continue;
        const float w0 = static_cast<float>(darkCount) / static_cast<float>(total);
        const float mu0 = static_cast<float>(darkWeighted) / static_cast<float>(darkCount);
        const float mu1 =
            static_cast<float>(weightedTotal - darkWeighted) / static_cast<float>(brightCount);
        const float score = (1.0f - w0) * w0 * (mu0 - mu1) * (mu0 - mu1);
        // With counts only at 50 and 200, every i from 51 to 200 splits them alike; the strict
        // comparison keeps 51.
        if (score > best) {
            best = score;
            level = i;
        }
    }
    return level;
}

int densestDarkRow(const cv::Mat& card) {
    // removeRed writes in place; the copy keeps the caller's colours intact.
    cv::Mat copy = card.clone();
    removeRed(copy);
    cv::Mat grey;
    cv::cvtColor(copy, grey, cv::COLOR_BGR2GRAY);
    const int level = otsuLevelTruncated(grey);
    cv::threshold(grey, grey, level, 255, cv::THRESH_BINARY);
    // Erosion takes the darkest neighbour, so dark print grows by two pixels each way and thin
    // strokes weigh more in the row counts.
    cv::erode(grey, grey, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));

    std::vector<std::int32_t> darkPerRow(grey.rows, 0);
    for (int y = 0; y < grey.rows; ++y) {
        darkPerRow[y] = grey.cols - cv::countNonZero(grey.row(y));
    }
    int densest = 0;
    std::int32_t most = 0;
    // Skips 20 rows at each end; with 40 rows or fewer the loop never runs and the result is 0.
    for (int y = 20; y <= grey.rows - 21; ++y) {
        if (darkPerRow[y] > most) {
            most = darkPerRow[y];
            densest = y;
        }
    }
    return densest;
}

cv::Mat orientCard(const cv::Mat& straightened) {
    // Both branches yield separate pixels, so the painting below does not reach the caller's
    // image.
    cv::Mat card = straightened.rows > straightened.cols ? rotateImage(straightened, 90)
                                                         : straightened.clone();
    // Must precede the row count, which would otherwise take dark border blobs for print.
    fillDarkBorderBlobs(card, card, 140, cv::Scalar::all(255));
    // With 589 rows the half is 294: a densest row of 293 turns the card, 294 leaves it.
    if (densestDarkRow(card) < card.rows / 2) card = rotateImage(card, 180);
    return card;
}

}  // namespace vellora::imgproc
