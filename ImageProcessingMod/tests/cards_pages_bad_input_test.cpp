// Bad input for the card, page and legacy book exports through the built .so:
// every refusal returns its code, leaves the output records and the caller's
// pixels untouched; tiny and odd-sized images are handled without fault.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards_pages_fixtures.h"

namespace vellora::imgproc {
namespace {

using testing::CardsPagesExports;
using testing::filledQuad;
using testing::OutputImage;
using testing::sameQuad;
using testing::untouched;

// What one call gets: a small valid image, two output records and two quads.
struct Arguments {
    // 2304 bytes, 32 x 24 pixels of three bytes each, with no padding between rows. The rows below
    // pass 32 and 24 as literals, so a change of this size has to be carried through to them.
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(32 * 24 * 3, 0);
    // The size argument is 3072, four times the 768 pixels of the input, so a refusal cannot be
    // put down to a small output.
    OutputImage out{32 * 24 * 4};
    OutputImage out2{32 * 24 * 4};
    // Slot order is top-left, bottom-right, bottom-left, top-right, not a walk around the outline.
    // This is the upright rectangle from (2, 2) to (29, 21), inside the 32 x 24 image.
    CornerQuad quad = testing::quadFromSlots(
        {cv::Point(2, 2), cv::Point(29, 21), cv::Point(2, 21), cv::Point(29, 2)});
    CornerQuad quad2 = filledQuad(3);
    // Multiplying by the odd number 37 and keeping the low byte gives 0, 37, 74, ... and runs
    // through all 256 values before repeating. The three bytes of a pixel therefore differ, and a
    // swap of two channels shows up when the buffer is compared.
    Arguments() {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 37);
    }
};

// One refused call. The lambda gets the exports and a fresh Arguments, so a row spells out just
// the argument it spoils and takes the rest from the helpers below.
struct BadRow {
    std::string name;
    std::int16_t expected;
    std::function<std::int16_t(CardsPagesExports&, Arguments&)> call;
};

// GoogleTest finds this overload through the namespace of BadRow and prints the row's name in
// messages instead of a dump of its bytes.
void PrintTo(const BadRow& row, std::ostream* os) {
    *os << row.name;
}

class CardsPagesBadInput : public ::testing::TestWithParam<BadRow> {};

// Copies of the pixels and both quads are taken before the call and compared after it, while the
// output records are checked against their initial fill. The checks are EXPECT and not ASSERT, so
// a wrong status still lets the later lines report what was modified.
TEST_P(CardsPagesBadInput, RefusedWithoutTouchingAnything) {
    Arguments a;
    const std::vector<std::uint8_t> pixelsBefore = a.pixels;
    const CornerQuad quadBefore = a.quad, quad2Before = a.quad2;
    EXPECT_EQ(GetParam().call(CardsPagesExports::instance(), a), GetParam().expected);
    // Compares the size fields with -7 and each stored byte with 0xAB. Rows that replaced the data
    // pointer must have put it back by now, which restoring() does.
    EXPECT_TRUE(untouched(a.out));
    EXPECT_TRUE(untouched(a.out2));
    EXPECT_EQ(a.pixels, pixelsBefore);
    EXPECT_TRUE(sameQuad(a.quad, quadBefore));
    EXPECT_TRUE(sameQuad(a.quad2, quad2Before));
}

using E = CardsPagesExports;
using A = Arguments;
// The three helpers hand out pointers into the caller's Arguments, so they are valid as long as
// that object lives.
std::uint8_t* px(A& a) {
    return a.pixels.data();
}
ImageBuffer* o1(A& a) {
    return &a.out.record;
}
ImageBuffer* o2(A& a) {
    return &a.out2.record;
}

// The record itself stays non-null and just its buffer pointer is cleared, which tests the check
// on the buffer apart from the check on the record. Pair it with restoring().
ImageBuffer* nullData(A& a) {
    a.out.record.data = nullptr;
    return &a.out.record;
}

// Undoes nullData so that untouched() sees the record as created.
std::int16_t restoring(A& a, std::int16_t status) {
    // The status parameter has been computed before this body runs, so nullData() and the export
    // call are both finished when the pointer is put back.
    a.out.record.data = a.out.storage.data();
    return status;
}

// In these rows -1 goes with input the call cannot use (pixels, sizes, paths, card corners) and -3
// with a missing output. ThresholdTooLargeToIndex passes 65536 x 65536 = 2^32 pixels, a product
// that wraps to 0 in 32 bits; the buffer holds 768 pixels, so the refusal has to come before any
// are read. The last argument turns row names into test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Exports, CardsPagesBadInput,
    ::testing::Values(
        // ZELK_CalibrateIDCard
        BadRow{"CalibrateNullData", -1,
               [](E& e, A& a) {
                   return e.calibrateIDCard(nullptr, 32, 24, o1(a), &a.quad, 0, 0, 0, 0, 1);
               }},
        BadRow{"CalibrateZeroWidth", -1,
               [](E& e, A& a) {
                   // The pixel pointer is valid here, so the refusal can come from the size alone.
                   return e.calibrateIDCard(px(a), 0, 24, o1(a), &a.quad, 0, 0, 0, 0, 1);
               }},
        BadRow{"CalibrateZeroHeight", -1,
               [](E& e, A& a) {
                   return e.calibrateIDCard(px(a), 32, 0, o1(a), &a.quad, 0, 0, 0, 0, 1);
               }},
        BadRow{"CalibrateNegativeWidth", -1,
               [](E& e, A& a) {
                   // A width of -32 turned into an unsigned type would look like a huge positive
                   // one, so a test for zero alone would let it through.
                   return e.calibrateIDCard(px(a), -32, 24, o1(a), &a.quad, 0, 0, 0, 0, 1);
               }},
        BadRow{"CalibrateNullOut", -3,
               [](E& e, A& a) {
                   return e.calibrateIDCard(px(a), 32, 24, nullptr, &a.quad, 0, 0, 0, 0, 1);
               }},
        BadRow{"CalibrateNullOutData", -3,
               [](E& e, A& a) {
                   // The call is an argument of restoring(), so it sees the null buffer and the
                   // pointer is repaired afterwards, before the test inspects the record.
                   return restoring(
                       a, e.calibrateIDCard(px(a), 32, 24, nullData(a), &a.quad, 0, 0, 0, 0, 1));
               }},
        BadRow{"CalibrateNullCorners", -1,
               [](E& e, A& a) {
                   // Corners are input to this call, hence -1. The null quads of getSplitBook
                   // further down give -3 instead.
                   return e.calibrateIDCard(px(a), 32, 24, o1(a), nullptr, 0, 0, 0, 0, 1);
               }},
        BadRow{"CalibrateCardTooLargeToCreate", -1,
               [](E& e, A& a) {
                   // Sides of 900000 and 30000 would need 27,000,000,000 pixels, more than a
                   // 32-bit int can count. Both coordinates are far below 2^30, so this row
                   // exercises the result size and not the distance limit tested at the end of the
                   // suite.
                   CornerQuad wide =
                       testing::quadFromSlots({cv::Point(0, 0), cv::Point(900000, 30000),
                                               cv::Point(0, 30000), cv::Point(900000, 0)});
                   return e.calibrateIDCard(px(a), 32, 24, o1(a), &wide, 0, 0, 0, 0, 1);
               }},
        BadRow{"CalibrateCornersFarOutside", -1,
               [](E& e, A& a) {
                   // 2,000,000,000 still fits an int, whose maximum is 2,147,483,647, but lies
                   // beyond 2^30 = 1,073,741,824. The quad is a local, so the test's comparison of
                   // a.quad says nothing about it.
                   CornerQuad far =
                       testing::quadFromSlots({cv::Point(0, 0), cv::Point(2000000000, 2000000000),
                                               cv::Point(0, 2000000000), cv::Point(2000000000, 0)});
                   return e.calibrateIDCard(px(a), 32, 24, o1(a), &far, 0, 0, 0, 0, 1);
               }},
        // ZELK_SynthesisIDCard
        BadRow{
            "SynthesisNullFront", -1,
            [](E& e, A& a) { return e.synthesisIDCard(nullptr, 32, 24, px(a), 32, 24, o1(a), 0); }},
        BadRow{"SynthesisZeroFrontWidth", -1,
               [](E& e, A& a) { return e.synthesisIDCard(px(a), 0, 24, px(a), 32, 24, o1(a), 0); }},
        BadRow{
            "SynthesisNegativeFrontHeight", -1,
            [](E& e, A& a) { return e.synthesisIDCard(px(a), 32, -24, px(a), 32, 24, o1(a), 0); }},
        BadRow{
            "SynthesisNullOut", -3,
            [](E& e, A& a) { return e.synthesisIDCard(px(a), 32, 24, px(a), 32, 24, nullptr, 0); }},
        BadRow{"SynthesisNullOutData", -3,
               [](E& e, A& a) {
                   // Front and back both point at the same 32 x 24 buffer, which keeps the two
                   // inputs valid and leaves the cleared output buffer as the reason to refuse.
                   return restoring(
                       a, e.synthesisIDCard(px(a), 32, 24, px(a), 32, 24, nullData(a), 0));
               }},
        // ZELK_SynthesisIDCardFromPath
        BadRow{"SynthesisFromPathNullOut", -3,
               [](E& e, A&) { return e.synthesisIDCardFromPath("a.png", "b.png", nullptr, 1); }},
        BadRow{"SynthesisFromPathNullPaths", -1,
               [](E& e, A& a) { return e.synthesisIDCardFromPath(nullptr, nullptr, o1(a), 1); }},
        // ZELK_ThresholdImage
        BadRow{"ThresholdNullData", -1,
               [](E& e, A& a) { return e.thresholdImage(nullptr, 32, 24, o1(a)); }},
        BadRow{"ThresholdZeroWidth", -1,
               [](E& e, A& a) { return e.thresholdImage(px(a), 0, 24, o1(a)); }},
        BadRow{"ThresholdNegativeHeight", -1,
               [](E& e, A& a) { return e.thresholdImage(px(a), 32, -1, o1(a)); }},
        BadRow{"ThresholdNullOut", -3,
               [](E& e, A& a) { return e.thresholdImage(px(a), 32, 24, nullptr); }},
        BadRow{"ThresholdTooLargeToIndex", -1,
               [](E& e, A& a) { return e.thresholdImage(px(a), 65536, 65536, o1(a)); }},
        // ZELK_MulticolorOptimizeImage
        BadRow{"MulticolorNullData", -1,
               [](E& e, A& a) {
                   return e.multicolorOptimizeImage(nullptr, 32, 24, o1(a), 0, 0, 0, 0);
               }},
        BadRow{
            "MulticolorZeroHeight", -1,
            [](E& e, A& a) { return e.multicolorOptimizeImage(px(a), 32, 0, o1(a), 0, 0, 0, 0); }},
        BadRow{"MulticolorNullOut", -3,
               [](E& e, A& a) {
                   return e.multicolorOptimizeImage(px(a), 32, 24, nullptr, 0, 0, 0, 0);
               }},
        // ZELK_ResetImageStyle
        BadRow{"ResetStyleNullData", -1,
               [](E& e, A& a) { return e.resetImageStyle(nullptr, 32, 24, o1(a), 90, 0, 0, 2); }},
        BadRow{"ResetStyleZeroWidth", -1,
               [](E& e, A& a) { return e.resetImageStyle(px(a), 0, 24, o1(a), 90, 0, 0, 2); }},
        BadRow{"ResetStyleNullOut", -3,
               [](E& e, A& a) { return e.resetImageStyle(px(a), 32, 24, nullptr, 90, 0, 0, 2); }},
        // Household-register pages
        BadRow{"HouseholderNullData", -1,
               [](E& e, A& a) { return e.getHouseholderPage(nullptr, 32, 24, o1(a)); }},
        BadRow{"HouseholderZeroHeight", -1,
               [](E& e, A& a) { return e.getHouseholderPage(px(a), 32, 0, o1(a)); }},
        BadRow{"HouseholderNullOut", -3,
               [](E& e, A& a) { return e.getHouseholderPage(px(a), 32, 24, nullptr); }},
        BadRow{"MemberNullData", -1,
               [](E& e, A& a) { return e.getMemberPage(nullptr, 32, 24, o1(a), o2(a)); }},
        BadRow{"MemberNullFirstOut", -3,
               [](E& e, A& a) { return e.getMemberPage(px(a), 32, 24, nullptr, o2(a)); }},
        BadRow{"MemberNullSecondOut", -3,
               [](E& e, A& a) { return e.getMemberPage(px(a), 32, 24, o1(a), nullptr); }},
        BadRow{"HouseholdPathsNullOut", -3,
               [](E& e, A&) { return e.synthesisHMPageFromPath("a.png", "b.png", nullptr); }},
        BadRow{"HouseholdPathsNull", -1,
               [](E& e, A& a) { return e.synthesisHMPageFromPath(nullptr, nullptr, o1(a)); }},
        // Legacy book functions (the corner records are zeroed on entry: below)
        BadRow{"SplitNullData", -1,
               [](E& e, A& a) {
                   // Both quads are real records here and must come back with their old contents,
                   // unlike those given to getBookCornerPoint in the next test.
                   return e.getSplitBook(nullptr, 32, 24, o1(a), o2(a), &a.quad, &a.quad2);
               }},
        BadRow{"SplitZeroHeight", -1,
               [](E& e, A& a) {
                   return e.getSplitBook(px(a), 32, 0, o1(a), o2(a), &a.quad, &a.quad2);
               }},
        BadRow{"SplitNullLeftOut", -3,
               [](E& e, A& a) {
                   return e.getSplitBook(px(a), 32, 24, nullptr, o2(a), &a.quad, &a.quad2);
               }},
        BadRow{"SplitNullRightOut", -3,
               [](E& e, A& a) {
                   return e.getSplitBook(px(a), 32, 24, o1(a), nullptr, &a.quad, &a.quad2);
               }},
        BadRow{"SplitNullLeftQuad", -3,
               [](E& e, A& a) {
                   // One missing quad is enough for -3, and the one that was supplied must still
                   // be unchanged afterwards.
                   return e.getSplitBook(px(a), 32, 24, o1(a), o2(a), nullptr, &a.quad2);
               }},
        BadRow{"SplitNullRightQuad", -3,
               [](E& e, A& a) {
                   return e.getSplitBook(px(a), 32, 24, o1(a), o2(a), &a.quad, nullptr);
               }},
        BadRow{"OptimizeBookNullData", -1,
               [](E& e, A& a) { return e.optimizeBook(nullptr, 32, 24, o1(a), 1, 1); }},
        BadRow{"OptimizeBookZeroWidth", -1,
               [](E& e, A& a) { return e.optimizeBook(px(a), 0, 24, o1(a), 1, 1); }},
        BadRow{"OptimizeBookNullOut", -3,
               [](E& e, A& a) { return e.optimizeBook(px(a), 32, 24, nullptr, 1, 1); }}),
    [](const auto& info) { return info.param.name; });

// The legacy book outline zeroes its (non-null) records on entry, before any
// check: a refusal leaves them all zero and touches nothing else.
TEST(CardsPagesBadInput, BookCornerRecordsAreZeroedOnEveryRefusal) {
    // The flags say which pointers are replaced by null; height is fixed at 24 in the call, so
    // width is the one size that varies.
    struct Row {
        std::string name;
        std::int16_t expected;
        bool nullData;
        int width;
        bool firstNull, secondNull;
    };
    // The last row spoils input and output together and expects -1, which fixes the order of the
    // checks: the image is judged before the output records.
    const std::vector<Row> rows = {
        {"NullData", -1, true, 32, false, false},
        {"ZeroWidth", -1, false, 0, false, false},
        {"NegativeWidth", -1, false, -32, false, false},
        {"NullFirst", -3, false, 32, true, false},
        {"NullSecond", -3, false, 32, false, true},
        {"NullDataAndFirst", -1, true, 32, true, false},
    };
    for (const Row& row : rows) {
        // All rows share one test body, so the trace is what ties a failure to its row.
        SCOPED_TRACE(row.name);
        // Built anew for each row. Quads zeroed by an earlier row would otherwise satisfy the
        // checks even if this call wrote nothing.
        Arguments a;
        const std::vector<std::uint8_t> pixelsBefore = a.pixels;
        // The record must not start out as zeros, or a call that skipped the zeroing would pass.
        // The first quad already holds non-zero corners from Arguments.
        a.quad2 = filledQuad(7);
        EXPECT_EQ(CardsPagesExports::instance().getBookCornerPoint(
                      row.nullData ? nullptr : px(a), row.width, 24,
                      row.firstNull ? nullptr : &a.quad, row.secondNull ? nullptr : &a.quad2),
                  row.expected);
        // A record is checked whenever it was passed, even if the other was null: in NullFirst the
        // second one must still come back as zeros.
        if (!row.firstNull) {
            EXPECT_TRUE(sameQuad(a.quad, CornerQuad{}));
        }
        if (!row.secondNull) {
            EXPECT_TRUE(sameQuad(a.quad2, CornerQuad{}));
        }
        EXPECT_EQ(a.pixels, pixelsBefore);
    }
}

// Corners 2^30 pixels or more apart: the perspective crop and the card
// straightening refuse the same quadrilaterals (-1, nothing touched), even
// when the two sides that set the result size are short, and both accept a
// quadrilateral just within reach.
TEST(CardsPagesBadInput, FarQuadsAreRefusedAlikeByCropAndCard) {
    // Top-left (0, 0), top-right (1, 0), bottom-left (0, 1) and a bottom-right
    // corner d pixels to the right: a 1 x 1 result whatever d is.
    const auto farRight = [](int d) {
        // In slot order the second point is the bottom-right corner, so d stretches the bottom and
        // right sides while the top and left sides stay 1 long.
        return testing::quadFromSlots(
            {cv::Point(0, 0), cv::Point(d, 1), cv::Point(0, 1), cv::Point(1, 0)});
    };
    struct Row {
        std::string name;
        CornerQuad quad;
        std::int16_t expected;
    };
    // 1,073,741,824, which an int holds. Floats just below it are 64 apart, so 2^30 - 1 would
    // round up to 2^30; the accepted row therefore steps down by 64 and not by 1.
    constexpr int kReach = 1 << 30;
    const std::vector<Row> rows = {
        // 2^30 - 64 is the largest float below 2^30.
        {"JustWithinReach", farRight(kReach - 64), 1},
        {"AtTheReach", farRight(kReach), -1},
        {"FarBeyond", farRight(2000000000), -1},
        {"AllFarApart",
         testing::quadFromSlots({cv::Point(0, 0), cv::Point(2000000000, 2000000000),
                                 cv::Point(0, 2000000000), cv::Point(2000000000, 0)}),
         -1},
    };
    using Call = std::function<std::int16_t(Arguments&, CornerQuad*)>;
    // Both exports are wrapped in one signature so that the same rows run through each. The
    // remaining options are zero in both, leaving the quadrilateral as the thing under test.
    const std::vector<std::pair<std::string, Call>> exports = {
        {"CutRequestedROI",
         [](Arguments& a, CornerQuad* q) {
             return testing::DocumentExports::instance().cutRequestedROI(px(a), 32, 24, o1(a), q, 0,
                                                                         0, 0, 0, 0);
         }},
        {"CalibrateIDCard",
         [](Arguments& a, CornerQuad* q) {
             return CardsPagesExports::instance().calibrateIDCard(px(a), 32, 24, o1(a), q, 0, 0, 0,
                                                                  0, 0);
         }},
    };
    // Four quadrilaterals times two exports make eight calls, each with its own Arguments so that
    // no call sees pixels or records changed by another.
    for (const Row& row : rows) {
        for (const auto& [name, call] : exports) {
            SCOPED_TRACE(row.name + " " + name);
            Arguments a;
            const std::vector<std::uint8_t> pixelsBefore = a.pixels;
            // The exports take a non-const pointer and the rows are const, so each call gets a
            // copy.
            CornerQuad quad = row.quad;
            EXPECT_EQ(call(a, &quad), row.expected);
            // Pixels are compared for refusals alone. An accepted call may exchange the channels
            // in the caller's buffer, so the accepted row looks at the result size instead.
            if (row.expected == -1) {
                EXPECT_TRUE(untouched(a.out));
                EXPECT_EQ(a.pixels, pixelsBefore) << "refused before the channel exchange";
            } else {
                // The size follows the two short sides, so 1 x 1 is expected although the far
                // corner is 2^30 - 64 pixels away.
                EXPECT_EQ(a.out.record.width, 1);
                EXPECT_EQ(a.out.record.height, 1);
            }
        }
    }
}

// Every colour-working export on tiny and odd sizes, with option values from
// both ends: no fault, a documented status, a result that fits.
struct TinyRow {
    std::string name;
    // Width comes first in cv::Size, so {7, 1} is one row of seven pixels and {1, 9} one column of
    // nine.
    cv::Size size;
};

void PrintTo(const TinyRow& row, std::ostream* os) {
    *os << row.name;
}

class CardsPagesTinyImages : public ::testing::TestWithParam<TinyRow> {};

// Runs the exports one after another on a single size, looping over their options. The aim is that
// odd geometry is survived and the reported size is sane; pixel values are not examined.
TEST_P(CardsPagesTinyImages, EveryExportCopesWithTheSize) {
    const cv::Size size = GetParam().size;
    auto& e = CardsPagesExports::instance();
    // Makes a new input for each use, since a call can reorder the channels of the buffer it is
    // given. It is exactly width x height x 3 bytes, 3 for the 1 x 1 image, with no slack behind
    // the last pixel.
    const auto fresh = [&] {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(size.area()) * 3);
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 53 + 11);
        return p;
    };
    // Both sizes must be positive before the cast, so a leftover -7 fails here and never becomes a
    // huge unsigned number. The cast makes the product a size_t, and the limit counts pixels, not
    // bytes.
    const auto fits = [](const OutputImage& result, std::size_t limit) {
        return result.record.width > 0 && result.record.height > 0 &&
               static_cast<std::size_t>(result.record.width) * result.record.height <= limit;
    };
    // 2200 x 3110 = 6,842,000 pixels.
    const std::size_t capacity = testing::kPagePixels;
    // One page-sized record for every call; each call must set its size anew.
    OutputImage shared(capacity);
    auto& out = shared;
    // Without this reset, the size left by the previous call would satisfy fits() even if the
    // current call set none.
    const auto clear = [&] { shared.record.width = shared.record.height = -7; };
    for (int orient : {0, 1}) {
        // A negative margin, none, the smallest, and one larger than any of the images. With the
        // two orientations that makes eight calls.
        for (int margin : {-1, 0, 1, 1000}) {
            std::vector<std::uint8_t> p = fresh();
            clear();
            // The corners are the outermost pixels of the frame. For the 1 x 1 image all four fall
            // on (0, 0), and for a single row or column they collapse to a line.
            CornerQuad quad = testing::quadFromSlots(
                {cv::Point(0, 0), cv::Point(size.width - 1, size.height - 1),
                 cv::Point(0, size.height - 1), cv::Point(size.width - 1, 0)});
            const auto s = e.calibrateIDCard(p.data(), size.width, size.height, &out.record, &quad,
                                             margin, margin, margin, margin, orient);
            // Either non-negative status is accepted, and both must come with a usable result
            // size.
            EXPECT_TRUE(s == 0 || s == 1) << "calibrate " << s;
            EXPECT_TRUE(fits(out, capacity));
        }
    }
    for (int margin : {-1, 0, 2, 1000}) {
        std::vector<std::uint8_t> p = fresh();
        clear();
        const auto s = e.multicolorOptimizeImage(p.data(), size.width, size.height, &out.record,
                                                 margin, margin, margin, margin);
        EXPECT_TRUE(s == 0 || s == 1) << "multicolor " << s;
        // The limit is the input's own area, not the page capacity, because this export trims the
        // image and does not enlarge it.
        EXPECT_TRUE(fits(out, size.area()));
    }
    {
        std::vector<std::uint8_t> p = fresh();
        clear();
        EXPECT_EQ(e.thresholdImage(p.data(), size.width, size.height, &out.record), 1);
        EXPECT_EQ(out.record.width, size.width);
    }
    // Nine calls. The two arguments after the rotation are 3 and 5 for style 0 and zero for the
    // other styles.
    for (int style : {0, 1, 2}) {
        for (int rotation : {0, 90, 270}) {
            std::vector<std::uint8_t> p = fresh();
            clear();
            EXPECT_EQ(e.resetImageStyle(p.data(), size.width, size.height, &out.record, rotation,
                                        style == 0 ? 3 : 0, style == 0 ? 5 : 0, style),
                      1);
            // The bound is the page capacity here, since the result may be larger than the tiny
            // input.
            EXPECT_TRUE(fits(out, capacity));
        }
    }
    // Six combinations, each expected to succeed with 1 and to stay within the input's area.
    for (int flatten : {0, 1}) {
        for (int enhance : {0, 1, 2}) {
            std::vector<std::uint8_t> p = fresh();
            clear();
            EXPECT_EQ(
                e.optimizeBook(p.data(), size.width, size.height, &out.record, flatten, enhance),
                1);
            EXPECT_TRUE(fits(out, size.area()));
        }
    }
    {
        std::vector<std::uint8_t> p = fresh();
        CornerQuad first = filledQuad(4), second = filledQuad(4);
        const auto s = e.getBookCornerPoint(p.data(), size.width, size.height, &first, &second);
        // No book outline can be found at these sizes, so a success code would be a failure here.
        // Either of the two negative codes is accepted, and neither is the -1 used for bad input.
        EXPECT_TRUE(s == -2 || s == -9) << "book corners " << s;
        // The longest diagonal among the sizes is that of the 1 x 9 column, about 9.1, so a page
        // needs at most about 10 x 10 = 100 pixels of the 4096.
        OutputImage left(4096), right(4096);  // pages stay within the frame diagonal
        // By slot order the upper corners lie on the bottom row and the lower ones on the top row.
        // For 5 x 7 the slots are (0, 6), (2, 0), (0, 0) and (3, 6). At width 1 the last one has x
        // = 1, one column outside the frame.
        CornerQuad lq = testing::quadFromSlots({cv::Point(0, size.height - 1),
                                                cv::Point(size.width / 2, 0), cv::Point(0, 0),
                                                cv::Point(size.width / 2 + 1, size.height - 1)});
        CornerQuad rq = lq;
        // Reuses the buffer from the corner search, so this input need not be in its original
        // channel order. The status alone is checked.
        const auto split = e.getSplitBook(p.data(), size.width, size.height, &left.record,
                                          &right.record, &lq, &rq);
        EXPECT_TRUE(split == 1 || split == -2) << "split " << split;
    }
}

// The sizes cover the single pixel, one-pixel-thin images in both directions and small images with
// an odd side, where halving the width rounds down.
INSTANTIATE_TEST_SUITE_P(Sizes, CardsPagesTinyImages,
                         ::testing::Values(TinyRow{"OnePixel", {1, 1}}, TinyRow{"OneRow", {7, 1}},
                                           TinyRow{"OneColumn", {1, 9}},
                                           TinyRow{"TwoByThree", {2, 3}},
                                           TinyRow{"OddFiveBySeven", {5, 7}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vellora::imgproc
