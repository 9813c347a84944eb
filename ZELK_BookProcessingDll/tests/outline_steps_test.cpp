// Steps of the book outline: the choice of the two page blobs by area and the
// refinement of the outer corners along the edge traces, each against rows
// worked out from the rules or a plain evaluation of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_outline.h"

namespace zelk::book {
namespace {

using Contours = std::vector<std::vector<cv::Point>>;

// Rectangles of the given areas (w x 1 strips, one row apart).
Contours strips(std::initializer_list<int> areas) {
    Contours c;
    int y = 0;
    for (int a : areas) {
        c.push_back({{0, y}, {a, y}, {a, y + 1}, {0, y + 1}});
        y += 3;
    }
    return c;
}

struct BlobRow {
    const char* name;
    Contours contours;
    int main, second;
};

std::ostream& operator<<(std::ostream& os, const BlobRow& r) {
    return os << r.name;
}

class PageBlobChoice : public ::testing::TestWithParam<BlobRow> {};

TEST_P(PageBlobChoice, FollowsTheAreaRules) {
    const PageBlobs b = pageBlobs(GetParam().contours);
    EXPECT_EQ(b.main, GetParam().main);
    EXPECT_EQ(b.second, GetParam().second);
}

// A main blob of 900 has a third of 300: the second blob must be above 300
// and below 900.
INSTANTIATE_TEST_SUITE_P(
    Areas, PageBlobChoice,
    ::testing::Values(BlobRow{"just_above_a_third", strips({900, 301}), 0, 1},
                      BlobRow{"exactly_a_third", strips({900, 300}), 0, -1},
                      BlobRow{"a_quarter", strips({900, 250}), 0, -1},
                      BlobRow{"a_half", strips({900, 450}), 0, 1},
                      BlobRow{"third_of_901_truncates_to_300", strips({901, 301}), 0, 1},
                      BlobRow{"equal_to_main_is_not_second", strips({900, 900, 400}), 0, 2},
                      BlobRow{"largest_candidate_first_on_ties", strips({400, 500, 900, 500}), 2,
                              1},
                      BlobRow{"single_blob", strips({900}), 0, -1},
                      BlobRow{"none", Contours{}, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The refinement written out from the rule, index by index.
OuterCorners referenceOuterCorners(const std::vector<cv::Point>& t,
                                   const std::vector<cv::Point>& b) {
    auto start = [](const std::vector<cv::Point>& p, int sign) {
        int found = 0;
        for (int i = 0; i <= 299; ++i) {
            const int d = p[i].y - p[i + 16].y;
            if (sign > 0 ? d > 6 : d < -6) found = i;
        }
        return p[found + 16];
    };
    auto end = [](const std::vector<cv::Point>& p, int sign) {
        const int n = int(p.size());
        for (int j = n - 300; j <= n - 1; ++j) {
            const int d = p[j].y - p[j - 16].y;
            if (sign > 0 ? d > 6 : d < -6) return p[j - 16];
        }
        return p[n - 1 - 16];
    };
    return {start(t, +1), end(t, +1), start(b, -1), end(b, -1)};
}

// A trace of n points, one per column, level at `level` except for a step of
// `step` rows over the first and the last `stepLength` points (toward the
// outer corners: up on the top trace, down on the bottom trace).
std::vector<cv::Point> stepTrace(int n, int level, int step, int stepLength) {
    std::vector<cv::Point> t;
    for (int i = 0; i < n; ++i) {
        const bool stepped = i < stepLength || i >= n - stepLength;
        t.emplace_back(i + 40, level + (stepped ? step : 0));
    }
    return t;
}

struct CornerRow {
    const char* name;
    int step;                // rows; the top trace steps by +step, the bottom by -step
    int stepLength;          // points
    int expectedStartIndex;  // trace index of the top-left and bottom-left corner
};

std::ostream& operator<<(std::ostream& os, const CornerRow& r) {
    return os << r.name;
}

class OuterCornerRefinement : public ::testing::TestWithParam<CornerRow> {};

TEST_P(OuterCornerRefinement, EqualsThePlainEvaluation) {
    const CornerRow& row = GetParam();
    const int n = 1200;
    const auto top = stepTrace(n, 300, row.step, row.stepLength);
    const auto bottom = stepTrace(n, 1500, -row.step, row.stepLength);
    const OuterCorners got = outerCorners(top, bottom);
    const OuterCorners want = referenceOuterCorners(top, bottom);
    EXPECT_EQ(got.topLeft, want.topLeft);
    EXPECT_EQ(got.topRight, want.topRight);
    EXPECT_EQ(got.bottomLeft, want.bottomLeft);
    EXPECT_EQ(got.bottomRight, want.bottomRight);
    // Worked out by hand: a counted step ends the start search at the last
    // stepped index and the end search at the first point after the step.
    EXPECT_EQ(got.topLeft, top[row.expectedStartIndex]);
    EXPECT_EQ(got.bottomLeft, bottom[row.expectedStartIndex]);
    const int endIndex = row.expectedStartIndex == 16 ? n - 17 : n - row.stepLength - 16;
    EXPECT_EQ(got.topRight, top[endIndex]);
    EXPECT_EQ(got.bottomRight, bottom[endIndex]);
}

// Step 7 over 50 points: differences of 7 for i = 34..49, last i 49, corner
// at index 65. Step 6 is not above 6: no hit, index 16 (and n - 17 at the end).
INSTANTIATE_TEST_SUITE_P(Traces, OuterCornerRefinement,
                         ::testing::Values(CornerRow{"step_7_counts", 7, 50, 65},
                                           CornerRow{"step_6_does_not_count", 6, 50, 16},
                                           CornerRow{"step_40_counts", 40, 120, 135},
                                           CornerRow{"no_step", 0, 50, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelk::book
