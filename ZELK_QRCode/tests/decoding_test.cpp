// Decoding through the built library: frames with codes drawn at test time,
// checked against the payloads and against zbar read directly.
#include <gtest/gtest.h>

#include <functional>
#include <opencv2/imgproc.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "qr_frames.h"
#include "qr_library.h"
#include "zbar_reference.h"

namespace zelk::qrcode::testing {
namespace {

// Paints frames with known payloads, passes them to the exported decoding call through decode(),
// and compares the records it writes. Two yardsticks are used: the payload that was drawn, and
// referenceDecode(), which gives the symbols, their order and their location points. Output arrays
// come from patternedRecords(), so a record that had to stay alone is recognised by its unchanged
// fill bytes. Where a test rests on what zbar can read in a scene, it asserts that on the
// reference as well, which separates a bad fixture from a library error.
constexpr Rgb kGreyDesk{128, 128, 128};

// max reaches the library unchanged, so tests can pass zero or a negative value; when it is
// positive, out must hold at least that many records. The frame must be continuous CV_8UC3, or
// asQrImage throws before the library is called.
int32_t decode(cv::Mat& frame, std::vector<QrSymbol>& out, int32_t max) {
    QrImage image = asQrImage(frame);
    return qrExports().decoding(&image, out.data(), max);
}

// A fixed seed repeats the same letters on every run of a build. Capitals alone keep zero and
// non-ASCII bytes out of the payload, so a zero in the text field can only be filling and zbar has
// nothing to re-encode.
Bytes lettersPayload(size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> letter('A', 'Z');
    Bytes payload(length);
    for (auto& byte : payload) byte = static_cast<unsigned char>(letter(random));
    return payload;
}

// ---- One code in a camera-sized frame ------------------------------------

struct SceneCase {
    const char* name;
    // Drawing waits until the test runs, so building the table renders nothing and the test
    // chooses the payload.
    std::function<cv::Mat(const Bytes&)> draw;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// struct's raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

// The code must fit in the frame, or placeCode throws. A 246-pixel code in 1920 x 1080 lands at
// ((1920 - 246) / 2, (1080 - 246) / 2) = (837, 417).
cv::Mat centred(cv::Size size, const cv::Mat& code, Rgb background) {
    cv::Mat frame = blankFrame(size, background);
    placeCode(frame, code, cv::Point((size.width - code.cols) / 2, (size.height - code.rows) / 2));
    return frame;
}

const SceneCase kScenes[] = {
    {"Centred1920x1080",
     [](const Bytes& p) {
         return centred({1920, 1080}, renderCode(p, 6), kWhite);
     }},
    {"NearCorner2592x1944",
     [](const Bytes& p) {
         cv::Mat frame = blankFrame({2592, 1944}, kWhite);
         // The 51-byte payload of OneCodeTest needs 33 modules, 41 with the quiet zone, so 328
         // pixels a side at 8 pixels a module. Starting 400 pixels before the right and bottom
         // edges leaves 72 free; a code larger than 400 would not fit.
         placeCode(frame, renderCode(p, 8), cv::Point(2592 - 400, 1944 - 400));
         return frame;
     }},
    {"OddWidth1283x961",
     [](const Bytes& p) {
         // A row takes 1283 * 3 = 3849 bytes, not a multiple of four, so a reader that assumed
         // padded rows would shear the picture.
         return centred({1283, 961}, renderCode(p, 5), kWhite);
     }},
    {"Rotated17Degrees",
     [](const Bytes& p) {
         // The code sits on the centre of rotation, so turning the frame does not push it over an
         // edge.
         return rotated(centred({1600, 1200}, renderCode(p, 6), kWhite), 17.0, kWhite);
     }},
    {"Rotated90Degrees",
     [](const Bytes& p) {
         return rotated(centred({1600, 1200}, renderCode(p, 6), kWhite), 90.0, kWhite);
     }},
    {"UpsideDown",
     [](const Bytes& p) {
         return rotated(centred({1600, 1200}, renderCode(p, 6), kWhite), 180.0, kWhite);
     }},
    {"GreySheetOnGreyDesk",
     [](const Bytes& p) {
         // The quiet zone has the sheet's 190, not the desk's 128, so the code keeps a margin of
         // its own paper colour.
         return centred({1600, 1200}, renderCode(p, 6, {60, 60, 60}, {190, 190, 190}), kGreyDesk);
     }},
    {"RotatedOnGreySheet",
     [](const Bytes& p) {
         const cv::Mat code = renderCode(p, 6, {60, 60, 60}, {190, 190, 190});
         return rotated(centred({1600, 1200}, code, kGreyDesk), -33.0, kGreyDesk);
     }},
    // Blue ink on a red sheet: in R, G, B weights the ink is the darker (29 < 76).
    {"BlueInkOnRedSheet",
     [](const Bytes& p) {
         return centred({1280, 960}, renderCode(p, 6, {0, 0, 255}, {255, 0, 0}), {255, 0, 0});
     }},
};

class OneCodeTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(OneCodeTest, DecodesExactTextAsQrCodeAndLeavesPixels) {
    const Bytes payload = bytesOf("https://vellora.example/sheet/0042?dept=Finance&n=7");
    cv::Mat frame = GetParam().draw(payload);
    // The library receives a writable pointer, so this copy is both the reference's input and the
    // yardstick for unchanged pixels.
    const cv::Mat before = frame.clone();
    auto out = patternedRecords(4);

    ASSERT_EQ(decode(frame, out, 4), 1);

    EXPECT_EQ(out[0].symbolType, ZELK_QRCODE_TYPE_QR);
    EXPECT_EQ(out[0].textLength, static_cast<int32_t>(payload.size()));
    EXPECT_EQ(storedText(out[0]), payload);
    // The records start filled with 0xA5, so zeros here show that the library cleared the field
    // behind the text, from byte 51 on for this payload.
    for (size_t i = payload.size(); i < sizeof out[0].text; ++i) {
        ASSERT_EQ(out[0].text[i], 0) << "text not zero-filled at " << i;
    }
    const auto reference = referenceDecode(before);
    ASSERT_EQ(reference.size(), 1u);
    EXPECT_TRUE(sameRecord(out[0], expectedRecord(reference[0], 0)));
    for (size_t i = 1; i < out.size(); ++i) EXPECT_TRUE(recordUntouched(out[i])) << i;
    // The infinity norm is the largest difference in any channel, so one altered byte is enough to
    // fail.
    EXPECT_EQ(cv::norm(frame, before, cv::NORM_INF), 0.0) << "caller's pixels changed";
}

INSTANTIATE_TEST_SUITE_P(Scenes, OneCodeTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// Red ink on blue paper turns light-on-dark once weighted as R, G, B, and
// zbar by default reads no inverted code; read as B, G, R it would decode.
TEST(ChannelOrderTest, PixelsAreWeightedAsRedGreenBlue) {
    const Bytes payload = bytesOf("channel order");
    cv::Mat inverted =
        centred({1280, 960}, renderCode(payload, 6, {255, 0, 0}, {0, 0, 255}), {0, 0, 255});
    auto out = patternedRecords(2);
    EXPECT_EQ(decode(inverted, out, 2), 0);
    EXPECT_TRUE(recordUntouched(out[0]));

    cv::Mat swapped;
    // Swapping red and blue turns ink of grey 76 on paper of 29 into ink of 29 on paper of 76: the
    // same shapes, now dark on light. out can be reused because the first call left it untouched.
    cv::cvtColor(inverted, swapped, cv::COLOR_RGB2BGR);
    ASSERT_EQ(decode(swapped, out, 2), 1);
    EXPECT_EQ(storedText(out[0]), payload);
}

// ---- Several codes, the capacity and the 32-record limit -----------------

struct ManyCase {
    const char* name;
    int codes;
    int32_t max;
    // Records that must be filled: the least of codes, max and 32, or 0 when max is negative. The
    // return value is checked against codes instead, so 36 codes with room for 40 must return 36
    // and fill 32.
    int written;
};

void PrintTo(const ManyCase& c, std::ostream* os) {
    *os << c.name;
}

const ManyCase kManyCases[] = {
    {"ThreeCodesMaxOne", 3, 1, 1},
    {"ThreeCodesMaxThree", 3, 3, 3},
    {"ThreeCodesRoomForEight", 3, 8, 3},
    {"FiveCodesFifthHasNoPointFour", 5, 5, 5},
    {"ThreeCodesMaxZero", 3, 0, 0},
    {"ThreeCodesNegativeMax", 3, -7, 0},
    {"ThirtySixCodesLimitedTo32", 36, 40, 32},
};

class ManyCodesTest : public ::testing::TestWithParam<ManyCase> {};

TEST_P(ManyCodesTest, CountsAllAndWritesOnlyWhatFits) {
    const ManyCase& c = GetParam();
    std::vector<Bytes> payloads;
    for (int i = 0; i < c.codes; ++i) payloads.push_back(bytesOf("code-" + std::to_string(i)));
    // These short payloads give 21 modules plus 8 of quiet zone, 87 pixels a side at 3 pixels a
    // module. With gaps of 43, ten fit in a row, so 36 codes take four rows and end at y = 477.
    cv::Mat frame = frameWithCodes({1280, 960}, payloads, 3, kWhite);
    const auto reference = referenceDecode(frame);
    ASSERT_EQ(reference.size(), static_cast<size_t>(c.codes)) << "fixture not fully readable";

    // At least four records are allocated even for a max of 0, 1 or -7, so a write beyond max
    // lands in a patterned record and is noticed.
    auto out = patternedRecords(static_cast<size_t>(std::max(c.max, 4)));
    ASSERT_EQ(decode(frame, out, c.max), c.codes);

    for (int i = 0; i < c.written; ++i) {
        // Matching by index also requires the library to keep zbar's symbol order.
        EXPECT_TRUE(sameRecord(out[i], expectedRecord(reference[i], i))) << "record " << i;
    }
    for (size_t i = c.written; i < out.size(); ++i) {
        EXPECT_TRUE(recordUntouched(out[i])) << "record " << i << " written";
    }
    if (c.written == c.codes) {
        // zbar's order need not be the drawing order, so payloads are compared as sets. This works
        // only when every code was written, and the numbered payloads are distinct, so no
        // duplicate is lost.
        std::set<Bytes> decoded, drawn(payloads.begin(), payloads.end());
        for (int i = 0; i < c.written; ++i) decoded.insert(storedText(out[i]));
        EXPECT_EQ(decoded, drawn);
    }
}

INSTANTIATE_TEST_SUITE_P(Capacity, ManyCodesTest, ::testing::ValuesIn(kManyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Record i carries point i of its symbol: the second code's x, y are its
// point 1, which differs from its point 0; the fifth code has no point 4.
TEST(LocationPointTest, RecordIHoldsPointIOfSymbolI) {
    std::vector<Bytes> payloads;
    for (int i = 0; i < 5; ++i) payloads.push_back(bytesOf("corner " + std::to_string(i)));
    cv::Mat frame = frameWithCodes({1280, 960}, payloads, 4, kWhite);
    const auto reference = referenceDecode(frame);
    ASSERT_EQ(reference.size(), 5u);
    auto out = patternedRecords(5);
    ASSERT_EQ(decode(frame, out, 5), 5);

    for (size_t i = 0; i < 4; ++i) {
        ASSERT_GT(reference[i].location.size(), i);
        EXPECT_EQ(out[i].x, reference[i].location[i].x) << "record " << i;
        EXPECT_EQ(out[i].y, reference[i].location[i].y) << "record " << i;
    }
    // If the two points were equal, the next check could not tell point 1 from point 0.
    ASSERT_NE(reference[1].location[1], reference[1].location[0]);
    EXPECT_NE(cv::Point(out[1].x, out[1].y), reference[1].location[0]);
    // With four points, indexes 0 to 3 exist; record 4 would need index 4, so it must hold -1, -1.
    ASSERT_EQ(reference[4].location.size(), 4u);
    EXPECT_EQ(out[4].x, -1);
    EXPECT_EQ(out[4].y, -1);
}

// ---- Payload sizes around the 1024-byte field ----------------------------

class PayloadLengthTest : public ::testing::TestWithParam<size_t> {};

TEST_P(PayloadLengthTest, StoresAtMost1024BytesAndReportsFullLength) {
    const size_t length = GetParam();
    const Bytes payload = lettersPayload(length, static_cast<unsigned>(length));
    // The longest payload, 1500 bytes, needs 145 modules, 153 with the quiet zone: 612 pixels a
    // side, which still fits the height of 1080.
    cv::Mat frame = centred({1920, 1080}, renderCode(payload, 4), kWhite);
    auto out = patternedRecords(2);
    ASSERT_EQ(decode(frame, out, 2), 1);

    EXPECT_EQ(out[0].textLength, static_cast<int32_t>(length));
    // For 1025 bytes the field holds the first 1024 while textLength still says 1025, which is how
    // a caller can tell that text was cut.
    const size_t stored = std::min<size_t>(length, ZELK_QRCODE_TEXT_CAPACITY);
    EXPECT_EQ(storedText(out[0]), Bytes(payload.begin(), payload.begin() + stored));
    for (size_t i = stored; i < sizeof out[0].text; ++i) ASSERT_EQ(out[0].text[i], 0) << i;
    // A full field has no terminating zero, so readers must go by textLength, capped at the
    // capacity.
    if (length >= ZELK_QRCODE_TEXT_CAPACITY) {
        EXPECT_NE(out[0].text[ZELK_QRCODE_TEXT_CAPACITY - 1], 0) << "field must end in text";
    }
    EXPECT_TRUE(recordUntouched(out[1]));
}

INSTANTIATE_TEST_SUITE_P(AroundCapacity, PayloadLengthTest,
                         ::testing::Values(1, 1023, 1024, 1025, 1500),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param); });

// ---- Payload bytes: copied exactly as zbar returns them ------------------

struct BytesCase {
    const char* name;
    Bytes payload;
    bool zbarKeepsBytes;  // zbar re-encodes byte-mode data it takes for Latin-1 into UTF-8
};

void PrintTo(const BytesCase& c, std::ostream* os) {
    *os << c.name;
}

Bytes allByteValues() {
    Bytes bytes(256);
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

// Payloads with zeros are byte lists because bytesOf would stop a literal at its first zero. The e
// after \x9f is written \x65, since a plain e would be taken as another digit of the hex escape.
const BytesCase kBytesCases[] = {
    {"Utf8", bytesOf("Gr\xc3\xbc\xc3\x9f\x65 \xe2\x80\x94 \xe6\x97\xa5\xe6\x9c\xac \xe2\x9c\x93"),
     true},
    {"EmbeddedZeros", Bytes{'a', 'b', 0, 'c', 0, 0, 'd'}, true},
    {"LeadingZero", Bytes{0, 'x', 'y'}, true},
    {"Latin1", bytesOf("caf\xe9 cr\xe8me"), false},
    {"AllByteValues", allByteValues(), false},
};

class PayloadBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(PayloadBytesTest, TextIsZbarsDataByteForByte) {
    const BytesCase& c = GetParam();
    cv::Mat frame = centred({1280, 960}, renderCode(c.payload, 5), kWhite);
    const auto reference = referenceDecode(frame);
    ASSERT_EQ(reference.size(), 1u);
    auto out = patternedRecords(1);
    ASSERT_EQ(decode(frame, out, 1), 1);

    EXPECT_EQ(out[0].textLength, static_cast<int32_t>(reference[0].data.size()));
    EXPECT_EQ(storedText(out[0]), reference[0].data);
    EXPECT_TRUE(sameRecord(out[0], expectedRecord(reference[0], 0)));
    // Where zbar re-encodes, the drawn payload is no yardstick and only the reference comparisons
    // above apply.
    if (c.zbarKeepsBytes) {
        EXPECT_EQ(storedText(out[0]), c.payload);
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, PayloadBytesTest, ::testing::ValuesIn(kBytesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Frames without a code ------------------------------------------------

struct EmptyScene {
    const char* name;
    std::function<cv::Mat()> draw;
};

void PrintTo(const EmptyScene& c, std::ostream* os) {
    *os << c.name;
}

const EmptyScene kEmptyScenes[] = {
    {"WhitePage",
     [] {
         return blankFrame({1280, 960}, kWhite);
     }},
    {"GreyDesk",
     [] {
         return blankFrame({1280, 960}, kGreyDesk);
     }},
    {"PrintedText",
     [] {
         cv::Mat frame = blankFrame({1280, 960}, kWhite);
         for (int line = 0; line < 12; ++line) {
             cv::putText(frame, "Invoice 2026-12 total 1,234.56 EUR", {60, 80 + line * 70},
                         cv::FONT_HERSHEY_SIMPLEX, 1.4, cv::Scalar(20, 20, 20), 3);
         }
         return frame;
     }},
    {"Noise",
     [] {
         cv::Mat frame(960, 1280, CV_8UC3);
         // The upper bound of randu is exclusive, so 256 is needed for the value 255 to occur.
         cv::randu(frame, cv::Scalar::all(0), cv::Scalar::all(256));
         return frame;
     }},
    {"Checkerboard",
     [] {
         cv::Mat frame = blankFrame({1280, 960}, kWhite);
         // Odd rows start 40 pixels further right, which makes the squares alternate. The last one
         // in such a row starts at 1240 and ends exactly at 1280, so no rectangle leaves the
         // frame.
         for (int y = 0; y < 960; y += 40)
             for (int x = (y / 40 % 2) * 40; x < 1280; x += 80)
                 frame(cv::Rect(x, y, 40, 40)).setTo(cv::Scalar::all(0));
         return frame;
     }},
};

class NoCodeTest : public ::testing::TestWithParam<EmptyScene> {};

TEST_P(NoCodeTest, ReturnsZeroAndLeavesOutput) {
    cv::Mat frame = GetParam().draw();
    // Confirms that zbar itself finds nothing here, so a non-zero result below would come from the
    // library.
    ASSERT_TRUE(referenceDecode(frame).empty());
    auto out = patternedRecords(3);
    EXPECT_EQ(decode(frame, out, 3), 0);
    for (const QrSymbol& record : out) EXPECT_TRUE(recordUntouched(record));
}

INSTANTIATE_TEST_SUITE_P(Scenes, NoCodeTest, ::testing::ValuesIn(kEmptyScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Calls from several threads ------------------------------------------

// Each call has its own result table: overlapping calls keep their texts.
TEST(ConcurrencyTest, OverlappingCallsKeepTheirOwnResults) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 8;
    std::vector<std::thread> threads;
    std::vector<int> good(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. Each thread writes only its
        // own element of good, so no lock is needed, and the joins below come before good is read.
        threads.emplace_back([t, &good] {
            // Payloads differ in both the number and the repeated letter, so text leaking in from
            // another call would fail the comparison.
            const Bytes payload = bytesOf("thread " + std::to_string(t) + std::string(40, 'a' + t));
            cv::Mat frame = centred({640, 480}, renderCode(payload, 4), kWhite);
            for (int round = 0; round < kRounds; ++round) {
                auto out = patternedRecords(1);
                if (decode(frame, out, 1) == 1 && storedText(out[0]) == payload) ++good[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(good[t], kRounds) << "thread " << t;
}

TEST(EncodingTest, DoesNothingAndReturnsOne) {
    EXPECT_EQ(qrExports().encoding(), 1);
}

}  // namespace
}  // namespace zelk::qrcode::testing
