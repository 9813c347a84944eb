// The virtual-camera manifest named by ZELK_CAMCTL_VIRTUAL: devices, their
// formats, controls, frame source and fault switches (schema in README.md).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../capture_interface.h"

namespace zelk::camctl {

struct VirtualProperty {
    int32_t min = 0, max = 0, step = 1, defaultValue = 0, value = 0, flags = 2;
    int32_t capsFlags = 2;
};

struct VirtualFaults {
    bool removed = false;         // not enumerated (unplugged)
    bool noPropertyBag = false;   // enumerated, but without name or path: skipped
    bool unbindable = false;      // enumerated, cannot be bound
    bool refuseFormat = false;    // setting the capture format fails
    bool refuseProperty = false;  // every property read and write is refused
    int corruptJpegEvery = 0;     // N > 0: every Nth sample is a damaged JPEG
    int truncatedJpegEvery = 0;   // N > 0: every Nth sample is cut in half
    int wrongSizeJpegEvery = 0;   // N > 0: every Nth sample is a JPEG of another size
    int shortSampleEvery = 0;     // N > 0: every Nth sample is half its length (any format)
    int stopRefusals = 0;         // the first N stop requests do not complete
};

// One step of a sequence: an image shown for a time of the camera's own
// frame clock.
struct VirtualStep {
    std::string image;  // absolute
    double seconds = 0;
};

// The longest step a sequence may hold (a day): longer ones are typing errors.
constexpr double kMaxVirtualStepSeconds = 86400;

struct VirtualDevice {
    std::string name;
    std::string path;
    std::vector<StreamCapability> capabilities;
    double fps = 30.0;
    std::string source;                 // image file or folder, absolute
    std::vector<VirtualStep> sequence;  // instead of source: images shown in turn
    bool loop = false;                  // after the last step, start again
    bool hasColour = false;
    uint8_t colour[3] = {0, 0, 0};  // B, G, R of a solid frame
    int framesPerImage = 1;
    int jpegQuality = 90;
    int frameLimit = 0;  // 0: endless
    bool hasVideoProcAmp = true;
    bool hasCameraControl = true;
    std::map<int32_t, VirtualProperty> video;  // by platform property number
    std::map<int32_t, VirtualProperty> camera;
    VirtualFaults faults;
};

// The largest frame a virtual camera makes: 64 megapixels (192 MB decoded),
// well above any document camera. A manifest that lists a larger capability
// is invalid.
constexpr int64_t kMaxVirtualFramePixels = int64_t{1} << 26;

enum class ManifestStatus { Read, Missing, Invalid };

// Reads the manifest. A file that does not exist yields Missing (no devices);
// one that cannot be parsed or breaks the schema yields Invalid, no devices and,
// in `error`, the reason with its line and column.
ManifestStatus readVirtualManifest(const std::string& path, std::vector<VirtualDevice>& devices,
                                   std::string* error = nullptr);

// Platform property numbers of the manifest's control names; -1 when unknown.
int32_t videoPropertyNumber(const std::string& name);
int32_t cameraPropertyNumber(const std::string& name);

}  // namespace zelk::camctl
