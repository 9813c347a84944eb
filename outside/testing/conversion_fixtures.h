// Fixtures for the converter tests: temporary folders, images drawn by the
// test, file bytes, and both entry points behind one calling shape.
#pragma once

#include <cstdint>
#include <functional>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "loaded_library.h"

namespace vellora::testing {

// A fresh folder under the system's temporary directory, removed with
// everything in it at destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names in the folder, sorted (hidden ones included).
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

// Deterministic noise with `channels` 8-bit channels (1, 3 or 4), so that any
// resampling or re-encoding shows.
cv::Mat noiseImage(int width, int height, int channels, uint32_t seed);
// One colour all over (BGR).
cv::Mat solidImage(int width, int height, cv::Scalar bgr);

void writeImage(const std::string& path, const cv::Mat& image, const std::vector<int>& params = {});
std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool exists(const std::string& path);

// A valid GIF of one colour, written without compression codes beyond
// literals.
std::vector<uint8_t> solidGif(int width, int height);

// Either entry point as f(paths, outputPath) -> result, and as the raw call
// f(table, count, outputPath) for arguments no vector can express.
struct Converter {
    std::string name;
    std::function<int32_t(const std::vector<std::string>&, const std::string&)> convert;
    std::function<int32_t(const char* const*, int32_t, const char*)> raw;
};
std::vector<Converter> bothConverters(const LoadedLibrary& carvelle, const LoadedLibrary& dumarin);
Converter pdfConverter(const LoadedLibrary& carvelle);
Converter wordConverter(const LoadedLibrary& dumarin);

}  // namespace vellora::testing
