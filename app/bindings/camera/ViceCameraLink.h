// ViceCameraLink: the main window's second camera, driven through its own
// copy of the camera library ("ZELK_CamCtl_Vice"), loaded once by file name
// and kept loaded. Frames are fetched into a buffer of the binding's own and
// copied into the frame image only when they have the expected size.
#pragma once

#include <QImage>
#include <QLibrary>
#include <QString>

#include <cstddef>
#include <memory>

#include "ViceCameraIds.h"
#include "ZELK_CamCtl.h"

class ViceCameraLink {
public:
    // Setup results.
    enum Setup {
        Ready = 1,
        LibraryMissing = -1,  // the file does not load or lacks an export
        InitFailed = -2,
        NoViceCamera = -3,  // no listed camera has supported identifiers
        NoResolution = -4,
    };

    static constexpr int kMaxDevices = 32;
    static constexpr int kMaxResolutions = 64;

    explicit ViceCameraLink(const QString& programDir = QString());
    ~ViceCameraLink();
    ViceCameraLink(const ViceCameraLink&) = delete;
    ViceCameraLink& operator=(const ViceCameraLink&) = delete;

    // The library file in the given directory (full path).
    static QString LibraryPath(const QString& programDir);

    // Loads and initialises the library, chooses the first camera whose
    // identifiers are supported and sizes the frame image after its first
    // resolution. Later calls after success return Ready at once.
    Setup SetUp(const QList<UsbId>& supported);
    bool IsSetUp() const { return setUp_; }

    // The library's start result (1 on success); -1 before a setup.
    int Start();
    void Stop();
    bool Running() const { return running_; }

    // Fetches the latest frame into the frame image; false, leaving the image
    // as it was, when none is available or its size is not the expected one.
    bool Fetch();
    const QImage& Frame() const { return frame_; }
    // A frame has been fetched since the last start: Frame() shows the
    // camera's picture, not the blank image it was sized with.
    bool HasFrame() const { return hasFrame_; }
    int Device() const { return device_; }

private:
    QString programDir_;
    QLibrary library_;
    decltype(&ZELK_Camctl_Init) init_ = nullptr;
    decltype(&ZELK_Camctl_GetDeviceList) getDeviceList_ = nullptr;
    decltype(&ZELK_Camctl_GetResolutionList) getResolutionList_ = nullptr;
    decltype(&ZELK_Camctl_BGR2RGB) bgr2rgb_ = nullptr;
    decltype(&ZELK_Camctl_StartPreview) startPreview_ = nullptr;
    decltype(&ZELK_Camctl_QueryFrame) queryFrame_ = nullptr;
    decltype(&ZELK_Camctl_StopPreview) stopPreview_ = nullptr;
    CameraInitConfig initRecord_ = {1, 0, nullptr};
    bool loaded_ = false;
    bool setUp_ = false;
    bool running_ = false;
    bool hasFrame_ = false;
    int device_ = -1;
    int resolution_ = 0;
    QImage frame_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t bufferBytes_ = 0;
};
