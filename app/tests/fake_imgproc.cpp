// A stand-in image-processing library for binding tests that need a library
// misbehaving in a controlled way: the detector reports a diamond spanning the
// frame, the crop writes the full straightened size that diamond implies
// (larger than the frame for a wide, low frame), and the colour optimisation
// always fails. Built a second time without ZELK_CalibrateIDCard to show how
// loading stops at a missing entry point.
#include <cmath>
#include <cstring>

#include "ZELK_ImageProcessingMod.h"
#include "vellora/c_boundary.h"

extern "C" {

VELLORA_EXPORT int16_t ZELK_GetRectCornerPoint(uint8_t* data, int32_t width, int32_t height,
                                               CornerQuad* out, int32_t) {
    if (data == nullptr || out == nullptr || width <= 0 || height <= 0) return -1;
    const int32_t q[8] = {width / 2, 0,          width - 1, height / 2,
                          width / 2, height - 1, 0,         height / 2};
    std::memcpy(out->q, q, sizeof q);
    return 1;
}

VELLORA_EXPORT int16_t ZELK_CutRequestedROI(uint8_t* data, int32_t width, int32_t height,
                                            ImageBuffer* out, CornerQuad* c, int32_t, int32_t,
                                            int32_t, int32_t, int32_t) {
    if (data == nullptr || out == nullptr || c == nullptr || width <= 0 || height <= 0) return -1;
    const int32_t w = static_cast<int32_t>(std::hypot(c->q[2] - c->q[0], c->q[3] - c->q[1]));
    const int32_t h = static_cast<int32_t>(std::hypot(c->q[4] - c->q[2], c->q[5] - c->q[3]));
    std::memset(out->data, 200, static_cast<size_t>(w) * h * 3);
    out->width = w;
    out->height = h;
    return 1;
}

VELLORA_EXPORT int16_t ZELK_MulticolorOptimizeImage(uint8_t*, int32_t, int32_t, ImageBuffer*,
                                                    int32_t, int32_t, int32_t, int32_t) {
    return -1;
}

VELLORA_EXPORT int16_t ZELK_GetMoreRectPoint(uint8_t*, int32_t, int32_t, CornerQuad**, int32_t,
                                             int32_t, int32_t) {
    return -1;
}
#ifndef FAKE_WITHOUT_CALIBRATE
VELLORA_EXPORT int16_t ZELK_CalibrateIDCard(uint8_t*, int32_t, int32_t, ImageBuffer*, CornerQuad*,
                                            int32_t, int32_t, int32_t, int32_t, int32_t) {
    return -1;
}
#endif
VELLORA_EXPORT int16_t ZELK_SynthesisIDCard(uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t,
                                            ImageBuffer*, int32_t) {
    return -1;
}
VELLORA_EXPORT int16_t ZELK_SynthesisIDCardFromPath(const char*, const char*, ImageBuffer*,
                                                    int32_t) {
    return -1;
}
VELLORA_EXPORT int16_t ZELK_ResetImageStyle(uint8_t*, int32_t, int32_t, ImageBuffer*, int32_t,
                                            int32_t, int32_t, int32_t) {
    return -1;
}
VELLORA_EXPORT int16_t ZELK_ThresholdImage(uint8_t*, int32_t, int32_t, ImageBuffer*) {
    return -1;
}
VELLORA_EXPORT int16_t ZELK_SetThresholdValue(int32_t, int32_t, int32_t, int32_t) {
    return 1;
}

}  // extern "C"
