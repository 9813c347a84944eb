// Image probing: formats and sizes from headers, checked against OpenCV's
// decoder for files it writes and against the construction for hand-made
// headers; broken headers give no size.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include "conversion_fixtures.h"
#include "image_probe.h"

namespace vellora::outside {
namespace {

using testing::TempFolder;

// Checks the image probe along two routes. A parameterised test writes noise images with OpenCV
// and takes the decoder's size as the truth; the plain tests feed bytes built or altered by hand,
// whose size is known from their construction. Tables of rows carry the cases, and SCOPED_TRACE
// names the row that fails. Broken input is expected to keep its recognised format while its size
// stays 0.
struct WrittenRow {
    const char* name;
    const char* extension;
    int width;
    int height;
    int channels;
    // OpenCV encoder settings as id, value pairs; empty means the encoder's defaults.
    std::vector<int> params;
    ImageFormat format;
    bool embeddable;
};

class ProbeWrittenImageTest : public ::testing::TestWithParam<WrittenRow> {};

TEST_P(ProbeWrittenImageTest, ReadsTheSizeTheDecoderSees) {
    const WrittenRow& row = GetParam();
    TempFolder folder;
    const std::string path = folder.file(std::string("image.") + row.extension);
    testing::writeImage(path, testing::noiseImage(row.width, row.height, row.channels, 7),
                        row.params);
    // IMREAD_UNCHANGED keeps the stored channels and applies no EXIF orientation, so cols and rows
    // are the sizes as stored, which is what a header gives.
    const cv::Mat decoded = cv::imread(path, cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(decoded.empty());

    const std::optional<ImageInfo> fromFile = probeImageFile(path);
    // An assertion rather than an expectation, since the lines below dereference the optional.
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(fromFile->format, row.format);
    EXPECT_EQ(fromFile->width, static_cast<uint32_t>(decoded.cols));
    EXPECT_EQ(fromFile->height, static_cast<uint32_t>(decoded.rows));
    EXPECT_EQ(fromFile->embeddableJpeg(), row.embeddable);

    // The same bytes through the memory overload must give the same answer as the file overload,
    // so the two cannot drift apart unnoticed.
    const std::vector<uint8_t> bytes = testing::readBytes(path);
    const ImageInfo fromMemory = probeImage(bytes.data(), bytes.size());
    EXPECT_EQ(fromMemory.format, fromFile->format);
    EXPECT_EQ(fromMemory.width, fromFile->width);
    EXPECT_EQ(fromMemory.height, fromFile->height);
}

// Sizes such as 37 x 23 differ per side and are no multiple of 8, so swapped sides or sizes
// rounded up to whole blocks would show. 70000 does not fit in 16 bits, which forces a 32-bit
// width in the TIFF. The lambda turns the row name into the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ProbeWrittenImageTest,
    ::testing::Values(WrittenRow{"JpegBaseline", "jpg", 37, 23, 3, {}, ImageFormat::Jpeg, true},
                      WrittenRow{"JpegProgressive",
                                 "jpg",
                                 41,
                                 17,
                                 3,
                                 {cv::IMWRITE_JPEG_PROGRESSIVE, 1},
                                 ImageFormat::Jpeg,
                                 true},
                      WrittenRow{"JpegGrey", "jpg", 1, 1, 1, {}, ImageFormat::Jpeg, true},
                      WrittenRow{"PngColour", "png", 37, 23, 3, {}, ImageFormat::Png, false},
                      WrittenRow{"PngWithAlpha", "png", 5, 300, 4, {}, ImageFormat::Png, false},
                      WrittenRow{"BmpColour", "bmp", 37, 23, 3, {}, ImageFormat::Bmp, false},
                      WrittenRow{"BmpGrey", "bmp", 3, 2, 1, {}, ImageFormat::Bmp, false},
                      WrittenRow{"Tiff", "tiff", 37, 23, 3, {}, ImageFormat::Tiff, false},
                      WrittenRow{"TiffLarge", "tif", 70000, 1, 1, {}, ImageFormat::Tiff, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty vector arrives here as size 0 with a data pointer that may be null; the "nothing" row
// relies on that being accepted.
ImageInfo probeBytes(const std::vector<uint8_t>& bytes) {
    return probeImage(bytes.data(), bytes.size());
}

// A complete three-channel JPEG from OpenCV's encoder, which tests then damage or extend right
// after the SOI.
std::vector<uint8_t> jpegOf(int width, int height) {
    std::vector<uint8_t> bytes;
    cv::imencode(".jpg", testing::noiseImage(width, height, 3, 3), bytes);
    return bytes;
}

// Offset of the first marker after the SOI.
constexpr size_t kAfterSoi = 2;

TEST(ImageProbe, JpegWithFillBytesAndLargeSegmentsBeforeTheFrame) {
    std::vector<uint8_t> jpeg = jpegOf(33, 44);
    // A 60000-byte APP1 segment and two fill bytes ahead of everything else.
    std::vector<uint8_t> app1 = {0xFF, 0xFF, 0xFF, 0xE1, 0xEA, 0x62};
    // 0xEA62 is 60002: 60000 payload bytes plus the length field. A reader that skipped 60002
    // after reading the length would overshoot the next marker by two bytes, and one that held the
    // length in a signed 16-bit value would see it negative.
    app1.resize(app1.size() + 60000, 0x5A);  // length 0xEA62 counts its own 2 bytes
    jpeg.insert(jpeg.begin() + kAfterSoi, app1.begin(), app1.end());
    const ImageInfo info = probeBytes(jpeg);
    EXPECT_EQ(info.width, 33u);
    EXPECT_EQ(info.height, 44u);
    EXPECT_TRUE(info.embeddableJpeg());
}

// Builds an SOI and one frame header, with height before width as JPEG stores them. The length
// 0x0B is 2 (length) + 1 (precision) + 2 + 2 (sides) + 1 (count) + 3 (one component entry) = 11.
// One entry is written whatever the count says, so rows with 3 or 4 components depend on the probe
// going by the count byte.
std::vector<uint8_t> frameOnlyJpeg(uint8_t marker, uint8_t precision, uint16_t height,
                                   uint16_t width, uint8_t components) {
    return {0xFF,
            0xD8,
            0xFF,
            marker,
            0x00,
            0x0B,
            precision,
            static_cast<uint8_t>(height >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(width),
            components,
            1,
            0x11,
            0};
}

TEST(ImageProbe, JpegKindsAPdfReaderCannotTakeAsTheyStand) {
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        bool sizeKnown;
        bool embeddable;
    };
    // Arguments run marker, precision, height, width, components, so the images are 30 wide and 20
    // high. Each refused row breaks one condition: coding kind, sample depth, component count or a
    // zero side. A frame height of 0 means that a DNL segment after the first scan gives it, which
    // the header alone cannot tell.
    const Row rows[] = {
        {"baseline", frameOnlyJpeg(0xC0, 8, 20, 30, 3), true, true},
        {"extended", frameOnlyJpeg(0xC1, 8, 20, 30, 1), true, true},
        {"progressive", frameOnlyJpeg(0xC2, 8, 20, 30, 4), true, true},
        {"lossless", frameOnlyJpeg(0xC3, 8, 20, 30, 3), true, false},
        {"arithmetic", frameOnlyJpeg(0xC9, 8, 20, 30, 3), true, false},
        {"twelve-bit", frameOnlyJpeg(0xC1, 12, 20, 30, 3), true, false},
        {"two components", frameOnlyJpeg(0xC0, 8, 20, 30, 2), true, false},
        {"height from DNL", frameOnlyJpeg(0xC0, 8, 0, 30, 3), false, false},
        {"zero width", frameOnlyJpeg(0xC0, 8, 20, 0, 3), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ImageInfo info = probeBytes(row.bytes);
        EXPECT_EQ(info.format, ImageFormat::Jpeg);
        EXPECT_EQ(info.sizeKnown(), row.sizeKnown);
        EXPECT_EQ(info.embeddableJpeg(), row.embeddable);
    }
}

TEST(ImageProbe, BrokenJpegHeadersGiveNoSize) {
    const std::vector<uint8_t> whole = jpegOf(16, 16);
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> garbage = whole;
    // Puts 0x00 where the 0xFF of a marker must stand. The probe is expected to give up rather
    // than search ahead for the next marker, since a strict parser could not follow such a file
    // either.
    garbage.insert(garbage.begin() + kAfterSoi, {0x00, 0x12});
    std::vector<uint8_t> shortLength = whole;
    // Bytes 2 and 3 are the marker, so 4 and 5 hold the big-endian length, which becomes 0x0001.
    // The length counts itself, so an unchecked unsigned length - 2 would wrap to a huge skip.
    shortLength[kAfterSoi + 2] = 0;  // segment length 0 or 1 is impossible
    shortLength[kAfterSoi + 3] = 1;
    const Row rows[] = {
        {"SOI only", {0xFF, 0xD8}},
        {"cut inside the first segment", std::vector<uint8_t>(whole.begin(), whole.begin() + 10)},
        {"bytes between segments", garbage},
        {"segment length below 2", shortLength},
        {"scan before frame", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}},
        {"end before frame", {0xFF, 0xD8, 0xFF, 0xD9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ImageInfo info = probeBytes(row.bytes);
        // The first bytes are intact in each row, so the format is still recognised although the
        // size is not.
        EXPECT_EQ(info.format, ImageFormat::Jpeg);
        EXPECT_FALSE(info.sizeKnown());
        EXPECT_FALSE(info.embeddableJpeg());
    }
}

// Appends the lowest byte first: 54 becomes 36 00 00 00 in hexadecimal.
void put32le(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

TEST(ImageProbe, HandMadeHeaders) {
    // BMP stored top-down (negative height), BITMAPINFOHEADER.
    std::vector<uint8_t> bmp = {'B', 'M'};
    // After "BM" come file size, reserved field, pixel offset 54 (14 + 40), header size 40, width
    // and height. The data stops there at 26 bytes, so the probe must not need the rest of the
    // header.
    put32le(bmp, 0);
    put32le(bmp, 0);
    put32le(bmp, 54);
    put32le(bmp, 40);
    put32le(bmp, 300);
    // The cast wraps -200 to 0xFFFFFF38; the row expects 200, so the field has to be read as
    // signed and its sign dropped.
    put32le(bmp, static_cast<uint32_t>(-200));
    // OS/2 core header: 16-bit sizes.
    std::vector<uint8_t> os2 = {'B', 'M', 0, 0,  0, 0, 0, 0,    0,    0,    26,
                                0,   0,   0, 12, 0, 0, 0, 0x10, 0x01, 0x20, 0x00};
    // Big-endian TIFF: IFD at 8 with ImageWidth (SHORT) 513 and ImageLength (LONG) 70000.
    std::vector<uint8_t> tiff = {'M', 'M',  0,    42, 0, 0, 0, 8, 0, 2, 1, 0, 0, 3, 0, 0,    0,
                                 1,   0x02, 0x01, 0,  0, 1, 1, 0, 4, 0, 0, 0, 1, 0, 1, 0x11, 0x70};
    const std::vector<uint8_t> gif = testing::solidGif(7, 9);
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        ImageFormat format;
        uint32_t width;
        uint32_t height;
    };
    // The core header stores 0x0110 = 272 and 0x0020 = 32, low byte first. In the TIFF the SHORT
    // 0x0201 = 513 fills the first two of the four value bytes; read as a 32-bit value it would be
    // 0x02010000. The LONG 0x00011170 is 70000. The PNG row has plausible sides of 1 x 1 in a
    // first chunk that is IDAT, so the chunk type must be checked before they are believed.
    const Row rows[] = {
        {"bmp top-down", bmp, ImageFormat::Bmp, 300, 200},
        {"bmp core header", os2, ImageFormat::Bmp, 272, 32},
        {"tiff big-endian", tiff, ImageFormat::Tiff, 513, 70000},
        {"gif", gif, ImageFormat::Gif, 7, 9},
        {"bigtiff", {'I', 'I', 43, 0, 8, 0, 0, 0}, ImageFormat::Tiff, 0, 0},
        {"tiff IFD beyond the end", {'I', 'I', 42, 0, 0xFF, 0, 0, 0}, ImageFormat::Tiff, 0, 0},
        {"png without IHDR",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
          'I',  'D', 'A', 'T', 0,    0,    0,    1,    0, 0, 0, 1},
         ImageFormat::Png,
         0,
         0},
        {"gif of zero width", {'G', 'I', 'F', '8', '7', 'a', 0, 0, 5, 0}, ImageFormat::Gif, 0, 0},
        {"text",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
         ImageFormat::Unknown,
         0,
         0},
        {"one byte", {0xFF}, ImageFormat::Unknown, 0, 0},
        {"nothing", {}, ImageFormat::Unknown, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ImageInfo info = probeBytes(row.bytes);
        EXPECT_EQ(info.format, row.format);
        // A size is given whole or not at all: the GIF of zero width stores a height of 5, yet the
        // row expects 0 for both.
        EXPECT_EQ(info.width, row.width);
        EXPECT_EQ(info.height, row.height);
    }
}

// An empty file yields nullopt, unlike an empty memory block, which yields Unknown in the test
// above. The folder is a case of its own because on Linux it can be opened for reading and fails
// at the first read.
TEST(ImageProbe, FilesThatCannotBeReadGiveNothing) {
    TempFolder folder;
    testing::writeBytes(folder.file("empty.jpg"), {});
    EXPECT_FALSE(probeImageFile(folder.file("missing.jpg")).has_value());
    EXPECT_FALSE(probeImageFile(folder.path()).has_value());
    EXPECT_FALSE(probeImageFile(folder.file("empty.jpg")).has_value());
}

}  // namespace
}  // namespace vellora::outside
