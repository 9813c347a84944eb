// AVX2 kernel of the YUY2 to B, G, R conversion: 16 groups (32 pixels) per
// step. Only intrinsics here: any inline library function compiled with
// -mavx2 could be picked by the linker for callers on processors without it.
#include "yuy2_convert_avx2.h"

#include <immintrin.h>

namespace zelk::camctl {
namespace {

// Fixed-point forms exact for every u, v in -128..127 (see yuy2_convert.cpp):
// floor(1.732446 u) = (28385 u + 50) >> 14, floor(1.370705 v) = (22458 v + 35) >> 14,
// floor(-0.698001 v - 0.337633 u) = (-2927631 v - 1416135 u + 64) >> 22, the
// 22-bit products split as A x = (A >> 8)(x << 8) + (A & 255) x for the
// 16-bit multiply-add.
constexpr int kGreenV = 2927631, kGreenU = 1416135;

// A 32-bit lane holding two 16-bit factors: `lo` meets U, `hi` meets V.
constexpr int factorPair(int lo, int hi) {
    return static_cast<int>((static_cast<unsigned>(hi) & 0xFFFFu) << 16 |
                            (static_cast<unsigned>(lo) & 0xFFFFu));
}

// Byte shuffles that interleave 16 B, 16 G and 16 R bytes of a 128-bit lane
// into 48 bytes B G R B G R ...: kInterleave[part][channel] picks, for the
// output bytes 16 * part ... 16 * part + 15, the bytes of that channel
// (-128 leaves a zero for the other channels to fill).
struct InterleaveMasks {
    alignas(32) signed char mask[3][3][32];
};

constexpr InterleaveMasks makeInterleaveMasks() {
    InterleaveMasks m{};
    for (int part = 0; part < 3; ++part) {
        for (int channel = 0; channel < 3; ++channel) {
            for (int i = 0; i < 32; ++i) {
                const int out = part * 16 + i % 16;
                m.mask[part][channel][i] =
                    static_cast<signed char>(out % 3 == channel ? out / 3 : -128);
            }
        }
    }
    return m;
}

constexpr InterleaveMasks kInterleave = makeInterleaveMasks();

inline __m256i loadMask(int part, int channel) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(kInterleave.mask[part][channel]));
}

// Sixteen pixels of 8 groups (s = 32 source bytes, two 128-bit lanes of 4
// groups each) as 16-bit B, G and R before clamping, in pixel order per lane.
inline void convertBlock(__m256i s, __m256i& b, __m256i& g, __m256i& r) {
    const __m256i y = _mm256_and_si256(s, _mm256_set1_epi16(0x00FF));
    // Per group one 32-bit lane of (u, v) as two 16-bit values.
    const __m256i c = _mm256_sub_epi16(_mm256_srli_epi16(s, 8), _mm256_set1_epi16(128));
    const __m256i blue = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(c, _mm256_set1_epi32(factorPair(28385, 0))),
                         _mm256_set1_epi32(50)),
        14);
    const __m256i red = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(c, _mm256_set1_epi32(factorPair(0, 22458))),
                         _mm256_set1_epi32(35)),
        14);
    const __m256i greenHigh = _mm256_madd_epi16(
        _mm256_slli_epi16(c, 8), _mm256_set1_epi32(factorPair(-(kGreenU >> 8), -(kGreenV >> 8))));
    const __m256i greenLow =
        _mm256_madd_epi16(c, _mm256_set1_epi32(factorPair(-(kGreenU & 255), -(kGreenV & 255))));
    const __m256i green = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_add_epi32(greenHigh, greenLow), _mm256_set1_epi32(64)), 22);
    // Each group's offsets serve both of its pixels: narrow to 16 bits and
    // repeat every value twice.
    const __m256i blueGreen = _mm256_packs_epi32(blue, green);
    const __m256i redRed = _mm256_packs_epi32(red, red);
    b = _mm256_add_epi16(y, _mm256_unpacklo_epi16(blueGreen, blueGreen));
    g = _mm256_add_epi16(y, _mm256_unpackhi_epi16(blueGreen, blueGreen));
    r = _mm256_add_epi16(y, _mm256_unpacklo_epi16(redRed, redRed));
}

inline __m256i loadLanes(const uint8_t* low, const uint8_t* high) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

inline __m256i interleavePart(int part, __m256i b, __m256i g, __m256i r) {
    return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(b, loadMask(part, 0)),
                                           _mm256_shuffle_epi8(g, loadMask(part, 1))),
                           _mm256_shuffle_epi8(r, loadMask(part, 2)));
}

}  // namespace

int64_t convertYuy2GroupsAvx2(const uint8_t* src, uint8_t* dst, int64_t groups) {
    int64_t g = 0;
    for (; g + 16 <= groups; g += 16, src += 64, dst += 96) {
        // Lanes arranged so that the saturating packs below leave pixels 0-15
        // in the low lane and 16-31 in the high lane: a holds groups 0-3 and
        // 8-11, b groups 4-7 and 12-15.
        __m256i ba, ga, ra, bb, gb, rb;
        convertBlock(loadLanes(src, src + 32), ba, ga, ra);
        convertBlock(loadLanes(src + 16, src + 48), bb, gb, rb);
        // Saturation to 0..255 is the clamp of the formula.
        const __m256i b = _mm256_packus_epi16(ba, bb);
        const __m256i gr = _mm256_packus_epi16(ga, gb);
        const __m256i r = _mm256_packus_epi16(ra, rb);
        const __m256i out0 = interleavePart(0, b, gr, r);
        const __m256i out1 = interleavePart(1, b, gr, r);
        const __m256i out2 = interleavePart(2, b, gr, r);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                            _mm256_permute2x128_si256(out0, out1, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32),
                            _mm256_permute2x128_si256(out2, out0, 0x30));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 64),
                            _mm256_permute2x128_si256(out1, out2, 0x31));
    }
    return g;
}

}  // namespace zelk::camctl
