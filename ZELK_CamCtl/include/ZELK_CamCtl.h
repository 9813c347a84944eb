/* ZELK_CamCtl: the camera-control library's exported interface.
 * Lists document cameras, runs one of them and hands out decoded B, G, R frames. */
#ifndef ZELK_CAMCTL_H
#define ZELK_CAMCTL_H

#include <stddef.h>
#include <stdint.h>

#if defined(ZELK_CAMCTL_BUILDING)
#define ZELK_CAMCTL_API __attribute__((visibility("default")))
#else
#define ZELK_CAMCTL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Receives every decoded frame when set in CameraInitConfig. Runs on the capture
 * thread; frame (3 bytes per pixel, packed rows) belongs to the library and is
 * valid only during the call; the callback may change it in place. The result
 * is ignored. */
typedef int32_t (*FrameCallback)(unsigned char* frame, int32_t width, int32_t height,
                                 int32_t length);

/* Stored by ZELK_Camctl_SetButtonCallBack; this library never calls it. */
typedef void (*ButtonCallback)(void);

/* Delivery mode 0: frames go to frameCallback only (ZELK_Camctl_QueryFrame
 * returns -14). Mode 1: frames go to frameCallback when set, else into the
 * library's frame slot read by ZELK_Camctl_QueryFrame. Mode 2: each
 * ZELK_Camctl_QueryFrame fetches the sample buffered after the start. */
typedef struct CameraInitConfig {
    int32_t mode;
    int32_t reserved; /* callers pass 0 */
    FrameCallback frameCallback;
} CameraInitConfig;

typedef struct DeviceRecord {
    uint16_t vid;           /* from "vid_XXXX" in devicePath, 0 when absent */
    uint16_t pid;           /* from "pid_XXXX" in devicePath, 0 when absent */
    char friendlyName[512]; /* UTF-8, NUL-terminated, at most 511 bytes */
    char devicePath[512];   /* NUL-terminated; names the device in later calls */
} DeviceRecord;

typedef struct ResolutionRecord {
    int32_t width;
    int32_t height;
    uint16_t reserved; /* always 0 */
    uint16_t format;   /* 2 = packed YUV 4:2:2 (YUY2), 1 = any other stream format */
} ResolutionRecord;

/* Set calls read value and flags; get calls fill all six. flags: 1 automatic,
 * 2 manual. */
typedef struct PropertyRecord {
    int32_t min;
    int32_t max;
    int32_t step;
    int32_t defaultValue;
    int32_t value;
    int32_t flags;
} PropertyRecord;

#ifdef __cplusplus
static_assert(sizeof(DeviceRecord) == 1028, "DeviceRecord is 1028 bytes");
static_assert(offsetof(DeviceRecord, vid) == 0, "DeviceRecord.vid");
static_assert(offsetof(DeviceRecord, pid) == 2, "DeviceRecord.pid");
static_assert(offsetof(DeviceRecord, friendlyName) == 4, "DeviceRecord.friendlyName");
static_assert(offsetof(DeviceRecord, devicePath) == 516, "DeviceRecord.devicePath");
static_assert(sizeof(ResolutionRecord) == 12, "ResolutionRecord is 12 bytes");
static_assert(offsetof(ResolutionRecord, height) == 4, "ResolutionRecord.height");
static_assert(offsetof(ResolutionRecord, reserved) == 8, "ResolutionRecord.reserved");
static_assert(offsetof(ResolutionRecord, format) == 10, "ResolutionRecord.format");
static_assert(sizeof(PropertyRecord) == 24, "PropertyRecord is 24 bytes");
static_assert(offsetof(PropertyRecord, flags) == 20, "PropertyRecord.flags");
static_assert(offsetof(CameraInitConfig, reserved) == 4, "CameraInitConfig.reserved");
static_assert(offsetof(CameraInitConfig, frameCallback) == 8, "CameraInitConfig.frameCallback");
static_assert(sizeof(CameraInitConfig) == (sizeof(void*) == 8 ? 16 : 12),
              "CameraInitConfig: two int32 and a pointer of natural size");
#else
_Static_assert(sizeof(DeviceRecord) == 1028, "DeviceRecord is 1028 bytes");
_Static_assert(sizeof(ResolutionRecord) == 12, "ResolutionRecord is 12 bytes");
_Static_assert(sizeof(PropertyRecord) == 24, "PropertyRecord is 24 bytes");
_Static_assert(offsetof(CameraInitConfig, frameCallback) == 8, "CameraInitConfig.frameCallback");
#endif

/* Copies *config into the library and installs the library's frame receiver.
 * Returns 1; -1 when config is null (nothing changes). Does not list devices. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_Init(const CameraInitConfig* config);

/* Lists the cameras (at most 32) and copies min(found, max) records to out.
 * Returns that number (0 when max <= 0); -1 when out is null; -5 when the
 * device enumerator cannot be created. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_GetDeviceList(DeviceRecord* out, int32_t max);

/* Lists the stream formats of listed device `device` (negative taken as 0), at
 * most 64, in the driver's order, and copies min(found, max) records to out.
 * Returns that number; -1 when no device is listed or out is null; -2 when
 * device >= device count; -6 or -7 when the device cannot be enumerated or bound. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_GetResolutionList(int32_t device, ResolutionRecord* out,
                                                      int32_t max);

/* Starts device `device` with entry `resolution` of the last resolution list
 * (negative indexes taken as 0). Returns 1; -4 while previewing; -2 / -3 for an
 * index out of range; -7, -8, -13 when the device cannot be bound; -10 when the
 * stream cannot be connected; -12 when the device refuses the format. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_StartPreview(int32_t device, int32_t resolution);

/* Stops the running preview, if any. Returns 1. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_StopPreview(void);

/* Returns -1 when path is null or empty, else 1. Captures nothing. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_TakePhoto(const char* path);

/* Copies the latest frame to dst (caller-allocated, at least the length) and
 * writes its width, height and byte length. Returns 1; -14 in delivery mode 0;
 * -1 when a pointer is null, no configuration is stored or no frame is available. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_QueryFrame(unsigned char* dst, int32_t* width, int32_t* height,
                                               int32_t* length);

/* Delivers R, G, B instead of B, G, R when the low byte of flag is nonzero. Returns 1. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_BGR2RGB(int32_t flag);

/* Swaps the first and third byte of rows x cols 3-byte pixels of buf in place.
 * Returns 1; -1 when a number is <= 0 or buf is null. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_RGB2BGR_Data(int32_t rows, int32_t cols, int32_t channels,
                                                 unsigned char* buf);

/* Re-lays packed rows of width x 3 bytes into rows whose stride is a multiple of
 * 4. Returns 0 (rows already aligned: length bytes copied), the pad (1..3) per
 * row, or -1 when a number is <= 0 or a pointer is null. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_AutoAddStrote(int32_t width, int32_t height, int32_t length,
                                                  const unsigned char* src, unsigned char* dst);

/* Stores callback when not null (a null keeps the stored one). Returns 1. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_SetButtonCallBack(ButtonCallback callback);

/* Image controls, id 0..10: brightness, contrast, hue, saturation, sharpness,
 * gamma, colour enable, white balance, backlight compensation, gain, power-line
 * frequency. Returns 1; -1 for a null record or an unknown id; -15 when no
 * camera is running; -16 when a read is refused; -17 when a write is refused. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_SetVideoProp(int32_t id, PropertyRecord* record);
ZELK_CAMCTL_API int32_t ZELK_Camctl_GetVideoProp(int32_t id, PropertyRecord* record);

/* Camera controls, id 0..6: pan, tilt, roll, zoom, exposure, iris, focus.
 * Returns 1; -1 for a null record or an unknown id; -15 when no camera is
 * running; -16 when the device refuses the read or the write. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_SetCameraProp(int32_t id, PropertyRecord* record);
ZELK_CAMCTL_API int32_t ZELK_Camctl_GetCameraProp(int32_t id, PropertyRecord* record);

/* 0 not initialised; 1 no camera, or the camera in use is gone; 2 the last
 * start or frame fetch failed; 3 present, not previewing; 4 previewing. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_GetCameraStatus(void);

/* Clears the initialised state and releases the frame slot. Does not stop a
 * running preview. Returns 1. */
ZELK_CAMCTL_API int32_t ZELK_Camctl_Dispose(void);

#ifdef __cplusplus
}
#endif

#endif /* ZELK_CAMCTL_H */
