// Bad input to the three exports: null pointers, zero, negative and huge
// sizes, tiny frames. Each returns its code and touches nothing it should not.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "book_fixture.h"

namespace zelk::book::testing {
namespace {

// Calls the exports with arguments they must refuse and with very small or thin frames, then
// checks the returned code and the caller's memory. The argument tables pair bad input with its
// expected status; sentinel quads, widths of -1 and guard bytes reveal a write by a refused call.
// The size sweep passes valid pointers and accepts only the listed outcomes. The last test caps
// the address space of a child process so that an allocation fails inside the corner detection.
constexpr int32_t kSentinel = 0x5A5A5A5A;

// The null flags replace a pointer only at the call. The objects themselves still exist, so their
// sentinels can be checked for every row.
struct ArgsRow {
    const char* name;
    bool nullData;
    int32_t width, height;
    bool nullLeft, nullRight, nullParams;
    int16_t status;
};

// gtest prints a failing parameter through this operator; without it the row would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const ArgsRow& r) {
    return os << r.name;
}

class CornerPointArguments : public ::testing::TestWithParam<ArgsRow> {};

TEST_P(CornerPointArguments, AreRefusedWithoutTouchingTheOutputs) {
    const ArgsRow& row = GetParam();
    // Holds 64 x 64 pixels only, so a row with a larger size must be refused before the frame is
    // read.
    std::vector<uint8_t> pixels(64 * 64 * 3, 100);
    CornerQuad left, right;
    BookParams params;
    for (auto* q : {&left, &right}) std::fill(std::begin(q->q), std::end(q->q), kSentinel);
    params.v[0] = kSentinel;
    params.v[1] = 1;
    const int16_t status = bookExports().getBookCornerPoint(
        row.nullData ? nullptr : pixels.data(), row.width, row.height,
        row.nullLeft ? nullptr : &left, row.nullRight ? nullptr : &right,
        row.nullParams ? nullptr : &params);
    EXPECT_EQ(status, row.status);
    // Refused arguments leave the quads as they were, unlike a failed detection, which zeroes them
    // (see TinyFrames).
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(left.q[i], kSentinel);
        EXPECT_EQ(right.q[i], kSentinel);
    }
    EXPECT_EQ(params.v[0], kSentinel);
}

// The last row fixes the order of the checks: null data wins with -1 although the null outputs
// alone would give -3. INT_MAX x INT_MAX x 3 is about 1.4e19 bytes, past the signed 64-bit range
// as well as past 2 GiB.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CornerPointArguments,
    ::testing::Values(ArgsRow{"null_data", true, 64, 64, false, false, false, -1},
                      ArgsRow{"zero_width", false, 0, 64, false, false, false, -1},
                      ArgsRow{"zero_height", false, 64, 0, false, false, false, -1},
                      ArgsRow{"negative_width", false, -64, 64, false, false, false, -1},
                      ArgsRow{"negative_height", false, 64, -1, false, false, false, -1},
                      ArgsRow{"size_beyond_2GiB", false, INT_MAX, INT_MAX, false, false, false, -1},
                      ArgsRow{"null_left", false, 64, 64, true, false, false, -3},
                      ArgsRow{"null_right", false, 64, 64, false, true, false, -3},
                      ArgsRow{"null_params", false, 64, 64, false, false, true, -3},
                      ArgsRow{"null_data_before_null_outputs", true, 64, 64, true, true, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

class TinyFrames : public ::testing::TestWithParam<cv::Size> {};

TEST_P(TinyFrames, CornerPointReturnsAFailureWithZeroQuads) {
    const cv::Size size = GetParam();
    for (int mode : {0, 1}) {
        for (uint8_t fill : {0, 90, 255}) {
            cv::Mat frame(size, CV_8UC3, cv::Scalar(fill, fill, fill));
            // Larger frames get a bright block in the middle, so that the detection has an edge to
            // look at. For 10 x 11 it starts at (2, 2) and measures 5 x 5.
            if (size.width > 4 && size.height > 4) {
                frame(cv::Rect(size.width / 4, size.height / 4, size.width / 2, size.height / 2))
                    .setTo(cv::Scalar(250, 250, 250));
            }
            // detectCorners fills both quads with 0x7F bytes before the call, so zeros here were
            // written by the export.
            const Detection d = detectCorners(frame, mode);
            EXPECT_LT(d.status, 0);
            EXPECT_TRUE(isZero(d.left));
            EXPECT_TRUE(isZero(d.right));
        }
    }
}

TEST_P(TinyFrames, SplitAndOptimizeSurvive) {
    const cv::Size size = GetParam();
    cv::Mat frame(size, CV_8UC3, cv::Scalar(200, 190, 180));
    std::vector<uint8_t> bytes = packedBytes(frame);
    const int w = size.width, h = size.height;
    // Outer corners lie on the frame's left edge, and the gutter runs from (w/2, 0) to (w/2 + 1, h
    // - 1), one pixel off vertical. With h = 1 both gutter ends share row 0, which splitGeometry
    // rejects as a horizontal gutter.
    CornerQuad lq{{0, h - 1, w / 2, 0, 0, 0, w / 2 + 1, h - 1}};
    CornerQuad rq{{w / 2, h - 1, w - 1, 0, w / 2, 0, w - 1, h - 1}};
    // splitGeometry bounds each page side by the frame's diagonal rounded up, which is at most w +
    // h, so (w + h) squared pixels hold any page it accepts. For 13 x 1 the bound is 14.
    OutputImage left(size_t(w + h) * (w + h)), right(size_t(w + h) * (w + h));
    const int16_t split =
        bookExports().getSplitBook(bytes.data(), w, h, &left.record, &right.record, &lq, &rq, 100);
    // A page, unusable geometry or an empty page are all acceptable; what matters here is that
    // nothing is written past the reported size.
    EXPECT_TRUE(split == 1 || split == -2 || split == -8) << split;
    EXPECT_TRUE(left.tailUntouched());
    EXPECT_TRUE(right.tailUntouched());

    OutputImage out(size_t(h) * h + 16);
    const int16_t opt = bookExports().optimizeBook(bytes.data(), w, h, &out.record, 100, 1);
    // 11 x 12 is the smallest size accepted and yields 2 rows. 1 x 300 fails on its width and 1201
    // x 9 on its height.
    if (w >= 11 && h >= 12) {
        EXPECT_EQ(opt, 1);
        EXPECT_EQ(out.record.height, h - 10);
    } else {
        EXPECT_EQ(opt, -1);
        // The width is still the -1 set by OutputImage, so the refused call did not write the
        // record.
        EXPECT_EQ(out.record.width, -1);
    }
    EXPECT_TRUE(out.tailUntouched());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyFrames,
                         ::testing::Values(cv::Size(1, 1), cv::Size(2, 2), cv::Size(3, 7),
                                           cv::Size(7, 3), cv::Size(10, 11), cv::Size(11, 12),
                                           cv::Size(13, 1), cv::Size(1, 300), cv::Size(1201, 9),
                                           cv::Size(33, 17)),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in test names,
                             // hence the plain x between the numbers.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// nullPointer drops one pointer per row, while nullData is separate so that a row can combine the
// two and test which check comes first.
struct SplitArgsRow {
    const char* name;
    bool nullData;
    int32_t width, height;
    int nullPointer;  // 0 none, 1 leftOut, 2 rightOut, 3 leftQuad, 4 rightQuad,
                      // 5 leftOut->data, 6 rightOut->data
    int16_t status;
};

std::ostream& operator<<(std::ostream& os, const SplitArgsRow& r) {
    return os << r.name;
}

class SplitArguments : public ::testing::TestWithParam<SplitArgsRow> {};

TEST_P(SplitArguments, AreRefusedWithoutWriting) {
    const SplitArgsRow& row = GetParam();
    std::vector<uint8_t> pixels(64 * 64 * 3, 200);
    CornerQuad lq{{5, 60, 32, 2, 5, 2, 32, 60}}, rq{{32, 60, 60, 2, 32, 2, 60, 60}};
    OutputImage left(128 * 128), right(128 * 128);
    // Here the record is valid but has no pixel memory. The guard check still works because it
    // reads the vector and not record.data.
    if (row.nullPointer == 5) left.record.data = nullptr;
    if (row.nullPointer == 6) right.record.data = nullptr;
    const int16_t status = bookExports().getSplitBook(
        row.nullData ? nullptr : pixels.data(), row.width, row.height,
        row.nullPointer == 1 ? nullptr : &left.record,
        row.nullPointer == 2 ? nullptr : &right.record, row.nullPointer == 3 ? nullptr : &lq,
        row.nullPointer == 4 ? nullptr : &rq, 100);
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(left.record.width, -1);
    EXPECT_EQ(right.record.width, -1);
    // With a width of -1 tailUntouched counts no bytes as used and therefore checks the whole
    // buffer.
    EXPECT_TRUE(left.tailUntouched());
}

// 70000 x 70000 x 3 is 14,700,000,000 bytes. In 32 bits that wraps to 1,815,098,112, which would
// pass for a size below 2 GiB, so the row catches a product taken too narrow.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SplitArguments,
    ::testing::Values(SplitArgsRow{"null_data", true, 64, 64, 0, -1},
                      SplitArgsRow{"zero_width", false, 0, 64, 0, -1},
                      SplitArgsRow{"zero_height", false, 64, 0, 0, -1},
                      SplitArgsRow{"negative_width", false, -3, 64, 0, -1},
                      SplitArgsRow{"negative_height", false, 64, INT_MIN, 0, -1},
                      SplitArgsRow{"size_beyond_2GiB", false, 70000, 70000, 0, -1},
                      SplitArgsRow{"null_left_out", false, 64, 64, 1, -3},
                      SplitArgsRow{"null_right_out", false, 64, 64, 2, -3},
                      SplitArgsRow{"null_left_quad", false, 64, 64, 3, -3},
                      SplitArgsRow{"null_right_quad", false, 64, 64, 4, -3},
                      SplitArgsRow{"left_out_without_data", false, 64, 64, 5, -3},
                      SplitArgsRow{"right_out_without_data", false, 64, 64, 6, -3},
                      SplitArgsRow{"null_data_before_null_pointers", true, 64, 64, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct OptimizeArgsRow {
    const char* name;
    bool nullData;
    int32_t width, height;
    bool nullOut, nullOutData;
    int16_t status;
};

std::ostream& operator<<(std::ostream& os, const OptimizeArgsRow& r) {
    return os << r.name;
}

class OptimizeArguments : public ::testing::TestWithParam<OptimizeArgsRow> {};

TEST_P(OptimizeArguments, AreRefusedWithoutWritingOrConverting) {
    const OptimizeArgsRow& row = GetParam();
    std::vector<uint8_t> pixels(64 * 64 * 3);
    // Every pixel is (10, 200, 200). First and third channel differ, so swapping them in the
    // caller's buffer would show in the comparison with before.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 3 == 0 ? 10 : 200);
    const std::vector<uint8_t> before = pixels;
    OutputImage out(64 * 64);
    if (row.nullOutData) out.record.data = nullptr;
    const int16_t status =
        bookExports().optimizeBook(row.nullData ? nullptr : pixels.data(), row.width, row.height,
                                   row.nullOut ? nullptr : &out.record, 100, 1);
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(out.record.width, -1);
    EXPECT_EQ(pixels, before) << "a refused call leaves the caller's bytes alone";
}

// Width 10 and height 11 are each one below the smallest accepted value. The 11 x 200000 frame is
// only 6,600,000 bytes itself, so it is the size of the result that has to be refused.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OptimizeArguments,
    ::testing::Values(OptimizeArgsRow{"null_data", true, 64, 64, false, false, -1},
                      OptimizeArgsRow{"zero_width", false, 0, 64, false, false, -1},
                      OptimizeArgsRow{"zero_height", false, 64, 0, false, false, -1},
                      OptimizeArgsRow{"negative_width", false, -64, 64, false, false, -1},
                      OptimizeArgsRow{"negative_height", false, 64, -64, false, false, -1},
                      OptimizeArgsRow{"too_narrow_to_trim", false, 10, 64, false, false, -1},
                      OptimizeArgsRow{"too_short_for_one_column", false, 64, 11, false, false, -1},
                      OptimizeArgsRow{"result_beyond_2GiB", false, 11, 200000, false, false, -1},
                      OptimizeArgsRow{"null_out", false, 64, 64, true, false, -3},
                      OptimizeArgsRow{"out_without_data", false, 64, 64, false, true, -3}),
    [](const auto& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, Clang answers through __has_feature. That query sits in a
// nested #if because a preprocessor without it could not parse the call.
#define BOOK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BOOK_ADDRESS_SANITIZER 1
#endif
#endif

// Virtual memory of this process in bytes (from /proc/self/statm).
size_t virtualBytes() {
    unsigned long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f != nullptr) {
        // The first field is the total program size in pages; a failed read counts as 0.
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return size_t(pages) * size_t(sysconf(_SC_PAGESIZE));
}

// Caps the address space just above what the process holds, runs the corner
// detection and exits with 0 when it failed with -1 and left both quads zero.
[[noreturn]] void detectWithoutMemory(std::vector<uint8_t>& frame, int width, int height) {
    // 4 MiB of headroom lets small allocations succeed and makes larger ones fail. Only the soft
    // limit is lowered.
    const rlimit cap{virtualBytes() + (4u << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &cap);
    CornerQuad left, right;
    // Nonzero bytes, so that zero quads afterwards prove the export cleared them.
    std::memset(&left, 0x7F, sizeof left);
    std::memset(&right, 0x7F, sizeof right);
    BookParams params{{0, 1}};
    const int16_t status =
        bookExports().getBookCornerPoint(frame.data(), width, height, &left, &right, &params);
    // EXPECT_EXIT matches this text on stderr, and it shows the actual code when the test fails.
    std::fprintf(stderr, "status %d\n", status);
    // _exit skips static destructors and exit handlers, which would otherwise run under the memory
    // cap.
    _exit(status == -1 && isZero(left) && isZero(right) ? 0 : 1);
}

// Memory runs out inside the call (in a fresh copy of this test program, so
// the library holds no working images yet): the call fails with -1 and both
// quads are zero, as on every other failure.
TEST(InternalFailure, OutOfMemoryLeavesZeroQuadsAndMinusOne) {
#ifdef BOOK_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space cap";
#else
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style starts the test program again and runs this test up to the EXPECT_EXIT
    // statement. Loading the library and drawing the frame therefore happen in the child too,
    // before the cap, and only the detection runs short of memory.
    bookExports();
    const cv::Mat rgb = drawOpenBook(BookLayout{}).rgb;
    std::vector<uint8_t> bytes = packedBytes(rgb);
    EXPECT_EXIT(detectWithoutMemory(bytes, rgb.cols, rgb.rows), ::testing::ExitedWithCode(0),
                "status -1");
#endif
}

}  // namespace
}  // namespace zelk::book::testing
