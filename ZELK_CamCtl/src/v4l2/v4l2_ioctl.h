// The V4L2 layer's way to the kernel: the few system calls it makes behind one
// interface (so a scripted driver can stand in for a camera), the ioctl helper
// that retries on EINTR, and the layer's debug log.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace zelk::camctl {

// open, ioctl, mmap, munmap, poll and close as the kernel offers them: -1 (or
// MAP_FAILED) with errno set on failure.
class KernelOps {
public:
    virtual ~KernelOps() = default;
    virtual int open(const char* path, int flags) = 0;
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
    virtual void* mmap(size_t length, int prot, int flags, int fd, off_t offset) = 0;
    virtual int munmap(void* start, size_t length) = 0;
    virtual int poll(pollfd* fds, nfds_t count, int timeoutMs) = 0;
    virtual int close(int fd) = 0;
};

// The system calls themselves; shared by every backend and source of this copy.
std::shared_ptr<KernelOps> systemKernel();

// ioctl retried on EINTR; -1 with errno set on failure.
int xioctl(KernelOps& kernel, int fd, unsigned long request, void* arg);

// Log lines to stderr with this layer's prefix, quiet unless ZELK_CAMCTL_DEBUG
// is set. logV4l2Error appends errno's text; both keep errno.
void logV4l2(const std::string& text);
void logV4l2Error(const std::string& what);

}  // namespace zelk::camctl
