// Export behaviour over the per-copy state.
#include "camera_library.h"

#include <algorithm>
#include <cstring>

#include "device_text.h"
#include "property_ids.h"

namespace zelk::camctl {

// Carries out the library's calls on a device catalogue, a camera object and a frame slot, and
// reports each outcome as an integer code. Control runs from init through the two listings, whose
// stored results startPreview indexes, to stopPreview. Frames take one of two paths: the streaming
// thread hands them to receiveFrame, which passes them to the frame callback or stores them in the
// slot, or queryFrame pulls one from the camera in mode 2.
void swapFirstAndThird(uint8_t* data, int64_t pixels) {
    for (int64_t i = 0; i < pixels; ++i, data += 3) std::swap(data[0], data[2]);
}

// The camera object keeps a reference to catalog_, so catalog_ must stay declared before camera_:
// it is then built first and destroyed last.
CameraLibrary::CameraLibrary(BackendFactory factory)
    : catalog_(std::move(factory)), camera_(catalog_) {}

CameraLibrary::~CameraLibrary() {
    // The stream must end before the receiver and the slot go away.
    camera_.stop();
}

namespace {

// Range (when the device reports one) and current value of one property into
// the caller's record; -16 when the value cannot be read.
int32_t readProperty(CaptureSource& source, PropertySet set, int32_t property,
                     PropertyRecord* record) {
    PropertyRange range;
    // When no range is reported, the record's range fields keep what the caller had in them.
    if (source.getRange(set, property, range)) {
        record->min = range.min;
        record->max = range.max;
        record->step = range.step;
        record->defaultValue = range.defaultValue;
        record->flags = range.capsFlags;
    }
    int32_t value = 0, flags = 0;
    if (!source.get(set, property, value, flags)) return -16;
    record->value = value;
    // The current flags replace the capability flags stored above, which therefore stay in the
    // record only when the value cannot be read.
    record->flags = flags;
    return 1;
}

}  // namespace

int32_t CameraLibrary::init(const CameraInitConfig* config) {
    if (config == nullptr) return -1;
    mode_.store(config->mode);
    frameCallback_.store(config->frameCallback);
    // Set after the mode and the callback, so a thread that sees the first configuration as done
    // also sees both of them.
    configured_.store(true);
    camera_.receiver().setReceiver(this);
    initialised_ = true;
    return 1;
}

int32_t CameraLibrary::getDeviceList(DeviceRecord* out, int32_t max) {
    if (out == nullptr) return -1;
    const int32_t found = catalog_.listDevices();
    if (found < 0) return found;
    // The result is limited by the devices found, the caller's max and the record limit, and never
    // falls below zero: 3 found with max 2 gives 2, and max -1 gives 0, so nothing is copied.
    const int32_t n = std::clamp(std::min(found, max), 0, kMaxDevices);
    std::memcpy(out, catalog_.devices(), sizeof(DeviceRecord) * static_cast<size_t>(n));
    return n;
}

int32_t CameraLibrary::getResolutionList(int32_t device, ResolutionRecord* out, int32_t max) {
    if (device < 0) device = 0;
    // Needs an earlier successful getDeviceList, because the index refers to the stored list and
    // no new device listing is made here.
    if (catalog_.deviceCount() == 0 || out == nullptr) return -1;
    if (device >= catalog_.deviceCount()) return -2;
    char path[sizeof(DeviceRecord::devicePath)];
    std::memcpy(path, catalog_.devices()[device].devicePath, sizeof path);
    const int32_t found = catalog_.listResolutions(path);
    if (found < 0) return found;
    const int32_t n = std::clamp(std::min(found, max), 0, kMaxResolutions);
    std::memcpy(out, catalog_.resolutions(), sizeof(ResolutionRecord) * static_cast<size_t>(n));
    return n;
}

// Both indexes refer to stored lists, and negative ones mean entry 0. The resolution index applies
// to the latest getResolutionList result, whichever device that was for. Without a listing the
// counts are 0, so even index 0 is refused with -2 or -3.
int32_t CameraLibrary::startPreview(int32_t device, int32_t resolution) {
    if (camera_.previewing()) return -4;
    if (device < 0) device = 0;
    if (resolution < 0) resolution = 0;
    if (device >= catalog_.deviceCount()) return -2;
    if (resolution >= catalog_.resolutionCount()) return -3;
    slot_.releaseImage();
    char path[sizeof(DeviceRecord::devicePath)];
    std::memcpy(path, catalog_.devices()[device].devicePath, sizeof path);
    const ResolutionRecord entry = catalog_.resolutions()[resolution];
    return camera_.start(path, entry, mode_.load());
}

int32_t CameraLibrary::stopPreview() {
    slot_.resetLength();
    return camera_.stop();
}

int32_t CameraLibrary::queryFrame(uint8_t* dst, int32_t* width, int32_t* height, int32_t* length) {
    const bool configured = configured_.load();
    const int32_t mode = mode_.load();
    // Checked before the pointers, so a configured mode 0 answers -14 even when they are null.
    if (configured && mode == 0) return -14;
    if (dst == nullptr || width == nullptr || height == nullptr || length == nullptr) return -1;
    if (!configured) return -1;

    if (mode == 1 && frameCallback_.load() == nullptr) {
        return slot_.copyOut(dst, camera_.width(), camera_.height(), width, height, length);
    }

    cv::Mat* image = nullptr;
    int32_t fetched = 0;
    // The camera's pull serves only mode 2, so mode 1 with a frame callback set also ends here and
    // raises the error flag that cameraStatus reports as 2.
    if (!camera_.pull(mode, image, fetched) || image == nullptr) {
        camera_.setError();
        return -1;
    }
    if (swapRB_.load()) {
        // Row by row: bitmap rows carry padding after their pixels.
        for (int r = 0; r < image->rows; ++r) swapFirstAndThird(image->ptr(r), image->cols);
    }
    // Copies the image as one block, row padding included, so dst must hold length bytes and not
    // just the pixels: a bitmap sample 5 pixels wide and 2 high has rows of 15 bytes padded to 16,
    // and 32 bytes are written.
    if (fetched > 0) std::memcpy(dst, image->data, static_cast<size_t>(fetched));
    *width = image->cols;
    *height = image->rows;
    *length = fetched;
    if (fetched <= 0) camera_.setError();
    return 1;
}

int32_t CameraLibrary::setSwapRB(int32_t flag) {
    // Only the low byte counts: 256 turns the swap off, 257 turns it on.
    swapRB_.store((flag & 0xFF) != 0);
    return 1;
}

int32_t CameraLibrary::setButtonCallback(ButtonCallback callback) {
    // A null callback is ignored and still answers 1; the one set before stays in place.
    if (callback != nullptr) buttonCallback_.store(callback);
    return 1;
}

int32_t CameraLibrary::videoProperty(bool write, int32_t id, PropertyRecord* record) {
    if (record == nullptr) return -1;
    CaptureSource* amp = camera_.videoProcAmp();
    // Null here means that no capture chain is held or that the device lacks this property set.
    if (amp == nullptr) return -15;
    const int32_t property = videoPropertyFromId(id);
    if (property < 0) return -1;
    if (write) {
        return amp->set(PropertySet::VideoProcAmp, property, record->value, record->flags) ? 1
                                                                                           : -17;
    }
    return readProperty(*amp, PropertySet::VideoProcAmp, property, record);
}

int32_t CameraLibrary::cameraProperty(bool write, int32_t id, PropertyRecord* record) {
    if (record == nullptr) return -1;
    CaptureSource* control = camera_.cameraControl();
    if (control == nullptr) return -15;
    const int32_t property = cameraPropertyFromId(id);
    if (property < 0) return -1;
    if (write) {
        return control->set(PropertySet::CameraControl, property, record->value, record->flags)
                   ? 1
                   : -16;
    }
    return readProperty(*control, PropertySet::CameraControl, property, record);
}

bool CameraLibrary::currentDevicePresent(const DeviceRecord* present, int32_t count) const {
    for (int32_t i = 0; i < count; ++i) {
        if (pathMatchesPrefix(catalog_.current().devicePath, present[i].devicePath)) return true;
    }
    return false;
}

// Answers 0 before init or after dispose, 1 when the device is gone, 2 on an error, 3 when idle
// and 4 while previewing. Presence is tested first, so a missing device hides an error.
int32_t CameraLibrary::cameraStatus() {
    if (!initialised_) return 0;
    if (catalog_.deviceCount() == 0) {
        catalog_.listDevices();
        if (catalog_.deviceCount() == 0) return 1;
    }
    // The scan goes into a local buffer, so the stored list that callers' indexes refer to does
    // not change.
    DeviceRecord present[kMaxDevices];
    const int32_t n = catalog_.scanDevices(present);
    const int32_t stored = catalog_.deviceCount();
    if (n != stored) {
        if (n <= 0) return 1;
        // A changed count alone is no loss: with 2 devices stored and 1 still present, the status
        // goes on to the error and preview checks if the remaining one is the current device.
        if (!currentDevicePresent(present, n)) return 1;
    } else if (stored == 1) {
        if (!pathMatchesPrefix(catalog_.devices()[0].devicePath, present[0].devicePath)) return 1;
    } else if (stored > 1) {
        if (!currentDevicePresent(present, n)) return 1;
    }
    if (camera_.error()) return 2;
    return camera_.previewing() ? 4 : 3;
}

int32_t CameraLibrary::dispose() {
    // Only the status and the slot are affected; a running preview goes on until stopPreview or
    // the destructor.
    initialised_ = false;
    slot_.resetLengthAndRelease();
    return 1;
}

void CameraLibrary::receiveFrame(uint8_t* frame, int32_t width, int32_t height, int32_t length) {
    if (length <= 0 || frame == nullptr) return;
    if (swapRB_.load()) swapFirstAndThird(frame, static_cast<int64_t>(width) * height);
    if (!configured_.load()) return;
    // Loaded once, so the pointer tested is the one called even if init replaces it meanwhile. A
    // frame given to the callback is not stored in the slot.
    if (FrameCallback callback = frameCallback_.load()) {
        callback(frame, width, height, length);
        return;
    }
    slot_.store(frame, width, height, length);
}

}  // namespace zelk::camctl
