// The exported C interface: argument checks in the documented order, the
// per-copy state, and no exception past the boundary.
#include <algorithm>
#include <cstring>

#include "ZELK_CamCtl.h"
#include "camera_library.h"
#include "vellora/c_boundary.h"

using zelk::camctl::CameraLibrary;

namespace {

// One per loaded copy: created on first use, torn down at unload.
CameraLibrary& library() {
    // Initialisation of a local static is thread-safe, and one that throws is tried again on the
    // next call. The exports call library() inside their lambdas, so the constructor runs within
    // guardedCall too.
    static CameraLibrary instance;
    return instance;
}

}  // namespace

extern "C" {

VELLORA_EXPORT int32_t ZELK_Camctl_Init(const CameraInitConfig* config) {
    return vellora::guardedCall<int32_t>(-1, [&] { return library().init(config); });
}

// Neither out nor max is checked at this level; both reach the library as the caller gave them.
VELLORA_EXPORT int32_t ZELK_Camctl_GetDeviceList(DeviceRecord* out, int32_t max) {
    return vellora::guardedCall<int32_t>(-1, [&] { return library().getDeviceList(out, max); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_GetResolutionList(int32_t device, ResolutionRecord* out,
                                                     int32_t max) {
    return vellora::guardedCall<int32_t>(
        -1, [&] { return library().getResolutionList(device, out, max); });
}

// The two indexes are passed on as they come, so range checks belong to the library and not to
// this layer.
VELLORA_EXPORT int32_t ZELK_Camctl_StartPreview(int32_t device, int32_t resolution) {
    return vellora::guardedCall<int32_t>(
        -1, [&] { return library().startPreview(device, resolution); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_StopPreview(void) {
    return vellora::guardedCall<int32_t>(1, [&] { return library().stopPreview(); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_TakePhoto(const char* path) {
    if (path == nullptr || path[0] == '\0') return -1;
    return 1;
}

VELLORA_EXPORT int32_t ZELK_Camctl_QueryFrame(unsigned char* dst, int32_t* width, int32_t* height,
                                              int32_t* length) {
    return vellora::guardedCall<int32_t>(
        -1, [&] { return library().queryFrame(dst, width, height, length); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_BGR2RGB(int32_t flag) {
    return vellora::guardedCall<int32_t>(1, [&] { return library().setSwapRB(flag); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_RGB2BGR_Data(int32_t rows, int32_t cols, int32_t channels,
                                                unsigned char* buf) {
    if (rows <= 0 || cols <= 0 || channels <= 0 || buf == nullptr) return -1;
    // One factor is widened before multiplying: 50000 rows of 50000 columns make 2.5 billion
    // pixels, more than an int32 holds.
    zelk::camctl::swapFirstAndThird(buf, static_cast<int64_t>(rows) * cols);
    return 1;
}

VELLORA_EXPORT int32_t ZELK_Camctl_AutoAddStrote(int32_t width, int32_t height, int32_t length,
                                                 const unsigned char* src, unsigned char* dst) {
    // The result has three meanings: -1 for refused arguments, 0 when rows needed no padding, and
    // 1 to 3 for the padding bytes added to each row.
    if (width <= 0 || height <= 0 || length <= 0 || src == nullptr || dst == nullptr) return -1;
    const int64_t rowBytes = static_cast<int64_t>(width) * 3;
    // Rows that are already a multiple of 4 bytes, such as 640 x 3 = 1920, are copied in one
    // block. This branch goes by length alone and ignores height, so dst must hold length bytes.
    if (rowBytes % 4 == 0) {
        std::memcpy(dst, src, static_cast<size_t>(length));
        return 0;
    }
    // The remainder is 1 to 3 here, so pad is too. Width 641 gives 1923 bytes, remainder 3 and pad
    // 1; width 643 gives 1929 bytes, remainder 1 and pad 3.
    const int64_t pad = 4 - rowBytes % 4;
    // Rows are read only as far as the source's length reaches.
    const int64_t rows = std::min<int64_t>(height, length / rowBytes);
    // Source rows are packed while destination rows start every rowBytes + pad bytes. With width
    // 2, height 3 and length 13, rowBytes is 6, pad is 2 and rows is 2: the rows land at offsets 0
    // and 8, and the 13th byte is left out. The padding bytes are not written and keep what dst
    // held. The buffers must not overlap, as memcpy requires.
    for (int64_t r = 0; r < rows; ++r) {
        std::memcpy(dst + r * (rowBytes + pad), src + r * rowBytes, static_cast<size_t>(rowBytes));
    }
    return static_cast<int32_t>(pad);
}

VELLORA_EXPORT int32_t ZELK_Camctl_SetButtonCallBack(ButtonCallback callback) {
    return vellora::guardedCall<int32_t>(1, [&] { return library().setButtonCallback(callback); });
}

// The flag passed to videoProperty selects setting (true) or getting (false), and cameraProperty
// takes the same flag. This export hands guardedCall -17, while the other three property exports
// hand it -16.
VELLORA_EXPORT int32_t ZELK_Camctl_SetVideoProp(int32_t id, PropertyRecord* record) {
    return vellora::guardedCall<int32_t>(-17,
                                         [&] { return library().videoProperty(true, id, record); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_GetVideoProp(int32_t id, PropertyRecord* record) {
    return vellora::guardedCall<int32_t>(
        -16, [&] { return library().videoProperty(false, id, record); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_SetCameraProp(int32_t id, PropertyRecord* record) {
    return vellora::guardedCall<int32_t>(
        -16, [&] { return library().cameraProperty(true, id, record); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_GetCameraProp(int32_t id, PropertyRecord* record) {
    return vellora::guardedCall<int32_t>(
        -16, [&] { return library().cameraProperty(false, id, record); });
}

VELLORA_EXPORT int32_t ZELK_Camctl_GetCameraStatus(void) {
    return vellora::guardedCall<int32_t>(1, [&] { return library().cameraStatus(); });
}

// This ends the library's work but not the object: the static instance stays, and later exports
// reach the same one.
VELLORA_EXPORT int32_t ZELK_Camctl_Dispose(void) {
    return vellora::guardedCall<int32_t>(1, [&] { return library().dispose(); });
}

}  // extern "C"
