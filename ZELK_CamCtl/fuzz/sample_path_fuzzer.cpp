// libFuzzer target for the sample path: arbitrary bytes as a camera sample
// (JPEG, YUY2 or a JPEG for the bitmap grabber) at a size named by the input,
// through BufferCB, the decoders, the library's receiver and the frame slot.
//
// Input: byte 0 picks the path, bytes 1-2 the width, bytes 3-4 the height
// (little-endian, kept small), byte 5 the swap flag, the rest is the sample.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "camera_library.h"
#include "sample_grabber.h"
#include "sample_grabber_cb.h"

using namespace zelk::camctl;

namespace {

CameraLibrary& library() {
    static CameraLibrary* lib = [] {
        setenv("ZELK_CAMCTL_VIRTUAL", "/nonexistent/fuzz-manifest.json", 1);
        auto* l = new CameraLibrary;
        const CameraInitConfig config{1, 0, nullptr};
        l->init(&config);
        return l;
    }();
    return *lib;
}

// Counts the grabber's hand-ons and reads every byte (so that a short buffer
// shows up under AddressSanitizer).
class Touch : public BufferCallback {
public:
    int32_t BufferCB(double, const uint8_t* buffer, int32_t length) override {
        unsigned sum = 0;
        for (int32_t i = 0; i < length; ++i) sum += buffer[i];
        sink_ = sum;
        return 0;
    }
    volatile unsigned sink_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const int path = data[0] % 3;
    const int32_t width = (data[1] | data[2] << 8) % 1100;
    const int32_t height = (data[3] | data[4] << 8) % 900;
    const uint8_t* sample = data + 6;
    const auto length = static_cast<int32_t>(size - 6);
    // A copy of exactly the sample's size, so reads past it are caught.
    std::vector<uint8_t> bytes(sample, sample + length);
    const uint8_t* p = bytes.empty() ? nullptr : bytes.data();

    CameraLibrary& lib = library();
    lib.setSwapRB(data[5] & 1);
    if (path == 2) {
        SampleGrabber grabber;
        Touch touch;
        grabber.setMediaType(Subtype::RGB24);
        grabber.connect(Subtype::MJPG, width, height);
        grabber.setCallback(&touch);
        grabber.onSample(0.0, p, length);
        return 0;
    }
    CSampleGrabberCB receiver;
    receiver.setSize(width, height);
    receiver.setMediaKind(path == 1 ? 2 : 1);
    receiver.setReceiver(&lib);
    receiver.BufferCB(0.0, p, length);
    return 0;
}
