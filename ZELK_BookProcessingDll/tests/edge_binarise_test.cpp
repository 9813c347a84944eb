// Edge binarisation against a plain evaluation of its steps: the two 3 x 3
// Gaussian blurs, Sobel sums written out with delta 1 and the default
// (reflect-101) border, 2|gx| + 2|gy|, HSV with coloured gradients dropped,
// the luminance grey and the moments threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <opencv2/imgproc.hpp>

#include "edge_binarise.h"
#include "histogram_thresholds.h"

namespace zelk::book {
namespace {

struct ReferenceEdges {
    cv::Mat grey;  // luminance of the suppressed HSV gradient
    cv::Mat bin;
};

// The gradient, the suppression and the grey level are worked out pixel by pixel here. The blurs
// and the HSV conversion come from OpenCV, and the level comes from the project's own
// momentsThreshold, which is used and not recomputed.
ReferenceEdges referenceEdges(const cv::Mat& bgr) {
    cv::Mat b;
    // A zero sigmaY takes the value of sigmaX, while a zero sigmaX is derived from the kernel
    // size. The two calls therefore blur with different horizontal weights and are not the same
    // filter run twice.
    cv::GaussianBlur(bgr, b, cv::Size(3, 3), 1.0, 0.0);
    cv::GaussianBlur(b, b, cv::Size(3, 3), 0.0, 1.0);
    // Reflect-101 maps index -1 to 1 and index cols to cols - 2, without repeating the edge pixel.
    // A side of length 1 maps every index to 0, so the single-pixel and single-row images stay in
    // range.
    auto at = [&](int y, int x, int c) {
        const int yy = cv::borderInterpolate(y, b.rows, cv::BORDER_REFLECT_101);
        const int xx = cv::borderInterpolate(x, b.cols, cv::BORDER_REFLECT_101);
        return int(b.at<cv::Vec3b>(yy, xx)[c]);
    };
    cv::Mat grad(b.size(), CV_8UC3);
    for (int y = 0; y < b.rows; ++y) {
        for (int x = 0; x < b.cols; ++x) {
            for (int c = 0; c < 3; ++c) {
                auto v = [&](int dy, int dx) { return at(y + dy, x + dx, c); };
                const int gx =
                    v(-1, 1) - v(-1, -1) + 2 * (v(0, 1) - v(0, -1)) + v(1, 1) - v(1, -1) + 1;
                const int gy =
                    v(1, -1) - v(-1, -1) + 2 * (v(1, 0) - v(-1, 0)) + v(1, 1) - v(-1, 1) + 1;
                // The delta is already inside gx and gy when the absolute value is taken, so
                // differences of +10 and -10 give 11 and 9. In a flat area both are 1 and the
                // strength is 2 + 2 = 4.
                const int ax = std::min(std::abs(gx), 255), ay = std::min(std::abs(gy), 255);
                grad.at<cv::Vec3b>(y, x)[c] = uint8_t(std::min(2 * ax + 2 * ay, 255));
            }
        }
    }
    cv::Mat hsv;
    cv::cvtColor(grad, hsv, cv::COLOR_BGR2HSV);
    ReferenceEdges r;
    r.grey.create(b.size(), CV_8UC1);
    Histogram hist{};
    for (int y = 0; y < b.rows; ++y) {
        for (int x = 0; x < b.cols; ++x) {
            cv::Vec3b p = hsv.at<cv::Vec3b>(y, x);
            // A neutral gradient has hue and saturation 0 and passes. A gradient of (10, 10, 200)
            // in B, G, R has value 200 and saturation 255 * 190 / 200 = 242, so it is set to zero.
            if (p[0] > p[2] || p[1] > p[2]) p = cv::Vec3b(0, 0, 0);
            // H, S and V are weighted 1, 2, 1 as if they were B, G, R. A neutral gradient keeps a
            // quarter of its value: 4 in a flat area becomes 1.
            const int g = (p[0] + 2 * p[1] + p[2]) >> 2;
            r.grey.at<uint8_t>(y, x) = uint8_t(g);
            ++hist[g];
        }
    }
    const int t = momentsThreshold(hist);
    // The comparison is strict and yields 0 or 255, so pixels exactly at the threshold stay
    // background.
    r.bin = r.grey > t;
    return r;
}

struct EdgeRow {
    const char* name;
    cv::Size size;
    int kind;  // 0 flat grey, 1 noise, 2 paper with text and a coloured patch on a desk
};

std::ostream& operator<<(std::ostream& os, const EdgeRow& r) {
    return os << r.name;
}

cv::Mat edgeFixture(const EdgeRow& row) {
    cv::Mat img(row.size, CV_8UC3, cv::Scalar(90, 90, 90));
    if (row.kind == 1) cv::RNG(5).fill(img, cv::RNG::UNIFORM, 0, 256);
    if (row.kind == 2) {
        img.setTo(cv::Scalar(36, 32, 30));
        const cv::Rect paper(row.size.width / 8, row.size.height / 6, row.size.width * 3 / 4,
                             row.size.height * 2 / 3);
        img(paper).setTo(cv::Scalar(228, 236, 238));
        // On the 203 x 151 image the paper covers rows 25 to 124, which gives eight lines, at rows
        // 33 to 110.
        for (int y = paper.y + 8; y + 4 < paper.br().y; y += 11) {
            cv::line(img, {paper.x + 6, y}, {paper.br().x - 9, y}, cv::Scalar(46, 40, 40), 2);
        }
        cv::circle(img, {row.size.width / 2, row.size.height / 2}, row.size.height / 8,
                   cv::Scalar(20, 60, 210), cv::FILLED);
    }
    return img;
}

class GradientBinarise : public ::testing::TestWithParam<EdgeRow> {};

// The strength is compared before the binary image, so a failure shows whether the gradient or the
// threshold step differs. The clone is needed because copying a cv::Mat header shares its pixels.
TEST_P(GradientBinarise, EqualsThePlainEvaluationOfItsSteps) {
    const cv::Mat img = edgeFixture(GetParam());
    const cv::Mat before = img.clone();
    const ReferenceEdges want = referenceEdges(img);
    const GreyImage strength = edgeStrength(img);
    ASSERT_EQ(strength.grey.size(), img.size());
    EXPECT_EQ(cv::norm(strength.grey, want.grey, cv::NORM_INF), 0.0) << "edge strength";
    const cv::Mat bin = gradientBinarise(img);
    ASSERT_EQ(bin.size(), img.size());
    ASSERT_EQ(bin.type(), CV_8UC1);
    EXPECT_EQ(cv::norm(bin, want.bin, cv::NORM_INF), 0.0) << "binary edges";
    EXPECT_EQ(cv::norm(img, before, cv::NORM_INF), 0.0) << "the input stays unchanged";
}

// Sizes are width by height. With one row, both vertical neighbours reflect onto that row and gy
// is just the delta; with two columns, both horizontal neighbours are the same column and gx is
// just the delta.
INSTANTIATE_TEST_SUITE_P(Images, GradientBinarise,
                         ::testing::Values(EdgeRow{"flat_grey", {40, 30}, 0},
                                           EdgeRow{"noise_odd_size", {61, 47}, 1},
                                           EdgeRow{"paper_text_colour_patch", {203, 151}, 2},
                                           EdgeRow{"single_pixel", {1, 1}, 1},
                                           EdgeRow{"single_row", {57, 1}, 1},
                                           EdgeRow{"two_columns", {2, 33}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelk::book
