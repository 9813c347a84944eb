// YUY2 to B, G, R: table-driven scalar path and fixed-point SIMD kernels
// (128-bit here, AVX2 in yuy2_convert_avx2.cpp, chosen at run time) that
// reproduce the double-precision formula byte for byte.
#include "yuy2_convert.h"

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#if ZELK_CAMCTL_AVX2_KERNEL
#include "yuy2_convert_avx2.h"
#endif

namespace zelk::camctl {
namespace {

// For integer Y, trunc(Y + c) clamped to 0..255 equals clamp(Y + floor(c)):
// both are 0 whenever Y + c < 0, and floor and trunc agree otherwise. So the
// per-pixel work is an add of a per-chroma offset and a clamp.
struct Yuy2Tables {
    std::array<int16_t, 256> blue{};     // floor(1.732446 u), by U
    std::array<int16_t, 256> red{};      // floor(1.370705 v), by V
    std::array<int16_t, 65536> green{};  // floor(-0.698001 v - 0.337633 u), by U << 8 | V
    std::array<uint8_t, 1024> clip{};    // clamp(i - 512) to 0..255

    Yuy2Tables() {
        for (int i = 0; i < 256; ++i) {
            const double c = i - 128;
            blue[i] = static_cast<int16_t>(std::floor(1.732446 * c));
            red[i] = static_cast<int16_t>(std::floor(1.370705 * c));
        }
        for (int U = 0; U < 256; ++U) {
            for (int V = 0; V < 256; ++V) {
                const double u = U - 128;
                const double v = V - 128;
                green[U << 8 | V] = static_cast<int16_t>(std::floor(-0.698001 * v - 0.337633 * u));
            }
        }
        for (int i = 0; i < 1024; ++i) clip[i] = static_cast<uint8_t>(std::clamp(i - 512, 0, 255));
    }
};

const Yuy2Tables& tables() {
    static const Yuy2Tables t;
    return t;
}

inline void convertGroupScalar(const Yuy2Tables& t, int y0, int U, int y1, int V, uint8_t* d) {
    const int bo = t.blue[U] + 512;
    const int go = t.green[U << 8 | V] + 512;
    const int ro = t.red[V] + 512;
    d[0] = t.clip[y0 + bo];
    d[1] = t.clip[y0 + go];
    d[2] = t.clip[y0 + ro];
    d[3] = t.clip[y1 + bo];
    d[4] = t.clip[y1 + go];
    d[5] = t.clip[y1 + ro];
}

void convertGroupsScalar(const uint8_t* src, uint8_t* dst, int64_t groups) {
    const Yuy2Tables& t = tables();
    for (int64_t g = 0; g < groups; ++g, src += 4, dst += 6) {
        convertGroupScalar(t, src[0], src[1], src[2], src[3], dst);
    }
}

#if CV_SIMD128
// Fixed-point forms of the offsets, exact for every u, v in -128..127 (found by
// search, checked exhaustively by the tests): floor(1.732446 u) =
// (28385 u + 50) >> 14, floor(1.370705 v) = (22458 v + 35) >> 14,
// floor(-0.698001 v - 0.337633 u) = (-2927631 v - 1416135 u + 64) >> 22. The
// 22-bit products are split into high and low 16-bit halves so that SSE2's
// 16-bit multiply-add computes them: A v = (A >> 8)(v << 8) + (A & 255) v.
constexpr int kBlueShift = 14, kRedShift = 14, kGreenShift = 22;
constexpr short kBlueMul = 28385, kBlueAdd = 50;
constexpr short kRedMul = 22458, kRedAdd = 35;
constexpr int kGreenV = 2927631, kGreenU = 1416135, kGreenAdd = 64;

inline cv::v_int16x8 pairOffset(const cv::v_int16x8& x, const cv::v_int16x8& mulAdd,
                                const cv::v_int16x8& ones, int shift) {
    cv::v_int16x8 lo, hi;
    cv::v_zip(x, ones, lo, hi);
    cv::v_int32x4 a = cv::v_dotprod(lo, mulAdd);
    cv::v_int32x4 b = cv::v_dotprod(hi, mulAdd);
    return cv::v_pack(a >> shift, b >> shift);
}

inline cv::v_int16x8 greenOffset(const cv::v_int16x8& u, const cv::v_int16x8& v) {
    const cv::v_int16x8 vMul(-(kGreenV >> 8), -(kGreenV & 255), -(kGreenV >> 8), -(kGreenV & 255),
                             -(kGreenV >> 8), -(kGreenV & 255), -(kGreenV >> 8), -(kGreenV & 255));
    const cv::v_int16x8 uMul(-(kGreenU >> 8), -(kGreenU & 255), -(kGreenU >> 8), -(kGreenU & 255),
                             -(kGreenU >> 8), -(kGreenU & 255), -(kGreenU >> 8), -(kGreenU & 255));
    const cv::v_int32x4 add = cv::v_setall_s32(kGreenAdd);
    cv::v_int16x8 vlo, vhi, ulo, uhi;
    cv::v_zip(v << 8, v, vlo, vhi);
    cv::v_zip(u << 8, u, ulo, uhi);
    cv::v_int32x4 a = cv::v_dotprod(vlo, vMul) + cv::v_dotprod(ulo, uMul) + add;
    cv::v_int32x4 b = cv::v_dotprod(vhi, vMul) + cv::v_dotprod(uhi, uMul) + add;
    return cv::v_pack(a >> kGreenShift, b >> kGreenShift);
}

// 16 groups (32 pixels) per step: 64 source bytes, 96 destination bytes.
int64_t convertGroupsSimd(const uint8_t* src, uint8_t* dst, int64_t groups) {
    const cv::v_int16x8 ones = cv::v_setall_s16(1);
    const cv::v_int16x8 bias = cv::v_setall_s16(128);
    const cv::v_int16x8 blueMul(kBlueMul, kBlueAdd, kBlueMul, kBlueAdd, kBlueMul, kBlueAdd,
                                kBlueMul, kBlueAdd);
    const cv::v_int16x8 redMul(kRedMul, kRedAdd, kRedMul, kRedAdd, kRedMul, kRedAdd, kRedMul,
                               kRedAdd);
    int64_t g = 0;
    for (; g + 16 <= groups; g += 16, src += 64, dst += 96) {
        cv::v_uint8x16 y0, u8, y1, v8;
        cv::v_load_deinterleave(src, y0, u8, y1, v8);
        cv::v_uint16x8 t0, t1;
        cv::v_expand(u8, t0, t1);
        const cv::v_int16x8 uLo = cv::v_reinterpret_as_s16(t0) - bias;
        const cv::v_int16x8 uHi = cv::v_reinterpret_as_s16(t1) - bias;
        cv::v_expand(v8, t0, t1);
        const cv::v_int16x8 vLo = cv::v_reinterpret_as_s16(t0) - bias;
        const cv::v_int16x8 vHi = cv::v_reinterpret_as_s16(t1) - bias;

        const cv::v_int16x8 boLo = pairOffset(uLo, blueMul, ones, kBlueShift);
        const cv::v_int16x8 boHi = pairOffset(uHi, blueMul, ones, kBlueShift);
        const cv::v_int16x8 roLo = pairOffset(vLo, redMul, ones, kRedShift);
        const cv::v_int16x8 roHi = pairOffset(vHi, redMul, ones, kRedShift);
        const cv::v_int16x8 goLo = greenOffset(uLo, vLo);
        const cv::v_int16x8 goHi = greenOffset(uHi, vHi);

        cv::v_expand(y0, t0, t1);
        const cv::v_int16x8 y0Lo = cv::v_reinterpret_as_s16(t0);
        const cv::v_int16x8 y0Hi = cv::v_reinterpret_as_s16(t1);
        cv::v_expand(y1, t0, t1);
        const cv::v_int16x8 y1Lo = cv::v_reinterpret_as_s16(t0);
        const cv::v_int16x8 y1Hi = cv::v_reinterpret_as_s16(t1);

        // Even pixels come from Y0, odd ones from Y1; v_pack_u clamps to 0..255.
        const cv::v_uint8x16 b0 = cv::v_pack_u(y0Lo + boLo, y0Hi + boHi);
        const cv::v_uint8x16 g0 = cv::v_pack_u(y0Lo + goLo, y0Hi + goHi);
        const cv::v_uint8x16 r0 = cv::v_pack_u(y0Lo + roLo, y0Hi + roHi);
        const cv::v_uint8x16 b1 = cv::v_pack_u(y1Lo + boLo, y1Hi + boHi);
        const cv::v_uint8x16 g1 = cv::v_pack_u(y1Lo + goLo, y1Hi + goHi);
        const cv::v_uint8x16 r1 = cv::v_pack_u(y1Lo + roLo, y1Hi + roHi);

        cv::v_uint8x16 bA, bB, gA, gB, rA, rB;
        cv::v_zip(b0, b1, bA, bB);
        cv::v_zip(g0, g1, gA, gB);
        cv::v_zip(r0, r1, rA, rB);
        cv::v_store_interleave(dst, bA, gA, rA);
        cv::v_store_interleave(dst + 48, bB, gB, rB);
    }
    return g;
}
#endif

bool processorHasAvx2() {
#if ZELK_CAMCTL_AVX2_KERNEL
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Whole groups through the kernel, the rest (fewer than one SIMD step)
// through the narrower ones.
void convertGroups(Yuy2Kernel kernel, const uint8_t* src, uint8_t* dst, int64_t groups) {
    int64_t done = 0;
#if ZELK_CAMCTL_AVX2_KERNEL
    if (kernel == Yuy2Kernel::Avx2) done = convertYuy2GroupsAvx2(src, dst, groups);
#endif
#if CV_SIMD128
    if (kernel != Yuy2Kernel::Scalar) {
        done += convertGroupsSimd(src + done * 4, dst + done * 6, groups - done);
    }
#endif
    convertGroupsScalar(src + done * 4, dst + done * 6, groups - done);
}

}  // namespace

bool yuy2KernelAvailable(Yuy2Kernel kernel) {
    switch (kernel) {
        case Yuy2Kernel::Scalar:
            return true;
        case Yuy2Kernel::Simd128:
            return CV_SIMD128 != 0;
        case Yuy2Kernel::Avx2: {
            static const bool available = processorHasAvx2();
            return available;
        }
    }
    return false;
}

Yuy2Kernel yuy2FastestKernel() {
    static const Yuy2Kernel fastest = [] {
        for (const Yuy2Kernel k : {Yuy2Kernel::Avx2, Yuy2Kernel::Simd128}) {
            if (yuy2KernelAvailable(k)) return k;
        }
        return Yuy2Kernel::Scalar;
    }();
    return fastest;
}

int64_t yuy2GroupCount(int32_t width, int32_t height) {
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (width <= 0 || height <= 0 || pixels == 0) return 0;
    return (pixels * 2 - 1) / 4 + 1;
}

void yuy2PixelReference(int y, int u8, int v8, uint8_t bgr[3]) {
    const double u = u8 - 128;
    const double v = v8 - 128;
    const double Y = y;
    const double values[3] = {Y + 1.732446 * u, Y - 0.698001 * v - 0.337633 * u, Y + 1.370705 * v};
    for (int i = 0; i < 3; ++i) {
        const int truncated = static_cast<int>(values[i]);  // toward zero
        bgr[i] = static_cast<uint8_t>(std::clamp(truncated, 0, 255));
    }
}

void convertYuy2ToBgr(const uint8_t* src, size_t srcBytes, int32_t width, int32_t height,
                      uint8_t* dst) {
    convertYuy2ToBgrWith(yuy2FastestKernel(), src, srcBytes, width, height, dst);
}

void convertYuy2ToBgrWith(Yuy2Kernel kernel, const uint8_t* src, size_t srcBytes, int32_t width,
                          int32_t height, uint8_t* dst) {
    if (!yuy2KernelAvailable(kernel)) kernel = Yuy2Kernel::Scalar;
    const int64_t groups = yuy2GroupCount(width, height);
    if (groups == 0 || src == nullptr || dst == nullptr) return;
    const int64_t pixels = static_cast<int64_t>(width) * height;
    // Whole groups that both have 4 source bytes and fit 6 destination bytes.
    const int64_t whole = std::min<int64_t>(pixels / 2, static_cast<int64_t>(srcBytes / 4));

    constexpr int64_t kStripeGroups = 1 << 15;
    if (whole >= 4 * kStripeGroups) {
        const int stripes = static_cast<int>((whole + kStripeGroups - 1) / kStripeGroups);
        cv::parallel_for_(cv::Range(0, stripes), [&](const cv::Range& r) {
            const int64_t begin = r.start * kStripeGroups;
            const int64_t end = std::min<int64_t>(whole, r.end * kStripeGroups);
            convertGroups(kernel, src + begin * 4, dst + begin * 6, end - begin);
        });
    } else {
        convertGroups(kernel, src, dst, whole);
    }

    // A last incomplete pixel pair: convert only the pixels the destination
    // holds, from the bytes the source has.
    const Yuy2Tables& t = tables();
    for (int64_t g = whole; g < groups; ++g) {
        const size_t at = static_cast<size_t>(g) * 4;
        if (at >= srcBytes) break;
        const int y0 = src[at];
        const int U = at + 1 < srcBytes ? src[at + 1] : 128;
        const int y1 = at + 2 < srcBytes ? src[at + 2] : 0;
        const int V = at + 3 < srcBytes ? src[at + 3] : 128;
        uint8_t six[6];
        convertGroupScalar(t, y0, U, y1, V, six);
        const int64_t first = g * 2;
        const int64_t count = std::min<int64_t>(2, pixels - first);
        for (int64_t p = 0; p < count; ++p) {
            std::copy(six + p * 3, six + p * 3 + 3, dst + (first + p) * 3);
        }
    }
}

}  // namespace zelk::camctl
