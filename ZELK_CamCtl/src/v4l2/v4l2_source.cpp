// V4L2 node: format enumeration and setting, controls, and the streaming loop
// (poll, dequeue, hand the sample on, requeue; errored buffers are requeued
// unseen).
#include "v4l2_source.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "v4l2_controls.h"
#include "v4l2_formats.h"
#include "v4l2_ioctl.h"

namespace zelk::camctl {
namespace {

constexpr unsigned kBufferCount = 4;

}  // namespace

V4l2Source::V4l2Source(int fd, std::string nodePath) : fd_(fd), nodePath_(std::move(nodePath)) {
    StreamCapability current{};
    if (getFormat(current)) format_ = current;
}

V4l2Source::~V4l2Source() {
    teardown();
    if (fd_ >= 0) ::close(fd_);
}

std::vector<StreamCapability> V4l2Source::capabilities() {
    std::vector<StreamCapability> caps;
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (desc.index = 0; xioctl(fd_, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index) {
        const std::optional<Subtype> subtype = subtypeFromFourcc(desc.pixelformat);
        if (!subtype) continue;
        v4l2_frmsizeenum size{};
        size.pixel_format = desc.pixelformat;
        for (size.index = 0; xioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                caps.push_back({*subtype, static_cast<int32_t>(size.discrete.width),
                                static_cast<int32_t>(size.discrete.height)});
                continue;
            }
            const FrameSizeRange range{size.stepwise.min_width,  size.stepwise.max_width,
                                       size.stepwise.step_width, size.stepwise.min_height,
                                       size.stepwise.max_height, size.stepwise.step_height};
            for (const auto& s : expandFrameSizeRange(range)) {
                caps.push_back({*subtype, s.first, s.second});
            }
            break;  // a range is reported once, at index 0
        }
    }
    return caps;
}

bool V4l2Source::getFormat(StreamCapability& format) {
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_, VIDIOC_G_FMT, &fmt) != 0) {
        logV4l2Error(nodePath_ + " VIDIOC_G_FMT");
        return false;
    }
    format.subtype = subtypeFromFourcc(fmt.fmt.pix.pixelformat).value_or(Subtype::RGB24);
    format.width = static_cast<int32_t>(fmt.fmt.pix.width);
    format.height = static_cast<int32_t>(fmt.fmt.pix.height);
    return true;
}

bool V4l2Source::setFormat(const StreamCapability& format) {
    if (thread_.joinable()) return false;
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = static_cast<uint32_t>(format.width);
    fmt.fmt.pix.height = static_cast<uint32_t>(format.height);
    fmt.fmt.pix.pixelformat = fourccFromSubtype(format.subtype);
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    if (xioctl(fd_, VIDIOC_S_FMT, &fmt) != 0) {
        logV4l2Error(nodePath_ + " VIDIOC_S_FMT");
        return false;
    }
    // The driver adjusts what it cannot do; anything but the exact request is
    // a refusal.
    if (fmt.fmt.pix.pixelformat != fourccFromSubtype(format.subtype) ||
        static_cast<int32_t>(fmt.fmt.pix.width) != format.width ||
        static_cast<int32_t>(fmt.fmt.pix.height) != format.height) {
        return false;
    }
    format_ = format;
    bytesPerLine_ = fmt.fmt.pix.bytesperline;
    return true;
}

bool V4l2Source::startStreaming(SampleSink sink) {
    if (thread_.joinable() || !sink) return false;
    v4l2_requestbuffers req{};
    req.count = kBufferCount;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (xioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count < kBufferCount) {
        logV4l2Error(nodePath_ + " VIDIOC_REQBUFS");
        teardown();
        return false;
    }
    for (unsigned i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (xioctl(fd_, VIDIOC_QUERYBUF, &buf) != 0) {
            logV4l2Error(nodePath_ + " VIDIOC_QUERYBUF");
            teardown();
            return false;
        }
        void* start =
            ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
        if (start == MAP_FAILED) {
            logV4l2Error(nodePath_ + " mmap");
            teardown();
            return false;
        }
        buffers_.push_back({start, buf.length});
        if (xioctl(fd_, VIDIOC_QBUF, &buf) != 0) {
            logV4l2Error(nodePath_ + " VIDIOC_QBUF");
            teardown();
            return false;
        }
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (wakeFd_ < 0 || xioctl(fd_, VIDIOC_STREAMON, &type) != 0) {
        logV4l2Error(nodePath_ + " VIDIOC_STREAMON");
        teardown();
        return false;
    }
    stop_.store(false);
    thread_ = std::thread([this, sink = std::move(sink)] { run(sink); });
    return true;
}

void V4l2Source::run(SampleSink sink) {
    std::vector<uint8_t> packed;
    while (!stop_.load()) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int r = ::poll(fds, 2, 1000);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
        if (fds[1].revents != 0 || stop_.load()) break;
        if ((fds[0].revents & POLLIN) == 0) continue;
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_, VIDIOC_DQBUF, &buf) != 0) {
            if (errno == EAGAIN) continue;
            logV4l2Error(nodePath_ + " VIDIOC_DQBUF");
            break;
        }
        if ((buf.flags & V4L2_BUF_FLAG_ERROR) == 0 && buf.index < buffers_.size() &&
            buf.bytesused > 0 && buf.bytesused <= buffers_[buf.index].length) {
            const auto* data = static_cast<const uint8_t*>(buffers_[buf.index].start);
            int64_t length = buf.bytesused;
            const uint32_t rowBytes = static_cast<uint32_t>(format_.width) * 2;
            if (format_.subtype == Subtype::YUY2 && bytesPerLine_ > rowBytes) {
                // Padded rows: repack so that the sample is width x height x 2.
                packed.resize(static_cast<size_t>(rowBytes) * format_.height);
                for (int32_t y = 0; y < format_.height; ++y) {
                    if (static_cast<int64_t>(y) * bytesPerLine_ + rowBytes > length) break;
                    std::memcpy(packed.data() + static_cast<size_t>(y) * rowBytes,
                                data + static_cast<size_t>(y) * bytesPerLine_, rowBytes);
                }
                data = packed.data();
                length = static_cast<int64_t>(packed.size());
            }
            const double t = static_cast<double>(buf.timestamp.tv_sec) +
                             static_cast<double>(buf.timestamp.tv_usec) / 1e6;
            if (length <= INT32_MAX) sink(t, data, static_cast<int32_t>(length));
        }
        if (xioctl(fd_, VIDIOC_QBUF, &buf) != 0) {
            logV4l2Error(nodePath_ + " VIDIOC_QBUF");
            break;
        }
    }
}

bool V4l2Source::stopStreaming() {
    teardown();
    return true;
}

void V4l2Source::teardown() {
    stop_.store(true);
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    if (!buffers_.empty()) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        xioctl(fd_, VIDIOC_STREAMOFF, &type);
        for (const Buffer& b : buffers_) ::munmap(b.start, b.length);
        buffers_.clear();
        v4l2_requestbuffers req{};
        req.count = 0;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        xioctl(fd_, VIDIOC_REQBUFS, &req);
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

bool V4l2Source::hasPropertySet(PropertySet) {
    return fd_ >= 0;
}

bool V4l2Source::getRange(PropertySet set, int32_t property, PropertyRange& range) {
    const std::optional<ControlMapping> m = controlFor(set, property);
    if (!m) return false;
    v4l2_queryctrl q{};
    q.id = m->cid;
    if (xioctl(fd_, VIDIOC_QUERYCTRL, &q) != 0 || (q.flags & V4L2_CTRL_FLAG_DISABLED) != 0) {
        return false;
    }
    range.min = q.minimum;
    range.max = q.maximum;
    range.step = q.step;
    range.defaultValue = q.default_value;
    range.capsFlags = 2;
    if (m->autoCid != 0) {
        v4l2_queryctrl qa{};
        qa.id = m->autoCid;
        if (xioctl(fd_, VIDIOC_QUERYCTRL, &qa) == 0 && (qa.flags & V4L2_CTRL_FLAG_DISABLED) == 0) {
            range.capsFlags = 1 | 2;
        }
    }
    return true;
}

bool V4l2Source::get(PropertySet set, int32_t property, int32_t& value, int32_t& flags) {
    const std::optional<ControlMapping> m = controlFor(set, property);
    if (!m) return false;
    v4l2_control c{};
    c.id = m->cid;
    if (xioctl(fd_, VIDIOC_G_CTRL, &c) != 0) return false;
    value = c.value;
    flags = 2;
    if (m->autoCid != 0) {
        v4l2_control a{};
        a.id = m->autoCid;
        if (xioctl(fd_, VIDIOC_G_CTRL, &a) == 0) flags = flagsFromAutoValue(m->autoKind, a.value);
    }
    return true;
}

bool V4l2Source::set(PropertySet set, int32_t property, int32_t value, int32_t flags) {
    const std::optional<ControlMapping> m = controlFor(set, property);
    if (!m) return false;
    if (m->autoCid != 0) {
        v4l2_control a{};
        a.id = m->autoCid;
        a.value = autoValueFromFlags(m->autoKind, flags);
        if (xioctl(fd_, VIDIOC_S_CTRL, &a) != 0 && m->autoKind == AutoKind::ExposureMenu &&
            (flags & 1) != 0) {
            a.value = V4L2_EXPOSURE_AUTO;
            if (xioctl(fd_, VIDIOC_S_CTRL, &a) != 0) return false;
        }
        if ((flags & 1) != 0) return true;  // the value follows the automatic mode
    }
    v4l2_control c{};
    c.id = m->cid;
    c.value = value;
    if (xioctl(fd_, VIDIOC_S_CTRL, &c) != 0) {
        logV4l2Error(nodePath_ + " VIDIOC_S_CTRL");
        return false;
    }
    return true;
}

}  // namespace zelk::camctl
