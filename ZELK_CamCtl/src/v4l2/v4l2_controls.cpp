// Property number to V4L2 control mapping.
#include "v4l2_controls.h"

#include <linux/videodev2.h>

#include "../property_ids.h"

namespace zelk::camctl {

// Translates property numbers into V4L2 control ids, each paired with the id and kind of its
// automatic control, and converts between 1/2 flags and that control's value. V4l2Source looks a
// property up first, then passes the mapping's autoKind to flagsFromAutoValue when reading or to
// autoValueFromFlags when writing. Nothing here touches the device or keeps state, so a mapping
// does not prove that the camera has the control.
std::optional<ControlMapping> controlFor(PropertySet set, int32_t property) {
    if (set == PropertySet::VideoProcAmp) {
        switch (property) {
            case kVideoBrightness:
                return ControlMapping{V4L2_CID_BRIGHTNESS, 0, AutoKind::None};
            case kVideoContrast:
                return ControlMapping{V4L2_CID_CONTRAST, 0, AutoKind::None};
            case kVideoHue:
                return ControlMapping{V4L2_CID_HUE, 0, AutoKind::None};
            case kVideoSaturation:
                return ControlMapping{V4L2_CID_SATURATION, 0, AutoKind::None};
            case kVideoSharpness:
                return ControlMapping{V4L2_CID_SHARPNESS, 0, AutoKind::None};
            case kVideoGamma:
                return ControlMapping{V4L2_CID_GAMMA, 0, AutoKind::None};
            case kVideoWhiteBalance:
                // The value control is a colour temperature; the on/off switch for automatic white
                // balance is a separate control.
                return ControlMapping{V4L2_CID_WHITE_BALANCE_TEMPERATURE,
                                      V4L2_CID_AUTO_WHITE_BALANCE, AutoKind::Boolean};
            case kVideoBacklightCompensation:
                return ControlMapping{V4L2_CID_BACKLIGHT_COMPENSATION, 0, AutoKind::None};
            case kVideoGain:
                return ControlMapping{V4L2_CID_GAIN, 0, AutoKind::None};
            case kVideoPowerLineFrequency:
                return ControlMapping{V4L2_CID_POWER_LINE_FREQUENCY, 0, AutoKind::None};
            default:
                return std::nullopt;
        }
    }
    // Every set other than VideoProcAmp lands here and is read as camera properties.
    switch (property) {
        case kCameraPan:
            return ControlMapping{V4L2_CID_PAN_ABSOLUTE, 0, AutoKind::None};
        case kCameraTilt:
            return ControlMapping{V4L2_CID_TILT_ABSOLUTE, 0, AutoKind::None};
        case kCameraZoom:
            return ControlMapping{V4L2_CID_ZOOM_ABSOLUTE, 0, AutoKind::None};
        case kCameraExposure:
            // The exposure mode is a menu rather than a switch, and its manual entry is 1, so
            // treating it as a Boolean would turn manual into automatic.
            return ControlMapping{V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO,
                                  AutoKind::ExposureMenu};
        case kCameraIris:
            return ControlMapping{V4L2_CID_IRIS_ABSOLUTE, 0, AutoKind::None};
        case kCameraFocus:
            return ControlMapping{V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, AutoKind::Boolean};
        default:
            return std::nullopt;
    }
}

int32_t flagsFromAutoValue(AutoKind kind, int32_t autoValue) {
    switch (kind) {
        case AutoKind::None:
            return 2;
        case AutoKind::Boolean:
            return autoValue != 0 ? 1 : 2;
        case AutoKind::ExposureMenu:
            // Only the manual entry counts as manual: aperture priority (3) gives 1, as does full
            // automatic (0).
            return autoValue == V4L2_EXPOSURE_MANUAL ? 2 : 1;
    }
    return 2;
}

int32_t autoValueFromFlags(AutoKind kind, int32_t flags) {
    // Bit 0 alone decides: flags 1 and 3 ask for automatic, 0 and 2 for manual.
    const bool automatic = (flags & 1) != 0;
    if (kind == AutoKind::ExposureMenu) {
        // UVC cameras offer aperture priority as their automatic exposure.
        return automatic ? V4L2_EXPOSURE_APERTURE_PRIORITY : V4L2_EXPOSURE_MANUAL;
    }
    return automatic ? 1 : 0;
}

}  // namespace zelk::camctl
