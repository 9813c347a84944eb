// The scripted V4L2 driver: the ioctls the capture layer makes, answered from
// the node tables; poll watches the script and, for real descriptors (the
// source's wake-up event), the kernel.
#include "v4l2_fake_kernel.h"

#include <linux/videodev2.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace camtest {

namespace {

// The offset is only a token for the buffer index: VIDIOC_QUERYBUF multiplies by the stride and
// mmap divides by it, so offset 8192 means buffer 2. Buffers may be larger than the stride,
// because each has its own memory.
constexpr uint32_t kOffsetStride = 4096;  // buffer i is mapped at offset i * stride

// At most size - 1 characters are copied, so the field keeps its closing NUL; a longer name is
// cut. The size must be at least 1, or size - 1 wraps round.
void copyName(const std::string& text, __u8* field, size_t size) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Follows the system call convention, -1 with the reason in errno, so that callers take the same
// error paths as with a real device.
int failWith(int error) {
    errno = error;
    return -1;
}

}  // namespace

// Each factory fills only the fields its kind uses and leaves the others at their defaults.
FakeStep FakeStep::frame(std::vector<uint8_t> bytes, uint32_t flags) {
    FakeStep s;
    s.kind = Kind::Frame;
    s.bytes = std::move(bytes);
    s.flags = flags;
    return s;
}
FakeStep FakeStep::dequeueError(int error) {
    FakeStep s;
    s.kind = Kind::DequeueError;
    s.error = error;
    return s;
}
FakeStep FakeStep::pollEvents(short events) {
    FakeStep s;
    s.kind = Kind::PollEvents;
    s.events = events;
    return s;
}
FakeStep FakeStep::pollError(int error) {
    FakeStep s;
    s.kind = Kind::PollError;
    s.error = error;
    return s;
}

// Non-blocking, so that when two polls see the same wake-up, the one that drains it second gets
// EAGAIN instead of hanging in read.
FakeKernel::FakeKernel() : kick_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

FakeKernel::~FakeKernel() {
    if (kick_ >= 0) ::close(kick_);
}

// A second call with the same path keeps the node and its state and replaces only the formats and
// the current size. The reference stays valid because a std::map does not move its elements, but
// using it takes no lock: once a stream runs, go through with().
FakeNode& FakeKernel::addNode(const std::string& path, std::vector<FakeFormat> formats) {
    std::lock_guard<std::mutex> lock(mutex_);
    FakeNode& n = nodes_[path];
    n.formats = std::move(formats);
    if (!n.formats.empty() && !n.formats[0].sizes.empty()) {
        n.fourcc = n.formats[0].fourcc;
        n.width = n.formats[0].sizes[0].first;
        n.height = n.formats[0].sizes[0].second;
    }
    return n;
}

// The path must have been added before, otherwise at() throws. The wake-up is written after the
// lock is released, so a poll that wakes can take the mutex at once. The event counter remembers a
// push made while nobody is polling, so that wake-up is not lost.
void FakeKernel::push(const std::string& path, std::vector<FakeStep> steps) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        FakeNode& n = nodes_.at(path);
        for (FakeStep& s : steps) n.script.push_back(std::move(s));
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t w = ::write(kick_, &one, sizeof one);
}

// The caller holds mutex_. The at() finds its node because open stores only paths it has found and
// nodes are not removed.
FakeNode* FakeKernel::nodeOf(int fd) {
    const auto it = fds_.find(fd);
    return it == fds_.end() ? nullptr : &nodes_.at(it->second);
}

int FakeKernel::open(const char* path, int) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = nodes_.find(path);
    if (it == nodes_.end() || !it->second.present) return failWith(ENOENT);
    if (it->second.openError != 0) return failWith(it->second.openError);
    ++it->second.openFds;
    // Descriptor numbers count upwards and are not reused, which lets poll tell a closed fake
    // descriptor from a real one.
    fds_[nextFd_] = path;
    return nextFd_++;
}

int FakeKernel::close(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    FakeNode* n = nodeOf(fd);
    if (n == nullptr) return failWith(EBADF);
    // Closing changes neither the stream nor the buffers nor the mappings, so a test can still see
    // what the caller left undone. It also works on an unplugged node.
    --n->openFds;
    fds_.erase(fd);
    return 0;
}

void* FakeKernel::mmap(size_t length, int, int, int fd, off_t offset) {
    std::lock_guard<std::mutex> lock(mutex_);
    FakeNode* n = nodeOf(fd);
    const size_t index = static_cast<size_t>(offset) / kOffsetStride;
    // The buffers must exist already, so VIDIOC_REQBUFS comes first. A length beyond the one
    // VIDIOC_QUERYBUF reports is refused.
    if (n == nullptr || index >= n->buffers.size() || length > n->buffers[index].size()) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    ++n->mmaps;
    // Keyed by address because munmap receives no descriptor; the stored path finds the node even
    // after the descriptor is closed.
    mapped_[n->buffers[index].data()] = fds_.at(fd);
    return n->buffers[index].data();
}

int FakeKernel::munmap(void* start, size_t) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = mapped_.find(start);
    // The entry goes with the first unmapping, so a second one of the same address fails and
    // munmaps counts successful calls only.
    if (it == mapped_.end()) return failWith(EINVAL);
    ++nodes_.at(it->second).munmaps;
    mapped_.erase(it);
    return 0;
}

int FakeKernel::ioctl(int fd, unsigned long request, void* arg) {
    std::lock_guard<std::mutex> lock(mutex_);
    FakeNode* n = nodeOf(fd);
    if (n == nullptr) return failWith(EBADF);
    // Checked ahead of failNext, so scripted errors are not used up while the node is unplugged.
    if (!n->present) {
        ++n->callsWhileGone;
        return failWith(ENODEV);
    }
    // A scripted error is returned before the handler runs, so the node's state stays as it was.
    // With {EBUSY, EIO} under one request, the first two calls fail in that order and the third is
    // carried out.
    auto& failures = n->failNext[request];
    if (!failures.empty()) {
        const int error = failures.front();
        failures.pop_front();
        return failWith(error);
    }
    return nodeIoctl(*n, request, arg);
}

int FakeKernel::nodeIoctl(FakeNode& n, unsigned long request, void* arg) {
    switch (request) {
        case VIDIOC_QUERYCAP: {
            auto* cap = static_cast<v4l2_capability*>(arg);
            *cap = v4l2_capability{};
            copyName(n.card, cap->card, sizeof cap->card);
            copyName("fake", cap->driver, sizeof cap->driver);
            cap->device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
            // V4L2_CAP_DEVICE_CAPS tells the reader that device_caps is filled in.
            cap->capabilities = cap->device_caps | V4L2_CAP_DEVICE_CAPS;
            return 0;
        }
        case VIDIOC_ENUM_FMT: {
            auto* desc = static_cast<v4l2_fmtdesc*>(arg);
            // EINVAL past the last entry is how a V4L2 enumeration ends; callers count the index
            // up from 0 until they see it.
            if (desc->index >= n.formats.size()) return failWith(EINVAL);
            desc->pixelformat = n.formats[desc->index].fourcc;
            return 0;
        }
        case VIDIOC_ENUM_FRAMESIZES: {
            auto* size = static_cast<v4l2_frmsizeenum*>(arg);
            for (const FakeFormat& f : n.formats) {
                if (f.fourcc != size->pixel_format) continue;
                // The index counts within one pixel format, so it starts again at 0 for the next
                // one.
                if (size->index >= f.sizes.size()) return failWith(EINVAL);
                size->type = V4L2_FRMSIZE_TYPE_DISCRETE;
                size->discrete.width = f.sizes[size->index].first;
                size->discrete.height = f.sizes[size->index].second;
                return 0;
            }
            return failWith(EINVAL);
        }
        case VIDIOC_G_FMT: {
            auto* fmt = static_cast<v4l2_format*>(arg);
            if (fmt->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return failWith(EINVAL);
            fmt->fmt.pix.pixelformat = n.fourcc;
            fmt->fmt.pix.width = n.width;
            fmt->fmt.pix.height = n.height;
            fmt->fmt.pix.bytesperline = n.bytesPerLine;
            fmt->fmt.pix.sizeimage = n.sizeImage;
            return 0;
        }
        case VIDIOC_S_FMT: {
            // The format is fixed while buffers exist, since their size depends on it. To change
            // it, stop the stream and then release the buffers with a VIDIOC_REQBUFS of count 0.
            if (n.streaming || !n.buffers.empty()) return failWith(EBUSY);
            auto* fmt = static_cast<v4l2_format*>(arg);
            // An unknown pixel format is not an error: the node falls back to its first format, so
            // callers must read back what they got. The node needs at least one format with one
            // size, otherwise at() throws.
            const FakeFormat* chosen = &n.formats.at(0);
            for (const FakeFormat& f : n.formats) {
                if (f.fourcc == fmt->fmt.pix.pixelformat) chosen = &f;
            }
            // Like a driver: the nearest it can do, here its first size.
            std::pair<uint32_t, uint32_t> size = chosen->sizes.at(0);
            // Only an exact match replaces the first size. With 640x480 and 320x240 on offer, a
            // request for 800x600 yields 640x480.
            for (const auto& s : chosen->sizes) {
                if (s.first == fmt->fmt.pix.width && s.second == fmt->fmt.pix.height) size = s;
            }
            n.fourcc = chosen->fourcc;
            n.width = size.first;
            n.height = size.second;
            const bool yuyv = n.fourcc == V4L2_PIX_FMT_YUYV;
            // YUYV takes two bytes per pixel: width 640 with rowPadding 32 gives 1312 bytes per
            // line, and 480 lines give 629760 bytes. Other formats report no line length and get
            // two bytes per pixel as room for a frame.
            n.bytesPerLine = yuyv ? n.width * 2 + n.rowPadding : 0;
            n.sizeImage = yuyv ? n.bytesPerLine * n.height : n.width * n.height * 2;
            // Fills the caller's structure with the result. It calls nodeIoctl and not ioctl,
            // because mutex_ is already held and is not recursive.
            return nodeIoctl(n, VIDIOC_G_FMT, arg);
        }
        case VIDIOC_REQBUFS: {
            auto* req = static_cast<v4l2_requestbuffers*>(arg);
            if (req->memory != V4L2_MEMORY_MMAP) return failWith(EINVAL);
            if (n.streaming) return failWith(EBUSY);
            n.queued.clear();
            n.buffers.clear();
            // The caller has to read the granted count back: asking for 6 with grantBuffers at 4
            // yields 4, and asking for 0 frees them all. Addresses given out by mmap for the old
            // buffers must not be used after this.
            req->count = std::min(req->count, n.grantBuffers);
            // sizeImage is 0 until a format is set; one byte still gives each buffer an address of
            // its own for mmap.
            const size_t bytes = std::max<size_t>(n.sizeImage, 1);
            n.buffers.assign(req->count, std::vector<uint8_t>(bytes, 0));
            return 0;
        }
        case VIDIOC_QUERYBUF: {
            auto* buf = static_cast<v4l2_buffer*>(arg);
            if (buf->index >= n.buffers.size()) return failWith(EINVAL);
            buf->length = static_cast<uint32_t>(n.buffers[buf->index].size());
            buf->m.offset = buf->index * kOffsetStride;
            return 0;
        }
        case VIDIOC_QBUF: {
            const auto* buf = static_cast<const v4l2_buffer*>(arg);
            if (buf->index >= n.buffers.size()) return failWith(EINVAL);
            if (std::find(n.queued.begin(), n.queued.end(), buf->index) != n.queued.end()) {
                return failWith(EINVAL);  // queued twice
            }
            // Buffers are filled in the order they were queued.
            n.queued.push_back(buf->index);
            // The initial queueing before VIDIOC_STREAMON is left out, so requeued shows just the
            // buffers handed back during the stream.
            if (n.streaming) n.requeued.push_back(buf->index);
            return 0;
        }
        case VIDIOC_DQBUF: {
            auto* buf = static_cast<v4l2_buffer*>(arg);
            if (!n.streaming) return failWith(EINVAL);
            // Dequeuing does not block: with nothing to deliver it answers EAGAIN, whatever flags
            // open was given.
            if (n.script.empty()) return failWith(EAGAIN);
            FakeStep& step = n.script.front();
            if (step.kind == FakeStep::Kind::DequeueError) {
                // Copied first, because step refers to the element that pop_front destroys.
                const int error = step.error;
                n.script.pop_front();
                return failWith(error);
            }
            // The step stays in the script: a frame waits for a free buffer instead of being
            // dropped, and a poll step waits for poll to consume it.
            if (step.kind != FakeStep::Kind::Frame || n.queued.empty()) return failWith(EAGAIN);
            const uint32_t index = n.queued.front();
            n.queued.pop_front();
            std::vector<uint8_t>& memory = n.buffers[index];
            // A frame longer than the buffer is cut. After a shorter one the rest of the buffer
            // keeps its old bytes, so readers must go by bytesused.
            const size_t used = std::min(step.bytes.size(), memory.size());
            std::copy(step.bytes.begin(), step.bytes.begin() + static_cast<ptrdiff_t>(used),
                      memory.begin());
            buf->index = index;
            buf->bytesused = static_cast<uint32_t>(used);
            buf->flags = step.flags;
            // The timestamp is the number of frames dequeued before this one, so they read 0 s, 1
            // s, 2 s and can be predicted by a test.
            buf->timestamp.tv_sec = static_cast<time_t>(n.dequeued.size());
            buf->timestamp.tv_usec = 0;
            n.dequeued.push_back(index);
            n.script.pop_front();
            return 0;
        }
        case VIDIOC_STREAMON:
            // Unlike an entry in failNext, this error repeats on each call until the test clears
            // it.
            if (n.streamOnError != 0) return failWith(n.streamOnError);
            if (n.buffers.empty()) return failWith(EINVAL);
            n.streaming = true;
            ++n.streamOns;
            return 0;
        case VIDIOC_STREAMOFF:
            n.streaming = false;
            // Stopping takes back the queued buffers, so they must be queued again before a
            // restarted stream can deliver. The buffers themselves and the rest of the script
            // remain.
            n.queued.clear();
            ++n.streamOffs;
            return 0;
        case VIDIOC_QUERYCTRL: {
            auto* q = static_cast<v4l2_queryctrl*>(arg);
            const auto it = n.controls.find(q->id);
            if (it == n.controls.end()) return failWith(EINVAL);
            q->minimum = it->second.min;
            q->maximum = it->second.max;
            q->step = it->second.step;
            q->default_value = it->second.defaultValue;
            q->flags = it->second.flags;
            return 0;
        }
        case VIDIOC_G_CTRL: {
            auto* c = static_cast<v4l2_control*>(arg);
            const auto it = n.controls.find(c->id);
            if (it == n.controls.end()) return failWith(EINVAL);
            c->value = it->second.value;
            return 0;
        }
        case VIDIOC_S_CTRL: {
            const auto* c = static_cast<const v4l2_control*>(arg);
            const auto it = n.controls.find(c->id);
            if (it == n.controls.end()) return failWith(EINVAL);
            // Out-of-range values are refused, not clamped, and controlWrites records only
            // accepted ones. The step is not checked.
            if (c->value < it->second.min || c->value > it->second.max) return failWith(ERANGE);
            it->second.value = c->value;
            n.controlWrites.emplace_back(c->id, c->value);
            return 0;
        }
        default:
            return failWith(ENOTTY);
    }
}

// Called with mutex_ held. Poll steps are consumed here, while frames and dequeue errors stay for
// VIDIOC_DQBUF to take, so polling again before dequeuing reports the node readable again.
short FakeKernel::readiness(FakeNode& n, int& pollError) {
    if (n.script.empty()) return 0;
    FakeStep& step = n.script.front();
    switch (step.kind) {
        case FakeStep::Kind::PollError:
            pollError = step.error;
            n.script.pop_front();
            return 0;
        case FakeStep::Kind::PollEvents: {
            const short events = step.events;
            n.script.pop_front();
            return events;
        }
        case FakeStep::Kind::DequeueError:
            return POLLIN;
        case FakeStep::Kind::Frame:
            // Uses the same conditions as VIDIOC_DQBUF; otherwise a caller would be told to read,
            // get EAGAIN and spin.
            return n.streaming && !n.queued.empty() ? POLLIN : 0;
    }
    return 0;
}

// Each round first answers the fake descriptors from their scripts, then passes the rest to the
// kernel together with kick_. The lock is released before the wait, so push and the other calls
// can go on meanwhile.
int FakeKernel::poll(pollfd* fds, nfds_t count, int timeoutMs) {
    for (;;) {
        std::vector<pollfd> real;
        std::vector<nfds_t> realIndex;
        int ready = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (nfds_t i = 0; i < count; ++i) {
                fds[i].revents = 0;
                // After two opens nextFd_ is 1002: a closed 1000 is reported as POLLNVAL, while
                // descriptor 5 goes to the kernel.
                if (fds_.count(fds[i].fd) == 0 && fds[i].fd >= kFirstFd && fds[i].fd < nextFd_) {
                    fds[i].revents = POLLNVAL;  // a fake descriptor already closed
                    ++ready;
                    continue;
                }
                if (FakeNode* n = nodeOf(fds[i].fd)) {
                    int error = 0;
                    fds[i].revents = readiness(*n, error);
                    if (error != 0) return failWith(error);
                    if (fds[i].revents != 0) ++ready;
                    continue;
                }
                real.push_back(fds[i]);
                realIndex.push_back(i);
            }
        }
        // Added last, so that real[j] still belongs to realIndex[j].
        real.push_back({kick_, POLLIN, 0});
        // With a fake node ready the timeout is 0: real descriptors are still checked, but without
        // waiting.
        const int r = ::poll(real.data(), real.size(), ready > 0 ? 0 : timeoutMs);
        if (r < 0) return -1;
        for (size_t j = 0; j < realIndex.size(); ++j) {
            fds[realIndex[j]].revents = real[j].revents;
            if (real[j].revents != 0) ++ready;
        }
        if ((real.back().revents & POLLIN) != 0) {
            uint64_t drained = 0;
            // Reading resets the event counter, so several pushes end in a single wake-up.
            [[maybe_unused]] const ssize_t n = ::read(kick_, &drained, sizeof drained);
            if (ready == 0) continue;  // the script grew: look again
        }
        return ready;
    }
}

}  // namespace camtest
