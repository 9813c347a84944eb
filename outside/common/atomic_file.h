// An output file that appears at its path only when complete: written under a
// temporary name in the target folder, flushed to disk and renamed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vellora::outside {

class AtomicFile {
public:
    // Creates the temporary file beside targetPath. Throws
    // ConversionFailure(write failed) when the folder is missing or not
    // writable, or targetPath names a folder.
    explicit AtomicFile(std::string targetPath);
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Buffered writing for the C libraries' callbacks: never throw, report
    // failure by their result; the first failure sticks.
    bool write(const void* data, size_t size) noexcept;
    bool seek(int64_t offset, int whence) noexcept;
    int64_t tell() noexcept;
    bool failed() const noexcept { return failed_; }
    int lastError() const noexcept { return lastError_; }

    // Flushes, syncs, closes and renames onto the target path; an existing
    // file there is never replaced (write failed). Throws ConversionFailure(write failed) on any
    // failure, which also removes the temporary file.
    void commit();

    const std::string& temporaryPath() const { return tempPath_; }

private:
    void fail(int error) noexcept;
    void discard() noexcept;

    std::string targetPath_;
    std::string tempPath_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool committed_ = false;
    int lastError_ = 0;
};

}  // namespace vellora::outside
