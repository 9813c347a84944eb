// Corners of one document on a darker background: bright-region mask, largest
// outline, Hough edges with Huber line fits, and the minimum-area rectangle
// fallback.
#include "corner_detection.h"

#include <cmath>
#include <cstdlib>
#include <opencv2/imgproc.hpp>

#include "edge_clusters.h"
#include "frame.h"
#include "region_mask.h"
#include "threshold.h"
#include "working_buffers.h"

namespace vellora::imgproc {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kMinSide = 50.0f;
constexpr int kRegionBorderBand = 3;

// A fitted edge: the fit's point (x0, y0) and a second point where the line
// crosses an image axis.
struct EdgeLine {
    cv::Point2f onLine;
    cv::Point2f axisCrossing;
};

float distance(const cv::Point2f& a, const cv::Point2f& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Huber fit through both end points of every segment of the edge. The second
// point is taken on the axis the line's normal points at most: the x-axis
// crossing for normal angles below pi/4 or above 3pi/4, else the y-axis one.
EdgeLine fitEdgeLine(const SegmentGroup& edge) {
    std::vector<cv::Point2f> points;
    points.reserve(edge.size() * 2);
    for (const Segment& s : edge) {
        points.emplace_back(static_cast<float>(s[0]), static_cast<float>(s[1]));
        points.emplace_back(static_cast<float>(s[2]), static_cast<float>(s[3]));
    }
    cv::Vec4f fit;
    cv::fitLine(points, fit, cv::DIST_HUBER, 0, 0.01, 0.01);
    const float vx = fit[0], vy = fit[1], x0 = fit[2], y0 = fit[3];
    const float theta = std::atan2(vy, vx);
    const float c = y0 * vx - x0 * vy;
    const float phi = theta + kPi / 2;
    EdgeLine line;
    line.onLine = cv::Point2f(x0, y0);
    if (phi < kPi / 4 || phi > 3 * kPi / 4) {
        line.axisCrossing = cv::Point2f(c / std::cos(phi), 0.0f);
    } else {
        line.axisCrossing = cv::Point2f(0.0f, c / std::sin(phi));
    }
    return line;
}

// Intersection of the two lines through their point pairs; (0, 0) when the
// determinant is exactly 0.
cv::Point2f intersect(const EdgeLine& l1, const EdgeLine& l2) {
    const cv::Point2f p1 = l1.axisCrossing, p2 = l1.onLine;
    const cv::Point2f p3 = l2.axisCrossing, p4 = l2.onLine;
    const float det = (p1.x - p2.x) * (p3.y - p4.y) - (p1.y - p2.y) * (p3.x - p4.x);
    if (det == 0.0f) return cv::Point2f(0.0f, 0.0f);
    const float a = p1.x * p2.y - p1.y * p2.x;
    const float b = p3.x * p4.y - p3.y * p4.x;
    return cv::Point2f((a * (p3.x - p4.x) - (p1.x - p2.x) * b) / det,
                       (a * (p3.y - p4.y) - (p1.y - p2.y) * b) / det);
}

// Angle at `corner` between its neighbours, by the law of cosines, in degrees.
float cornerAngle(const cv::Point2f& corner, const cv::Point2f& prev, const cv::Point2f& next) {
    const float a = distance(corner, prev);
    const float b = distance(corner, next);
    const float c = distance(prev, next);
    return std::acos((a * a + b * b - c * c) / (2 * a * b)) * 180.0f / kPi;
}

void writeSlot(CornerQuad& quad, int slot, const cv::Point2f& p) {
    quad.q[2 * slot] = truncateToInt32(p.x);
    quad.q[2 * slot + 1] = truncateToInt32(p.y);
}

}  // namespace

LineStageResult fitQuadFromOutline(const cv::Mat& outline, const LineStageOptions& options,
                                   CornerQuad& quad) {
    return fitQuadFromOutline(outline, outline.size(), options, quad);
}

LineStageResult fitQuadFromOutline(const cv::Mat& outline, cv::Size frame,
                                   const LineStageOptions& options, CornerQuad& quad) {
    CV_Assert(outline.cols <= frame.width && outline.rows <= frame.height);
    std::vector<Segment> segments;
    cv::HoughLinesP(outline, segments, 1, CV_PI / 180, 25, 100, 70);
    if (segments.size() < 4) return LineStageResult::kUseFallback;

    SegmentGroups groups = splitByDirection(segments);
    if (groups.horizontal.size() < 2 || groups.vertical.size() < 2) {
        return LineStageResult::kUseFallback;
    }
    pruneAngleOutliers(groups.horizontal);
    pruneAngleOutliers(groups.vertical);
    if (options.borderBand) dropBorderSegments(groups, frame.width, frame.height);

    const auto horizontal = edgePair(groups.horizontal, true);
    if (!horizontal) return LineStageResult::kUseFallback;
    const auto vertical = edgePair(groups.vertical, false);
    if (!vertical) return LineStageResult::kUseFallback;

    const EdgeLine h1 = fitEdgeLine(horizontal->first);
    const EdgeLine h2 = fitEdgeLine(horizontal->second);
    const EdgeLine v1 = fitEdgeLine(vertical->first);
    const EdgeLine v2 = fitEdgeLine(vertical->second);

    // Going around the quadrilateral visits c0, c1, c2, c3.
    const cv::Point2f c0 = intersect(h1, v1);
    const cv::Point2f c1 = intersect(v1, h2);
    const cv::Point2f c2 = intersect(h2, v2);
    const cv::Point2f c3 = intersect(v2, h1);

    if (options.sizeCheck && (distance(c0, c1) < kMinSide || distance(c0, c3) < kMinSide)) {
        return LineStageResult::kTooSmall;
    }
    const float angles[4] = {cornerAngle(c0, c3, c1), cornerAngle(c1, c0, c2),
                             cornerAngle(c2, c1, c3), cornerAngle(c3, c2, c0)};
    for (float angle : angles) {
        // NaN (a degenerate corner) fails this test too.
        if (!(angle > 85.0f && angle < 95.0f)) return LineStageResult::kUseFallback;
    }
    writeSlot(quad, 0, c1);
    writeSlot(quad, 1, c3);
    writeSlot(quad, 2, c0);
    writeSlot(quad, 3, c2);
    return LineStageResult::kCorners;
}

std::int16_t minAreaRectCorners(const std::vector<cv::Point>& contour, CornerQuad& quad) {
    if (contour.empty()) return kNothingDetected;
    // OpenCV 4.5.1+ reports an upright rectangle turned by 90 degrees (its
    // points then start top-left). Restating the same rectangle with an angle
    // in (-45, 45] keeps the older order, in which an upright rectangle's
    // points run bottom-left, top-left, top-right, bottom-right.
    cv::RotatedRect box = cv::minAreaRect(contour);
    if (box.angle > 45.0f) {
        box = cv::RotatedRect(box.center, cv::Size2f(box.size.height, box.size.width),
                              box.angle - 90.0f);
    } else if (box.angle <= -45.0f) {
        box = cv::RotatedRect(box.center, cv::Size2f(box.size.height, box.size.width),
                              box.angle + 90.0f);
    }
    cv::Point2f p[4];
    box.points(p);
    if (distance(p[0], p[1]) < kMinSide || distance(p[0], p[3]) < kMinSide) {
        return kNothingDetected;
    }
    writeSlot(quad, 0, p[1]);
    writeSlot(quad, 1, p[3]);
    writeSlot(quad, 2, p[0]);
    writeSlot(quad, 3, p[2]);
    return kSuccessFallback;
}

bool isBorderFreeVariant(std::int32_t detectMode) {
    switch (detectMode) {
        case 1:
        case 33:
        case 34:
        case 36:
        case 37:
        case 38:
            return true;
        default:
            return false;
    }
}

std::int16_t detectDocumentCorners(const cv::Mat& image, std::int32_t detectMode,
                                   CornerQuad& quad) {
    quad = CornerQuad{};
    const bool borderFree = isBorderFreeVariant(detectMode);

    // Two frame-sized planes lent for the call instead of mapped and faulted
    // in afresh: the grey image, later the outline, and the region mask.
    const std::size_t planeBytes = image.total();
    WorkingBuffer greyPlane(planeBytes), maskPlane(planeBytes);
    cv::Mat grey = greyPlane.mat(image.rows, image.cols, CV_8UC1);
    Histogram histogram;
    luminanceHistogram(image, grey, histogram);
    const int level = detectionLevel(histogram);

    // Bright regions: close small gaps, then shrink a little more than grown.
    cv::Mat mask = maskPlane.mat(image.rows, image.cols, CV_8UC1);
    const cv::Rect regions = brightRegionMask(grey, level, mask);
    if (regions.empty()) return kNothingDetected;

    // Outside the regions' bounding box the mask is empty, and the contour
    // search sees an empty margin around whatever it is given: searching the
    // box alone and shifting the points back finds the same outlines in the
    // same order.
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask(regions), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE,
                     regions.tl());
    if (contours.empty()) return kNothingDetected;
    if (borderFree) {
        std::vector<std::vector<cv::Point>> inside;
        for (auto& c : contours) {
            if (!touchesBorderBand(c, image.cols, image.rows, kRegionBorderBand)) {
                inside.push_back(std::move(c));
            }
        }
        if (inside.empty()) return kNothingDetected;
        contours.swap(inside);
    }

    // Largest region: the first with a strictly larger truncated area.
    std::size_t largest = 0;
    int bestArea = 0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const int area = static_cast<int>(std::fabs(cv::contourArea(contours[i])));
        if (area > bestArea) {
            bestArea = area;
            largest = i;
        }
    }

    // The one-pixel outline stays inside the region's bounding box, so only
    // the part of the frame from the top-left corner to the box's far corner
    // is drawn and searched; the line stage keeps the frame's coordinates.
    const cv::Rect box = cv::boundingRect(contours[largest]);
    cv::Mat outline = greyPlane.mat(box.y + box.height, box.x + box.width, CV_8UC1);
    outline.setTo(0);
    cv::drawContours(outline, contours, static_cast<int>(largest), cv::Scalar(255), 1, cv::LINE_8);

    LineStageOptions options;
    options.borderBand = !borderFree;
    options.sizeCheck = true;
    CornerQuad found{};
    switch (fitQuadFromOutline(outline, image.size(), options, found)) {
        case LineStageResult::kCorners:
            quad = found;
            return kSuccess;
        case LineStageResult::kTooSmall:
            return kNothingDetected;
        case LineStageResult::kUseFallback:
            break;
    }
    const std::int16_t status = minAreaRectCorners(contours[largest], found);
    if (status == kSuccessFallback) quad = found;
    return status;
}

}  // namespace vellora::imgproc
