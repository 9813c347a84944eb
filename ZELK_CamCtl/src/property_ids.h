// Property identifiers of the property exports and the platform property
// numbers they stand for.
#pragma once

#include <cstdint>

namespace zelk::camctl {

// Platform numbers of the image (video-processing-amplifier) controls.
enum VideoProperty : int32_t {
    kVideoBrightness = 0,
    kVideoContrast = 1,
    kVideoHue = 2,
    kVideoSaturation = 3,
    kVideoSharpness = 4,
    kVideoGamma = 5,
    kVideoColorEnable = 6,
    kVideoWhiteBalance = 7,
    kVideoBacklightCompensation = 8,
    kVideoGain = 9,
    kVideoPowerLineFrequency = 13,
};

// Platform numbers of the camera controls (the same as the export ids).
enum CameraProperty : int32_t {
    kCameraPan = 0,
    kCameraTilt = 1,
    kCameraRoll = 2,
    kCameraZoom = 3,
    kCameraExposure = 4,
    kCameraIris = 5,
    kCameraFocus = 6,
};

// Video ids 0..9 pass unchanged, 10 becomes 13; -1 for any other id.
int32_t videoPropertyFromId(int32_t id);
// Camera ids 0..6 pass unchanged; -1 for any other id.
int32_t cameraPropertyFromId(int32_t id);

}  // namespace zelk::camctl
