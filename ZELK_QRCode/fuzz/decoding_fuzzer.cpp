// libFuzzer target for ZELK_QRCode_Decoding through the built library: random
// frames (see fuzz_frame.h), with the output array guarded on both sides.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ZELK_QRCode.h"
#include "fuzz_frame.h"
#include "loaded_library.h"

namespace {

// Turns each fuzz input into a frame and a record limit, runs the library's decoder on them and
// aborts when the result breaks the interface's contract. The output array is filled with one byte
// pattern first, so that filled can tell afterwards which records the call left alone.
constexpr unsigned char kFill = 0x5A;

decltype(ZELK_QRCode_Decoding)* decoding() {
    // Function-local statics: the library is loaded and the symbol resolved on the first input,
    // then reused.
    static vellora::testing::LoadedLibrary library("ZELK_QRCode");
    static auto* fn = library.symbol<decltype(ZELK_QRCode_Decoding)>("ZELK_QRCode_Decoding");
    return fn;
}

bool filled(const QrSymbol* records, size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(records);
    for (size_t i = 0; i < count * sizeof(QrSymbol); ++i) {
        if (bytes[i] != kFill) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zelk::qrcode::fuzzing::parseFuzzFrame;
    auto frame = parseFuzzFrame(data, size);
    const std::vector<unsigned char> original = frame.pixels;

    // Exactly max records when max > 0 (one spare each side to see strays).
    const size_t capacity = frame.max > 0 ? static_cast<size_t>(frame.max) : 0;
    std::vector<QrSymbol> out(capacity + 2);
    std::memset(out.data(), kFill, out.size() * sizeof(QrSymbol));

    QrImage image{frame.pixels.empty() ? nullptr : frame.pixels.data(), frame.width, frame.height};
    // A negative max is passed on unchanged, although the array was sized as for 0.
    const int32_t found = decoding()(&image, out.data() + 1, frame.max);

    const bool empty = frame.width == 0 || frame.height == 0;
    if (empty && found != -2) std::abort();
    // Parsed sides lie in 0 to 512, so no frame here is negative or too large.
    if (!empty && found < 0) std::abort();
    if (frame.pixels != original) std::abort();  // the caller's pixels are read only
    if (!filled(&out.front(), 1) || !filled(&out.back(), 1)) std::abort();
    // found also counts symbols that did not fit: 3 found with max 1 means one record written.
    const size_t written =
        found > 0
            ? std::min<size_t>({static_cast<size_t>(found), capacity, ZELK_QRCODE_MAX_SYMBOLS})
            : 0;
    if (!filled(out.data() + 1 + written, capacity - written)) std::abort();
    for (size_t i = 0; i < written; ++i) {
        const QrSymbol& record = out[1 + i];
        if (record.textLength < 0) std::abort();
        // textLength may exceed the field; then no tail is left to check.
        const size_t stored = std::min<size_t>(record.textLength, ZELK_QRCODE_TEXT_CAPACITY);
        for (size_t b = stored; b < ZELK_QRCODE_TEXT_CAPACITY; ++b) {
            if (record.text[b] != 0) std::abort();
        }
    }
    return 0;
}
