// Gradient binarisation (Sobel magnitude + moments threshold) and longest outline.
#include "edge_binarise.h"

#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "histogram_thresholds.h"

namespace zelk::book {

cv::Mat gradientBinarise(const cv::Mat& bgr) {
    cv::Mat work = bgr.clone();
    // sigmaY 0 means "equal to sigmaX"; in the second pass sigmaX 0 derives from
    // the 3 x 3 kernel while sigmaY is 1.0.
    cv::GaussianBlur(work, work, cv::Size(3, 3), 1.0, 0.0);
    cv::GaussianBlur(work, work, cv::Size(3, 3), 0.0, 1.0);

    cv::Mat gx, gy, absX, absY;
    cv::Sobel(work, gx, CV_16S, 1, 0, 3, 1.0, 1.0);
    cv::Sobel(work, gy, CV_16S, 0, 1, 3, 1.0, 1.0);
    cv::convertScaleAbs(gx, absX, 1.0, 0.0);
    cv::convertScaleAbs(gy, absY, 1.0, 0.0);
    cv::Mat grad;
    cv::addWeighted(absX, 2.0, absY, 2.0, 0.0, grad);

    cv::Mat hsv;
    cv::cvtColor(grad, hsv, cv::COLOR_BGR2HSV);
    // Coloured gradients (hue or saturation above the value) are not edges.
    for (int y = 0; y < hsv.rows; ++y) {
        uint8_t* p = hsv.ptr<uint8_t>(y);
        for (int x = 0; x < hsv.cols; ++x, p += 3) {
            if (p[0] > p[2] || p[1] > p[2]) p[0] = p[1] = p[2] = 0;
        }
    }
    const GreyImage lum = luminanceHistogram(hsv);
    const int t = momentsThreshold(lum.histogram);
    cv::Mat bin;
    cv::threshold(lum.grey, bin, t, 255, cv::THRESH_BINARY);
    return bin;
}

cv::Mat longestOutline(const cv::Mat& bgr) {
    cv::Mat bin = gradientBinarise(bgr);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty()) return bin;

    size_t best = 0;
    int bestPerimeter = -1;
    for (size_t i = 0; i < contours.size(); ++i) {
        const int perimeter = static_cast<int>(std::fabs(cv::arcLength(contours[i], true)));
        if (perimeter > bestPerimeter) {
            best = i;
            bestPerimeter = perimeter;
        }
    }
    bin.setTo(0);
    cv::drawContours(bin, contours, static_cast<int>(best), cv::Scalar(255), 2, cv::LINE_AA);
    return bin;
}

int largestContour(const std::vector<std::vector<cv::Point>>& contours) {
    int best = -1;
    int bestArea = -1;
    for (size_t i = 0; i < contours.size(); ++i) {
        const int area = static_cast<int>(std::fabs(cv::contourArea(contours[i])));
        if (area > bestArea) {
            best = static_cast<int>(i);
            bestArea = area;
        }
    }
    return best;
}

}  // namespace zelk::book
