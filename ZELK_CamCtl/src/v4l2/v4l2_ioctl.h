// Thin ioctl helpers for V4L2 device nodes.
#pragma once

#include <string>

namespace zelk::camctl {

// ioctl retried on EINTR; -1 with errno set on failure.
int xioctl(int fd, unsigned long request, void* arg);

// Logs a failed call to stderr with this layer's prefix (quiet unless
// ZELK_CAMCTL_DEBUG is set), keeping errno.
void logV4l2Error(const std::string& what);

}  // namespace zelk::camctl
