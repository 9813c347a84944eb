// ZELK_CCameraDS: the camera object. Builds and runs the capture chain for
// one device and format, stops it, and serves the one-shot pull of mode 2.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "ZELK_CamCtl.h"
#include "capture_interface.h"
#include "device_catalog.h"
#include "sample_grabber.h"
#include "sample_grabber_cb.h"

namespace zelk::camctl {

class ZELK_CCameraDS {
public:
    explicit ZELK_CCameraDS(DeviceCatalog& catalog);
    virtual ~ZELK_CCameraDS();
    ZELK_CCameraDS(const ZELK_CCameraDS&) = delete;
    ZELK_CCameraDS& operator=(const ZELK_CCameraDS&) = delete;

    // Builds and runs the chain; 1, or -7, -8, -10, -12, -13. Whatever a
    // failed start built is released before it returns.
    int32_t start(const char* devicePath, const ResolutionRecord& entry, int32_t deliveryMode);
    // Stops and releases the chain; 1.
    int32_t stop();
    // Mode 2: the buffered sample as an image owned by the camera object (rows
    // padded to 4 bytes for bitmap samples) and its byte length; false when
    // there is nothing to pull.
    bool pull(int32_t deliveryMode, cv::Mat*& image, int32_t& length);

    bool previewing() const { return previewing_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // The error flag, or a running stream that has died.
    bool error() const { return error_ || (capture_ && capture_->streamFailed()); }
    void setError() { error_ = true; }

    CSampleGrabberCB& receiver() { return receiver_; }

    // The two property interfaces: present only while a stream runs and the
    // device offers them.
    CaptureSource* videoProcAmp() { return hasVideoProcAmp_ ? capture_.get() : nullptr; }
    CaptureSource* cameraControl() { return hasCameraControl_ ? capture_.get() : nullptr; }

private:
    void release();
    int32_t fail(int32_t code, bool setError);

    DeviceCatalog& catalog_;
    std::unique_ptr<CaptureSource> capture_;
    std::unique_ptr<SampleGrabber> grabber_;
    bool streaming_ = false;
    bool hasVideoProcAmp_ = false;
    bool hasCameraControl_ = false;

    int32_t width_ = 0, height_ = 0;
    int32_t mediaKind_ = 1;
    bool previewing_ = false;
    bool error_ = false;

    std::vector<uint8_t> pullSample_;  // YUY2 sample copied out of the grabber
    std::vector<uint8_t> pullStore_;
    cv::Mat pullImage_;
    int32_t pullLength_ = 0;

    CSampleGrabberCB receiver_;
};

}  // namespace zelk::camctl
