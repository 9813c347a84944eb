// Virtual camera streaming and controls.
#include "virtual_source.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "virtual_frames.h"

namespace zelk::camctl {
namespace {

// The manifest reader refuses larger capabilities; a format set by hand is
// still refused as a driver refuses a format it cannot deliver.
bool canMakeFrames(const StreamCapability& format) {
    return format.width > 0 && format.height > 0 &&
           static_cast<int64_t>(format.width) * format.height <= kMaxVirtualFramePixels;
}

}  // namespace

// The first listed capability is the format until setFormat() picks another.
VirtualSource::VirtualSource(VirtualDevice device) : device_(std::move(device)) {
    if (!device_.capabilities.empty()) format_ = device_.capabilities.front();
}

VirtualSource::~VirtualSource() {
    endStream();
}

std::vector<StreamCapability> VirtualSource::capabilities() {
    return device_.capabilities;
}

bool VirtualSource::getFormat(StreamCapability& format) {
    if (device_.capabilities.empty()) return false;
    format = format_;
    return true;
}

// The thread stays joinable until endStream() joins it, so the format cannot change under a
// running stream, nor after its last frame while no stop has succeeded. Only subtype and size must
// match a capability; the other fields are taken over from the request.
bool VirtualSource::setFormat(const StreamCapability& format) {
    if (device_.faults.refuseFormat || thread_.joinable() || !canMakeFrames(format)) return false;
    for (const StreamCapability& c : device_.capabilities) {
        if (c.subtype == format.subtype && c.width == format.width && c.height == format.height) {
            format_ = format;
            return true;
        }
    }
    return false;
}

bool VirtualSource::startStreaming(SampleSink sink) {
    if (thread_.joinable() || !sink || !canMakeFrames(format_)) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared before the thread exists; left over from an earlier stop, it would end the new
        // stream before its first frame.
        stopRequested_ = false;
    }
    thread_ = std::thread([this, sink = std::move(sink)] { run(sink); });
    return true;
}

bool VirtualSource::stopStreaming() {
    // The count runs over the life of the source and is not reset by a new start. With
    // stopRefusals at 2, the first two calls return false and leave the stream running, and the
    // third ends it. The destructor calls endStream() directly and so is never refused.
    if (stopRequests_++ < device_.faults.stopRefusals) return false;
    endStream();
    return true;
}

// Does nothing harmful when no stream runs. It must not be called from the sink, since the
// streaming thread cannot join itself. The lock is released before the join because run() needs
// the mutex to see the request and finish.
void VirtualSource::endStream() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
        // The streaming thread may be waiting inside samples() on that object's own condition
        // variable, which wake_ does not reach.
        if (sequence_ != nullptr) sequence_->cancel();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void VirtualSource::run(SampleSink sink) {
    try {
        deliver(sink);
    } catch (const std::exception& e) {
        // Nothing thrown on this thread may end the host process: the stream
        // ends, as an unplugged camera's would.
        std::fprintf(stderr, "ZELK_CamCtl: virtual camera \"%s\" stopped streaming: %s\n",
                     device_.name.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "ZELK_CamCtl: virtual camera \"%s\" stopped streaming\n",
                     device_.name.c_str());
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // After the last frame or an error the thread stays parked here, so the source still counts as
    // streaming, and refuses a new format or start, until it is stopped.
    wake_.wait(lock, [this] { return stopRequested_; });
}

void VirtualSource::deliver(const SampleSink& sink) {
    if (!device_.sequence.empty()) {
        // Lives on this thread's stack. sequence_ is cleared under the mutex on every way out
        // before this object is destroyed, so endStream() never cancels a dead one.
        SequenceSamples sequence(device_, format_.subtype, format_.width, format_.height);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A stop that came before sequence_ was set had nothing to cancel, so the request is
            // checked under the same lock that publishes the pointer.
            if (stopRequested_) return;
            sequence_ = &sequence;
        }
        const SequenceTimeline timeline(device_.sequence, device_.fps, device_.loop);
        try {
            deliverFrames(sink, [&](int64_t k) { return sequence.samples(timeline.stepAt(k)); });
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            sequence_ = nullptr;
            throw;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        sequence_ = nullptr;
        return;
    }
    const std::vector<PreparedImage> images =
        prepareSamples(device_, format_.subtype, format_.width, format_.height);
    // Also keeps the modulo below from dividing by zero.
    if (images.empty()) return;
    // With framesPerImage 3 and two images, frames 0 to 2 show the first, 3 to 5 the second, and
    // frame 6 the first again.
    deliverFrames(sink, [&](int64_t k) {
        // Not owned: the images outlive the delivery.
        return std::shared_ptr<const PreparedImage>(
            std::shared_ptr<const PreparedImage>(),
            &images[(k / device_.framesPerImage) % images.size()]);
    });
}

void VirtualSource::deliverFrames(const SampleSink& sink, const SamplesOfFrame& samplesOf) {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / device_.fps));
    const auto begin = std::chrono::steady_clock::now();
    auto due = begin;
    const VirtualFaults& f = device_.faults;
    // Frames count from 0, so n = 3 hits frames 2, 5 and 8, and n = 0 hits none.
    const auto every = [](int n, int64_t k) { return n > 0 && (k + 1) % n == 0; };
    for (int64_t k = 0; device_.frameLimit == 0 || k < device_.frameLimit; ++k) {
        // Fetched before the wait, so that preparing it overlaps the frame period.
        const std::shared_ptr<const PreparedImage> held = samplesOf(k);
        if (!held) return;
        const PreparedImage& image = *held;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // True means a stop request, false that the frame is due. The first frame is due at
            // once. The lock ends with this block, so the sink runs without it and a stop can be
            // requested meanwhile.
            if (wake_.wait_until(lock, due, [this] { return stopRequested_; })) return;
        }
        const SampleBytes* sample = &image.good;
        // At most one damaged variant is sent per frame, the earlier test winning: with corrupt
        // every 2 and truncated every 3, frame 5 matches both and goes out corrupt. An empty
        // variant passes the choice on to the next test.
        if (every(f.corruptJpegEvery, k) && !image.corrupt.empty()) {
            sample = &image.corrupt;
        } else if (every(f.truncatedJpegEvery, k) && !image.truncated.empty()) {
            sample = &image.truncated;
        } else if (every(f.wrongSizeJpegEvery, k) && !image.wrongSize.empty()) {
            sample = &image.wrongSize;
        }
        int32_t length = static_cast<int32_t>(sample->size());
        // Applied on top of the variant chosen above; only the length passed on shrinks, not the
        // buffer.
        if (every(f.shortSampleEvery, k)) length /= 2;
        // The time stamp is the measured time since the stream began, not k times the period, so
        // it shows any delay.
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        sink(t, sample->data(), length);
        due += period;
        const auto now = std::chrono::steady_clock::now();
        // If the sink takes 100 ms at a period of 33 ms, the next frame goes out immediately and
        // later ones are spaced from there, without a burst to catch up.
        if (due < now) due = now;  // a slow consumer delays the stream, as a full queue would
    }
}

bool VirtualSource::hasPropertySet(PropertySet set) {
    return set == PropertySet::VideoProcAmp ? device_.hasVideoProcAmp : device_.hasCameraControl;
}

// The pointer leads into device_'s own table, so what set() writes is what get() reads later. Null
// stands for both an unlisted property and the refuseProperty fault, and the callers turn either
// into false.
VirtualProperty* VirtualSource::findProperty(PropertySet set, int32_t property) {
    if (device_.faults.refuseProperty) return nullptr;
    auto& table = set == PropertySet::VideoProcAmp ? device_.video : device_.camera;
    const auto it = table.find(property);
    return it == table.end() ? nullptr : &it->second;
}

bool VirtualSource::getRange(PropertySet set, int32_t property, PropertyRange& range) {
    const VirtualProperty* p = findProperty(set, property);
    if (p == nullptr) return false;
    range = PropertyRange{p->min, p->max, p->step, p->defaultValue, p->capsFlags};
    return true;
}

bool VirtualSource::get(PropertySet set, int32_t property, int32_t& value, int32_t& flags) {
    const VirtualProperty* p = findProperty(set, property);
    if (p == nullptr) return false;
    value = p->value;
    flags = p->flags;
    return true;
}

bool VirtualSource::set(PropertySet set, int32_t property, int32_t value, int32_t flags) {
    VirtualProperty* p = findProperty(set, property);
    // Range and flags are both checked before anything is written, so a refused call leaves the
    // old value and flags in place.
    if (p == nullptr || value < p->min || value > p->max) return false;
    if (flags != 1 && flags != 2) return false;
    p->value = value;
    p->flags = flags;
    return true;
}

}  // namespace zelk::camctl
