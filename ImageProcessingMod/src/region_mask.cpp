// The bright-region mask: threshold, 5 x 5 dilation and 7 x 7 erosion in one
// pass. A square neighbourhood splits into a run along the row and one along
// the column, each clipped to the image, so that the border never counts.
#include "region_mask.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <opencv2/core/hal/intrin.hpp>
#include <vector>

namespace vellora::imgproc {

namespace {

constexpr int kGrow = 2;    // dilation radius: 5 x 5
constexpr int kShrink = 3;  // erosion radius: 7 x 7

struct Max {
    static std::uint8_t apply(std::uint8_t a, std::uint8_t b) { return std::max(a, b); }
#if CV_SIMD128
    static cv::v_uint8x16 apply(const cv::v_uint8x16& a, const cv::v_uint8x16& b) {
        return cv::v_max(a, b);
    }
#endif
};

struct Min {
    static std::uint8_t apply(std::uint8_t a, std::uint8_t b) { return std::min(a, b); }
#if CV_SIMD128
    static cv::v_uint8x16 apply(const cv::v_uint8x16& a, const cv::v_uint8x16& b) {
        return cv::v_min(a, b);
    }
#endif
};

// dst[x] = Op over src[x - R .. x + R] within [0, n).
template <class Op, int R>
void runAlongRow(const std::uint8_t* src, std::uint8_t* dst, int n) {
    auto clipped = [&](int x) {
        const int first = std::max(0, x - R);
        const int last = std::min(n - 1, x + R);
        std::uint8_t v = src[first];
        for (int k = first + 1; k <= last; ++k) v = Op::apply(v, src[k]);
        return v;
    };
    // Columns whose run lies wholly inside the row.
    const int begin = std::min(R, n);
    const int end = std::max(begin, n - R);
    for (int x = 0; x < begin; ++x) dst[x] = clipped(x);
    int x = begin;
#if CV_SIMD128
    for (; x + 16 <= end; x += 16) {
        cv::v_uint8x16 v = cv::v_load(src + x - R);
        for (int k = 1 - R; k <= R; ++k) v = Op::apply(v, cv::v_load(src + x + k));
        cv::v_store(dst + x, v);
    }
#endif
    for (; x < end; ++x) {
        std::uint8_t v = src[x - R];
        for (int k = 1 - R; k <= R; ++k) v = Op::apply(v, src[x + k]);
        dst[x] = v;
    }
    for (x = end; x < n; ++x) dst[x] = clipped(x);
}

// dst = Op over the rows y - R .. y + R (of `rows`) that exist, taken from a
// ring that holds them. Rows beyond the image are stood in for by the nearest
// one: taking a row twice does not change a maximum or a minimum. Returns
// whether any value written is nonzero.
template <class Op, int R, class Ring>
bool runAlongColumn(Ring& ring, int rows, int y, std::uint8_t* dst, int n) {
    const std::uint8_t* src[2 * R + 1];
    for (int k = 0; k <= 2 * R; ++k) src[k] = ring.row(std::clamp(y - R + k, 0, rows - 1));
    int x = 0;
    std::uint8_t any = 0;
#if CV_SIMD128
    cv::v_uint8x16 anyv = cv::v_setzero_u8();
    for (; x + 16 <= n; x += 16) {
        cv::v_uint8x16 v = cv::v_load(src[0] + x);
        for (int k = 1; k <= 2 * R; ++k) v = Op::apply(v, cv::v_load(src[k] + x));
        cv::v_store(dst + x, v);
        anyv = anyv | v;
    }
    any = cv::v_reduce_max(anyv);
#endif
    for (; x < n; ++x) {
        std::uint8_t v = src[0][x];
        for (int k = 1; k <= 2 * R; ++k) v = Op::apply(v, src[k][x]);
        dst[x] = v;
        any |= v;
    }
    return any != 0;
}

// 255 where value > level, else 0.
void thresholdRow(std::uint8_t* row, int n, int level) {
    if (level >= 255) {
        std::fill(row, row + n, std::uint8_t{0});
        return;
    }
    const auto t = static_cast<std::uint8_t>(std::max(level, -1) + 1);  // value >= t
    int x = 0;
#if CV_SIMD128
    const cv::v_uint8x16 vt = cv::v_setall_u8(t);
    for (; x + 16 <= n; x += 16) {
        const cv::v_uint8x16 v = cv::v_load(row + x);
        cv::v_store(row + x, cv::v_max(v, vt) == v);  // all ones where v >= t
    }
#endif
    for (; x < n; ++x) row[x] = row[x] >= t ? 255 : 0;
}

// Rows kept by one thread while it walks down its stripe: slot r % kSlots
// holds row r.
class RowRing {
public:
    static constexpr int kSlots = 8;
    static_assert(kSlots >= 2 * kShrink + 1 && kSlots >= 2 * kGrow + 1, "too few slots");
    explicit RowRing(int cols) : cols_(cols), data_(static_cast<std::size_t>(cols) * kSlots) {}
    std::uint8_t* row(int r) { return data_.data() + static_cast<std::size_t>(r % kSlots) * cols_; }

private:
    int cols_;
    std::vector<std::uint8_t> data_;
};

// Bounding box of nonzero pixels, grown row by row.
struct Box {
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;

    // Row y of n values, known to hold a nonzero one: only the columns left
    // and right of the box so far are looked at.
    void addRow(const std::uint8_t* row, int n, int y) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        const int leftEnd = std::min(left, n);
        for (int x = 0; x < leftEnd; ++x) {
            if (row[x] != 0) {
                left = x;
                break;
            }
        }
        for (int x = n - 1; x > right; --x) {
            if (row[x] != 0) {
                right = x;
                break;
            }
        }
    }

    void add(const Box& other) {
        left = std::min(left, other.left);
        right = std::max(right, other.right);
        top = std::min(top, other.top);
        bottom = std::max(bottom, other.bottom);
    }

    cv::Rect rect() const {
        if (bottom < 0) return cv::Rect();
        return cv::Rect(left, top, right - left + 1, bottom - top + 1);
    }
};

}  // namespace

cv::Rect brightRegionMask(const cv::Mat& grey, int level, cv::Mat& mask) {
    CV_Assert(grey.type() == CV_8UC1 && mask.type() == CV_8UC1 && grey.size() == mask.size());
    CV_Assert(grey.data != mask.data);
    const int rows = grey.rows, cols = grey.cols;
    if (rows == 0 || cols == 0) return cv::Rect();
    Box box;
    std::mutex merge;
    // One pass: each stripe of output rows is worked from the grey rows it
    // needs (up to kGrow + kShrink beyond its ends), through two rings of
    // rows, so that neither the thresholded nor the dilated plane is written
    // out. The stripes only read grey and each writes its own mask rows.
    cv::parallel_for_(
        cv::Range(0, rows),
        [&](const cv::Range& range) {
            RowRing marked(cols);  // thresholded runs along the row
            RowRing shrunk(cols);  // dilated, then the erosion's runs along the row
            std::vector<std::uint8_t> line(static_cast<std::size_t>(cols));
            Box stripeBox;
            int nextMarked = std::max(0, range.start - kShrink - kGrow);
            int nextShrunk = std::max(0, range.start - kShrink);
            for (int y = range.start; y < range.end; ++y) {
                const int needShrunk = std::min(rows - 1, y + kShrink);
                for (; nextShrunk <= needShrunk; ++nextShrunk) {
                    const int needMarked = std::min(rows - 1, nextShrunk + kGrow);
                    for (; nextMarked <= needMarked; ++nextMarked) {
                        // Thresholding commutes with the maximum along the
                        // row, so the run is taken on grey first.
                        std::uint8_t* out = marked.row(nextMarked);
                        runAlongRow<Max, kGrow>(grey.ptr<std::uint8_t>(nextMarked), out, cols);
                        thresholdRow(out, cols, level);
                    }
                    runAlongColumn<Max, kGrow>(marked, rows, nextShrunk, line.data(), cols);
                    runAlongRow<Min, kShrink>(line.data(), shrunk.row(nextShrunk), cols);
                }
                std::uint8_t* out = mask.ptr<std::uint8_t>(y);
                if (runAlongColumn<Min, kShrink>(shrunk, rows, y, out, cols)) {
                    stripeBox.addRow(out, cols, y);
                }
            }
            std::lock_guard<std::mutex> lock(merge);
            box.add(stripeBox);
        },
        8);
    return box.rect();
}

}  // namespace vellora::imgproc
