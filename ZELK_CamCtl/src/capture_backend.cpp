// Choice of the capture backend for this process.
#include <cstdlib>

#include "capture_interface.h"
#include "v4l2/v4l2_backend.h"
#include "virtual/virtual_backend.h"

namespace zelk::camctl {

std::unique_ptr<CaptureBackend> makeCaptureBackend() {
    // Naming a manifest (even one that does not exist): only virtual devices,
    // so tests and demos never open a real camera. Unset or empty: real ones.
    const char* manifest = std::getenv("ZELK_CAMCTL_VIRTUAL");
    if (manifest != nullptr && manifest[0] != '\0') {
        return std::make_unique<VirtualBackend>(manifest);
    }
    return std::make_unique<V4l2Backend>();
}

}  // namespace zelk::camctl
