// Perspective crop: straightening a document quadrilateral into an upright
// rectangle, painting dark blobs that reach its border, and trimming margins.
#include "perspective_crop.h"

#include <climits>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "frame.h"

namespace vellora::imgproc {

namespace {

float distance(const cv::Point2f& a, const cv::Point2f& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

std::optional<StraightenPlan> planStraighten(const std::vector<cv::Point2f>& ordered) {
    const cv::Point2f tl = ordered[0], tr = ordered[1], br = ordered[2], bl = ordered[3];
    StraightenPlan plan;
    float w = 0, h = 0;
    // Image y grows downward, so a larger y means a lower point. Both branches then compare the
    // run of a long edge with its drop, to decide whether the page stays upright or is turned by a
    // quarter.
    if (tl.y > tr.y) {
        // Top edge rises to the right.
        if ((bl.x - tl.x) <= (bl.y - tl.y)) {
            plan.source = {tl, tr, br, bl};
            w = distance(tl, tr);
            h = distance(tr, br);
        } else {
            // The left edge leans more sideways than down, so the right side becomes the top. With
            // tl (0,100), tr (50,0), br (450,200), bl (400,300) the test is 400 > 200, and the
            // size becomes 447 x 111.
            plan.source = {tr, br, bl, tl};
            w = distance(tr, br);
            h = distance(br, bl);
        }
    } else {
        if ((br.y - bl.y) < (br.x - bl.x)) {
            plan.source = {tl, tr, br, bl};
            w = distance(tl, tr);
            h = distance(tl, bl);
        } else {
            // The bottom edge drops at least as much as it runs, so the left side becomes the top.
            // Width and height must follow the same order as source, or the warp would stretch the
            // page.
            plan.source = {bl, tl, tr, br};
            w = distance(bl, tl);
            h = distance(br, bl);
        }
    }
    // Sizes are truncated; an image beyond int byte indexing is refused
    // (quadrilaterals far outside the frame would otherwise overflow).
    if (!(w < 2147483647.0f) || !(h < 2147483647.0f)) return std::nullopt;
    // The negated comparisons above also refuse NaN, so both casts are defined. A side shorter
    // than one pixel becomes 0 here and is handled by straightenedSize.
    plan.width = static_cast<int>(w);
    plan.height = static_cast<int>(h);
    // In double: sides near 2^31 would overflow even a 64-bit product.
    if (static_cast<double>(plan.width) * plan.height * 3 > INT_MAX) return std::nullopt;
    return plan;
}

bool cornersWithinReach(const std::vector<cv::Point2f>& points) {
    constexpr double kReach = 1073741824.0;  // 2^30
    for (const cv::Point2f& a : points) {
        for (const cv::Point2f& b : points) {
            // Widened before subtracting, so neither the difference nor its square is rounded or
            // overflows in single precision.
            const double dx = static_cast<double>(a.x) - b.x;
            const double dy = static_cast<double>(a.y) - b.y;
            if (dx * dx + dy * dy >= kReach * kReach) return false;
        }
    }
    return true;
}

bool planFromCorners(const CornerQuad& corners, std::optional<StraightenPlan>& plan) {
    // Cleared first, so no earlier plan survives a refusal. True with an empty plan means the
    // whole image, so callers need to look at both results.
    plan.reset();
    if (quadIsEmpty(corners)) return true;
    std::vector<cv::Point2f> ordered = quadPointsInOutlineOrder(corners);
    if (!cornersWithinReach(ordered)) return false;
    sortCornersClockwise(ordered);
    plan = planStraighten(ordered);
    return plan.has_value();
}

cv::Size straightenedSize(const StraightenPlan& plan, cv::Size imageSize) {
    return plan.width > 0 && plan.height > 0 ? cv::Size(plan.width, plan.height) : imageSize;
}

namespace {

cv::Mat straightenTransform(const StraightenPlan& plan) {
    const float w = static_cast<float>(plan.width);
    const float h = static_cast<float>(plan.height);
    // Same order as plan.source. The far edges map to w and h, not w - 1: at width 447 the right
    // side lands on x = 447, just past the last column.
    const cv::Point2f target[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    return cv::getPerspectiveTransform(plan.source.data(), target);
}

}  // namespace

cv::Mat straighten(const cv::Mat& image, const StraightenPlan& plan) {
    cv::Mat straight(straightenedSize(plan, image.size()), image.type());
    straightenInto(image, plan, straight);
    return straight;
}

void straightenInto(const cv::Mat& image, const StraightenPlan& plan, cv::Mat& target) {
    CV_Assert(target.size() == straightenedSize(plan, image.size()) &&
              target.type() == image.type());
    // warpPerspective allocates a new buffer when size or type differ. The pointer is kept to
    // prove afterwards that the pixels went into the caller's memory and not into a replacement.
    const std::uint8_t* const storage = target.data;
    cv::warpPerspective(image, target, straightenTransform(plan), target.size(), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar::all(0));
    CV_Assert(target.data == storage);
}

void cleanBorderBlobs(cv::Mat& image, const cv::Scalar& fill) {
    cv::Mat dark;
    cv::cvtColor(image, dark, cv::COLOR_BGR2GRAY);
    // Inverted, so dark pixels become the white foreground findContours looks for: grey 75 still
    // counts as dark, 76 does not.
    cv::threshold(dark, dark, 75, 255, cv::THRESH_BINARY_INV);
    cv::medianBlur(dark, dark, 3);
    std::vector<std::vector<cv::Point>> contours;
    // Only outer outlines are returned, so filling one also paints over lighter areas enclosed by
    // the blob. The mask is separate from image, so painting does not affect later contours.
    cv::findContours(dark, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (touchesBorderBand(contours[i], image.cols, image.rows, 3)) {
            cv::drawContours(image, contours, static_cast<int>(i), fill, cv::FILLED, cv::LINE_8);
        }
    }
}

std::optional<cv::Rect> marginRect(int width, int height, std::int32_t left, std::int32_t top,
                                   std::int32_t right, std::int32_t bottom) {
    if (left < 0 || top < 0 || right < 0 || bottom < 0) return std::nullopt;
    // 64-bit, because two margins near the 32-bit limit would overflow an int. For width 100, left
    // 10 and right 20 this leaves 70 columns starting at x = 10.
    const std::int64_t w = std::int64_t{width} - right - left;
    const std::int64_t h = std::int64_t{height} - bottom - top;
    if (w <= 0 || h <= 0) return std::nullopt;
    return cv::Rect(left, top, static_cast<int>(w), static_cast<int>(h));
}

}  // namespace vellora::imgproc
