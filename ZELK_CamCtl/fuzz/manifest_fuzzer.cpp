// libFuzzer target for the virtual-camera manifest reader: arbitrary bytes
// as a YAML or JSON manifest file, written to a temporary file that is removed
// again after each input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "virtual/virtual_manifest.h"

namespace {

std::string temporaryPath() {
    const char* dir = std::getenv("TMPDIR");
    const std::string base = dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
    return base + "/camctl-manifest-fuzz-" + std::to_string(getpid()) + ".yml";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = temporaryPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) == 0 && written) {
        std::vector<zelk::camctl::VirtualDevice> devices;
        std::string error;
        zelk::camctl::readVirtualManifest(path, devices, &error);
    }
    std::remove(path.c_str());
    return 0;
}
