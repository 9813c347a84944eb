// ioctl with EINTR retry and the V4L2 layer's error log.
#include "v4l2_ioctl.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zelk::camctl {

int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ::ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

void logV4l2Error(const std::string& what) {
    const int saved = errno;
    if (std::getenv("ZELK_CAMCTL_DEBUG") != nullptr) {
        std::fprintf(stderr, "ZELK_CamCtl v4l2: %s: %s\n", what.c_str(), std::strerror(saved));
    }
    errno = saved;
}

}  // namespace zelk::camctl
