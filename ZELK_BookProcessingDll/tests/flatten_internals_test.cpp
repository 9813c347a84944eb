// Page flattening internals: the top profile, its in-place smoothing, and
// flattenTop on pages whose mask misses columns or has no contour at all.
#include <gtest/gtest.h>

#include <vector>

#include <opencv2/imgproc.hpp>

#include "page_flatten.h"

namespace zelk::book {
namespace {

TEST(TopProfile, TakesTheFirstSetRowAndZeroForEmptyColumns) {
    cv::Mat mask = cv::Mat::zeros(20, 6, CV_8U);
    mask.at<uint8_t>(3, 0) = 255;
    mask.at<uint8_t>(9, 0) = 255;
    mask.at<uint8_t>(0, 1) = 255;
    mask.at<uint8_t>(19, 2) = 255;
    mask.at<uint8_t>(5, 4) = 128;  // only 255 counts
    mask.at<uint8_t>(7, 4) = 255;
    EXPECT_EQ(topProfile(mask), (std::vector<int>{3, 0, 19, 0, 7, 0}));
}

TEST(SmoothProfile, ReusesReplacedEntriesInLaterWindows) {
    // An impulse of 400 at index 20. Windows i - 10 .. i + 9 reach it from
    // i = 11. Entries 0..10 become 0 / 20 + 1 = 1.
    // i = 11: ten replaced 1s (1..10) + 400 -> 410 / 20 + 1 = 21.
    // i = 12: nine 1s (2..10) + 21 (11) + 400 -> 430 / 20 + 1 = 22.
    // i = 13: eight 1s + 21 + 22 + 400 = 451 -> 22 + 1 = 23.
    // A smoothing from the original entries would give 21 for all three.
    std::vector<int> p(41, 0);
    p[20] = 400;
    smoothProfile(p);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(p[i], 1) << i;
    EXPECT_EQ(p[11], 21);
    EXPECT_EQ(p[12], 22);
    EXPECT_EQ(p[13], 23);
}

TEST(SmoothProfile, ClampsTheWindowAtBothEnds) {
    std::vector<int> constant(5, 40);
    smoothProfile(constant);
    EXPECT_EQ(constant, std::vector<int>(5, 41));
    std::vector<int> one{7};
    smoothProfile(one);
    EXPECT_EQ(one, std::vector<int>{8});
}

cv::Mat paperOnDesk(cv::Size size, const std::vector<cv::Point>& polygon) {
    cv::Mat page(size, CV_8UC3, cv::Scalar(36, 32, 30));
    cv::fillPoly(page, std::vector<std::vector<cv::Point>>{polygon}, cv::Scalar(228, 236, 238));
    return page;
}

int firstPaperRow(const cv::Mat& page, int x) {
    for (int y = 0; y < page.rows; ++y) {
        if (page.at<cv::Vec3b>(y, x)[1] > 128) return y;
    }
    return -1;
}

TEST(FlattenTop, MovesTheCurvedEdgeToTheTopRow) {
    // Top edge from row 20 at the left to row 80 at the right.
    const cv::Size size(300, 400);
    const cv::Mat page = paperOnDesk(size, {{0, 20}, {299, 80}, {299, 399}, {0, 399}});
    const cv::Mat flat = flattenTop(page, 128);
    ASSERT_EQ(flat.size(), size);
    for (int x = 20; x < 280; x += 20) {
        EXPECT_LE(firstPaperRow(flat, x), 3) << "column " << x;
    }
    // The lower half is untouched.
    EXPECT_EQ(cv::norm(flat.rowRange(200, 400), page.rowRange(200, 400), cv::NORM_INF), 0.0);
}

TEST(FlattenTop, LeavesColumnsWithoutPaperUnstretched) {
    // Paper only in the left half: the right half has no mask pixel, takes
    // profile 0 (smoothed to about 1) and moves by at most a row.
    const cv::Size size(200, 300);
    cv::Mat page = paperOnDesk(size, {{0, 60}, {90, 60}, {90, 299}, {0, 299}});
    cv::rectangle(page, cv::Rect(150, 100, 30, 30), cv::Scalar(90, 90, 90), cv::FILLED);
    const cv::Mat flat = flattenTop(page, 128);
    EXPECT_LE(firstPaperRow(flat, 40), 3);
    // The grey square in the right half stays within a row of where it was.
    int firstGrey = -1;
    for (int y = 0; y < flat.rows && firstGrey < 0; ++y) {
        if (flat.at<cv::Vec3b>(y, 165)[0] > 60) firstGrey = y;
    }
    EXPECT_GE(firstGrey, 98);
    EXPECT_LE(firstGrey, 100);
}

TEST(FlattenTop, SucceedsWithoutAnyContour) {
    // Uniform and darker than the threshold: no paper, no edges, empty mask.
    const cv::Mat dark(60, 40, CV_8UC3, cv::Scalar(20, 20, 20));
    const cv::Mat flat = flattenTop(dark, 200);
    ASSERT_EQ(flat.size(), dark.size());
    // Profile 0 everywhere, smoothed to 1: rows shift by less than one, the
    // bottom row of the stretched half still reads inside the image.
    EXPECT_EQ(cv::norm(flat.rowRange(0, 30), dark.rowRange(0, 30), cv::NORM_INF), 0.0);
}

}  // namespace
}  // namespace zelk::book
