// libFuzzer target for the virtual-camera manifest reader: arbitrary bytes
// as a YAML or JSON manifest file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "virtual/virtual_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/camctl-manifest-fuzz-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::vector<zelk::camctl::VirtualDevice> devices;
    zelk::camctl::readVirtualManifest(path, devices);
    return 0;
}
