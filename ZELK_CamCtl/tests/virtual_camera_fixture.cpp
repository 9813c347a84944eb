// Test support for virtual cameras and loaded library copies.
#include "virtual_camera_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <opencv2/core.hpp>

namespace camtest {

// Prepares virtual cameras for tests and drives a loaded copy of the library. installManifest
// turns camera descriptions into JSON, puts the file in a TempDir and names it in an environment
// variable, so it has to run before the library looks there. CamApi then binds the exports, and
// openCamera takes them through initialising, listing and starting in that order. Counter images
// carry their index in their grey level, which counterIndex recovers from a received frame.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "camctl-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable string; the path is
    // kept only once the folder exists.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// Puts a backslash before quotes and backslashes and passes everything else through, so the text
// must not contain line breaks or other control characters.
std::string jsonEscape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string manifestJson(const std::vector<VirtualCamera>& cameras) {
    std::ostringstream s;
    s << "{\n  \"devices\": [\n";
    for (size_t i = 0; i < cameras.size(); ++i) {
        const VirtualCamera& c = cameras[i];
        s << "    {\"name\": \"" << jsonEscape(c.name) << "\", \"path\": \"" << jsonEscape(c.path)
          << "\", \"fps\": " << c.fps << ", \"framesPerImage\": " << c.framesPerImage
          << ", \"frameLimit\": " << c.frameLimit << ",\n     \"capabilities\": [";
        for (size_t k = 0; k < c.capabilities.size(); ++k) {
            const Capability& cap = c.capabilities[k];
            s << (k ? ", " : "") << "{\"format\": \"" << cap.format
              << "\", \"width\": " << cap.width << ", \"height\": " << cap.height << "}";
        }
        s << "]";
        if (c.colour) {
            s << ", \"colour\": [" << (*c.colour)[0] << ", " << (*c.colour)[1] << ", "
              << (*c.colour)[2] << "]";
        }
        if (!c.source.empty()) s << ", \"source\": \"" << jsonEscape(c.source) << "\"";
        // The text goes in unescaped after a comma, so it must be complete JSON members without a
        // leading comma.
        if (!c.extra.empty()) s << ",\n     " << c.extra;
        // JSON allows no comma after the last element. An empty camera list still gives a valid,
        // empty array.
        s << "}" << (i + 1 < cameras.size() ? "," : "") << "\n";
    }
    s << "  ]\n}\n";
    return s.str();
}

std::string installManifest(const TempDir& dir, const std::vector<VirtualCamera>& cameras,
                            const std::string& name) {
    const std::string path = dir.file(name);
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename puts the file in
        // place.
        std::ofstream out(tmp);
        out << manifestJson(cameras);
    }
    // Replaced in one step, so a reader never sees half a file.
    std::rename(tmp.c_str(), path.c_str());
    // The variable stays set after the folder is gone, so a later test has to install its own
    // manifest.
    setenv("ZELK_CAMCTL_VIRTUAL", path.c_str(), 1);
    return path;
}

void writeImage(const std::string& path, const cv::Mat& bgr) {
    if (bgr.type() != CV_8UC3) throw std::runtime_error("writeImage takes 8-bit B, G, R images");
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << bgr.cols << " " << bgr.rows << "\n255\n";
    std::vector<char> row(static_cast<size_t>(bgr.cols) * 3);
    for (int y = 0; y < bgr.rows; ++y) {
        // The row pointer is fetched anew for each y, so images whose rows do not lie back to back
        // in memory work too.
        const uint8_t* p = bgr.ptr<uint8_t>(y);
        for (int x = 0; x < bgr.cols; ++x) {  // the file holds R, G, B
            row[x * 3] = static_cast<char>(p[x * 3 + 2]);
            row[x * 3 + 1] = static_cast<char>(p[x * 3 + 1]);
            row[x * 3 + 2] = static_cast<char>(p[x * 3]);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    // Stream errors persist, so this one check also catches a file that could not be opened.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string writeCounterImages(const TempDir& dir, const std::string& folder, int count) {
    const std::string path = dir.file(folder);
    ::mkdir(path.c_str(), 0700);
    for (int k = 0; k < count; ++k) {
        char name[32];
        // The two digits keep alphabetical and numerical order the same for up to 100 images.
        std::snprintf(name, sizeof name, "/frame%02d.ppm", k);
        // Levels saturate at 255, so indices stay distinct only up to 16: image 15 has level 240,
        // while 16 and everything above get 255.
        writeImage(path + name, cv::Mat(16, 16, CV_8UC3, cv::Scalar::all(k * 16)));
    }
    return path;
}

int counterIndex(int greyLevel) {
    // Rounds to the nearest multiple of 16, which absorbs small changes from lossy compression:
    // levels 40 to 55 all give 3, and 56 gives 4.
    return (greyLevel + 8) / 16;
}

namespace {
// Fn is deduced from the member being filled, so each symbol gets the type that the header
// declares for it.
template <typename Fn>
void resolve(const vellora::testing::LoadedLibrary& lib, Fn*& fn, const char* name) {
    fn = lib.symbol<Fn>(name);
}
}  // namespace

CamApi::CamApi(const std::string& baseName) : lib(baseName) {
    resolve(lib, Init, "ZELK_Camctl_Init");
    resolve(lib, GetDeviceList, "ZELK_Camctl_GetDeviceList");
    resolve(lib, GetResolutionList, "ZELK_Camctl_GetResolutionList");
    resolve(lib, StartPreview, "ZELK_Camctl_StartPreview");
    resolve(lib, StopPreview, "ZELK_Camctl_StopPreview");
    resolve(lib, TakePhoto, "ZELK_Camctl_TakePhoto");
    resolve(lib, QueryFrame, "ZELK_Camctl_QueryFrame");
    resolve(lib, BGR2RGB, "ZELK_Camctl_BGR2RGB");
    resolve(lib, RGB2BGR_Data, "ZELK_Camctl_RGB2BGR_Data");
    resolve(lib, AutoAddStrote, "ZELK_Camctl_AutoAddStrote");
    resolve(lib, SetButtonCallBack, "ZELK_Camctl_SetButtonCallBack");
    resolve(lib, SetVideoProp, "ZELK_Camctl_SetVideoProp");
    resolve(lib, GetVideoProp, "ZELK_Camctl_GetVideoProp");
    resolve(lib, SetCameraProp, "ZELK_Camctl_SetCameraProp");
    resolve(lib, GetCameraProp, "ZELK_Camctl_GetCameraProp");
    resolve(lib, GetCameraStatus, "ZELK_Camctl_GetCameraStatus");
    resolve(lib, Dispose, "ZELK_Camctl_Dispose");
}

int32_t CamApi::openCamera(int32_t mode, FrameCallback callback, int32_t device,
                           int32_t resolution) {
    const CameraInitConfig config{mode, 0, callback};
    if (Init(&config) != 1) return -100;
    DeviceRecord devices[32];
    // The comparison also catches an empty list or a negative result, as long as the index is not
    // negative. The distinct codes show which step failed.
    if (GetDeviceList(devices, 32) <= device) return -101;
    ResolutionRecord res[64];
    if (GetResolutionList(device, res, 64) <= resolution) return -102;
    return StartPreview(device, resolution);
}

bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last poll after the deadline catches a condition that came true during the final sleep,
    // and means pred runs at least once even with a deadline of zero.
    return pred();
}

std::vector<unsigned char> waitForQueriedFrame(CamApi& api, int32_t& width, int32_t& height,
                                               int32_t& length, size_t capacity) {
    // QueryFrame is not told the size of the buffer, so capacity must cover the largest possible
    // frame. The result keeps that full size; only the first length bytes belong to the frame.
    std::vector<unsigned char> frame(capacity);
    const bool got =
        waitFor([&] { return api.QueryFrame(frame.data(), &width, &height, &length) == 1; });
    if (!got) frame.clear();
    return frame;
}

}  // namespace camtest
