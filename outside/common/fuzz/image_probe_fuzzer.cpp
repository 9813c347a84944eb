// libFuzzer target for the header parser that reads every input image:
// arbitrary bytes must give a result, never a crash or an over-read, and a
// size only with a recognised format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vellora::outside::ImageInfo info = vellora::outside::probeImage(data, size);
    if (info.sizeKnown() && info.format == vellora::outside::ImageFormat::Unknown) std::abort();
    if (info.embeddableJpeg() && !info.sizeKnown()) std::abort();
    return 0;
}
