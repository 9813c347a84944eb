// The V4L2 controls behind the image and camera property numbers, and the
// automatic/manual flags derived from their auto controls.
#pragma once

#include <cstdint>
#include <optional>

#include "../capture_interface.h"

namespace zelk::camctl {

enum class AutoKind { None, Boolean, ExposureMenu };

struct ControlMapping {
    uint32_t cid;      // the value control
    uint32_t autoCid;  // its automatic-mode control, 0 when none
    AutoKind autoKind;
};

// Empty for a property number with no V4L2 counterpart (colour enable, roll),
// which the device then refuses.
std::optional<ControlMapping> controlFor(PropertySet set, int32_t property);

// Flags (1 automatic, 2 manual) from the auto control's current value.
int32_t flagsFromAutoValue(AutoKind kind, int32_t autoValue);
// The auto control's value for the requested flags.
int32_t autoValueFromFlags(AutoKind kind, int32_t flags);

}  // namespace zelk::camctl
