// Virtual cameras through the built library: a malformed manifest, frame
// sizes no camera can deliver, and the choice between virtual and real
// cameras by ZELK_CAMCTL_VIRTUAL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "capture_interface.h"
#include "v4l2/v4l2_backend.h"
#include "virtual/virtual_backend.h"
#include "virtual_camera_fixture.h"

namespace camtest {
namespace {

// The 22-byte file on which listing, binding and starting once hung: every
// call that reads the manifest reports the enumerator failure instead.
TEST(VirtualManifest, TheFileThatHungIsAnEnumeratorFailure) {
    TempDir dir;
    const std::string path = dir.file("hang.yml");
    {
        std::ifstream seed(std::string(CAMCTL_FUZZ_CORPUS) + "/regression-hang.yml",
                           std::ios::binary);
        ASSERT_TRUE(seed.good());
        std::ofstream(path, std::ios::binary) << seed.rdbuf();
    }
    setenv("ZELK_CAMCTL_VIRTUAL", path.c_str(), 1);
    CamApi api;
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    DeviceRecord devs[4];
    EXPECT_EQ(api.GetDeviceList(devs, 4), -5);
    ResolutionRecord res[4];
    EXPECT_EQ(api.GetResolutionList(0, res, 4), -1) << "nothing listed";
    EXPECT_EQ(api.GetCameraStatus(), 1);

    // A camera listed before the file was spoilt cannot be bound from it.
    installManifest(dir, {VirtualCamera{}}, "hang.yml");
    ASSERT_EQ(api.GetDeviceList(devs, 4), 1);
    ASSERT_EQ(api.GetResolutionList(0, res, 4), 1);
    std::ifstream seed(std::string(CAMCTL_FUZZ_CORPUS) + "/regression-hang.yml", std::ios::binary);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << seed.rdbuf();
    EXPECT_EQ(api.StartPreview(0, 0), -13);
}

// Sizes no frame can be made of make the manifest invalid when it is read:
// no device is listed (the enumerator cannot be created), so none can be
// started at such a size; the same camera without them streams.
TEST(VirtualCamera, ImpossibleFrameSizesAreRefusedWhenTheManifestIsRead) {
    TempDir dir;
    VirtualCamera cam;
    cam.colour = std::array<int, 3>{0, 0, 255};
    CamApi api;
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    DeviceRecord devs[2];
    const std::vector<Capability> impossible = {{"MJPG", 100000, 100000},
                                                {"YUY2", 2147483647, 2147483647},
                                                {"MJPG", 8193, 8193},
                                                {"YUY2", 2147483647, 1}};
    for (const Capability& size : impossible) {
        cam.capabilities = {size, {"MJPG", 64, 48}};
        installManifest(dir, {cam});
        EXPECT_EQ(api.GetDeviceList(devs, 2), -5) << size.width << " x " << size.height;
    }
    cam.capabilities = {{"MJPG", 8192, 8192}, {"MJPG", 64, 48}};
    installManifest(dir, {cam});
    ASSERT_EQ(api.GetDeviceList(devs, 2), 1);
    ResolutionRecord res[8];
    ASSERT_EQ(api.GetResolutionList(0, res, 8), 2);
    ASSERT_EQ(api.StartPreview(0, 1), 1);
    int32_t w = 0, h = 0, len = 0;
    const std::vector<unsigned char> frame = waitForQueriedFrame(api, w, h, len, 64 * 48 * 3);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(api.GetCameraStatus(), 4);
    api.StopPreview();
}

// Set but empty, the variable asks for real cameras (none in a test
// environment), never for the virtual ones of an earlier manifest.
TEST(VirtualCamera, EmptyVariableListsNoVirtualDevice) {
    TempDir dir;
    VirtualCamera cam;
    cam.name = "Only In The Manifest";
    installManifest(dir, {cam});
    CamApi api;
    DeviceRecord devs[32];
    ASSERT_EQ(api.GetDeviceList(devs, 32), 1);
    setenv("ZELK_CAMCTL_VIRTUAL", "", 1);
    const int32_t n = api.GetDeviceList(devs, 32);
    ASSERT_GE(n, 0);
    for (int32_t i = 0; i < n; ++i) EXPECT_STRNE(devs[i].friendlyName, cam.name.c_str());
}

TEST(VirtualCamera, BackendByVariable) {
    struct Row {
        const char* name;
        std::optional<std::string> value;
        bool isVirtual;
    };
    const Row rows[] = {
        {"unset", std::nullopt, false},
        {"empty", "", false},
        {"namesAManifest", "/nonexistent/camctl-test.yml", true},
        {"namesAFolder", "/", true},
    };
    for (const Row& r : rows) {
        if (r.value) {
            setenv("ZELK_CAMCTL_VIRTUAL", r.value->c_str(), 1);
        } else {
            unsetenv("ZELK_CAMCTL_VIRTUAL");
        }
        const std::unique_ptr<zelk::camctl::CaptureBackend> backend =
            zelk::camctl::makeCaptureBackend();
        ASSERT_NE(backend, nullptr) << r.name;
        EXPECT_EQ(dynamic_cast<zelk::camctl::VirtualBackend*>(backend.get()) != nullptr,
                  r.isVirtual)
            << r.name;
        EXPECT_EQ(dynamic_cast<zelk::camctl::V4l2Backend*>(backend.get()) != nullptr, !r.isVirtual)
            << r.name;
    }
}

}  // namespace
}  // namespace camtest
