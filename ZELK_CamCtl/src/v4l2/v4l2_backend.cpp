// Enumeration of V4L2 capture nodes and binding by node path.
#include "v4l2_backend.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/videodev2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "v4l2_formats.h"
#include "v4l2_source.h"
#include "v4l2_sysfs.h"

namespace zelk::camctl {
namespace {

// "video12" -> 12; -1 for other names.
int videoNodeNumber(const char* name) {
    // A bare "video" is turned away here, so strtol never works on an empty tail.
    if (std::strncmp(name, "video", 5) != 0 || name[5] == '\0') return -1;
    char* end = nullptr;
    const long n = std::strtol(name + 5, &end, 10);
    // The whole tail has to be consumed: "video1a" stops at the 'a' and "video-1" parses as
    // negative, so both give -1.
    return (end != nullptr && *end == '\0' && n >= 0) ? static_cast<int>(n) : -1;
}

}  // namespace

// A null kernel falls back to the shared system calls, so kernel_ can be dereferenced without a
// check elsewhere.
V4l2Backend::V4l2Backend(std::string devRoot, std::string sysRoot,
                         std::shared_ptr<KernelOps> kernel)
    : devRoot_(std::move(devRoot)),
      sysRoot_(std::move(sysRoot)),
      kernel_(kernel ? std::move(kernel) : systemKernel()) {}

// Returns -1 only when devRoot_ cannot be opened. A node that fails to open or to answer is
// skipped, so 0 with an empty list means that no usable camera was found.
int V4l2Backend::enumerate(std::vector<DeviceMoniker>& devices) {
    devices.clear();
    DIR* dir = ::opendir(devRoot_.c_str());
    if (dir == nullptr) return -1;
    std::vector<int> numbers;
    while (const dirent* e = ::readdir(dir)) {
        const int n = videoNodeNumber(e->d_name);
        if (n >= 0) numbers.push_back(n);
    }
    ::closedir(dir);
    // readdir gives no useful order, and sorting the numbers rather than the names puts video2
    // before video10.
    std::sort(numbers.begin(), numbers.end());
    for (const int n : numbers) {
        const std::string node = "video" + std::to_string(n);
        const std::string path = devRoot_ + "/" + node;
        const int fd = kernel_->open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // EACCES: the user is not in the group that owns the node (video).
            logV4l2Error(path + " cannot be opened");
            continue;
        }
        v4l2_capability cap{};
        const bool ok = xioctl(*kernel_, fd, VIDIOC_QUERYCAP, &cap) == 0;
        // Closed before the result is judged, so that a skipped node leaves no descriptor open.
        kernel_->close(fd);
        if (!ok || !isVideoCaptureNode(cap.capabilities, cap.device_caps)) continue;
        DeviceMoniker m;
        m.key = path;
        // strnlen bounds the copy to the card field even if no terminator is in it.
        m.friendlyName =
            std::string(reinterpret_cast<const char*>(cap.card),
                        strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
        m.devicePath = buildDevicePath(readUsbIdentity(sysRoot_, node), path);
        devices.push_back(std::move(m));
    }
    return 0;
}

std::unique_ptr<CaptureSource> V4l2Backend::bind(const DeviceMoniker& device) {
    // O_NONBLOCK matters to the stream: VIDIOC_DQBUF then returns EAGAIN instead of blocking the
    // capture thread.
    const int fd = kernel_->open(device.key.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        logV4l2Error(device.key + " cannot be opened");
        return nullptr;
    }
    // The source now owns fd and closes it in its destructor; sharing kernel_ lets it outlive this
    // backend.
    return std::make_unique<V4l2Source>(kernel_, fd, device.key);
}

}  // namespace zelk::camctl
