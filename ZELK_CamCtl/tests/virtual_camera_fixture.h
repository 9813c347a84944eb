// Test support: virtual-camera manifests written into a temporary folder, and
// the library's exports resolved from a built copy.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "ZELK_CamCtl.h"
#include "loaded_library.h"

namespace camtest {

// A folder under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Capability {
    std::string format;  // "MJPG", "YUY2", "RGB24"
    int width;
    int height;
};

// One device of a manifest; `extra` is spliced into the device's JSON object
// (properties, faults, ...), e.g. "\"faults\": {\"removed\": 1}".
struct VirtualCamera {
    std::string name = "Test Camera";
    std::string path = "usb#vid_1d6b&pid_0102#test#/dev/video-test0";
    std::vector<Capability> capabilities = {{"MJPG", 64, 48}};
    double fps = 500;
    std::optional<std::array<int, 3>> colour;  // B, G, R
    std::string source;
    int framesPerImage = 1;
    int frameLimit = 0;
    std::string extra;
};

std::string jsonEscape(const std::string& text);
std::string manifestJson(const std::vector<VirtualCamera>& cameras);

// Writes the manifest to dir/name and points ZELK_CAMCTL_VIRTUAL at it.
std::string installManifest(const TempDir& dir, const std::vector<VirtualCamera>& cameras,
                            const std::string& name = "manifest.json");

// Writes a B, G, R image as a binary PPM file, byte by byte: lossless, and
// the test itself never enters OpenCV's image writers (nor the GDAL driver
// registration they begin with, which ThreadSanitizer reports).
void writeImage(const std::string& path, const cv::Mat& bgr);

// Writes `count` small solid images to dir/<folder>/, image k having every
// channel at grey level k * 16: a frame's first byte then names the sample.
std::string writeCounterImages(const TempDir& dir, const std::string& folder, int count);
// The image index a decoded grey level stands for.
int counterIndex(int greyLevel);

// The exports of one loaded copy.
struct CamApi {
    explicit CamApi(const std::string& baseName = "ZELK_CamCtl");
    vellora::testing::LoadedLibrary lib;
    decltype(&ZELK_Camctl_Init) Init;
    decltype(&ZELK_Camctl_GetDeviceList) GetDeviceList;
    decltype(&ZELK_Camctl_GetResolutionList) GetResolutionList;
    decltype(&ZELK_Camctl_StartPreview) StartPreview;
    decltype(&ZELK_Camctl_StopPreview) StopPreview;
    decltype(&ZELK_Camctl_TakePhoto) TakePhoto;
    decltype(&ZELK_Camctl_QueryFrame) QueryFrame;
    decltype(&ZELK_Camctl_BGR2RGB) BGR2RGB;
    decltype(&ZELK_Camctl_RGB2BGR_Data) RGB2BGR_Data;
    decltype(&ZELK_Camctl_AutoAddStrote) AutoAddStrote;
    decltype(&ZELK_Camctl_SetButtonCallBack) SetButtonCallBack;
    decltype(&ZELK_Camctl_SetVideoProp) SetVideoProp;
    decltype(&ZELK_Camctl_GetVideoProp) GetVideoProp;
    decltype(&ZELK_Camctl_SetCameraProp) SetCameraProp;
    decltype(&ZELK_Camctl_GetCameraProp) GetCameraProp;
    decltype(&ZELK_Camctl_GetCameraStatus) GetCameraStatus;
    decltype(&ZELK_Camctl_Dispose) Dispose;

    // Init with {mode, 0, callback}, list devices, list the resolutions of
    // `device` and start entry `resolution`; the start's result.
    int32_t openCamera(int32_t mode, FrameCallback callback = nullptr, int32_t device = 0,
                       int32_t resolution = 0);
};

// Polls pred every few milliseconds until it holds or a generous deadline
// passes; the result of the last poll.
bool waitFor(const std::function<bool()>& pred,
             std::chrono::milliseconds deadline = std::chrono::seconds(30));

// Queries frames until one is returned; its bytes, or empty on the deadline.
std::vector<unsigned char> waitForQueriedFrame(CamApi& api, int32_t& width, int32_t& height,
                                               int32_t& length, size_t capacity);

}  // namespace camtest
