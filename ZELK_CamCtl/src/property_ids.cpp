// Property id translation.
#include "property_ids.h"

namespace zelk::camctl {

int32_t videoPropertyFromId(int32_t id) {
    if (id >= 0 && id <= 9) return id;
    // Export id 10 is the only one that is renumbered; a raw 13 is refused.
    if (id == 10) return kVideoPowerLineFrequency;
    return -1;
}

int32_t cameraPropertyFromId(int32_t id) {
    return id >= 0 && id <= 6 ? id : -1;
}

}  // namespace zelk::camctl
