// Reading a whole input file into one malloc'd block (the PDF writer hands it
// to cairo, which frees it).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace vellora::outside {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

struct FileBytes {
    std::unique_ptr<uint8_t, FreeDeleter> data;
    size_t size = 0;
};

// Throws ConversionFailure(unreadable image) when the file cannot be read.
FileBytes readFileBytes(const std::string& path);

}  // namespace vellora::outside
