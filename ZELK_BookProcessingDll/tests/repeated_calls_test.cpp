// The library keeps its working images from call to call: a call's results
// must not depend on the calls before it, whatever their sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "book_fixture.h"

namespace zelk::book::testing {
namespace {

// Result of one split, kept as plain bytes so two runs can be compared after the library has
// reused its working images. A side stays empty when its record reports no positive width.
struct SplitBytes {
    int16_t status;
    std::vector<uint8_t> left, right;
};

SplitBytes splitOf(const cv::Mat& rgb, const Detection& d) {
    std::vector<uint8_t> bytes = packedBytes(rgb);
    // No page side can exceed the frame diagonal, so its square bounds either output: for 3000 x
    // 2300 the side is 3781.
    const size_t side = size_t(std::ceil(std::hypot(double(rgb.cols), double(rgb.rows))));
    OutputImage l(side * side), r(side * side);
    // The call takes non-const pointers, so it gets copies and the detection stays intact for
    // later comparison.
    CornerQuad lq = d.left, rq = d.right;
    SplitBytes s;
    s.status = bookExports().getSplitBook(bytes.data(), rgb.cols, rgb.rows, &l.record, &r.record,
                                          &lq, &rq, d.params.v[0]);
    if (l.record.width > 0) s.left = packedBytes(l.view().clone());
    if (r.record.width > 0) s.right = packedBytes(r.view().clone());
    return s;
}

// Flattening alternates between left and right trims from call to call. Resetting the side first
// makes the result independent of how many calls came before; otherwise a differing trim could
// look like leaked state.
std::vector<uint8_t> optimizedLeft(const cv::Mat& rgb, int threshold, int blackWhite) {
    makeNextPageLeft();
    std::vector<uint8_t> bytes = packedBytes(rgb);
    // Height squared is ample: 1000 rows give 990 x 702 output pixels.
    OutputImage out(size_t(rgb.rows) * rgb.rows);
    if (bookExports().optimizeBook(bytes.data(), rgb.cols, rgb.rows, &out.record, threshold,
                                   blackWhite) != 1) {
        // An empty result would equal another empty one, so the refusal itself has to fail the
        // test.
        ADD_FAILURE() << "flattening refused";
        return {};
    }
    return packedBytes(out.view().clone());
}

TEST(RepeatedCalls, GiveTheSameResultsAfterCallsOfOtherSizes) {
    const cv::Mat book = drawOpenBook(BookLayout{}).rgb;
    BookLayout large;
    large.frame = cv::Size(3000, 2300);
    large.fingers = true;
    large.top = 420;
    large.bottom = 1900;
    const cv::Mat other = drawOpenBook(large).rgb;
    cv::Mat noise(333, 517, CV_8UC3);
    cv::RNG(17).fill(noise, cv::RNG::UNIFORM, 0, 256);
    const cv::Mat page = drawCurvedPage(cv::Size(700, 1000), 60, true, true);

    const Detection first = detectCorners(book, 1);
    ASSERT_EQ(first.status, 1);
    const SplitBytes firstSplit = splitOf(book, first);
    // Stops here on failure, since two failed splits could compare equal without proving anything.
    ASSERT_EQ(firstSplit.status, 1);
    const std::vector<uint8_t> firstPage = optimizedLeft(page, first.params.v[0], 1);

    // Calls on a larger frame, a noise frame and other pages in between.
    const Detection between = detectCorners(other, 1);
    EXPECT_EQ(between.status, 1);
    splitOf(other, between);
    // Only the side effects on the library's state matter here, so the status is ignored: noise
    // need not contain a book.
    detectCorners(noise, 0);
    optimizedLeft(noise, 90, 0);
    optimizedLeft(drawCurvedPage(cv::Size(1200, 1500), 90, false, true), 120, 1);

    const Detection again = detectCorners(book, 1);
    ASSERT_EQ(again.status, 1);
    EXPECT_EQ(std::vector<int32_t>(again.left.q, again.left.q + 8),
              std::vector<int32_t>(first.left.q, first.left.q + 8));
    EXPECT_EQ(std::vector<int32_t>(again.right.q, again.right.q + 8),
              std::vector<int32_t>(first.right.q, first.right.q + 8));
    EXPECT_EQ(again.params.v[0], first.params.v[0]);
    const SplitBytes againSplit = splitOf(book, again);
    EXPECT_EQ(againSplit.status, 1);
    EXPECT_TRUE(againSplit.left == firstSplit.left) << "left page differs";
    EXPECT_TRUE(againSplit.right == firstSplit.right) << "right page differs";
    // Reuses the first threshold, so this comparison does not hinge on the second detection.
    EXPECT_TRUE(optimizedLeft(page, first.params.v[0], 1) == firstPage) << "flattened page differs";
}

}  // namespace
}  // namespace zelk::book::testing
