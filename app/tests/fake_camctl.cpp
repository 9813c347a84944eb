// Stand-in camera library for the binding's load codes: every export of the
// real one, except the one a build variant leaves out. It lists one camera
// and never delivers a frame.
#define ZELK_CAMCTL_BUILDING
#include <cstring>

#include "ZELK_CamCtl.h"

extern "C" {

#ifndef FAKE_WITHOUT_INIT
int32_t ZELK_Camctl_Init(const CameraInitConfig*) {
    return 1;
}
#endif

int32_t ZELK_Camctl_GetDeviceList(DeviceRecord* out, int32_t max) {
    if (out == nullptr) return -1;
    if (max < 1) return 0;
    std::memset(out, 0, sizeof *out);
    std::strcpy(out->friendlyName, "Stand-in Camera");
    return 1;
}

int32_t ZELK_Camctl_GetResolutionList(int32_t, ResolutionRecord* out, int32_t max) {
    if (out == nullptr) return -1;
    if (max < 1) return 0;
    *out = ResolutionRecord{64, 48, 0, 1};
    return 1;
}

int32_t ZELK_Camctl_StartPreview(int32_t, int32_t) {
    return 1;
}

int32_t ZELK_Camctl_StopPreview(void) {
    return 1;
}

int32_t ZELK_Camctl_TakePhoto(const char*) {
    return 1;
}

int32_t ZELK_Camctl_Dispose(void) {
    return 1;
}

#ifndef FAKE_WITHOUT_QUERY_FRAME
int32_t ZELK_Camctl_QueryFrame(unsigned char*, int32_t*, int32_t*, int32_t*) {
    return -1;
}
#endif

int32_t ZELK_Camctl_SetVideoProp(int32_t, PropertyRecord*) {
    return 1;
}

int32_t ZELK_Camctl_GetVideoProp(int32_t, PropertyRecord*) {
    return 1;
}

int32_t ZELK_Camctl_GetCameraProp(int32_t, PropertyRecord*) {
    return 1;
}

int32_t ZELK_Camctl_SetCameraProp(int32_t, PropertyRecord*) {
    return 1;
}

int32_t ZELK_Camctl_GetCameraStatus(void) {
    return 3;
}

#ifndef FAKE_WITHOUT_BGR2RGB
int32_t ZELK_Camctl_BGR2RGB(int32_t) {
    return 1;
}
#endif

}  // extern "C"
