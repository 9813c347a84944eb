// Fixtures for the converter tests.
#include "conversion_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <random>
#include <stdexcept>

#include "document_conversion.h"

namespace vellora::testing {

// Makes the pictures and files the converter tests feed in, and the callables they run. A folder
// is created on construction and deleted with the object, and its path_ is the base for file names
// inside it. Pictures come as matrices for writeImage, or for GIF as bytes put together by hand.
// Each converter builder looks up a library function and wraps it twice: raw takes a pointer
// table, and convert builds such a table from strings and hands it to raw.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "outside-test-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the buffer, so pattern must be writable and
    // holds the real folder name only after this call.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Give back permissions a test may have taken away, then remove.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // An entry gets its owner bits back before increment() descends into it, so a locked
        // subfolder can be listed. path_ itself is not visited: a test that locks it has to unlock
        // it.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

cv::Mat noiseImage(int width, int height, int channels, uint32_t seed) {
    cv::Mat image(height, width, CV_8UC(channels));
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.ptr<uint8_t>(y);
        // One draw per byte, low 8 bits kept. The standard fixes the mt19937 sequence, so a seed
        // gives the same pixels on every platform.
        for (int x = 0; x < width * channels; ++x) row[x] = static_cast<uint8_t>(random());
    }
    return image;
}

cv::Mat solidImage(int width, int height, cv::Scalar bgr) {
    return cv::Mat(height, width, CV_8UC3, bgr);
}

void writeImage(const std::string& path, const cv::Mat& image, const std::vector<int>& params) {
    if (!cv::imwrite(path, image, params)) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and write() then does nothing, so this one
    // check covers both steps.
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

std::vector<uint8_t> solidGif(int width, int height) {
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&gif](int v) {
        gif.push_back(static_cast<uint8_t>(v & 0xFF));
        gif.push_back(static_cast<uint8_t>(v >> 8));
    };
    put16(width);
    put16(height);
    gif.insert(gif.end(), {0x80, 0, 0});                 // 2-entry global colour table
    gif.insert(gif.end(), {0x20, 0x60, 0xC0, 0, 0, 0});  // colour 0, colour 1
    gif.push_back(0x2C);                                 // image descriptor
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif.push_back(0);
    // LZW with a minimum code size of 2: 3-bit codes, clear = 4, end = 5. A
    // clear code after every two literals keeps the code width at 3 bits.
    gif.push_back(2);
    std::vector<uint8_t> data;
    uint32_t bits = 0;
    int bitCount = 0;
    // Packs codes from the low bit up and moves out full bytes. Two pixels give the codes 4, 0, 0,
    // 5: the third code brings 9 bits, so 0x04 goes out and 1 bit stays; 5 lands above it, and the
    // final flush writes 0x0A.
    auto emit = [&](uint32_t code) {
        bits |= code << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            data.push_back(static_cast<uint8_t>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    const long pixels = static_cast<long>(width) * height;
    for (long i = 0; i < pixels; ++i) {
        if (i % 2 == 0) emit(4);
        emit(0);
    }
    emit(5);
    if (bitCount > 0) data.push_back(static_cast<uint8_t>(bits & 0xFF));
    // A sub-block's length is a single byte, so the data is cut at 255: 600 bytes become blocks of
    // 255, 255 and 90. The zero length pushed afterwards ends the chain.
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        gif.push_back(static_cast<uint8_t>(n));
        gif.insert(gif.end(), data.begin() + static_cast<long>(i),
                   data.begin() + static_cast<long>(i + n));
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

namespace {

// The table borrows the strings' buffers, so paths must stay alive and unchanged while it is used.
// It has no terminating null; callers pass the count.
std::vector<const char*> pointers(const std::vector<std::string>& paths) {
    std::vector<const char*> table;
    for (const std::string& p : paths) table.push_back(p.c_str());
    return table;
}

}  // namespace

Converter pdfConverter(const LoadedLibrary& carvelle) {
    auto* fn = carvelle.symbol<decltype(ZELK_ConvertPDF)>("ZELK_ConvertPDF");
    auto raw = [fn](const char* const* paths, int32_t count, const char* output) {
        return fn(paths, count, 8.27, 11.69, output);
    };
    return {"Carvelle",
            [raw](const std::vector<std::string>& paths, const std::string& output) {
                // Built anew for each call and kept in a local, so the pointers stay valid until
                // raw returns. An empty vector arrives as count 0.
                const std::vector<const char*> table = pointers(paths);
                return raw(table.data(), static_cast<int32_t>(table.size()), output.c_str());
            },
            raw};
}

Converter wordConverter(const LoadedLibrary& dumarin) {
    auto* fn = dumarin.symbol<decltype(ZELK_Dumarin)>("ZELK_Dumarin");
    auto raw = [fn](const char* const* paths, int32_t count, const char* output) {
        return fn(paths, count, 0, output);
    };
    return {"Dumarin",
            [raw](const std::vector<std::string>& paths, const std::string& output) {
                const std::vector<const char*> table = pointers(paths);
                return raw(table.data(), static_cast<int32_t>(table.size()), output.c_str());
            },
            raw};
}

std::vector<Converter> bothConverters(const LoadedLibrary& carvelle, const LoadedLibrary& dumarin) {
    return {pdfConverter(carvelle), wordConverter(dumarin)};
}

}  // namespace vellora::testing
