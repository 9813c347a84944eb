// V4L2 node: format enumeration and setting, controls, and the streaming loop
// (poll, dequeue, hand the sample on, requeue; errored buffers are requeued
// unseen; a stream the device ends is marked failed, not left hanging).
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

namespace zelk::camctl {

// Owns an open capture node and drives it from format choice to streaming. A format is set while
// no stream runs; startStreaming then maps and queues the buffers, turns the stream on and starts
// a thread that passes frames to the sink. That thread shares the stop, end and failure flags with
// callers as atomics, and an eventfd interrupts its poll. Buffers and format need no lock because
// they change only while the thread is not running. teardown undoes the setup on stop, on a failed
// start and on destruction. Property calls go straight to the driver.
V4l2Source::V4l2Source(std::shared_ptr<KernelOps> kernel, int fd, std::string nodePath)
    : kernel_(std::move(kernel)), fd_(fd), nodePath_(std::move(nodePath)) {
    StreamCapability current{};
    // If the query fails, format_ keeps its default value and construction still succeeds.
    if (getFormat(current)) format_ = current;
}

V4l2Source::~V4l2Source() {
    // Must come before the close: the thread, STREAMOFF and the release of the buffers all still
    // need fd_.
    teardown();
    if (fd_ >= 0) kernel_->close(fd_);
}

std::vector<StreamCapability> V4l2Source::capabilities() {
    std::vector<StreamCapability> caps;
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The driver ends the list by failing the call for the first index past its last format; any
    // other failure ends it the same way.
    for (desc.index = 0; xioctl(*kernel_, fd_, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index) {
        const std::optional<Subtype> subtype = subtypeFromFourcc(desc.pixelformat);
        if (!subtype) continue;
        v4l2_frmsizeenum size{};
        size.pixel_format = desc.pixelformat;
        for (size.index = 0; xioctl(*kernel_, fd_, VIDIOC_ENUM_FRAMESIZES, &size) == 0;
             ++size.index) {
            // Discrete sizes come one per index, so the loop goes on; a range is expanded once and
            // ends it.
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
    if (xioctl(*kernel_, fd_, VIDIOC_G_FMT, &fmt) != 0) {
        logV4l2Error(nodePath_ + " VIDIOC_G_FMT");
        return false;
    }
    // A pixel format without a matching subtype is reported as RGB24.
    format.subtype = subtypeFromFourcc(fmt.fmt.pix.pixelformat).value_or(Subtype::RGB24);
    format.width = static_cast<int32_t>(fmt.fmt.pix.width);
    format.height = static_cast<int32_t>(fmt.fmt.pix.height);
    return true;
}

bool V4l2Source::setFormat(const StreamCapability& format) {
    // A thread that ended by itself stays joinable until stopStreaming joins it, so the format is
    // refused until then too.
    if (thread_.joinable()) return false;
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = static_cast<uint32_t>(format.width);
    fmt.fmt.pix.height = static_cast<uint32_t>(format.height);
    fmt.fmt.pix.pixelformat = fourccFromSubtype(format.subtype);
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    if (xioctl(*kernel_, fd_, VIDIOC_S_FMT, &fmt) != 0) {
        logV4l2Error(nodePath_ + " VIDIOC_S_FMT");
        return false;
    }
    // The driver adjusts what it cannot do; anything but the exact request is
    // a refusal.
    if (fmt.fmt.pix.pixelformat != fourccFromSubtype(format.subtype) ||
        static_cast<int32_t>(fmt.fmt.pix.width) != format.width ||
        static_cast<int32_t>(fmt.fmt.pix.height) != format.height) {
        logV4l2(nodePath_ + " VIDIOC_S_FMT: the driver offers " +
                std::to_string(fmt.fmt.pix.width) + "x" + std::to_string(fmt.fmt.pix.height) +
                " instead");
        return false;
    }
    format_ = format;
    // The driver may pad rows: 640 pixels of YUYV need 1280 bytes, but it can report 1344. run()
    // uses this to find where each row starts.
    bytesPerLine_ = fmt.fmt.pix.bytesperline;
    return true;
}

// On failure the buffers obtained so far stay in place; startStreaming calls teardown to release
// them.
bool V4l2Source::prepareBuffers() {
    v4l2_requestbuffers req{};
    req.count = kRequestedBuffers;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (xioctl(*kernel_, fd_, VIDIOC_REQBUFS, &req) != 0) {
        logV4l2Error(nodePath_ + " VIDIOC_REQBUFS");
        return false;
    }
    // Set before the count is checked, so that teardown also gives back a grant that is too small.
    buffersRequested_ = true;
    if (req.count < kMinBuffers) {
        logV4l2(nodePath_ + " VIDIOC_REQBUFS: the driver grants " + std::to_string(req.count) +
                " buffers");
        return false;
    }
    // Runs to the granted count, which the driver may have changed from the requested one.
    for (unsigned i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (xioctl(*kernel_, fd_, VIDIOC_QUERYBUF, &buf) != 0) {
            logV4l2Error(nodePath_ + " VIDIOC_QUERYBUF");
            return false;
        }
        void* start = kernel_->mmap(buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                                    static_cast<off_t>(buf.m.offset));
        if (start == MAP_FAILED) {
            logV4l2Error(nodePath_ + " mmap");
            return false;
        }
        // Recorded before queueing, so that teardown unmaps it even if VIDIOC_QBUF fails. The
        // position in buffers_ equals the driver's buffer index, which run() relies on.
        buffers_.push_back({start, buf.length});
        if (xioctl(*kernel_, fd_, VIDIOC_QBUF, &buf) != 0) {
            logV4l2Error(nodePath_ + " VIDIOC_QBUF");
            return false;
        }
    }
    return true;
}

bool V4l2Source::startStreaming(SampleSink sink) {
    if (thread_.joinable() || !sink) return false;
    // The flags are cleared before the thread exists; an earlier teardown leaves stop_ set, which
    // would end the new loop at once.
    failed_.store(false);
    endRequested_.store(false);
    stop_.store(false);
    if (!prepareBuffers()) {
        teardown();
        return false;
    }
    // Lets wake() end a poll immediately instead of leaving a stop to wait for the timeout.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        logV4l2Error(nodePath_ + " eventfd");
        teardown();
        return false;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // ENOSPC here: the USB bus has no bandwidth left for this size and rate
    // (another camera streams on the same bus).
    if (xioctl(*kernel_, fd_, VIDIOC_STREAMON, &type) != 0) {
        logV4l2Error(nodePath_ + " VIDIOC_STREAMON");
        teardown();
        return false;
    }
    // Started last, once the buffers, the wake descriptor and the stream are ready, because run()
    // uses them without locking.
    thread_ = std::thread([this, sink = std::move(sink)] {
        // Nothing may leave the thread: an exception there would end the process.
        try {
            run(sink);
        } catch (...) {
            failed_.store(true);
        }
    });
    return true;
}

void V4l2Source::fail(const std::string& what) {
    logV4l2(nodePath_ + " stream ended: " + what);
    failed_.store(true);
}

void V4l2Source::run(SampleSink sink) {
    std::vector<uint8_t> packed;
    while (!stop_.load()) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // The one-second timeout only brings the loop back to its stop check. A timeout leaves
        // revents at zero, so a camera that sends nothing is not treated as failed.
        const int r = kernel_->poll(fds, 2, 1000);
        if (r < 0) {
            if (errno == EINTR) continue;
            fail(std::string("poll: ") + std::strerror(errno));
            break;
        }
        // Tested before the node's error bits, so that a requested stop is not recorded as a
        // failure.
        if (fds[1].revents != 0 || stop_.load()) break;
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            fail("poll reports an error on the node");
            break;
        }
        if ((fds[0].revents & POLLIN) == 0) continue;
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (xioctl(*kernel_, fd_, VIDIOC_DQBUF, &buf) != 0) {
            // No buffer was ready after all on the non-blocking node; poll again.
            if (errno == EAGAIN) continue;
            fail(std::string("VIDIOC_DQBUF: ") + std::strerror(errno));
            break;
        }
        // Index and size are checked against the mapping before anything is read. A buffer that
        // fails the test skips the sink but is still requeued below, so the driver does not run
        // out of buffers.
        if ((buf.flags & V4L2_BUF_FLAG_ERROR) == 0 && buf.index < buffers_.size() &&
            buf.bytesused > 0 && buf.bytesused <= buffers_[buf.index].length) {
            const auto* data = static_cast<const uint8_t*>(buffers_[buf.index].start);
            int64_t length = buf.bytesused;
            const uint32_t rowBytes = static_cast<uint32_t>(format_.width) * 2;
            bool whole = true;
            if (format_.subtype == Subtype::YUY2 && bytesPerLine_ > rowBytes &&
                format_.height > 0) {
                // Padded rows: repack so that the sample is width x height x 2;
                // a sample missing part of its last row is not handed on.
                const int64_t needed =
                    static_cast<int64_t>(bytesPerLine_) * (format_.height - 1) + rowBytes;
                // The last row needs no padding: 640x480 with 1344-byte rows needs 1344 * 479 +
                // 1280 = 645056 bytes, and is packed into 1280 * 480 = 614400.
                whole = length >= needed;
                if (whole) {
                    // The vector is reused from frame to frame, so its memory is normally
                    // allocated only once.
                    packed.resize(static_cast<size_t>(rowBytes) * format_.height);
                    for (int32_t y = 0; y < format_.height; ++y) {
                        std::memcpy(packed.data() + static_cast<size_t>(y) * rowBytes,
                                    data + static_cast<size_t>(y) * bytesPerLine_, rowBytes);
                    }
                    data = packed.data();
                    length = static_cast<int64_t>(packed.size());
                }
            }
            const double t = static_cast<double>(buf.timestamp.tv_sec) +
                             static_cast<double>(buf.timestamp.tv_usec) / 1e6;
            // data points into the mapped buffer or into packed, and both are reused for later
            // frames, so the sink must copy what it wants to keep.
            if (whole && length <= INT32_MAX) sink(t, data, static_cast<int32_t>(length));
        }
        // Reached when the sink itself asked for the end: the buffer is not requeued, and the
        // STREAMOFF below takes all buffers back from the driver.
        if (endRequested_.load()) break;
        if (xioctl(*kernel_, fd_, VIDIOC_QBUF, &buf) != 0) {
            fail(std::string("VIDIOC_QBUF: ") + std::strerror(errno));
            break;
        }
    }
    if (endRequested_.load()) {
        // The sink has what it wanted: the device stops capturing now, not at
        // the next stop request.
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        xioctl(*kernel_, fd_, VIDIOC_STREAMOFF, &type);
    }
}

void V4l2Source::wake() {
    // Does nothing when no stream has been set up. The write result can be ignored: a full eventfd
    // counter would already be readable and so wake the poll.
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

void V4l2Source::requestStop() {
    // Set before stop_, so that once run() sees the stop it also sees this flag and turns the
    // stream off itself. Nothing is joined here, which lets the sink call this from the capture
    // thread; the buffers stay mapped until teardown.
    endRequested_.store(true);
    stop_.store(true);
    wake();
}

bool V4l2Source::stopStreaming() {
    teardown();
    return true;
}

// Can be called repeatedly and after a partial start, since each step checks whether there is
// something to undo. It must not run on the capture thread, which it joins.
void V4l2Source::teardown() {
    stop_.store(true);
    wake();
    // The thread reads the mapped buffers and wakeFd_, so it has to be finished before either is
    // released.
    if (thread_.joinable()) thread_.join();
    if (buffersRequested_) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        xioctl(*kernel_, fd_, VIDIOC_STREAMOFF, &type);
        // Unmapped before the request for zero buffers, because a driver may refuse to free
        // buffers that are still mapped.
        for (const Buffer& b : buffers_) kernel_->munmap(b.start, b.length);
        buffers_.clear();
        v4l2_requestbuffers req{};
        req.count = 0;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        xioctl(*kernel_, fd_, VIDIOC_REQBUFS, &req);
        buffersRequested_ = false;
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

bool V4l2Source::hasPropertySet(PropertySet) {
    // The set is not looked at; whether a single property exists shows only in getRange, get or
    // set.
    return fd_ >= 0;
}

bool V4l2Source::controlPresent(uint32_t cid) {
    v4l2_queryctrl q{};
    q.id = cid;
    // A control that the driver lists but marks as disabled counts as absent.
    return xioctl(*kernel_, fd_, VIDIOC_QUERYCTRL, &q) == 0 &&
           (q.flags & V4L2_CTRL_FLAG_DISABLED) == 0;
}

bool V4l2Source::writeControl(uint32_t cid, int32_t value) {
    v4l2_control c{};
    c.id = cid;
    c.value = value;
    return xioctl(*kernel_, fd_, VIDIOC_S_CTRL, &c) == 0;
}

bool V4l2Source::getRange(PropertySet set, int32_t property, PropertyRange& range) {
    const std::optional<ControlMapping> m = controlFor(set, property);
    if (!m) return false;
    v4l2_queryctrl q{};
    q.id = m->cid;
    if (xioctl(*kernel_, fd_, VIDIOC_QUERYCTRL, &q) != 0 ||
        (q.flags & V4L2_CTRL_FLAG_DISABLED) != 0) {
        return false;
    }
    range.min = q.minimum;
    range.max = q.maximum;
    range.step = q.step;
    range.defaultValue = q.default_value;
    // Manual is reported for every control found; the result becomes 3 only if the device really
    // has the automatic control that the mapping names.
    range.capsFlags = 2;
    if (m->autoCid != 0 && controlPresent(m->autoCid)) range.capsFlags = 1 | 2;
    return true;
}

bool V4l2Source::get(PropertySet set, int32_t property, int32_t& value, int32_t& flags) {
    const std::optional<ControlMapping> m = controlFor(set, property);
    if (!m) return false;
    v4l2_control c{};
    c.id = m->cid;
    if (xioctl(*kernel_, fd_, VIDIOC_G_CTRL, &c) != 0) return false;
    value = c.value;
    // Manual stands unless the automatic control can be read, so a camera without one still
    // returns its value.
    flags = 2;
    if (m->autoCid != 0) {
        v4l2_control a{};
        a.id = m->autoCid;
        if (xioctl(*kernel_, fd_, VIDIOC_G_CTRL, &a) == 0) {
            flags = flagsFromAutoValue(m->autoKind, a.value);
        }
    }
    return true;
}

// The mode is switched before the value is written, since a driver may refuse or ignore a manual
// value while its automatic mode is on.
bool V4l2Source::set(PropertySet set, int32_t property, int32_t value, int32_t flags) {
    const std::optional<ControlMapping> m = controlFor(set, property);
    if (!m) return false;
    const bool automatic = (flags & 1) != 0;
    if (m->autoCid != 0) {
        if (controlPresent(m->autoCid)) {
            // For exposure, flags 1 writes aperture priority and flags 2 writes manual; for a
            // Boolean control they write 1 and 0.
            bool switched = writeControl(m->autoCid, autoValueFromFlags(m->autoKind, flags));
            if (!switched && m->autoKind == AutoKind::ExposureMenu && automatic) {
                // Cameras without aperture priority offer full automatic.
                switched = writeControl(m->autoCid, V4L2_EXPOSURE_AUTO);
            }
            if (!switched) {
                logV4l2Error(nodePath_ + " VIDIOC_S_CTRL (automatic mode)");
                return false;
            }
            if (automatic) return true;  // the value follows the automatic mode
        } else if (automatic) {
            // Without its auto control the device cannot take the automatic
            // mode: refused, not taken as set.
            logV4l2(nodePath_ + ": no automatic mode for this control");
            return false;
        }
    }
    if (!writeControl(m->cid, value)) {
        logV4l2Error(nodePath_ + " VIDIOC_S_CTRL");
        return false;
    }
    return true;
}

}  // namespace zelk::camctl
