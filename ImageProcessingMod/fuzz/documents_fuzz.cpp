// libFuzzer target for the document exports: ZELK_GetRectCornerPoint and
// ZELK_CutRequestedROI (plus ZELK_GetMoreRectPoint) with arbitrary sizes,
// pixel bytes, detect modes, quads, margins and cleaning switch, called
// through the built library.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <sanitizer/asan_interface.h>

#include "ZELK_ImageProcessingMod.h"
#include "loaded_library.h"

namespace {

struct Exports {
    vellora::testing::LoadedLibrary lib{"ZELK_ImageProcessingMod"};
    decltype(&ZELK_GetRectCornerPoint) corners =
        lib.symbol<decltype(ZELK_GetRectCornerPoint)>("ZELK_GetRectCornerPoint");
    decltype(&ZELK_GetMoreRectPoint) moreCorners =
        lib.symbol<decltype(ZELK_GetMoreRectPoint)>("ZELK_GetMoreRectPoint");
    decltype(&ZELK_CutRequestedROI) cut =
        lib.symbol<decltype(ZELK_CutRequestedROI)>("ZELK_CutRequestedROI");
};

// Reads fixed-size values from the front of the input, zeros once it runs out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    T take() {
        T value{};
        const std::size_t n = sizeof(T) < size_ ? sizeof(T) : size_;
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    const std::uint8_t* rest() const { return data_; }
    std::size_t restSize() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// A quad coordinate: mostly near the image (as an operator would move a
// corner), sometimes anywhere in the int32 range.
std::int32_t coordinate(Reader& in, int extent) {
    const std::uint8_t kind = in.take<std::uint8_t>();
    const std::int32_t raw = in.take<std::int32_t>();
    if (kind % 8 == 0) return raw;  // anywhere, far outside included
    const int span = 3 * extent + 64;
    const int offset =
        static_cast<int>(static_cast<std::uint32_t>(raw) % static_cast<std::uint32_t>(span));
    return offset - extent - 32;
}

// Longest crop side the target lets the library write.
constexpr double kMaxSide = 2048;

// The crop's output memory, allocated once for the largest crop: a fresh,
// zero-filled buffer of up to 12 MB per input would cost more than the call.
// Only the first `needed` bytes are lent out; the rest is poisoned so that the
// address sanitizer still reports any write beyond what the caller sized.
class ResultBuffer {
public:
    ResultBuffer() : storage_(new std::uint8_t[kCapacity]) {
        ASAN_POISON_MEMORY_REGION(storage_.get(), kCapacity);
    }
    std::uint8_t* lend(std::size_t needed) {
        ASAN_UNPOISON_MEMORY_REGION(storage_.get(), needed);
        return storage_.get();
    }
    void giveBack() { ASAN_POISON_MEMORY_REGION(storage_.get(), kCapacity); }

private:
    static constexpr std::size_t kCapacity =
        static_cast<std::size_t>(kMaxSide + 2) * static_cast<std::size_t>(kMaxSide + 2) * 3;
    std::unique_ptr<std::uint8_t[]> storage_;
};

ResultBuffer& resultBuffer() {
    static ResultBuffer buffer;
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Exports exports;
    Reader in(data, size);
    const int width = 1 + in.take<std::uint8_t>() % 160;
    const int height = 1 + in.take<std::uint8_t>() % 120;
    const std::int32_t detectMode = in.take<std::int8_t>();
    CornerQuad quad;
    for (int s = 0; s < 4; ++s) {
        quad.q[2 * s] = coordinate(in, width);
        quad.q[2 * s + 1] = coordinate(in, height);
    }
    if (in.take<std::uint8_t>() % 16 == 0) std::memset(&quad, 0, sizeof quad);
    std::int32_t margins[4];
    for (auto& m : margins) {
        const std::int16_t raw = in.take<std::int16_t>();
        m = raw % 4 == 0 ? raw : raw % 40;  // usually small, sometimes negative or large
    }
    const std::int32_t cleanBorder = in.take<std::uint8_t>() % 3;
    const std::int32_t maxCount = in.take<std::uint8_t>() % 5;
    const std::int32_t minArea = in.take<std::uint16_t>();
    const std::int32_t maxArea = in.take<std::int32_t>();

    // The pixels: the rest of the input repeated over the image (a picture of
    // blocks when the rest is short, so that regions and edges appear).
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    if (in.restSize() == 0) {
        std::memset(pixels.data(), 0, pixels.size());
    } else {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::size_t pixel = i / 3;
            const std::size_t x = pixel % width, y = pixel / width;
            pixels[i] = in.rest()[((y / 8) * 31 + (x / 8) + i % 3) % in.restSize()];
        }
    }

    CornerQuad found;
    exports.corners(pixels.data(), width, height, &found, detectMode);

    std::vector<CornerQuad> records(4);
    CornerQuad* pointers[4] = {&records[0], &records[1], &records[2], &records[3]};
    exports.moreCorners(pixels.data(), width, height, pointers, maxCount, minArea, maxArea);

    // The output can be as large as the quad's side lengths allow; refuse
    // (skip) quads whose crop would exceed the fuzzing memory budget, as a
    // caller would refuse to allocate for them.
    double longest = 0;
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            const double dx = static_cast<double>(quad.q[2 * a]) - quad.q[2 * b];
            const double dy = static_cast<double>(quad.q[2 * a + 1]) - quad.q[2 * b + 1];
            const double d = dx * dx + dy * dy;
            if (d > longest) longest = d;
        }
    }
    const double side = std::max(std::sqrt(longest), static_cast<double>(std::max(width, height)));
    if (side < kMaxSide) {
        const std::size_t needed = static_cast<std::size_t>(side + 2) * (side + 2) * 3;
        ImageBuffer out{resultBuffer().lend(needed), 0, 0};
        exports.cut(pixels.data(), width, height, &out, &quad, margins[0], margins[1], margins[2],
                    margins[3], cleanBorder);
        resultBuffer().giveBack();
        if (static_cast<std::size_t>(out.width) * out.height * 3 > needed) __builtin_trap();
    }
    return 0;
}
