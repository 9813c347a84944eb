// Bad input through the built library: null records and pixels, zero,
// negative and oversized sizes, tiny frames. Each gets its code, out stays
// untouched, and no byte outside the caller's buffers is read or written.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "qr_frames.h"
#include "qr_library.h"
#include "symbol_decoder.h"

namespace zelk::qrcode::testing {
namespace {

enum class Pixels { Null, Buffer };

struct BadCase {
    const char* name;
    Pixels pixels;
    int32_t width;
    int32_t height;
    int32_t expected;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// Where a case claims more pixels than it owns, the library must refuse before
// reading: the buffer handed over is only kSmallBuffer bytes (ASan would see).
constexpr size_t kSmallBuffer = 48;

const BadCase kBadCases[] = {
    {"NullPixels", Pixels::Null, 640, 480, -2},
    {"NullPixelsZeroSize", Pixels::Null, 0, 0, -2},
    {"ZeroWidth", Pixels::Buffer, 0, 480, -2},
    {"ZeroHeight", Pixels::Buffer, 640, 0, -2},
    {"ZeroBoth", Pixels::Buffer, 0, 0, -2},
    {"NegativeWidth", Pixels::Buffer, -640, 480, -1},
    {"NegativeHeight", Pixels::Buffer, 640, -480, -1},
    {"NegativeBoth", Pixels::Buffer, -1, -1, -1},
    {"MinimumWidth", Pixels::Buffer, INT32_MIN, 1, -1},
    {"NegativeWidthNullPixels", Pixels::Null, -5, 5, -1},
    {"LargestBoth", Pixels::Buffer, INT32_MAX, INT32_MAX, -1},
    {"LargestWidth", Pixels::Buffer, INT32_MAX, 1, -1},
    {"LargestHeight", Pixels::Buffer, 1, INT32_MAX, -1},
    {"JustOver2GiB", Pixels::Buffer, 715827883, 1, -1},
    {"Square30000", Pixels::Buffer, 30000, 30000, -1},
};

class BadFrameTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFrameTest, ReturnsItsCodeAndLeavesOutput) {
    const BadCase& c = GetParam();
    std::vector<unsigned char> pixels(kSmallBuffer, 0x7F);
    QrImage image{c.pixels == Pixels::Null ? nullptr : pixels.data(), c.width, c.height};
    auto out = patternedRecords(2);
    EXPECT_EQ(qrExports().decoding(&image, out.data(), 2), c.expected);
    for (const QrSymbol& record : out) EXPECT_TRUE(recordUntouched(record));
}

INSTANTIATE_TEST_SUITE_P(Frames, BadFrameTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NullRecordTest, NullImageOrOutputIsInvalid) {
    cv::Mat frame = frameWithCodes({320, 240}, {bytesOf("null record")}, 3);
    QrImage image = asQrImage(frame);
    auto out = patternedRecords(1);
    EXPECT_EQ(qrExports().decoding(nullptr, out.data(), 1), -1);
    EXPECT_TRUE(recordUntouched(out[0]));
    EXPECT_EQ(qrExports().decoding(&image, nullptr, 1), -1);
    EXPECT_EQ(qrExports().decoding(nullptr, nullptr, 0), -1);
    // The frame itself is readable: the same call with out decodes it.
    EXPECT_EQ(qrExports().decoding(&image, out.data(), 1), 1);
}

// Frames too small or too thin for any code: read in full, nothing found.
struct TinyCase {
    const char* name;
    int32_t width;
    int32_t height;
    Rgb fill;
};

void PrintTo(const TinyCase& c, std::ostream* os) {
    *os << c.name;
}

const TinyCase kTinyCases[] = {
    {"OnePixelBlack", 1, 1, kBlack},    {"OnePixelWhite", 1, 1, kWhite},
    {"TwoByTwo", 2, 2, {10, 200, 30}},  {"ThreeBySeven", 3, 7, kBlack},
    {"OneRow", 4001, 1, kBlack},        {"OneColumn", 1, 3001, kWhite},
    {"TwoRows", 1999, 2, {90, 90, 90}},
};

class TinyFrameTest : public ::testing::TestWithParam<TinyCase> {};

TEST_P(TinyFrameTest, FindsNothing) {
    const TinyCase& c = GetParam();
    // Exactly width * height * 3 bytes, so any read past the frame is caught.
    cv::Mat frame = blankFrame({c.width, c.height}, c.fill);
    QrImage image = asQrImage(frame);
    auto out = patternedRecords(1);
    EXPECT_EQ(qrExports().decoding(&image, out.data(), 1), 0);
    EXPECT_TRUE(recordUntouched(out[0]));
}

INSTANTIATE_TEST_SUITE_P(Frames, TinyFrameTest, ::testing::ValuesIn(kTinyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame cut just around a code (no room beyond the quiet zone) still reads,
// and a strip of it one row high reads as nothing.
TEST(TightFrameTest, CodeFillingTheWholeFrame) {
    const Bytes payload = bytesOf("tight");
    cv::Mat frame = renderCode(payload, 2);
    QrImage image = asQrImage(frame);
    auto out = patternedRecords(1);
    ASSERT_EQ(qrExports().decoding(&image, out.data(), 1), 1);
    EXPECT_EQ(storedText(out[0]), payload);

    cv::Mat strip = frame.row(frame.rows / 2).clone();
    image = asQrImage(strip);
    out = patternedRecords(1);
    EXPECT_EQ(qrExports().decoding(&image, out.data(), 1), 0);
    EXPECT_TRUE(recordUntouched(out[0]));
}

// The size limit itself, at its edge (frames this large cannot be allocated
// in a test): the byte count width * height * 3 must fit in 31 bits.
struct LimitCase {
    int32_t width;
    int32_t height;
    bool supported;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

class FrameSizeLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FrameSizeLimitTest, AcceptsUpTo2GiBMinusOne) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(frameSizeSupported(c.width, c.height), c.supported) << c.width << " x " << c.height;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FrameSizeLimitTest,
    ::testing::Values(LimitCase{1, 1, true}, LimitCase{3264, 2448, true},
                      LimitCase{715827882, 1, true}, LimitCase{715827883, 1, false},
                      LimitCase{1, 715827882, true}, LimitCase{26754, 26755, true},
                      LimitCase{26755, 26755, false}, LimitCase{INT32_MAX, INT32_MAX, false},
                      LimitCase{0, 5, false}, LimitCase{5, -5, false}));

}  // namespace
}  // namespace zelk::qrcode::testing
