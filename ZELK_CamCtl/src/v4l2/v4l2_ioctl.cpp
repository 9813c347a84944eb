// The system-call implementation of KernelOps, ioctl with EINTR retry and the
// V4L2 layer's error log.
#include "v4l2_ioctl.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zelk::camctl {
namespace {

// Forwards each KernelOps call directly to the system, while the functions below add what callers
// share: one common instance, the EINTR retry and logging that leaves errno alone. Callers inspect
// errno after a failed call, often after logging it, so every step here has to preserve it.
class SystemKernel : public KernelOps {
public:
    int open(const char* path, int flags) override { return ::open(path, flags); }
    int ioctl(int fd, unsigned long request, void* arg) override {
        return ::ioctl(fd, request, arg);
    }
    void* mmap(size_t length, int prot, int flags, int fd, off_t offset) override {
        return ::mmap(nullptr, length, prot, flags, fd, offset);
    }
    int munmap(void* start, size_t length) override { return ::munmap(start, length); }
    int poll(pollfd* fds, nfds_t count, int timeoutMs) override {
        return ::poll(fds, count, timeoutMs);
    }
    int close(int fd) override { return ::close(fd); }
};

}  // namespace

std::shared_ptr<KernelOps> systemKernel() {
    // Built on the first call, with thread-safe initialisation, and then handed to every caller.
    static const std::shared_ptr<KernelOps> kernel = std::make_shared<SystemKernel>();
    return kernel;
}

int xioctl(KernelOps& kernel, int fd, unsigned long request, void* arg) {
    int r;
    do {
        // Only an interrupted call is repeated; other errors, EAGAIN included, go back to the
        // caller with errno intact.
        r = kernel.ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

void logV4l2(const std::string& text) {
    // getenv and fprintf may change errno, which the caller may still want to test.
    const int saved = errno;
    if (std::getenv("ZELK_CAMCTL_DEBUG") != nullptr) {
        std::fprintf(stderr, "ZELK_CamCtl v4l2: %s\n", text.c_str());
    }
    errno = saved;
}

void logV4l2Error(const std::string& what) {
    // Taken before the message is built, since string allocation could overwrite errno.
    const int saved = errno;
    logV4l2(what + ": " + std::strerror(saved));
    errno = saved;
}

}  // namespace zelk::camctl
