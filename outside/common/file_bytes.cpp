// Whole-file reading of input images.
#include "file_bytes.h"

#include <sys/stat.h>

#include <cstdio>

#include "conversion_failure.h"

namespace vellora::outside {

FileBytes readFileBytes(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    struct stat st {};
    // Checked on the open handle, not the path, so the answer is about the very file that is read.
    if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
    // The size is a first guess only: the block grows if the file does.
    size_t capacity = static_cast<size_t>(st.st_size) + 1;
    FileBytes bytes;
    bytes.data.reset(static_cast<uint8_t*>(std::malloc(capacity)));
    if (!bytes.data) throw std::bad_alloc();
    for (;;) {
        bytes.size +=
            std::fread(bytes.data.get() + bytes.size, 1, capacity - bytes.size, file.get());
        // A short read ends the loop. The spare byte makes this happen on the first pass for an
        // unchanged file: 1000 bytes leave a block of 1001 unfilled.
        if (bytes.size < capacity) break;
        capacity *= 2;
        void* grown = std::realloc(bytes.data.get(), capacity);
        if (grown == nullptr) throw std::bad_alloc();
        // realloc has already taken over the old block, so it is released without being freed. Had
        // realloc failed, bytes would still own it.
        bytes.data.release();
        bytes.data.reset(static_cast<uint8_t*>(grown));
    }
    // A short read may also be an error, hence the check after the loop.
    if (std::ferror(file.get()) || bytes.size == 0) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    return bytes;
}

}  // namespace vellora::outside
