// Start, stop and the mode-2 pull of the camera object.
#include "camera_ds.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <opencv2/core.hpp>

#include "jpeg_decoder.h"
#include "media_type.h"
#include "yuy2_convert.h"

namespace zelk::camctl {

ZELK_CCameraDS::ZELK_CCameraDS(DeviceCatalog& catalog) : catalog_(catalog) {}

ZELK_CCameraDS::~ZELK_CCameraDS() {
    release();
}

void ZELK_CCameraDS::release() {
    // Destroying the source ends its stream for good before the grabber and
    // the receiver it calls go away.
    capture_.reset();
    streaming_ = false;
    grabber_.reset();
    hasVideoProcAmp_ = false;
    hasCameraControl_ = false;
}

int32_t ZELK_CCameraDS::fail(int32_t code, bool setError) {
    if (setError) error_ = true;
    release();
    width_ = 0;
    height_ = 0;
    return code;
}

int32_t ZELK_CCameraDS::start(const char* devicePath, const ResolutionRecord& entry,
                              int32_t deliveryMode) {
    width_ = 0;
    height_ = 0;
    previewing_ = false;
    release();

    grabber_ = std::make_unique<SampleGrabber>();
    const MediaTypeChoice media = chooseMediaType(entry.format, deliveryMode);
    if (!grabber_->setMediaType(media.grabberSubtype)) return fail(-10, true);

    const int32_t bound = catalog_.bindDevice(devicePath, capture_);
    if (bound != 1 || !capture_) return fail(bound == 1 ? -7 : bound, false);
    hasVideoProcAmp_ = capture_->hasPropertySet(PropertySet::VideoProcAmp);
    hasCameraControl_ = capture_->hasPropertySet(PropertySet::CameraControl);

    StreamCapability format{};
    if (!capture_->getFormat(format)) return fail(-12, true);
    format.width = entry.width;
    format.height = entry.height;
    format.subtype = media.deviceSubtype;
    width_ = entry.width;
    height_ = entry.height;
    mediaKind_ = media.mediaKind;
    if (!capture_->setFormat(format)) return fail(-12, true);

    grabber_->connect(media.deviceSubtype, width_, height_);  // checked through step 11 below

    if (deliveryMode == 0 || deliveryMode == 1) {
        grabber_->setBufferSamples(false);
        grabber_->setOneShot(false);
        receiver_.setSize(width_, height_);
        receiver_.setMediaKind(mediaKind_);
        grabber_->setCallback(&receiver_);
    } else {
        grabber_->setBufferSamples(true);
        grabber_->setOneShot(true);
        grabber_->setCallback(nullptr);
    }

    Subtype connected{};
    if (!grabber_->connectedMediaType(connected)) return fail(-10, true);

    previewing_ = true;
    error_ = false;
    SampleGrabber* grabber = grabber_.get();
    CaptureSource* source = capture_.get();
    // The source outlives its stream: release() destroys it, which ends the
    // stream, before the grabber goes.
    streaming_ =
        capture_->startStreaming([grabber, source](double t, const uint8_t* data, int32_t n) {
            // One-shot mode: the stream ends once its one sample is buffered.
            if (!grabber->onSample(t, data, n)) source->requestStop();
        });
    // A stream that cannot start (no bus bandwidth, a device gone between
    // binding and streaming) leaves the start in place but shows as an error.
    if (!streaming_) error_ = true;

    // The device entry whose path equals the started path (the first entry
    // when none does) becomes the current device.
    const DeviceRecord* chosen = catalog_.devices();
    for (int32_t i = 0; i < catalog_.deviceCount(); ++i) {
        if (std::strncmp(catalog_.devices()[i].devicePath, devicePath,
                         sizeof(DeviceRecord::devicePath)) == 0) {
            chosen = &catalog_.devices()[i];
            break;
        }
    }
    catalog_.setCurrent(*chosen);
    return 1;
}

int32_t ZELK_CCameraDS::stop() {
    if (!previewing_) return 1;
    previewing_ = false;
    width_ = 0;
    height_ = 0;
    if (grabber_) {
        grabber_->setBufferSamples(false);
        grabber_->setOneShot(false);
    }
    // A stream that died stays visible as an error until the next start.
    if (capture_ && capture_->streamFailed()) error_ = true;
    // Up to three stop requests half a second apart; after the third the
    // chain is released whatever its answer (the release ends the stream).
    if (capture_ && streaming_) {
        bool stopped = capture_->stopStreaming();
        for (int attempt = 1; attempt < 3 && !stopped; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            stopped = capture_->stopStreaming();
        }
    }
    release();
    return 1;
}

bool ZELK_CCameraDS::pull(int32_t deliveryMode, cv::Mat*& image, int32_t& length) {
    image = nullptr;
    length = 0;
    if (!previewing_ || deliveryMode != 2 || !grabber_) return false;
    grabber_->waitForCompletion(5000);
    const int64_t size = grabber_->currentBufferSize();
    if (size == 0) {
        error_ = true;
        return false;
    }
    if (width_ <= 0 || height_ <= 0) return false;

    if (mediaKind_ == kMediaKindYuy2) {
        // Only a whole frame of width x height x 2 bytes is converted: a
        // different size would be read past its end or written past the image.
        const int64_t expected = static_cast<int64_t>(width_) * height_ * 2;
        if (size != expected || expected / 2 * 3 > INT32_MAX) return false;
        const int64_t needed = size / 2 * 3;
        if (needed != pullLength_ || pullImage_.empty() || pullImage_.cols != width_ ||
            pullImage_.rows != height_) {
            pullStore_.assign(static_cast<size_t>(needed), 0);
            pullImage_ = cv::Mat(height_, width_, CV_8UC3, pullStore_.data());
            pullLength_ = static_cast<int32_t>(needed);
        }
        // The sample's copy is kept for the next pull of the same size.
        if (static_cast<int64_t>(pullSample_.size()) != size) {
            pullSample_.resize(static_cast<size_t>(size));
        }
        if (!grabber_->currentBuffer(pullSample_.data(), size)) return false;
        convertYuy2ToBgr(pullSample_.data(), pullSample_.size(), width_, height_, pullImage_.data);
    } else {
        // A bottom-up 24-bit bitmap with rows padded to 4 bytes; the image has
        // the same layout, so only a sample of exactly that size is taken.
        const int64_t stride = bitmapStride(width_);
        if (size != stride * height_ || size > INT32_MAX) return false;
        if (size != pullLength_ || pullImage_.empty() || pullImage_.cols != width_ ||
            pullImage_.rows != height_) {
            pullStore_.assign(static_cast<size_t>(size), 0);
            pullImage_ =
                cv::Mat(height_, width_, CV_8UC3, pullStore_.data(), static_cast<size_t>(stride));
            pullLength_ = static_cast<int32_t>(size);
        }
        if (!grabber_->currentBuffer(pullImage_.data, size)) return false;
        cv::flip(pullImage_, pullImage_, 0);
    }
    image = &pullImage_;
    length = pullLength_;
    return true;
}

}  // namespace zelk::camctl
