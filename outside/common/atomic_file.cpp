// The output file written under a temporary name and renamed when complete.
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "conversion_failure.h"

namespace vellora::outside {
namespace {

constexpr size_t kBufferSize = 256 * 1024;

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Hidden and short, so the name stays valid whatever the length of the
// target's own name.
std::string temporaryName(std::mt19937_64& random) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".export-";
    for (int i = 0; i < 12; ++i) name += kDigits[random() % 36];
    return name + ".part";
}

// Moves the finished file to its name unless something already has that
// name: a user's file is never replaced. link() is the fallback for file
// systems without RENAME_NOREPLACE.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename is durable once the folder is; best effort
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::string targetPath) : targetPath_(std::move(targetPath)) {
    struct stat st {};
    if (targetPath_.empty() || targetPath_.back() == '/' ||
        (::stat(targetPath_.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
    const std::string folder = folderOf(targetPath_);
    std::mt19937_64 random(std::random_device{}());
    int fd = -1;
    // 0666 filtered by the umask, like any file the user creates; O_EXCL so a
    // name taken meanwhile is never reused.
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        tempPath_ = folder + "/" + temporaryName(random);
        fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) failWith(ZELK_CONVERT_WRITE_FAILED);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        ::unlink(tempPath_.c_str());
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
    std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::fail(int error) noexcept {
    if (!failed_) lastError_ = error;
    failed_ = true;
}

bool AtomicFile::write(const void* data, size_t size) noexcept {
    if (failed_ || file_ == nullptr) return false;
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) {
        fail(errno);
        return false;
    }
    return true;
}

bool AtomicFile::seek(int64_t offset, int whence) noexcept {
    if (failed_ || file_ == nullptr) return false;
    if (::fseeko(file_, static_cast<off_t>(offset), whence) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

int64_t AtomicFile::tell() noexcept {
    if (failed_ || file_ == nullptr) return -1;
    const off_t position = ::ftello(file_);
    if (position < 0) fail(errno);
    return position;
}

void AtomicFile::commit() {
    if (!failed_ && file_ != nullptr) {
        if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) fail(errno);
        if (std::fclose(file_) != 0) fail(errno);
        file_ = nullptr;
    }
    if (failed_ || renameWithoutReplacing(tempPath_, targetPath_) != 0) {
        if (!failed_) fail(errno);
        discard();
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
    committed_ = true;
    syncFolder(folderOf(targetPath_));
}

void AtomicFile::discard() noexcept {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!committed_ && !tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace vellora::outside
