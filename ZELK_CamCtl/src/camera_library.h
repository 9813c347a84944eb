// The state of one loaded copy of the library and the behaviour of its
// exports: configuration, lists, start and stop, frames, status, properties.
#pragma once

#include <atomic>
#include <cstdint>

#include "ZELK_CamCtl.h"
#include "camera_ds.h"
#include "device_catalog.h"
#include "frame_slot.h"
#include "sample_grabber_cb.h"

namespace zelk::camctl {

class CameraLibrary : public FrameReceiver {
public:
    explicit CameraLibrary(BackendFactory factory = makeCaptureBackend);
    ~CameraLibrary() override;

    int32_t init(const CameraInitConfig* config);
    int32_t getDeviceList(DeviceRecord* out, int32_t max);
    int32_t getResolutionList(int32_t device, ResolutionRecord* out, int32_t max);
    int32_t startPreview(int32_t device, int32_t resolution);
    int32_t stopPreview();
    int32_t queryFrame(uint8_t* dst, int32_t* width, int32_t* height, int32_t* length);
    int32_t setSwapRB(int32_t flag);
    int32_t setButtonCallback(ButtonCallback callback);
    int32_t videoProperty(bool write, int32_t id, PropertyRecord* record);
    int32_t cameraProperty(bool write, int32_t id, PropertyRecord* record);
    int32_t cameraStatus();
    int32_t dispose();

    // The library's receiver, on the streaming thread.
    void receiveFrame(uint8_t* frame, int32_t width, int32_t height, int32_t length) override;

    ButtonCallback buttonCallback() const { return buttonCallback_.load(); }

private:
    bool currentDevicePresent(const DeviceRecord* present, int32_t count) const;

    // Read by the streaming thread while the application may change them.
    std::atomic<bool> configured_{false};
    std::atomic<int32_t> mode_{0};
    std::atomic<FrameCallback> frameCallback_{nullptr};
    std::atomic<bool> swapRB_{false};
    std::atomic<ButtonCallback> buttonCallback_{nullptr};

    bool initialised_ = false;
    DeviceCatalog catalog_;
    FrameSlot slot_;
    ZELK_CCameraDS camera_;
};

// Swaps the first and third byte of `pixels` consecutive 3-byte pixels.
void swapFirstAndThird(uint8_t* data, int64_t pixels);

}  // namespace zelk::camctl
