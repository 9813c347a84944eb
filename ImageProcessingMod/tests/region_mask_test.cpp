// The detector's bright-region mask (and its bounding box) against the
// threshold, dilation and erosion it stands for, and the line stage on the top-left part of a frame
// against the same stage on the whole frame.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "corner_detection.h"
#include "document_fixtures.h"
#include "region_mask.h"

namespace vellora::imgproc {
namespace {

cv::Mat referenceMask(const cv::Mat& grey, int level) {
    cv::Mat mask;
    cv::threshold(grey, mask, level, 255, cv::THRESH_BINARY);
    cv::dilate(mask, mask, cv::Mat(), cv::Point(-1, -1), 2);
    cv::erode(mask, mask, cv::Mat(), cv::Point(-1, -1), 3);
    return mask;
}

// Blobs and specks of several sizes on noise, so that growing closes some
// gaps and shrinking removes some regions, near the border too.
cv::Mat speckledGrey(cv::Size size, cv::RNG& rng) {
    cv::Mat grey(size, CV_8UC1);
    rng.fill(grey, cv::RNG::UNIFORM, 0, 120);
    const int blobs = 1 + size.area() / 400;
    for (int i = 0; i < blobs; ++i) {
        const cv::Point centre(rng.uniform(-2, size.width + 2), rng.uniform(-2, size.height + 2));
        cv::circle(grey, centre, rng.uniform(0, 9), cv::Scalar(rng.uniform(100, 256)), -1);
    }
    return grey;
}

TEST(BrightRegionMask, EqualsThresholdDilateErode) {
    cv::RNG rng(29);
    const std::vector<cv::Size> sizes = {{1, 1},   {2, 3},    {5, 1},     {1, 9},    {7, 7},
                                         {16, 16}, {17, 40},  {33, 18},   {61, 5},   {100, 1},
                                         {1, 100}, {203, 97}, {640, 481}, {97, 1300}};
    for (const cv::Size size : sizes) {
        for (int level : {-1, 0, 60, 110, 180, 254, 255}) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                         ", level " + std::to_string(level));
            const cv::Mat grey = speckledGrey(size, rng);
            cv::Mat mask(size, CV_8UC1, cv::Scalar(77));
            const cv::Rect box = brightRegionMask(grey, level, mask);
            const cv::Mat expected = referenceMask(grey, level);
            ASSERT_EQ(cv::norm(mask, expected, cv::NORM_INF), 0);
            std::vector<cv::Point> set;
            cv::findNonZero(expected, set);
            EXPECT_EQ(box, set.empty() ? cv::Rect() : cv::boundingRect(set));
        }
    }
}

TEST(BrightRegionMask, ReadsRegionsOfLargerPlanes) {
    cv::RNG rng(31);
    const cv::Mat whole = speckledGrey({300, 260}, rng);
    const cv::Mat grey = whole(cv::Rect(13, 7, 251, 229));
    cv::Mat target(260, 300, CV_8UC1, cv::Scalar(9));
    cv::Mat mask = target(cv::Rect(3, 21, 251, 229));
    brightRegionMask(grey, 100, mask);
    EXPECT_EQ(cv::norm(mask, referenceMask(grey, 100), cv::NORM_INF), 0);
    // Nothing outside the region is written.
    cv::Mat outside = target.clone();
    outside(cv::Rect(3, 21, 251, 229)).setTo(9);
    EXPECT_EQ(cv::countNonZero(outside != 9), 0);
}

struct LineStage {
    LineStageResult result;
    CornerQuad quad;
};

LineStage lineStage(const cv::Mat& outline, cv::Size frame, bool borderBand) {
    LineStageOptions options;
    options.borderBand = borderBand;
    LineStage s{LineStageResult::kUseFallback, testing::filledQuad(3)};
    s.result = fitQuadFromOutline(outline, frame, options, s.quad);
    return s;
}

// Outline of the polygon as the detector draws it: largest region of the
// filled polygon, one pixel wide.
cv::Mat drawnOutline(cv::Size frame, const std::vector<cv::Point2f>& corners) {
    cv::Mat filled(frame, CV_8UC1, cv::Scalar(0));
    cv::fillPoly(filled, std::vector<std::vector<cv::Point>>{testing::toPolygon(corners)},
                 cv::Scalar(255));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(filled, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat outline(frame, CV_8UC1, cv::Scalar(0));
    cv::drawContours(outline, contours, 0, cv::Scalar(255), 1, cv::LINE_8);
    return outline;
}

TEST(LineStageOnTopLeftPart, GivesTheWholeFrameResult) {
    const cv::Size frame(1400, 1100);
    const std::vector<std::vector<cv::Point2f>> sheets = {
        testing::toVector(testing::rotatedRectangle({520, 430}, 700, 520, 7)),
        testing::toVector(testing::rotatedRectangle({700, 560}, 1000, 760, -3)),
        testing::toVector(testing::rotatedRectangle({300, 260}, 420, 300, 31)),
        // Right and bottom edges more than 7 pixels from the frame's border
        // but on the last column and row of the part searched.
        {{200, 150}, {900, 150}, {900, 700}, {200, 700}},
    };
    int corners = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i));
        const cv::Mat outline = drawnOutline(frame, sheets[i]);
        cv::Mat points;
        cv::findNonZero(outline, points);
        const cv::Rect box = cv::boundingRect(points);
        const cv::Mat part = outline(cv::Rect(0, 0, box.x + box.width, box.y + box.height));
        for (bool borderBand : {true, false}) {
            const LineStage whole = lineStage(outline, frame, borderBand);
            const LineStage top = lineStage(part, frame, borderBand);
            ASSERT_EQ(top.result, whole.result);
            EXPECT_TRUE(testing::sameQuad(top.quad, whole.quad));
            corners += whole.result == LineStageResult::kCorners;
        }
    }
    EXPECT_EQ(corners, 8);  // every sheet gives line corners
}

}  // namespace
}  // namespace vellora::imgproc
