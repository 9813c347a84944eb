// Three-box Gaussian (the published three-box approximation): box widths from
// sigma, running-sum box passes with replicated ends, means rounded half away
// from zero after every 1-D pass.
#include "box_gaussian.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pixel_loop.h"

namespace zelk::book {

// Widths come out odd, so callers' (w - 1) / 2 is an exact radius and each window centres on its
// pixel. A sigma of 0 gives 1, 1, 1, which leaves whole values unchanged.
std::array<int, 3> boxGaussianWidths(double sigma) {
    const double s2 = 12.0 * sigma * sigma;
    const double ideal = std::sqrt(s2 / 3.0 + 1.0);
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    // For sigma 65, s2 is 50700 and ideal about 130.004, so wl drops from 130 to 129; m = -780 /
    // -520 = 1.5, which rounds to 2: two passes of 129, then one of 131.
    const int m =
        static_cast<int>(std::round((s2 - 3.0 * wl * wl - 12.0 * wl - 9.0) / (-4.0 * wl - 4.0)));
    std::array<int, 3> widths{};
    for (int i = 0; i < 3; ++i) widths[i] = i < m ? wl : wu;
    return widths;
}

namespace {

// Non-negative sums are the norm here, but the mean may be negative for a
// general image: std::round rounds half away from zero either way.
inline float roundedMean(double sum, double count) {
    return static_cast<float>(std::round(sum / count));
}

// src and dst must be different images: the sum still subtracts samples up to r + 1 columns back,
// after their outputs are written.
void horizontalPass(const cv::Mat& src, cv::Mat& dst, int r) {
    const int cols = src.cols;
    const double count = 2.0 * r + 1.0;
    for (int y = 0; y < src.rows; ++y) {
        const float* in = src.ptr<float>(y);
        float* out = dst.ptr<float>(y);
        auto at = [&](int x) { return static_cast<double>(in[std::clamp(x, 0, cols - 1)]); };
        double sum = 0.0;
        for (int x = -r; x <= r; ++x) sum += at(x);
        out[0] = roundedMean(sum, count);
        for (int x = 1; x < cols; ++x) {
            // Slides the window by one sample, so the cost per pixel doesn't depend on r. With r =
            // 1 the row 10, 20, 40 gives sums 40, 70, 100 and means 13, 23, 33.
            sum += at(x + r) - at(x - r - 1);
            out[x] = roundedMean(sum, count);
        }
    }
}

// Keeps one running sum per column and moves all of them down together, so the image is read row
// by row. As in the horizontal pass, dst must not share pixels with src.
void verticalPass(const cv::Mat& src, cv::Mat& dst, int r) {
    const int rows = src.rows, cols = src.cols;
    const double count = 2.0 * r + 1.0;
    std::vector<double> sum(cols, 0.0);
    auto row = [&](int y) { return src.ptr<float>(std::clamp(y, 0, rows - 1)); };
    for (int y = -r; y <= r; ++y) {
        const float* in = row(y);
        for (int x = 0; x < cols; ++x) sum[x] += in[x];
    }
    for (int y = 0; y < rows; ++y) {
        if (y > 0) {
            const float* add = row(y + r);
            const float* sub = row(y - r - 1);
            for (int x = 0; x < cols; ++x) sum[x] += static_cast<double>(add[x]) - sub[x];
        }
        float* out = dst.ptr<float>(y);
        for (int x = 0; x < cols; ++x) out[x] = roundedMean(sum[x], count);
    }
}

// Fast path for 8-bit grey values (integers 0..255, what the flat field
// blurs): integer running sums, and the mean rounded half away from zero
// looked up by sum, (2 * sum + width) / (2 * width).
std::vector<uint8_t> meanTable(int width) {
    // One entry for each possible sum, 0 to 255 * width. For width 3, sum 4 gives 11 / 6 = 1, sum
    // 5 gives 13 / 6 = 2, and the largest, 765, gives 255.
    std::vector<uint8_t> table(size_t(255) * width + 1);
    for (size_t s = 0; s < table.size(); ++s) {
        table[s] = static_cast<uint8_t>((2 * s + width) / (2 * size_t(width)));
    }
    return table;
}

// mean must be built for width 2 * r + 1; the window always holds that many samples, so sum stays
// within the table.
BOOK_PIXEL_LOOP void horizontalPass8(const cv::Mat& src, cv::Mat& dst, int r,
                                     const std::vector<uint8_t>& mean) {
    const int cols = src.cols, last = cols - 1;
    for (int y = 0; y < src.rows; ++y) {
        const uint8_t* in = src.ptr<uint8_t>(y);
        uint8_t* out = dst.ptr<uint8_t>(y);
        int sum = 0;
        for (int x = -r; x <= r; ++x) sum += in[std::clamp(x, 0, last)];
        for (int x = 0; x < cols; ++x) {
            out[x] = mean[sum];
            // Prepares the sum for x + 1, after the output instead of before it as in the float
            // pass. One clamp per index is enough, since x + r + 1 is never negative and x - r
            // never passes last.
            sum += in[std::min(x + r + 1, last)] - in[std::max(x - r, 0)];
        }
    }
}

BOOK_PIXEL_LOOP void verticalPass8(const cv::Mat& src, cv::Mat& dst, int r,
                                   const std::vector<uint8_t>& mean) {
    const int rows = src.rows, cols = src.cols, last = rows - 1;
    std::vector<int> sum(cols, 0);
    for (int y = -r; y <= r; ++y) {
        const uint8_t* in = src.ptr<uint8_t>(std::clamp(y, 0, last));
        for (int x = 0; x < cols; ++x) sum[x] += in[x];
    }
    for (int y = 0; y < rows; ++y) {
        uint8_t* out = dst.ptr<uint8_t>(y);
        for (int x = 0; x < cols; ++x) out[x] = mean[sum[x]];
        // Moves the sums on to row y + 1; the clamp also keeps the unused update after the last
        // row inside the image.
        const uint8_t* add = src.ptr<uint8_t>(std::min(y + r + 1, last));
        const uint8_t* sub = src.ptr<uint8_t>(std::max(y - r, 0));
        for (int x = 0; x < cols; ++x) sum[x] += int(add[x]) - int(sub[x]);
    }
}

bool holdsGreyLevels(const cv::Mat& f) {
    for (int y = 0; y < f.rows; ++y) {
        const float* p = f.ptr<float>(y);
        for (int x = 0; x < f.cols; ++x) {
            // The negated range test also rejects NaN, which fails both comparisons; such images
            // take the float path.
            if (!(p[x] >= 0.0f && p[x] <= 255.0f) || p[x] != std::floor(p[x])) return false;
        }
    }
    return true;
}

}  // namespace

void boxBlurPass(const cv::Mat& src, cv::Mat& dst, int width) {
    CV_Assert(src.type() == CV_32FC1 && width >= 1);
    // An even width acts as the next lower odd one: 4 gives r = 1, a window of 3.
    const int r = (width - 1) / 2;
    cv::Mat tmp(src.size(), CV_32FC1);
    horizontalPass(src, tmp, r);
    dst.create(src.size(), CV_32FC1);
    verticalPass(tmp, dst, r);
}

// tmp must not share pixels with grey or out, because each 1-D pass reads its source while writing
// its target.
void boxGaussian8(const cv::Mat& grey, cv::Mat& out, cv::Mat& tmp, double sigma) {
    CV_Assert(grey.type() == CV_8UC1 && out.size() == grey.size() && out.type() == CV_8UC1 &&
              tmp.size() == grey.size() && tmp.type() == CV_8UC1);
    const cv::Mat* src = &grey;
    for (int w : boxGaussianWidths(sigma)) {
        const std::vector<uint8_t> mean = meanTable(w);
        horizontalPass8(*src, tmp, (w - 1) / 2, mean);
        verticalPass8(tmp, out, (w - 1) / 2, mean);
        // Later passes blur out in place. This works because the horizontal pass has copied all it
        // needs into tmp before the vertical pass overwrites out.
        src = &out;
    }
}

cv::Mat boxGaussian(const cv::Mat& image, double sigma) {
    CV_Assert(image.type() == CV_32FC1);
    if (holdsGreyLevels(image)) {
        // Every pass maps grey levels to grey levels, so 8 bits hold them exactly.
        cv::Mat a, tmp(image.size(), CV_8UC1), b(image.size(), CV_8UC1);
        image.convertTo(a, CV_8U);
        for (int w : boxGaussianWidths(sigma)) {
            const std::vector<uint8_t> mean = meanTable(w);
            horizontalPass8(a, tmp, (w - 1) / 2, mean);
            verticalPass8(tmp, b, (w - 1) / 2, mean);
            // After the swap a holds the newest result, and b the older buffer that the next pass
            // overwrites.
            std::swap(a, b);
        }
        cv::Mat out;
        a.convertTo(out, CV_32F);
        return out;
    }
    // The clone is needed because the swap turns this buffer into the second pass's output;
    // sharing pixels with image would overwrite the caller's data.
    cv::Mat a = image.clone(), b;
    for (int w : boxGaussianWidths(sigma)) {
        boxBlurPass(a, b, w);
        std::swap(a, b);
    }
    return a;
}

}  // namespace zelk::book
