// MJPG samples as cameras send them: clean, padded before or after the
// end-of-image marker, cut short or damaged, through both decoders and the
// frame receiver.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <ostream>
#include <vector>

#include "jpeg_decoder.h"
#include "sample_grabber_cb.h"

namespace zelk::camctl {
namespace {

// Builds one small JPEG in memory, derives padded and damaged samples from it, and checks which of
// them come out as pixels. A table pairs the function that makes a sample with the expected
// verdict, and three parameterised tests run it through the packed BGR decoder, the bottom-up
// bitmap decoder and the sample receiver. Accepted samples must match the decoded clean JPEG byte
// for byte, so the lossy encoding does not affect the comparison. A last test covers the text rule
// that tells a padding warning from real damage.
constexpr int kWidth = 64, kHeight = 48;
using Bytes = std::vector<uint8_t>;

// A JPEG of a gradient with a diagonal stripe (4:2:0, quality 90): every row
// differs, so a row the decoder invents shows in the pixels.
const Bytes& cleanJpeg() {
    // Encoded once, on the first call, and shared afterwards; the functions that damage a sample
    // work on copies.
    static const Bytes jpeg = [] {
        Bytes bgr(static_cast<size_t>(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = &bgr[(static_cast<size_t>(y) * kWidth + x) * 3];
                // The factors keep both ramps inside a byte: x * 4 reaches 63 * 4 = 252 and y * 5
                // reaches 47 * 5 = 235, so neither wraps.
                p[0] = static_cast<uint8_t>(x * 4);
                p[1] = static_cast<uint8_t>(y * 5);
                p[2] = (x + y) % 16 < 4 ? 250 : 30;
            }
        }
        tjhandle h = tjInitCompress();
        // With a null buffer TurboJPEG allocates the output itself, so tjFree must release it once
        // the bytes are copied.
        unsigned char* out = nullptr;
        unsigned long size = 0;
        const int rc = tjCompress2(h, bgr.data(), kWidth, 0, kHeight, TJPF_BGR, &out, &size,
                                   TJSAMP_420, 90, TJFLAG_FASTDCT);
        Bytes result;
        // A failed compression leaves the result empty, which the BGR test reports before it
        // decodes.
        if (rc == 0) result.assign(out, out + size);
        tjFree(out);
        tjDestroy(h);
        return result;
    }();
    return jpeg;
}

Bytes paddedBeforeEnd() {  // zeros between the image data and FF D9
    Bytes s = cleanJpeg();
    // Relies on the JPEG ending in its two-byte marker: the zeros go in just ahead of those bytes.
    s.insert(s.end() - 2, 300, 0);
    return s;
}
Bytes paddedAfterEnd() {  // a sample longer than its JPEG
    Bytes s = cleanJpeg();
    s.insert(s.end(), 300, 0);
    return s;
}
Bytes truncatedHalf() {
    const Bytes& c = cleanJpeg();
    return Bytes(c.begin(), c.begin() + static_cast<long>(c.size() / 2));
}
Bytes cutThenEndMarker() {  // the middle lost, the end marker still there
    Bytes s = truncatedHalf();
    s.push_back(0xFF);
    s.push_back(0xD9);
    return s;
}
Bytes scrambled() {  // start-of-image kept, everything after damaged
    Bytes s = cleanJpeg();
    // XOR with a non-zero value changes every byte from index 2 on, while FF D8 stays in place, so
    // the sample still starts like a JPEG.
    for (size_t i = 2; i < s.size(); ++i) s[i] ^= 0x5A;
    return s;
}

struct SampleRow {
    const char* name;
    Bytes (*make)();
    bool decoded;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of its raw bytes.
void PrintTo(const SampleRow& row, std::ostream* os) {
    *os << row.name;
}

// The table holds functions returning Bytes by value; cleanJpeg returns a reference, so its type
// does not fit without this wrapper.
Bytes clean() {
    return cleanJpeg();
}

const SampleRow kSamples[] = {
    {"clean", clean, true},
    {"paddedBeforeEndMarker", paddedBeforeEnd, true},
    {"paddedAfterEndMarker", paddedAfterEnd, true},
    {"truncated", truncatedHalf, false},
    {"cutThenEndMarker", cutThenEndMarker, false},
    {"scrambled", scrambled, false},
};

class JpegSamples : public ::testing::TestWithParam<SampleRow> {};

TEST_P(JpegSamples, DecodeToPackedBgrOnlyWhenEveryRowComesFromTheSample) {
    const SampleRow& row = GetParam();
    ASSERT_FALSE(cleanJpeg().empty());
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 3;
    Bytes reference(bytes);
    ASSERT_EQ(decodeJpegToBgr(cleanJpeg().data(), static_cast<int32_t>(cleanJpeg().size()), kWidth,
                              kHeight, reference.data()),
              JpegResult::Decoded);
    const Bytes sample = row.make();
    Bytes out(bytes, 0);
    const JpegResult r = decodeJpegToBgr(sample.data(), static_cast<int32_t>(sample.size()), kWidth,
                                         kHeight, out.data());
    EXPECT_EQ(r == JpegResult::Decoded, row.decoded);
    if (row.decoded) {
        EXPECT_EQ(out, reference) << "pixels equal to the clean sample's";
    }
}

TEST_P(JpegSamples, DecodeToBottomUpBitmapAlike) {
    const SampleRow& row = GetParam();
    // Sized from the stride because bitmap rows may be longer than width * 3.
    const int64_t bytes = bitmapStride(kWidth) * kHeight;
    Bytes reference(static_cast<size_t>(bytes));
    ASSERT_EQ(
        decodeJpegToBottomUpBitmap(cleanJpeg().data(), static_cast<int32_t>(cleanJpeg().size()),
                                   kWidth, kHeight, reference.data(), bytes),
        JpegResult::Decoded);
    const Bytes sample = row.make();
    Bytes out(static_cast<size_t>(bytes), 0);
    const JpegResult r = decodeJpegToBottomUpBitmap(
        sample.data(), static_cast<int32_t>(sample.size()), kWidth, kHeight, out.data(), bytes);
    EXPECT_EQ(r == JpegResult::Decoded, row.decoded);
    if (row.decoded) {
        EXPECT_EQ(out, reference);
    }
}

// The streaming thread's receiver hands on exactly the decoded samples.
TEST_P(JpegSamples, ReachTheLibraryReceiverOnlyWhenDecoded) {
    const SampleRow& row = GetParam();
    struct Recorder : FrameReceiver {
        void receiveFrame(uint8_t* f, int32_t w, int32_t h, int32_t n) override {
            // Copies the pixels during the call, so the later comparison does not depend on how
            // long the sender's buffer lives.
            frames.emplace_back(f, f + n);
            EXPECT_EQ(w, kWidth);
            EXPECT_EQ(h, kHeight);
        }
        std::vector<Bytes> frames;
    } recorder;
    CSampleGrabberCB receiver;
    receiver.setSize(kWidth, kHeight);
    receiver.setMediaKind(1);
    receiver.setReceiver(&recorder);
    // The clean sample gives the reference frame. A rejected second sample must leave the count at
    // 1, so repeating the previous frame would fail too.
    receiver.BufferCB(0.0, cleanJpeg().data(), static_cast<int32_t>(cleanJpeg().size()));
    ASSERT_EQ(recorder.frames.size(), 1u);
    const Bytes sample = row.make();
    receiver.BufferCB(0.04, sample.data(), static_cast<int32_t>(sample.size()));
    ASSERT_EQ(recorder.frames.size(), row.decoded ? 2u : 1u);
    if (row.decoded) {
        EXPECT_EQ(recorder.frames[1], recorder.frames[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, JpegSamples, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

// The rule needs both a byte count and marker 0xd9: 95 bytes before 0xd9 is padding, 12 before
// 0xd0 is not, and the same text with its number missing is refused, as are empty and null texts.
TEST(JpegWarnings, OnlyExtraBytesBeforeTheEndMarkerArePadding) {
    struct Row {
        const char* text;
        bool padding;
    };
    const Row rows[] = {
        {"Corrupt JPEG data: 95 extraneous bytes before marker 0xd9", true},
        {"Corrupt JPEG data: 1 extraneous bytes before marker 0xd9", true},
        {"Corrupt JPEG data: 12 extraneous bytes before marker 0xd0", false},  // restart marker
        {"Corrupt JPEG data: premature end of data segment", false},
        {"Premature end of JPEG file", false},
        {"Corrupt JPEG data: bad Huffman code", false},
        {"Corrupt JPEG data:  extraneous bytes before marker 0xd9", false},
        {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(isPaddingWarning(r.text), r.padding) << r.text;
    EXPECT_FALSE(isPaddingWarning(nullptr));
}

}  // namespace
}  // namespace zelk::camctl
