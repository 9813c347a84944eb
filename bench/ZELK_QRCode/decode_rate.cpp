// Decode rate of the library against zbarimg: the same frames, written as PNG
// for the tool, passed in memory to the library.
#include "decode_rate.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "ZELK_QRCode.h"
#include "loaded_library.h"
#include "qr_frames.h"

namespace zelk::qrcode::bench {
namespace {

using namespace zelk::qrcode::testing;
namespace fs = std::filesystem;

// Measures how often the library and the zbarimg command read the same generated codes. Each frame
// carries one code with a known payload, and a reading counts only when a decoded text equals that
// payload exactly. compareDecodeRateWithZbarimg first makes sure the tool and a temporary folder
// are available, then builds a grey and a colour set, runs both readers over each set and prints
// the totals. Its result tells only whether the comparison could be made: the rates themselves
// never turn it false.
struct RateFrame {
    std::string name;
    std::string payload;
    cv::Mat rgb;
};

// The name becomes part of the frame's name, and through it of the payload and the PNG file name,
// so it must be distinct within a set and fit in a file name.
struct Contrast {
    const char* name;
    Rgb ink;
    Rgb paper;
};

// Graded from easy to beyond zbar: module size, rotation, blur, contrast and
// sensor noise, one code per 640 x 480 frame. In the grey set every pixel has
// R = G = B (noise included), so zbarimg's own colour conversion cannot make
// a difference; the colour set has tinted paper and per-channel noise.
std::vector<RateFrame> rateFrames(bool colour) {
    // Every combination is generated: 3 module sizes x 2 angles x 3 blurs x 3 contrasts x 2 noise
    // levels make 108 frames per set.
    const int modules[] = {2, 3, 5};
    const double angles[] = {0.0, 20.0};
    const double blurs[] = {0.0, 0.8, 1.4};
    const Contrast greys[] = {{"full", {0, 0, 0}, {255, 255, 255}},
                              {"grey", {80, 80, 80}, {170, 170, 170}},
                              {"faint", {105, 105, 105}, {150, 150, 150}}};
    const Contrast colours[] = {{"cream", {40, 40, 70}, {240, 225, 180}},
                                {"blue", {20, 40, 140}, {200, 220, 245}},
                                {"red", {150, 20, 30}, {250, 235, 230}}};
    const double noises[] = {0.0, 10.0};
    std::vector<RateFrame> frames;
    // Fixed seeds give the same noise in every run, so rates from different runs can be compared.
    cv::RNG rng(colour ? 1216 : 2026);
    for (int modulePx : modules)
        for (double angle : angles)
            for (double blur : blurs)
                for (const Contrast& contrast : colour ? colours : greys)
                    for (double noise : noises) {
                        char name[96];
                        // The first grey frame is named m2-r00-b0.0-full-n00 and carries
                        // VR-0-m2-r00-b0.0-full-n00. The name holds all five parameters, so no two
                        // frames of a set share a file or a payload.
                        std::snprintf(name, sizeof name, "m%d-r%02.0f-b%.1f-%s-n%02.0f", modulePx,
                                      angle, blur, contrast.name, noise);
                        RateFrame frame;
                        frame.name = name;
                        frame.payload = "VR-" + std::to_string(frames.size()) + "-" + name;
                        cv::Mat rgb = blankFrame({640, 480}, contrast.paper);
                        const cv::Mat code = renderCode(bytesOf(frame.payload), modulePx,
                                                        contrast.ink, contrast.paper);
                        // Centres the code: one 100 pixels wide and high would go to (270, 190).
                        placeCode(rgb, code, {(640 - code.cols) / 2, (480 - code.rows) / 2});
                        if (angle != 0.0) rgb = rotated(rgb, angle, contrast.paper);
                        // The empty size lets OpenCV derive the kernel from sigma. Blur comes
                        // before the noise, which would otherwise be smoothed away with the edges.
                        if (blur > 0.0) cv::GaussianBlur(rgb, rgb, cv::Size(), blur);
                        if (noise > 0.0) {
                            // Signed 16-bit values keep the negative half of the noise, which an
                            // 8-bit image would cut off.
                            cv::Mat grain(rgb.size(), colour ? CV_16SC3 : CV_16SC1);
                            rng.fill(grain, cv::RNG::NORMAL, 0.0, noise);
                            // Copies the single noise channel into all three, which keeps R = G =
                            // B. The vector's Mats hold on to the old data while grain is
                            // reallocated as the output.
                            if (!colour) cv::merge(std::vector<cv::Mat>(3, grain), grain);
                            cv::Mat sum;
                            rgb.convertTo(sum, CV_16SC3);
                            sum += grain;
                            // For example, 250 + 20 becomes 255 and 5 - 12 becomes 0 instead of
                            // wrapping round.
                            sum.convertTo(rgb, CV_8UC3);  // saturating
                        }
                        frame.rgb = rgb;
                        frames.push_back(std::move(frame));
                    }
    return frames;
}

bool libraryReads(decltype(ZELK_QRCode_Decoding)* decoding, RateFrame& frame) {
    std::vector<QrSymbol> out(ZELK_QRCODE_MAX_SYMBOLS);
    QrImage image = asQrImage(frame.rgb);
    const int32_t found = decoding(&image, out.data(), ZELK_QRCODE_MAX_SYMBOLS);
    // Both limits keep reads inside the buffers, whatever count or text length is reported; a
    // negative count skips the loop. One matching symbol is enough.
    for (int32_t i = 0; i < std::min<int32_t>(found, ZELK_QRCODE_MAX_SYMBOLS); ++i) {
        const size_t stored = std::min<size_t>(out[i].textLength, ZELK_QRCODE_TEXT_CAPACITY);
        if (std::string(out[i].text, stored) == frame.payload) return true;
    }
    return false;
}

// zbarimg prints each symbol's data on a line of its own with --raw.
bool zbarimgReads(const fs::path& png, const std::string& payload) {
    const std::string command = "zbarimg -q --raw '" + png.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    // The pipe is read to its end before it is closed, and the output is collected whole because a
    // line may straddle two reads.
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    size_t start = 0;
    // Compares whole lines, so a payload that is only part of a line does not count. A last line
    // without a newline ends at the end of the output.
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (output.compare(start, end - start, payload) == 0) return true;
        start = end + 1;
    }
    return false;
}

struct RateResult {
    int library = 0;
    int tool = 0;
    std::vector<std::string> disagreements;
};

RateResult compareOn(std::vector<RateFrame>& frames, decltype(ZELK_QRCode_Decoding)* decoding,
                     const fs::path& folder) {
    RateResult result;
    for (RateFrame& frame : frames) {
        const fs::path png = folder / (frame.name + ".png");
        cv::Mat bgr;
        // imwrite expects B, G, R order; without the swap the tool would see red and blue
        // exchanged. PNG is lossless, so both readers get the same pixels.
        cv::cvtColor(frame.rgb, bgr, cv::COLOR_RGB2BGR);
        cv::imwrite(png.string(), bgr);
        const bool byLibrary = libraryReads(decoding, frame);
        const bool byTool = zbarimgReads(png, frame.payload);
        fs::remove(png);
        result.library += byLibrary;
        result.tool += byTool;
        if (byLibrary != byTool) {
            // Handed the library's own grey image, does zbarimg then agree? If
            // so the difference lies in the colour-to-grey conversion alone.
            cv::Mat grey;
            cv::cvtColor(frame.rgb, grey, cv::COLOR_RGB2GRAY);
            const fs::path greyPng = folder / (frame.name + "-grey.png");
            cv::imwrite(greyPng.string(), grey);
            // Agreement can go either way: if the library missed the code, it means that zbarimg
            // misses it on the grey image too.
            const bool agreesOnGrey = zbarimgReads(greyPng, frame.payload) == byLibrary;
            fs::remove(greyPng);
            result.disagreements.push_back(
                frame.name + (byLibrary ? ": library only" : ": zbarimg only") +
                (agreesOnGrey ? "; zbarimg agrees when given the library's BT.601 grey"
                              : "; zbarimg still differs on the library's grey"));
        }
    }
    return result;
}

void printRates(const char* title, size_t frames, const RateResult& result) {
    const double total = static_cast<double>(frames);
    std::printf("\nDecode rate, %s, %zu generated frames with one code each:\n", title, frames);
    std::printf("  ZELK_QRCode_Decoding  %3d / %zu = %.3f\n", result.library, frames,
                result.library / total);
    std::printf("  zbarimg               %3d / %zu = %.3f\n", result.tool, frames,
                result.tool / total);
    // When the tool reads nothing the ratio is printed as 0 to avoid a division by zero. With 81
    // frames against 90 it is 0.900.
    std::printf("  ratio library / zbarimg = %.3f; frames read by only one of them: %zu\n",
                result.tool > 0 ? static_cast<double>(result.library) / result.tool : 0.0,
                result.disagreements.size());
    for (const std::string& line : result.disagreements) std::printf("    %s\n", line.c_str());
}

}  // namespace

bool compareDecodeRateWithZbarimg() {
    if (std::system("zbarimg --version >/dev/null 2>&1") != 0) {
        std::printf("decode rate: zbarimg not available (Debian package zbar-tools)\n");
        return false;
    }
    // mkdtemp replaces the six X characters in place, so the string has to be writable and
    // afterwards holds the real folder path.
    std::string pattern = (fs::temp_directory_path() / "vellora-qr-rate-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::printf("decode rate: no temporary folder\n");
        return false;
    }
    const fs::path folder = pattern;

    // The function pointer taken next leads into this library, so the object has to stay alive
    // through both compareOn calls.
    vellora::testing::LoadedLibrary library("ZELK_QRCode");
    auto* decoding = library.symbol<decltype(ZELK_QRCode_Decoding)>("ZELK_QRCode_Decoding");
    auto greyFrames = rateFrames(false);
    auto colourFrames = rateFrames(true);
    const RateResult grey = compareOn(greyFrames, decoding, folder);
    const RateResult colour = compareOn(colourFrames, decoding, folder);
    fs::remove_all(folder);

    printRates("grey frames (R = G = B)", greyFrames.size(), grey);
    printRates("colour frames (zbarimg converts colour to grey its own way)", colourFrames.size(),
               colour);
    return true;
}

}  // namespace zelk::qrcode::bench
