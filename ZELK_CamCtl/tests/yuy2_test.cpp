// YUY2 conversion against a literal per-pixel evaluation of the formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "yuy2_convert.h"

namespace zelk::camctl {
namespace {

// The kernels this processor runs, each forced, and the dispatch itself.
struct KernelRow {
    const char* name;
    bool dispatched;
    Yuy2Kernel kernel;
};

void PrintTo(const KernelRow& row, std::ostream* os) {
    *os << row.name;
}

std::vector<KernelRow> kernelRows() {
    std::vector<KernelRow> rows = {{"dispatched", true, Yuy2Kernel::Scalar}};
    const KernelRow forced[] = {{"scalar", false, Yuy2Kernel::Scalar},
                                {"simd128", false, Yuy2Kernel::Simd128},
                                {"avx2", false, Yuy2Kernel::Avx2}};
    for (const KernelRow& k : forced) {
        if (yuy2KernelAvailable(k.kernel)) rows.push_back(k);
    }
    return rows;
}

void convertWith(const KernelRow& k, const std::vector<uint8_t>& src, int width, int height,
                 std::vector<uint8_t>& dst) {
    if (k.dispatched) {
        convertYuy2ToBgr(src.data(), src.size(), width, height, dst.data());
    } else {
        convertYuy2ToBgrWith(k.kernel, src.data(), src.size(), width, height, dst.data());
    }
}

// Every (Y, U, V) triple once: groups Y0 U Y1 V with Y1 = Y0 ^ 0x80 so both
// pixel positions of a group meet every Y value.
TEST(Yuy2Conversion, MatchesTheFormulaForEveryYuvTriple) {
    const int width = 256 * 2, height = 256 * 256;  // one group per (Y0, U, V)
    std::vector<uint8_t> src(static_cast<size_t>(width) * height * 2);
    size_t at = 0;
    for (int y = 0; y < 256; ++y) {
        for (int u = 0; u < 256; ++u) {
            for (int v = 0; v < 256; ++v) {
                src[at++] = static_cast<uint8_t>(y);
                src[at++] = static_cast<uint8_t>(u);
                src[at++] = static_cast<uint8_t>(y ^ 0x80);
                src[at++] = static_cast<uint8_t>(v);
            }
        }
    }
    std::vector<uint8_t> expect(static_cast<size_t>(width) * height * 3);
    for (size_t g = 0; g < src.size() / 4; ++g) {
        yuy2PixelReference(src[g * 4], src[g * 4 + 1], src[g * 4 + 3], &expect[g * 6]);
        yuy2PixelReference(src[g * 4 + 2], src[g * 4 + 1], src[g * 4 + 3], &expect[g * 6 + 3]);
    }
    std::vector<uint8_t> dst(expect.size());
    for (const KernelRow& k : kernelRows()) {
        if (k.dispatched) continue;  // one of the forced kernels
        std::fill(dst.begin(), dst.end(), 0);
        convertWith(k, src, width, height, dst);
        if (dst == expect) continue;
        size_t mismatches = 0;
        for (size_t i = 0; i < dst.size(); ++i) mismatches += dst[i] != expect[i];
        ADD_FAILURE() << k.name << ": " << mismatches << " bytes differ from the formula";
    }
}

TEST(Yuy2Conversion, ReferenceTruncatesTowardZeroAndClamps) {
    struct Row {
        const char* name;
        int y, u, v;
        uint8_t b, g, r;
    };
    // B = 100 + 1.732446 * 10 = 117.32 -> 117; G = 100 - 0 - 3.37633 = 96.6 -> 96.
    const Row rows[] = {
        {"grey", 100, 128, 128, 100, 100, 100},
        {"positiveU", 100, 138, 128, 117, 96, 100},
        {"clampHigh", 250, 255, 255, 255, 118, 255},
        {"clampLow", 5, 0, 0, 0, 137, 0},
    };
    for (const Row& row : rows) {
        uint8_t bgr[3];
        yuy2PixelReference(row.y, row.u, row.v, bgr);
        EXPECT_EQ(bgr[0], row.b) << row.name;
        EXPECT_EQ(bgr[1], row.g) << row.name;
        EXPECT_EQ(bgr[2], row.r) << row.name;
    }
}

// Odd sizes: widths whose rows are not a multiple of the SIMD steps, and an
// odd pixel count whose last group is half a group; random bytes, every
// kernel and the dispatched one.
class Yuy2Sizes : public ::testing::TestWithParam<std::tuple<KernelRow, std::pair<int, int>>> {};

TEST_P(Yuy2Sizes, ConvertsEveryPixelAndWritesNothingBeyond) {
    const KernelRow kernel = std::get<0>(GetParam());
    const auto [width, height] = std::get<1>(GetParam());
    const size_t pixels = static_cast<size_t>(width) * height;
    std::mt19937 rng(width * 31 + height);
    std::vector<uint8_t> src(pixels * 2);
    for (auto& b : src) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> dst(pixels * 3 + 16, 0xEE);
    convertWith(kernel, src, width, height, dst);
    for (size_t p = 0; p < pixels; ++p) {
        const size_t g = p / 2;
        const int y = src[g * 4 + (p % 2) * 2];
        const int u = src[g * 4 + 1];
        const int v = g * 4 + 3 < src.size() ? src[g * 4 + 3] : 128;
        uint8_t expect[3];
        yuy2PixelReference(y, u, v, expect);
        ASSERT_EQ(dst[p * 3], expect[0]) << "pixel " << p;
        ASSERT_EQ(dst[p * 3 + 1], expect[1]) << "pixel " << p;
        ASSERT_EQ(dst[p * 3 + 2], expect[2]) << "pixel " << p;
    }
    for (size_t i = pixels * 3; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xEE) << "byte " << i;
}

// 33 and 97 pixels: one and three 32-pixel steps and a half group; 2048 x 130
// is large enough to be converted in parallel stripes.
INSTANTIATE_TEST_SUITE_P(
    OddAndEven, Yuy2Sizes,
    ::testing::Combine(::testing::ValuesIn(kernelRows()),
                       ::testing::Values(std::make_pair(1, 1), std::make_pair(2, 1),
                                         std::make_pair(3, 3), std::make_pair(31, 7),
                                         std::make_pair(32, 2), std::make_pair(33, 1),
                                         std::make_pair(97, 5), std::make_pair(641, 3),
                                         std::make_pair(2048, 130))),
    [](const auto& info) {
        const auto& size = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(size.first) + "x" +
               std::to_string(size.second);
    });

TEST(Yuy2Conversion, DispatchTakesAvx2WhereTheProcessorHasIt) {
    EXPECT_TRUE(yuy2KernelAvailable(yuy2FastestKernel()));
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Every x86-64 processor runs the 128-bit kernel (SSE2).
    EXPECT_EQ(yuy2FastestKernel(),
              __builtin_cpu_supports("avx2") ? Yuy2Kernel::Avx2 : Yuy2Kernel::Simd128);
#endif
}

TEST(Yuy2Conversion, GroupCountFollowsTheFormula) {
    EXPECT_EQ(yuy2GroupCount(0, 10), 0);
    EXPECT_EQ(yuy2GroupCount(1, 1), 1);  // (2 - 1) / 4 + 1
    EXPECT_EQ(yuy2GroupCount(2, 1), 1);  // (4 - 1) / 4 + 1
    EXPECT_EQ(yuy2GroupCount(3, 1), 2);  // (6 - 1) / 4 + 1
    EXPECT_EQ(yuy2GroupCount(640, 480), 640 * 480 / 2);
}

}  // namespace
}  // namespace zelk::camctl
