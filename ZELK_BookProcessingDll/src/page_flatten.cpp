// Page flattening by vertical remapping of both edges, flat-field rendering
// and painting out of the fingers that hold the page at its outer edge.
#include "page_flatten.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "book_outline.h"
#include "box_gaussian.h"
#include "edge_binarise.h"
#include "histogram_thresholds.h"

namespace zelk::book {

std::vector<int> topProfile(const cv::Mat& mask) {
    std::vector<int> profile(mask.cols, 0);
    for (int x = 0; x < mask.cols; ++x) {
        for (int y = 0; y < mask.rows; ++y) {
            if (mask.at<uint8_t>(y, x) == 255) {
                profile[x] = y;
                break;
            }
        }
    }
    return profile;
}

void smoothProfile(std::vector<int>& p) {
    const int n = static_cast<int>(p.size());
    for (int i = 0; i < n; ++i) {
        int sum = 0;
        for (int j = i - 10; j <= i + 9; ++j) sum += p[std::clamp(j, 0, n - 1)];
        p[i] = sum / 20 + 1;
    }
}

cv::Mat flattenTop(const cv::Mat& page, int threshold) {
    const cv::Mat edges = gradientBinarise(page);
    const GreyImage lum = luminanceHistogram(page);
    cv::Mat bin;
    cv::threshold(lum.grey, bin, threshold, 255, cv::THRESH_BINARY);
    cv::erode(bin, bin, cv::Mat(), cv::Point(-1, -1), 4, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    cv::dilate(bin, bin, cv::Mat(), cv::Point(-1, -1), 5, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    bin.setTo(255, edges);

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat mask = cv::Mat::zeros(page.size(), CV_8UC1);
    if (!contours.empty()) {
        cv::drawContours(mask, contours, largestContour(contours), cv::Scalar(255), cv::FILLED);
    }
    std::vector<int> profile = topProfile(mask);
    smoothProfile(profile);

    // Row t of each column moves to row 0, row h stays; the lower half is kept.
    cv::Mat mapX(page.size(), CV_32FC1), mapY(page.size(), CV_32FC1);
    const float h = static_cast<float>(page.rows) * 0.5f;
    for (int y = 0; y < page.rows; ++y) {
        float* mx = mapX.ptr<float>(y);
        float* my = mapY.ptr<float>(y);
        const float fy = static_cast<float>(y);
        for (int x = 0; x < page.cols; ++x) {
            const float t = static_cast<float>(profile[x]);
            mx[x] = static_cast<float>(x);
            my[x] = fy < h ? (t + fy) - t * fy / h : fy;
        }
    }
    cv::Mat out;
    cv::remap(page, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
    return out;
}

cv::Mat flatField(const cv::Mat& bgr) {
    cv::Mat grey, greyF, blurred;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    grey.convertTo(greyF, CV_32F);
    boxGaussian(greyF, 65.0).convertTo(blurred, CV_8U);

    for (int y = 0; y < grey.rows; ++y) {
        uint8_t* g = grey.ptr<uint8_t>(y);
        const uint8_t* b = blurred.ptr<uint8_t>(y);
        for (int x = 0; x < grey.cols; ++x) {
            // Round to nearest, ties to even (the default rounding mode).
            const double v = std::nearbyint(g[x] / (b[x] + 0.5) * 255.0);
            g[x] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
        }
    }
    cv::Mat out;
    cv::cvtColor(grey, out, cv::COLOR_GRAY2BGR);
    for (int y = 0; y < out.rows; ++y) {
        uint8_t* p = out.ptr<uint8_t>(y);
        for (int x = 0; x < out.cols; ++x, p += 3) p[0] = cv::saturate_cast<uint8_t>(p[0] + 10.5);
    }
    return out;
}

namespace {

// Fingers: skin regions whose contour touches the page's outer edge (x < 2 on
// a left page, x > cols - 3 on a right page), filled into a mask.
cv::Mat handMask(const cv::Mat& page, bool leftPage, bool& any) {
    cv::Mat skin = skinMask(page);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(skin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat hands = cv::Mat::zeros(page.size(), CV_8UC1);
    any = false;
    for (size_t i = 0; i < contours.size(); ++i) {
        for (const cv::Point& p : contours[i]) {
            if (leftPage ? p.x < 2 : p.x > page.cols - 3) {
                cv::drawContours(hands, contours, static_cast<int>(i), cv::Scalar(255), cv::FILLED);
                any = true;
                break;
            }
        }
    }
    return hands;
}

// Vertical extent of the hand mask in column x: the first set row in
// 0 .. rows - 2 and the last set row below it. False when either is missing.
bool handExtent(const cv::Mat& hands, int x, int& top, int& bottom) {
    const int rows = hands.rows;
    top = -1;
    for (int y = 0; y <= rows - 2; ++y) {
        if (hands.at<uint8_t>(y, x) == 255) {
            top = y;
            break;
        }
    }
    if (top < 0) return false;
    bottom = -1;
    for (int y = rows - 1; y > top; --y) {
        if (hands.at<uint8_t>(y, x) == 255) {
            bottom = y;
            break;
        }
    }
    return bottom >= 0;
}

// Columns from the outer edge toward the middle.
template <typename Fn>
void forOuterColumns(int cols, bool leftPage, Fn fn) {
    if (leftPage) {
        for (int x = 1; x <= cols / 2 - 1; ++x) fn(x);
    } else {
        for (int x = cols - 2; x >= cols / 2 + 1; --x) fn(x);
    }
}

void paintHandsWhite(cv::Mat& page, const cv::Mat& hands, bool leftPage) {
    const int rows = page.rows;
    forOuterColumns(page.cols, leftPage, [&](int x) {
        int top, bottom;
        if (!handExtent(hands, x, top, bottom)) return;
        const int from = std::max(top - 80, 0), to = std::min(bottom + 81, rows - 1);
        for (int y = from; y < to; ++y) page.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 255, 255);
    });
}

void paintHandsFromPage(cv::Mat& page, const cv::Mat& hands, bool leftPage) {
    const int rows = page.rows;
    cv::Mat grey;
    cv::cvtColor(page, grey, cv::COLOR_BGR2GRAY);
    forOuterColumns(page.cols, leftPage, [&](int x) {
        int top, bottom;
        if (!handExtent(hands, x, top, bottom)) return;
        cv::Vec3b fill(211, 211, 211);
        if (top >= 82 && bottom < rows - 81) {
            // The darker of the page 65 rows above and 65 rows below the hand.
            const int above = top - 65, below = bottom + 65;
            fill = grey.at<uint8_t>(above, x) < grey.at<uint8_t>(below, x)
                       ? page.at<cv::Vec3b>(above, x)
                       : page.at<cv::Vec3b>(below, x);
        }
        const int from = std::max(top - 50, 0), to = std::min(bottom + 51, rows - 1);
        for (int y = from; y < to; ++y) page.at<cv::Vec3b>(y, x) = fill;
    });
}

}  // namespace

cv::Mat optimizePage(const cv::Mat& bgr, int threshold, bool blackWhite, bool leftPage) {
    cv::Mat page = flattenTop(bgr, threshold);
    cv::flip(page, page, -1);
    page = flattenTop(page, threshold);
    cv::flip(page, page, -1);

    // Five rows off the top and bottom, ten columns off the gutter side.
    const cv::Rect keep(leftPage ? 0 : 10, 5, page.cols - 10, page.rows - 10);
    page = page(keep).clone();

    bool anyHand = false;
    const cv::Mat hands = handMask(page, leftPage, anyHand);
    if (blackWhite) {
        page = flatField(page);
        if (anyHand) paintHandsWhite(page, hands, leftPage);
    } else if (anyHand) {
        paintHandsFromPage(page, hands, leftPage);
    }

    cv::Mat out;
    cv::resize(page, out, cv::Size(static_cast<int>(page.rows * 0.71), page.rows), 0.0, 0.0,
               cv::INTER_LINEAR);
    return out;
}

}  // namespace zelk::book
