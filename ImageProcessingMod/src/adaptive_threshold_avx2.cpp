// AVX2 kernels of the streaming integral threshold. Only intrinsics here: any
// inline library function compiled with -mavx2 could be picked by the linker
// for callers on processors without it.
#include "adaptive_threshold_avx2.h"

#include <immintrin.h>

namespace vellora::imgproc::avx2 {

namespace {

// Running sums of the eight lanes of v: lane i becomes v[0] + ... + v[i].
inline __m256i scanLanes(__m256i v) {
    v = _mm256_add_epi32(v, _mm256_slli_si256(v, 4));
    v = _mm256_add_epi32(v, _mm256_slli_si256(v, 8));
    // The low half's total (its lane 3) carried into every lane of the high half.
    const __m256i lowTotal = _mm256_shuffle_epi32(v, 0xFF);
    return _mm256_add_epi32(v, _mm256_permute2x128_si256(lowTotal, lowTotal, 0x08));
}

inline __m256i widenBytes(const std::uint8_t* bytes) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
}

// All-ones in the lanes of the eight pixels at x that are black.
inline __m256i blackLanes(const std::uint32_t* prefix, const std::uint8_t* grey, int x, int half,
                          __m256i a, __m256i b) {
    const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prefix + x + half));
    const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prefix + x - half));
    const __m256i sum = _mm256_sub_epi32(upper, lower);
    const __m256i g = widenBytes(grey + x);
    // floor(n / 85) = (n * 49345) >> 22 for every n below 2^16; here n <= 84 * 255 + 99.
    const __m256i n = _mm256_add_epi32(_mm256_mullo_epi32(g, b), _mm256_set1_epi32(99));
    const __m256i extra = _mm256_srli_epi32(_mm256_mullo_epi32(n, _mm256_set1_epi32(49345)), 22);
    const __m256i limit = _mm256_add_epi32(_mm256_mullo_epi32(g, a), extra);
    // The limit is never negative, so a negative sum is white as the rule asks.
    return _mm256_cmpgt_epi32(sum, limit);
}

}  // namespace

void advanceColumns(std::uint32_t* vertical, std::uint32_t* prefix, const std::uint8_t* added,
                    const std::uint8_t* removed, int cols) {
    __m256i carry = _mm256_setzero_si256();
    const __m256i last = _mm256_set1_epi32(7);
    int c = 0;
    for (; c + 8 <= cols; c += 8) {
        auto* column = reinterpret_cast<__m256i*>(vertical + c);
        __m256i v = _mm256_loadu_si256(column);
        if (added) v = _mm256_add_epi32(v, widenBytes(added + c));
        if (removed) v = _mm256_sub_epi32(v, widenBytes(removed + c));
        _mm256_storeu_si256(column, v);
        const __m256i local = scanLanes(v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(prefix + c), _mm256_add_epi32(local, carry));
        carry = _mm256_add_epi32(carry, _mm256_permutevar8x32_epi32(local, last));
    }
    std::uint32_t running = static_cast<std::uint32_t>(_mm256_extract_epi32(carry, 0));
    for (; c < cols; ++c) {
        if (added) vertical[c] += added[c];
        if (removed) vertical[c] -= removed[c];
        running += vertical[c];
        prefix[c] = running;
    }
}

void decideInterior(const std::uint32_t* prefix, const std::uint8_t* grey, std::uint8_t* out,
                    int begin, int end, int half, std::uint32_t a, std::uint32_t b) {
    const __m256i va = _mm256_set1_epi32(static_cast<int>(a));
    const __m256i vb = _mm256_set1_epi32(static_cast<int>(b));
    // The two packs leave the pixels in groups of four in the order 0 2 4 6
    // 1 3 5 7 (the low halves of the four vectors, then the high halves);
    // this puts them back.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i ones = _mm256_set1_epi8(-1);
    int x = begin;
    for (; x + 32 <= end; x += 32) {
        const __m256i b0 = blackLanes(prefix, grey, x, half, va, vb);
        const __m256i b1 = blackLanes(prefix, grey, x + 8, half, va, vb);
        const __m256i b2 = blackLanes(prefix, grey, x + 16, half, va, vb);
        const __m256i b3 = blackLanes(prefix, grey, x + 24, half, va, vb);
        const __m256i packed =
            _mm256_packs_epi16(_mm256_packs_epi32(b0, b1), _mm256_packs_epi32(b2, b3));
        const __m256i black = _mm256_permutevar8x32_epi32(packed, order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_xor_si256(black, ones));
    }
    for (; x < end; ++x) {
        const auto sum = static_cast<std::int32_t>(prefix[x + half] - prefix[x - half]);
        const std::int64_t limit = std::int64_t{a} * grey[x] + (b * grey[x] + 99) / 85;
        out[x] = sum > limit ? 0 : 255;
    }
}

void expandToThree(const std::uint8_t* row, std::uint8_t* out, int cols) {
    // Sixteen bytes become 48: each output block of 16 picks its source bytes.
    const __m128i first = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    const __m128i second = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    const __m128i third =
        _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    int x = 0;
    for (; x + 16 <= cols; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        auto* target = reinterpret_cast<__m128i*>(out + 3 * x);
        _mm_storeu_si128(target, _mm_shuffle_epi8(v, first));
        _mm_storeu_si128(target + 1, _mm_shuffle_epi8(v, second));
        _mm_storeu_si128(target + 2, _mm_shuffle_epi8(v, third));
    }
    for (; x < cols; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[x];
}

}  // namespace vellora::imgproc::avx2
