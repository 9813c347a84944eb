// Corner order, area and overlap of four-corner outlines.
#include "QuadGeometry.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace vellora::outline {

// Orders, measures and compares four-point outlines. Ordering goes by angle around the mean of the
// points, whereas the area follows the points as given, so it needs them in ring order. Both
// overlap ratios share one helper that replaces each quad by its convex hull, which makes them
// independent of corner order; when it rejects a quad, they return 0.
Quad OrderCorners(const Quad& quad) {
    cv::Point2f centre(0, 0);
    for (const cv::Point2f& p : quad) centre += p * 0.25f;
    Quad out = quad;
    // Screen coordinates (y down): increasing atan2 goes clockwise.
    std::sort(out.begin(), out.end(), [&](const cv::Point2f& a, const cv::Point2f& b) {
        return std::atan2(a.y - centre.y, a.x - centre.x) <
               std::atan2(b.y - centre.y, b.x - centre.x);
    });
    // Rotating keeps the clockwise ring and only moves its start; on equal sums the earlier point
    // in angle order leads.
    const auto first = std::min_element(
        out.begin(), out.end(),
        [](const cv::Point2f& a, const cv::Point2f& b) { return a.x + a.y < b.x + b.y; });
    std::rotate(out.begin(), first, out.end());
    return out;
}

double QuadArea(const Quad& quad) {
    double twice = 0;
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2f& a = quad[i];
        const cv::Point2f& b = quad[(i + 1) % 4];
        // Shoelace sum: a 10 by 10 square adds 0, 100, 100 and 0, giving area 100. Direction only
        // sets the sign.
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::abs(twice) / 2;
}

namespace {

std::vector<cv::Point2f> hull(const Quad& quad) {
    std::vector<cv::Point2f> out;
    cv::convexHull(std::vector<cv::Point2f>(quad.begin(), quad.end()), out);
    return out;
}

// Areas of the two hulls and of their intersection; false when either is
// degenerate.
bool overlap(const Quad& a, const Quad& b, double& areaA, double& areaB, double& inter) {
    for (const Quad* q : {&a, &b})
        for (const cv::Point2f& p : *q)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const std::vector<cv::Point2f> ha = hull(a), hb = hull(b);
    if (ha.size() < 3 || hb.size() < 3) return false;
    areaA = cv::contourArea(ha);
    areaB = cv::contourArea(hb);
    // Keeps the division by areaA in QuadCoverage valid.
    if (areaA <= 0 || areaB <= 0) return false;
    std::vector<cv::Point2f> common;
    inter = std::max(0.0, double(cv::intersectConvexConvex(ha, hb, common, true)));
    return true;
}

}  // namespace

double QuadIoU(const Quad& a, const Quad& b) {
    double areaA = 0, areaB = 0, inter = 0;
    if (!overlap(a, b, areaA, areaB, inter)) return 0;
    // Shared area counts once: 100 + 100 - 50 gives 150, so the ratio is 1/3.
    const double uni = areaA + areaB - inter;
    return uni > 0 ? std::clamp(inter / uni, 0.0, 1.0) : 0.0;
}

double QuadCoverage(const Quad& a, const Quad& b) {
    double areaA = 0, areaB = 0, inter = 0;
    if (!overlap(a, b, areaA, areaB, inter)) return 0;
    return std::clamp(inter / areaA, 0.0, 1.0);
}

}  // namespace vellora::outline
