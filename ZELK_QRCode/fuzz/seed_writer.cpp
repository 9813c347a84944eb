// Writes the decoder's seed corpus: small frames with readable codes (plain,
// rotated, grey, several, binary) and a few without, in the fuzz input layout.
// Usage: ZELK_QRCode_seed_writer <corpus folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "fuzz_frame.h"
#include "qr_frames.h"
#include "zbar_reference.h"

using namespace zelk::qrcode::testing;

namespace {

// Builds a fixed set of small frames and stores each as one fuzz input file in the given folder.
// Each frame passes through writeSeed, which serializes it with its record limit and prints how
// many symbols the reference decoder sees; that number is information only and does not affect the
// exit code.
bool writeSeed(const std::string& folder, const std::string& name, cv::Mat frame, int max) {
    // The serializer reads rows without gaps, and a clone is always continuous, even when the
    // source is a view into a wider image.
    frame = frame.clone();
    const auto bytes =
        zelk::qrcode::fuzzing::serializeFuzzFrame(frame.cols, frame.rows, max, frame.data);
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::printf("%s: %dx%d, %zu symbols\n", name.c_str(), frame.cols, frame.rows,
                referenceDecode(frame).size());
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    Bytes binary;
    // The cast wraps modulo 256: i = 5 gives 272, stored as 16.
    for (int i = 0; i < 40; ++i) binary.push_back(static_cast<unsigned char>(i * 53 + 7));
    bool ok = true;
    // The &= does not short-circuit, so a failed seed still lets the later ones be written.
    ok &= writeSeed(folder, "one-code", renderCode(bytesOf("VELLORA-0001"), 2), 4);
    ok &= writeSeed(
        folder, "rotated",
        [] {
            cv::Mat frame = blankFrame({100, 100}, kWhite);
            placeCode(frame, renderCode(bytesOf("turn"), 2), {25, 25});
            return rotated(frame, 21.0, kWhite);
        }(),
        1);
    ok &= writeSeed(folder, "grey-sheet",
                    frameWithCodes({90, 80}, {bytesOf("grey")}, 2, {128, 128, 128}, {50, 50, 50},
                                   {200, 200, 200}),
                    2);
    // Two codes but room for one record, so the count can exceed what is written.
    ok &= writeSeed(folder, "two-codes",
                    frameWithCodes({160, 70}, {bytesOf("left"), bytesOf("right")}, 2), 1);
    ok &= writeSeed(folder, "binary", renderCode(binary, 2), 3);
    ok &= writeSeed(folder, "one-pixel", blankFrame({1, 1}, kBlack), 1);
    // A max of -1 is stored as byte 0xFF and parses back to -1.
    ok &= writeSeed(
        folder, "stripes",
        [] {
            cv::Mat frame = blankFrame({64, 16}, kWhite);
            for (int x = 0; x < 64; x += 4) frame.colRange(x, x + 2).setTo(cv::Scalar::all(0));
            return frame;
        }(),
        -1);
    return ok ? 0 : 1;
}
