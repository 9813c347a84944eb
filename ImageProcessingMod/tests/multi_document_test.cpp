// Multi-document detection through the built library: fill pattern, area
// window, border band and the record limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document_fixtures.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::DocumentExports;
using testing::drawFrame;
using testing::expectQuadTraces;
using testing::filledQuad;
using testing::rotatedRectangle;
using testing::sameQuad;
using testing::toVector;

// Two 600 x 380 cards well inside a 2000 x 1400 frame (one turned by 4
// degrees) and a third card that touches the left border.
const std::vector<cv::Point2f> kCardA = toVector(rotatedRectangle({500, 450}, 600, 380, 0));
const std::vector<cv::Point2f> kCardB = toVector(rotatedRectangle({1400, 900}, 600, 380, 4));
const std::vector<cv::Point2f> kBorderCard = {{0, 1000}, {500, 1000}, {500, 1300}, {0, 1300}};
const std::vector<cv::Point2f> kCardC = toVector(rotatedRectangle({1500, 300}, 600, 380, -3));

const cv::Mat& twoCardsAndABorderCard() {
    static const cv::Mat frame = drawFrame({2000, 1400}, {kCardA, kCardB, kBorderCard});
    return frame;
}

const cv::Mat& threeCards() {
    static const cv::Mat frame = drawFrame({2000, 1400}, {kCardA, kCardB, kCardC});
    return frame;
}

struct MultiResult {
    int16_t status;
    std::vector<CornerQuad> records;
};

MultiResult detectMany(const cv::Mat& frame, int32_t maxCount, int32_t minArea, int32_t maxArea,
                       std::size_t recordCount = 4) {
    std::vector<std::uint8_t> bytes = bytesOf(frame);
    MultiResult r{0, std::vector<CornerQuad>(recordCount, filledQuad(-99))};
    std::vector<CornerQuad*> pointers;
    for (auto& q : r.records) pointers.push_back(&q);
    r.status = DocumentExports::instance().getMoreRectPoint(
        bytes.data(), frame.cols, frame.rows, pointers.data(), maxCount, minArea, maxArea);
    EXPECT_EQ(bytes, bytesOf(frame)) << "the input is only read";
    return r;
}

// Which of the cards a record describes (-1 none). The mask is only eroded
// (3 x 3, three times), so every edge sits about 3 px inside the card and a
// corner about 3 * sqrt(2) px off; 8 px covers that and the truncation.
int whichCard(const CornerQuad& q, const std::vector<std::vector<cv::Point2f>>& cards) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto [corner, d] = testing::nearestCorner(cards[i], testing::slot(q, 0));
        (void)corner;
        if (d < 8.0f) {
            expectQuadTraces(q, cards[i], 8.0f);
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(GetMoreRectPoint, TwoCardsFillTwoRecordsTheBorderCardIsIgnored) {
    const MultiResult r = detectMany(twoCardsAndABorderCard(), 4, 10000, 1000000);
    ASSERT_EQ(r.status, 1);
    const std::vector<std::vector<cv::Point2f>> cards = {kCardA, kCardB, kBorderCard};
    const int first = whichCard(r.records[0], cards);
    const int second = whichCard(r.records[1], cards);
    EXPECT_TRUE((first == 0 && second == 1) || (first == 1 && second == 0))
        << "records 0 and 1 describe cards " << first << " and " << second;
    EXPECT_TRUE(sameQuad(r.records[2], filledQuad(2))) << "record 2 keeps its fill pattern";
    EXPECT_TRUE(sameQuad(r.records[3], filledQuad(3))) << "record 3 keeps its fill pattern";
}

TEST(GetMoreRectPoint, MaxCountLimitsTheRecordsInContourOrder) {
    const MultiResult all = detectMany(threeCards(), 4, 10000, 1000000);
    ASSERT_EQ(all.status, 1);
    const std::vector<std::vector<cv::Point2f>> cards = {kCardA, kCardB, kCardC};
    std::vector<int> found;
    for (int i = 0; i < 3; ++i) found.push_back(whichCard(all.records[i], cards));
    std::vector<int> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2})) << "each card once";

    const MultiResult one = detectMany(threeCards(), 1, 10000, 1000000);
    ASSERT_EQ(one.status, 1);
    EXPECT_TRUE(sameQuad(one.records[0], all.records[0])) << "the first card in contour order";
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(sameQuad(one.records[i], filledQuad(-99)))
            << "record " << i << " is beyond maxCount";
    }
}

TEST(GetMoreRectPoint, FiltersAndCountsGiveTheDocumentedStatus) {
    struct Row {
        std::string name;
        int32_t maxCount, minArea, maxArea;
        int16_t status;
        int filled;  // records expected to hold their fill pattern (from index 0)
    };
    const std::vector<Row> rows = {
        {"MinAreaAboveEveryRegion", 4, 300000, 1000000, -2, 4},
        {"MaxAreaBelowEveryRegion", 4, 0, 1000, -2, 4},
        {"EmptyWindow", 4, 500000, 100, -2, 4},
        {"MaxCountZero", 0, 10000, 1000000, 0, 0},
        {"MaxCountNegative", -3, 10000, 1000000, 0, 0},
        // The cards' areas lie within the window, bounds inclusive.
        {"WideWindow", 4, 1, 2000000000, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MultiResult r = detectMany(threeCards(), row.maxCount, row.minArea, row.maxArea);
        EXPECT_EQ(r.status, row.status);
        for (int i = 0; i < row.filled; ++i) {
            EXPECT_TRUE(sameQuad(r.records[i], filledQuad(i))) << "record " << i;
        }
        if (row.maxCount <= 0) {
            for (const auto& q : r.records) EXPECT_TRUE(sameQuad(q, filledQuad(-99)));
        }
    }
}

TEST(GetMoreRectPoint, NothingInViewKeepsEveryFillPattern) {
    const cv::Mat grey(500, 700, CV_8UC3, cv::Scalar::all(90));
    const MultiResult r = detectMany(grey, 3, 0, 1000000);
    EXPECT_EQ(r.status, -2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameQuad(r.records[i], filledQuad(i)));
}

TEST(GetMoreRectPoint, SmallRegionUsesUpARecordThatKeepsItsPattern) {
    // A 40 x 40 patch passes a low area window but its rectangle is too small.
    const cv::Mat frame = drawFrame({800, 600}, {{{300, 300}, {340, 300}, {340, 340}, {300, 340}}});
    const MultiResult r = detectMany(frame, 3, 100, 1000000);
    EXPECT_EQ(r.status, 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameQuad(r.records[i], filledQuad(i)));
}

}  // namespace
}  // namespace vellora::imgproc
