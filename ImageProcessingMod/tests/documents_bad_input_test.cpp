// Bad input to the document exports: every case gives its error code or a
// defined result, writes nothing on an error (except the corner record that
// is zeroed on entry), and never reads out of bounds
// (the suite also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "document_fixtures.h"

namespace vellora::imgproc {
namespace {

using testing::DocumentExports;
using testing::filledQuad;
using testing::OutputImage;
using testing::sameQuad;

// The argument sets tried on every image export; data may be null.
struct BadTriple {
    std::string name;
    bool nullData;
    int32_t width, height;
};

const std::vector<BadTriple> kBadTriples = {
    {"NullData", true, 4, 4},
    {"ZeroWidth", false, 0, 4},
    {"ZeroHeight", false, 4, 0},
    {"NegativeWidth", false, -4, 4},
    {"NegativeHeight", false, 4, -4},
    {"BothNegative", false, -1, -1},
    {"SizeBeyondIntIndexing", false, 65536, 65536},
    {"MinimumInts", false, INT_MIN, INT_MIN},
};

TEST(DocumentsBadInput, InvalidTriplesGiveMinusOneAndWriteNothing) {
    auto& lib = DocumentExports::instance();
    for (const BadTriple& row : kBadTriples) {
        SCOPED_TRACE(row.name);
        // 4 x 4 pixels of real memory: anything beyond would be an overflow.
        std::vector<std::uint8_t> pixels(4 * 4 * 3, 77);
        std::uint8_t* data = row.nullData ? nullptr : pixels.data();

        // The corner record is zeroed on entry, before the checks.
        CornerQuad quad = filledQuad(5);
        EXPECT_EQ(lib.getRectCornerPoint(data, row.width, row.height, &quad, 0), -1);
        EXPECT_TRUE(sameQuad(quad, CornerQuad{}));

        CornerQuad record = filledQuad(5);
        CornerQuad* records[1] = {&record};
        EXPECT_EQ(lib.getMoreRectPoint(data, row.width, row.height, records, 1, 0, 100), -1);
        EXPECT_TRUE(sameQuad(record, filledQuad(5)));

        OutputImage out(64);
        CornerQuad corners = testing::quadFromSlots({{0, 0}, {3, 3}, {0, 3}, {3, 0}});
        EXPECT_EQ(
            lib.cutRequestedROI(data, row.width, row.height, &out.record, &corners, 0, 0, 0, 0, 1),
            -1);
        EXPECT_EQ(lib.currentColorModel2BGR(data, row.width, row.height, &out.record, 21), -1);
        EXPECT_EQ(out.record.width, -7);
        EXPECT_EQ(out.storage[0], 0xAB);
        EXPECT_EQ(pixels, std::vector<std::uint8_t>(4 * 4 * 3, 77)) << "input untouched";
    }
}

TEST(DocumentsBadInput, NullRecordsGiveMinusThreeAfterTheInputChecks) {
    auto& lib = DocumentExports::instance();
    std::vector<std::uint8_t> pixels(8 * 8 * 3, 200);
    const std::vector<std::uint8_t> original = pixels;
    CornerQuad corners = testing::quadFromSlots({{0, 0}, {7, 7}, {0, 7}, {7, 0}});
    ImageBuffer noData{nullptr, 0, 0};

    EXPECT_EQ(lib.getRectCornerPoint(pixels.data(), 8, 8, nullptr, 0), -3);
    EXPECT_EQ(lib.cutRequestedROI(pixels.data(), 8, 8, nullptr, &corners, 0, 0, 0, 0, 0), -3);
    EXPECT_EQ(lib.cutRequestedROI(pixels.data(), 8, 8, &noData, &corners, 0, 0, 0, 0, 0), -3);
    EXPECT_EQ(lib.currentColorModel2BGR(pixels.data(), 8, 8, nullptr, 21), -3);
    EXPECT_EQ(lib.currentColorModel2BGR(pixels.data(), 8, 8, &noData, 21), -3);
    EXPECT_EQ(noData.width, 0);

    // Input checks come first.
    EXPECT_EQ(lib.getRectCornerPoint(nullptr, 8, 8, nullptr, 0), -1);
    EXPECT_EQ(lib.cutRequestedROI(pixels.data(), 0, 8, nullptr, &corners, 0, 0, 0, 0, 0), -1);

    // Null corner record: invalid input, checked before the channel exchange.
    OutputImage out(64);
    EXPECT_EQ(lib.cutRequestedROI(pixels.data(), 8, 8, &out.record, nullptr, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(out.record.width, -7);
    EXPECT_EQ(pixels, original);

    // Multi-document records: a null array or a null entry within maxCount.
    CornerQuad a = filledQuad(9), b = filledQuad(9);
    CornerQuad* withHole[3] = {&a, nullptr, &b};
    EXPECT_EQ(lib.getMoreRectPoint(pixels.data(), 8, 8, nullptr, 2, 0, 100), -3);
    EXPECT_EQ(lib.getMoreRectPoint(pixels.data(), 8, 8, withHole, 3, 0, 100), -3);
    EXPECT_TRUE(sameQuad(a, filledQuad(9)));
    EXPECT_TRUE(sameQuad(b, filledQuad(9)));
    // With maxCount <= 0 no record is touched, so a null array is fine.
    EXPECT_NE(lib.getMoreRectPoint(pixels.data(), 8, 8, nullptr, 0, 0, 100), -3);
    // Only the first maxCount entries are looked at.
    EXPECT_NE(lib.getMoreRectPoint(pixels.data(), 8, 8, withHole, 1, 0, 100), -3);
}

TEST(DocumentsBadInput, TinyImagesGiveDefinedResults) {
    auto& lib = DocumentExports::instance();
    for (int side : {1, 2, 3}) {
        SCOPED_TRACE("side " + std::to_string(side));
        for (std::uint8_t value : {0, 128, 255}) {
            std::vector<std::uint8_t> pixels(side * side * 3, value);
            pixels[0] = 255 - value;  // not entirely uniform
            CornerQuad quad = filledQuad(5);
            for (int32_t mode : {0, 1}) {
                EXPECT_EQ(lib.getRectCornerPoint(pixels.data(), side, side, &quad, mode), -2);
                EXPECT_TRUE(sameQuad(quad, CornerQuad{}));
            }
            CornerQuad r0 = filledQuad(5), r1 = filledQuad(5);
            CornerQuad* records[2] = {&r0, &r1};
            EXPECT_EQ(lib.getMoreRectPoint(pixels.data(), side, side, records, 2, 0, INT_MAX), -2);
            EXPECT_TRUE(sameQuad(r0, filledQuad(0)));
            EXPECT_TRUE(sameQuad(r1, filledQuad(1)));

            OutputImage out(64 * 64);
            CornerQuad corners =
                testing::quadFromSlots({{0, 0}, {side, side}, {0, side}, {side, 0}});
            const int16_t status = lib.cutRequestedROI(pixels.data(), side, side, &out.record,
                                                       &corners, 0, 0, 0, 0, 1);
            EXPECT_TRUE(status == 0 || status == 1) << status;
            EXPECT_GT(out.record.width, 0);
            EXPECT_GT(out.record.height, 0);
            EXPECT_LE(out.record.width, side);
            EXPECT_EQ(lib.currentColorModel2BGR(pixels.data(), side, side, &out.record, 22), 1);
            EXPECT_EQ(out.record.width, side);
        }
    }
}

TEST(DocumentsBadInput, ExtremeArgumentsGiveDefinedResults) {
    auto& lib = DocumentExports::instance();
    std::vector<std::uint8_t> pixels(40 * 30 * 3, 60);
    // Extreme area window and counts.
    CornerQuad r = filledQuad(5);
    CornerQuad* records[1] = {&r};
    EXPECT_EQ(lib.getMoreRectPoint(pixels.data(), 40, 30, records, 1, INT_MIN, INT_MAX), -2);
    EXPECT_EQ(lib.getMoreRectPoint(pixels.data(), 40, 30, records, INT_MIN, INT_MAX, INT_MIN), -2);
    EXPECT_TRUE(sameQuad(r, filledQuad(0)));
    // Extreme detect modes.
    CornerQuad q{};
    EXPECT_EQ(lib.getRectCornerPoint(pixels.data(), 40, 30, &q, INT_MIN), -2);
    EXPECT_EQ(lib.getRectCornerPoint(pixels.data(), 40, 30, &q, INT_MAX), -2);

    // Quads far outside the image, in every slot: refused, or a defined crop.
    OutputImage out(40 * 30 + 4096 * 64);
    const std::vector<std::vector<cv::Point>> quads = {
        {{INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}},
        {{INT_MIN, 0}, {0, 0}, {0, 10}, {INT_MIN, 10}},
        {{-5000, -5000}, {-4990, -5000}, {-4990, -4990}, {-5000, -4990}},
        {{100000, 5}, {100020, 5}, {100020, 25}, {100000, 25}},
    };
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE("quad " + std::to_string(i));
        CornerQuad corners = testing::quadFromSlots(quads[i]);
        out.record.width = out.record.height = -7;
        const int16_t status =
            lib.cutRequestedROI(pixels.data(), 40, 30, &out.record, &corners, 0, 0, 0, 0, 1);
        if (status == -1) {
            EXPECT_EQ(out.record.width, -7);
        } else {
            EXPECT_TRUE(status == 0 || status == 1) << status;
            EXPECT_GT(out.record.width, 0);
            EXPECT_GT(out.record.height, 0);
        }
    }
}

}  // namespace
}  // namespace vellora::imgproc
