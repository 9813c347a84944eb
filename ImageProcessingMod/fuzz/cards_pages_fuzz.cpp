// libFuzzer target for the card, page and legacy book exports, driven through
// the built .so. The first byte picks the export, the next ones the image
// size and the options; the rest are the pixels (repeated to fill the image)
// or, for the path functions, the bytes of the image files.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZELK_ImageProcessingMod.h"
#include "loaded_library.h"

namespace {

// Turns one fuzz input into one call of a library export and aborts when the returned status or
// result size breaks what is expected. Exports and two large Output buffers are static in the
// entry point, so they outlive a single input and the records are reset before each use. Reader
// hands out the parameters in a fixed order, and its rest() supplies the pixels or file contents,
// so it has to come after every byte() and option() of a case. Failures end in abort(), which
// libFuzzer records as a crash together with the input.
struct Exports {
    vellora::testing::LoadedLibrary lib{"ZELK_ImageProcessingMod"};
// Each use declares a member typed from the header's own declaration and looks the symbol up by
// its full exported name. decltype does not evaluate its operand, so the functions need not be
// linked in. Members initialise in declaration order, so lib must stay above every RESOLVE line.
#define RESOLVE(name) decltype(&ZELK_##name) name = lib.symbol<decltype(ZELK_##name)>("ZELK_" #name)
    RESOLVE(CalibrateIDCard);
    RESOLVE(SynthesisIDCard);
    RESOLVE(SynthesisIDCardFromPath);
    RESOLVE(ThresholdImage);
    RESOLVE(SetThresholdValue);
    RESOLVE(MulticolorOptimizeImage);
    RESOLVE(ResetImageStyle);
    RESOLVE(GetHouseholderPage);
    RESOLVE(GetMemberPage);
    RESOLVE(SynthesisHMPageFromPath);
    RESOLVE(GetBookCornerPoint);
    RESOLVE(GetSplitBook);
    RESOLVE(OptimizeBook);
#undef RESOLVE
};

// Reads the fuzzer's bytes front to back; past the end it gives zeros.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // An exhausted input leaves pos_ where it is, so even an empty input yields a full set of
    // parameters.
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Option values: mostly small, sometimes the ends of the int range.
    std::int32_t option() {
        static const std::int32_t special[] = {-1, 0,   1,   2,       3,       5,
                                               90, 180, 270, INT_MAX, INT_MIN, -1000};
        const std::uint8_t b = byte();
        // Takes one byte for a special value and two otherwise: 9 gives INT_MAX, while 200
        // followed by 246 gives -10. Once the input has run out, the zero byte selects special[0],
        // so missing options read as -1, not 0.
        if (b < 12) return special[b];
        return static_cast<std::int8_t>(byte());
    }
    // Copies the remaining bytes without advancing pos_, so a second call would return the same
    // bytes.
    std::vector<std::uint8_t> rest() const {
        return std::vector<std::uint8_t>(data_ + std::min(pos_, size_), data_ + size_);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Largest result any call below can produce: the 2200 x 3110 page; cards and
// book pages stay far smaller because their corners stay near the image.
constexpr std::size_t kCapacity = std::size_t{ZELK_PAGE_CANVAS_WIDTH} * ZELK_PAGE_CANVAS_HEIGHT;

struct Output {
    // Three bytes per pixel: 6,842,000 pixels make 20,526,000 bytes, which is why the buffers are
    // allocated once and not per input. The bytes of earlier results stay in place between inputs.
    std::vector<std::uint8_t> storage = std::vector<std::uint8_t>(kCapacity * 3);
    ImageBuffer record{};
    Output() { reset(); }
    void reset() {
        record.data = storage.data();
        // A size of -1 cannot come from a valid result, so a call that reports success without
        // setting the record is caught by check().
        record.width = -1;
        record.height = -1;
    }
    void check(std::int16_t status) const {
        if (status < 0) return;
        // The signs are tested first because a negative height would become a huge value in the
        // unsigned product. Widening width before the multiplication keeps large sizes from
        // overflowing int.
        if (record.width <= 0 || record.height <= 0 ||
            static_cast<std::size_t>(record.width) * record.height > kCapacity) {
            std::fprintf(stderr, "status %d with a result of %d x %d\n", status, record.width,
                         record.height);
            std::abort();
        }
    }
};

void expectStatus(bool ok, const char* what, int status) {
    if (!ok) {
        std::fprintf(stderr, "%s returned %d\n", what, status);
        std::abort();
    }
}

// Pixels of a width x height image, filled by repeating `bytes`.
std::vector<std::uint8_t> pixels(const std::vector<std::uint8_t>& bytes, int width, int height) {
    // With no bytes left the image stays a uniform mid-grey, which also avoids the modulo by zero
    // below.
    std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * height * 3, 128);
    if (!bytes.empty()) {
        // The pattern runs on across channels and rows without restarting: two bytes A and B give
        // the pixels ABA, BAB and so on.
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = bytes[i % bytes.size()];
    }
    return p;
}

// A corner quad near a width x height image: every coordinate in
// [-width, 2 width) x [-height, 2 height).
CornerQuad nearbyQuad(Reader& r, int width, int height) {
    CornerQuad q{};
    for (int i = 0; i < 8; ++i) {
        const int extent = i % 2 == 0 ? width : height;
        // For an extent of 96, byte 0 gives -96 and byte 255 gives 286 - 96 = 190, just under
        // twice the extent.
        q.q[i] = static_cast<int>(r.byte() * 3 * extent / 256) - extent;
    }
    // One byte value in eight selects the all-zero quad, which the interface reads as "no
    // corners". An exhausted input lands here too, since its zero byte passes the test.
    if (r.byte() % 8 == 0) q = CornerQuad{};
    return q;
}

std::string writeFile(const std::vector<std::uint8_t>& bytes, const char* name) {
    // The process id keeps parallel fuzzing processes from overwriting each other's files. Within
    // a process the name is reused, and "wb" truncates the previous input's contents.
    const std::string path = "/tmp/vellora_cards_pages_fuzz_" + std::to_string(getpid()) + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Exports e;
    static Output out, out2;
    out.reset();
    out2.reset();
    Reader r(data, size);
    // The modulus must match the number of cases below; a new export needs both changed.
    const int which = r.byte() % 13;
    // Sizes run from 1 to 96 and are never zero, so most cases below can treat -1 as a failure.
    const int width = 1 + r.byte() % 96;
    const int height = 1 + r.byte() % 96;

    switch (which) {
        case 0: {
            CornerQuad quad = nearbyQuad(r, width, height);
            // Declarators in one declaration are evaluated left to right, which fixes the byte
            // order. As arguments of the call, the option() reads would have no guaranteed order
            // and an input could mean different things between builds.
            const std::int32_t l = r.option(), t = r.option(), rt = r.option(), b = r.option();
            const std::int32_t orient = r.byte() % 3;
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            const auto s =
                e.CalibrateIDCard(p.data(), width, height, &out.record, &quad, l, t, rt, b, orient);
            // Status 0 still writes an untrimmed image, so check() examines its size as well; only
            // negative statuses skip that.
            expectStatus(s == 0 || s == 1 || s == -1, "CalibrateIDCard", s);
            out.check(s);
            break;
        }
        case 1: {
            const int backWidth = 1 + r.byte() % 64, backHeight = 1 + r.byte() % 64;
            const std::int32_t vertical = r.option();
            const std::vector<std::uint8_t> rest = r.rest();
            // Both sides repeat the same bytes but need their own buffers, because the library
            // exchanges the first and third byte of each pixel in place.
            std::vector<std::uint8_t> front = pixels(rest, width, height);
            std::vector<std::uint8_t> back = pixels(rest, backWidth, backHeight);
            const auto s = e.SynthesisIDCard(front.data(), width, height, back.data(), backWidth,
                                             backHeight, &out.record, vertical);
            expectStatus(s == 1, "SynthesisIDCard", s);
            out.check(s);
            break;
        }
        case 2: {
            const std::int32_t vertical = r.option();
            const std::vector<std::uint8_t> rest = r.rest();
            // An odd byte goes to the second file: five bytes split into two and three, and a
            // single byte leaves the first file empty.
            const std::size_t half = rest.size() / 2;
            const std::string front = writeFile({rest.begin(), rest.begin() + half}, "_front");
            const std::string back = writeFile({rest.begin() + half, rest.end()}, "_back");
            const auto s =
                e.SynthesisIDCardFromPath(front.c_str(), back.c_str(), &out.record, vertical);
            // Arbitrary bytes often do not decode as an image, so -1 is a normal outcome here.
            expectStatus(s == 1 || s == -1, "SynthesisIDCardFromPath", s);
            out.check(s);
            break;
        }
        case 3: {
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            const auto s = e.ThresholdImage(p.data(), width, height, &out.record);
            expectStatus(s == 1, "ThresholdImage", s);
            out.check(s);
            break;
        }
        case 4: {
            const std::int32_t a = r.option(), b = r.option(), c = r.option(), d = r.option();
            // The settings are process-wide and stay in force for later inputs, so a call that
            // reads them can depend on inputs run before it.
            expectStatus(e.SetThresholdValue(a, b, c, d) == 1, "SetThresholdValue", 0);
            break;
        }
        case 5: {
            const std::int32_t l = r.option(), t = r.option(), rt = r.option(), b = r.option();
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            const auto s =
                e.MulticolorOptimizeImage(p.data(), width, height, &out.record, l, t, rt, b);
            expectStatus(s == 0 || s == 1, "MulticolorOptimizeImage", s);
            out.check(s);
            break;
        }
        case 6: {
            const std::int32_t rotation = r.option();
            // The signed byte times 4 spans -512 to 508, so zero and negative sizes are covered
            // and the largest rescale, 508 x 508, stays far below kCapacity.
            const std::int32_t newWidth = static_cast<std::int8_t>(r.byte()) * 4;
            const std::int32_t newHeight = static_cast<std::int8_t>(r.byte()) * 4;
            const std::int32_t style = r.byte() % 4;
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            const auto s = e.ResetImageStyle(p.data(), width, height, &out.record, rotation,
                                             newWidth, newHeight, style);
            expectStatus(s == 1, "ResetImageStyle", s);
            out.check(s);
            break;
        }
        case 7: {
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            const auto s = e.GetHouseholderPage(p.data(), width, height, &out.record);
            expectStatus(s == 1, "GetHouseholderPage", s);
            out.check(s);
            break;
        }
        case 8: {
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            // The two results go to separate buffers, and each record is checked on its own.
            const auto s = e.GetMemberPage(p.data(), width, height, &out.record, &out2.record);
            expectStatus(s == 1, "GetMemberPage", s);
            out.check(s);
            out2.check(s);
            break;
        }
        case 9: {
            const std::vector<std::uint8_t> rest = r.rest();
            const std::size_t half = rest.size() / 2;
            const std::string a = writeFile({rest.begin(), rest.begin() + half}, "_page1");
            const std::string b = writeFile({rest.begin() + half, rest.end()}, "_page2");
            const auto s = e.SynthesisHMPageFromPath(a.c_str(), b.c_str(), &out.record);
            expectStatus(s == 1 || s == -1, "SynthesisHMPageFromPath", s);
            out.check(s);
            break;
        }
        case 10: {
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            CornerQuad first{}, second{};
            const auto s = e.GetBookCornerPoint(p.data(), width, height, &first, &second);
            // The corners come back in plain quads with no image record, so only the status is
            // checked.
            expectStatus(s == 1 || s == -2 || s == -9, "GetBookCornerPoint", s);
            break;
        }
        case 11: {
            CornerQuad left = nearbyQuad(r, width, height);
            CornerQuad right = nearbyQuad(r, width, height);
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            const auto s =
                e.GetSplitBook(p.data(), width, height, &out.record, &out2.record, &left, &right);
            expectStatus(s == 1 || s == -2, "GetSplitBook", s);
            // A -2 can leave the left page written and the right record still at its reset sizes,
            // so sizes are examined only when both pages succeeded.
            out.check(s == 1 ? s : -1);
            out2.check(s == 1 ? s : -1);
            break;
        }
        case 12: {
            // Both ranges include values the interface gives no special meaning, such as flatten 2
            // and enhance 3.
            const std::int32_t flatten = r.byte() % 3, enhance = r.byte() % 4;
            std::vector<std::uint8_t> p = pixels(r.rest(), width, height);
            const auto s = e.OptimizeBook(p.data(), width, height, &out.record, flatten, enhance);
            expectStatus(s == 1, "OptimizeBook", s);
            out.check(s);
            break;
        }
    }
    // Returning 0 lets libFuzzer keep the input in its corpus if it reached new coverage.
    return 0;
}
