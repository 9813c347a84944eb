// The input of a converter fuzz target: the bytes as one picture file, the
// document written beside it in the temporary folder and removed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "document_conversion.h"

namespace vellora::outside::fuzzing {

struct ConversionFiles {
    std::string picture;
    std::string document;
};

inline const ConversionFiles& conversionFiles(const char* extension) {
    static const ConversionFiles files = [extension] {
        const char* folder = std::getenv("TMPDIR");
        const std::string base = std::string(folder && *folder ? folder : "/tmp") +
                                 "/vellora-convert-fuzz-" + std::to_string(::getpid());
        return ConversionFiles{base + ".picture", base + extension};
    }();
    return files;
}

// Writes the picture; false when the temporary folder cannot take it.
inline bool writePicture(const ConversionFiles& files, const uint8_t* data, size_t size) {
    std::remove(files.document.c_str());
    FILE* file = std::fopen(files.picture.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// One page or a code of the converters' table; a written document only
// with one page.
inline void checkResult(const ConversionFiles& files, int32_t result) {
    const bool exists = ::access(files.document.c_str(), F_OK) == 0;
    if (result == 1 ? !exists : (result > 0 || exists)) std::abort();
    std::remove(files.document.c_str());
}

}  // namespace vellora::outside::fuzzing
