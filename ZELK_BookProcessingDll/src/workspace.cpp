// Reusable working images and the HSV luminance table of the edge strength.
#include "workspace.h"

#include <opencv2/imgproc.hpp>

namespace zelk::book {

// Lends out image views over one growing buffer per slot and builds the luminance table on first
// use. Views do not own their memory: taking a slot again with a larger size frees the buffer
// under an earlier view of it.
cv::Mat Workspace::image(Slot slot, cv::Size size, int type) {
    const size_t bytes = static_cast<size_t>(size.width) * size.height * CV_ELEM_SIZE(type);
    Buffer& b = buffers_[slot];
    if (bytes > b.capacity) {
        b.data.reset();  // the old buffer goes first: the peak holds one of them
        b.capacity = 0;
        b.data.reset(new uint8_t[bytes]);
        b.capacity = bytes;
    }
    return cv::Mat(size, type, b.data.get());
}

const std::vector<uint8_t>& Workspace::hsvLuminance() {
    if (!hsvLuminance_.empty()) return hsvLuminance_;
    constexpr int n = kGradientLevels;
    // Index 128 stands for 255, since 2 * 128 = 256 would wrap to 0 in uint8_t.
    auto level = [](int i) { return i == n - 1 ? 255 : 2 * i; };
    cv::Mat bgr(n * n, n, CV_8UC3);
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            cv::Vec3b* row = bgr.ptr<cv::Vec3b>(b * n + g);
            for (int r = 0; r < n; ++r) {
                row[r] = cv::Vec3b(uint8_t(level(b)), uint8_t(level(g)), uint8_t(level(r)));
            }
        }
    }
    cv::Mat hsv;
    cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
    std::vector<uint8_t> table(size_t(n) * n * n);
    const cv::Vec3b* p = hsv.ptr<cv::Vec3b>(0);
    for (size_t i = 0; i < table.size(); ++i) {
        const cv::Vec3b& v = p[i];
        // Pure red (0, 0, 255) converts to H 0, S 255, V 255, giving (0 + 510 + 255) >> 2 = 191.
        table[i] = (v[0] > v[2] || v[1] > v[2]) ? 0 : uint8_t((v[0] + 2 * v[1] + v[2]) >> 2);
    }
    hsvLuminance_ = std::move(table);
    return hsvLuminance_;
}

}  // namespace zelk::book
