// CCameraInterface: one camera driven through one loaded copy of the camera
// library, which is loaded by file name from the program directory at run time.
// Every call into the library runs on the instance's camera thread; the
// public calls carry themselves over and wait. Frames for a live picture are
// fetched there without waiting (RequestFrame, FrameReady, TakeFrame).
#pragma once

#include <QImage>
#include <QLibrary>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "CameraThread.h"
#include "ZELK_CamCtl.h"

class CCameraInterface : public QObject {
    Q_OBJECT

public:
    // Which copy of the camera library an instance binds: each file keeps a
    // state of its own, so each role drives its own camera.
    enum class Role {
        MainCamera,  // ZELK_CamCtl: the document camera
        FaceCamera,  // ZELK_CamCtlExt: the face-comparison panel
        ViceCamera,  // ZELK_CamCtl_Vice: the main window's second-camera preview
    };

    // Load results: 1, -1 for a library file that cannot be loaded, else the
    // code of the first export that cannot be resolved. The codes are those
    // the callers already know, duplicates included.
    enum {
        Loaded = 1,
        LibraryMissing = -1,
        MissingInit = -2,
        MissingGetDeviceList = -3,
        MissingGetResolutionList = -4,
        MissingStartPreview = -5,
        MissingStopPreview = -6,
        MissingTakePhoto = -7,
        MissingDispose = -8,
        MissingQueryFrame = -9,
        MissingGetCameraProp = -10,
        MissingSetCameraProp = -11,
        MissingSetVideoProp = -13,
        MissingGetVideoProp = -14,
        MissingGetCameraStatus = -13,
        MissingBGR2RGB = -14,
    };

    static constexpr int kMaxDevices = 8;
    static constexpr int kMaxResolutions = 32;
    static constexpr std::size_t kFrameBufferBytes = std::size_t(40) << 20;

    // programDir: where the library files are looked for; empty means the
    // directory of the running program.
    explicit CCameraInterface(const QString& programDir = QString(), QObject* parent = nullptr);
    ~CCameraInterface() override;

    CCameraInterface(const CCameraInterface&) = delete;
    CCameraInterface& operator=(const CCameraInterface&) = delete;

    // The library file of a role in the given directory (full path).
    static QString LibraryPath(const QString& programDir, Role role);

    // false: the document camera (ZELK_CamCtl), true: the face-comparison
    // panel (ZELK_CamCtlExt).
    int Load(bool secondCamera);
    int Load(Role role);

    // Init with delivery mode 1 and no frame callback; -1 when not bound.
    int Initialise();

    // Friendly names in the library's order; empty on failure.
    QStringList DeviceNames();
    // "width*height" texts of the device's stream formats, each once, in the
    // library's order. Also records the largest resolution.
    QStringList Resolutions(int device);
    // "MJPG", "YUY2" or "UnKnow" for each format code of the last resolution
    // query, each once, in order of first appearance.
    QStringList Formats() const;

    // Starts the device with the first entry of the last resolution query
    // that has exactly this size and format code; -1 when none has.
    int Start(int device, int width, int height, int format);
    int Stop();

    // The latest frame in RGB888, or null. The image stays owned by this
    // object and is replaced by the next call. A pending photo is
    // delivered from the frame this call fetches.
    QImage* CurrentFrame();
    // The frame the last successful CurrentFrame or TakeFrame gave (null
    // before one). Each frame is an image of its own, never written again
    // while anybody shares it: a copy of this one stays as it is.
    const QImage& LastFrame() const { return currentFrame_; }

    // Turns a fetched frame into the picture a view paints; runs on the
    // camera thread.
    using FramePreparer = std::function<QImage(const QImage& frame)>;
    // Fetches the next frame on the camera thread, prepares its picture
    // there, and announces it with FrameReady. While a fetch is still on its
    // way nothing more is asked for (false): fetches never queue up.
    bool RequestFrame(FramePreparer prepare = FramePreparer());
    // Takes the newest fetched frame, which becomes LastFrame, and its
    // prepared picture; false when none came since the last call. A frame
    // nobody took is replaced by the next one. A pending photo asked for
    // before the frame was requested is delivered from it.
    bool TakeFrame(QImage* prepared = nullptr);
    // Frames fetched on request that were replaced before anybody took them.
    quint64 FramesReplaced() const { return framesReplaced_.load(); }

    // The next fetched frame is copied and sent with OnTakePhoto; -1 when
    // the library is not bound.
    int RequestPhoto();
    // The frame fetched last is copied and sent with OnTakePhoto at once (a
    // picture already judged at rest); before the first frame, as
    // RequestPhoto. -1 when the library is not bound.
    int TakePhotoNow();

    // The library's result; the out-values are written only when it is > 0.
    int GetVideoProperty(int property, int* min, int* max, int* defaultValue, int* value,
                         int* flags);
    int GetCameraProperty(int property, int* min, int* max, int* defaultValue, int* value,
                          int* flags);
    int SetVideoProperty(int property, int value, int flags);
    int SetCameraProperty(int property, int value, int flags);

    // The library's camera status: 1 the camera in use is gone, 2 its stream
    // failed, 3 present and idle, 4 previewing; -1 when not bound.
    int Status();
    enum StatusCode { StatusGone = 1, StatusFailed = 2, StatusIdle = 3, StatusPreviewing = 4 };

    bool Running() const { return running_; }
    int CurrentDevice() const { return currentDevice_; }
    int DeviceCount() const { return deviceCount_; }
    int ResolutionCount() const { return resolutionCount_; }
    void LargestResolution(int* width, int* height) const;
    bool PhotoPending() const { return photoPending_; }

    // Names a format code as the lists show it.
    static QString FormatName(int format);

signals:
    // The frame that followed RequestPhoto; the receiver owns the QImage
    // object, which shares the frame's pixels (it is never written again).
    void OnTakePhoto(QImage* image);
    // A requested frame is ready for TakeFrame; sent from the camera thread.
    void FrameReady();

private:
    // Sends the current frame with OnTakePhoto; with nobody listening
    // nothing is sent.
    void sendPhoto();
    // Camera thread: one frame from the library into an image of its own,
    // or null.
    QImage fetchFrame();
    // Camera thread: an image of this size that nobody else holds, from the
    // recycled ones when one is free.
    QImage& recycledFrame(int width, int height);
    // Drops the frame fetched but not taken yet.
    void dropReadyFrame();

    struct Exports {
        decltype(&ZELK_Camctl_Init) init = nullptr;
        decltype(&ZELK_Camctl_GetDeviceList) getDeviceList = nullptr;
        decltype(&ZELK_Camctl_GetResolutionList) getResolutionList = nullptr;
        decltype(&ZELK_Camctl_StartPreview) startPreview = nullptr;
        decltype(&ZELK_Camctl_StopPreview) stopPreview = nullptr;
        decltype(&ZELK_Camctl_TakePhoto) takePhoto = nullptr;
        decltype(&ZELK_Camctl_Dispose) dispose = nullptr;
        decltype(&ZELK_Camctl_QueryFrame) queryFrame = nullptr;
        decltype(&ZELK_Camctl_SetVideoProp) setVideoProp = nullptr;
        decltype(&ZELK_Camctl_GetVideoProp) getVideoProp = nullptr;
        decltype(&ZELK_Camctl_GetCameraProp) getCameraProp = nullptr;
        decltype(&ZELK_Camctl_SetCameraProp) setCameraProp = nullptr;
        decltype(&ZELK_Camctl_GetCameraStatus) getCameraStatus = nullptr;
        decltype(&ZELK_Camctl_BGR2RGB) bgr2rgb = nullptr;
    };

    int bindExports();
    int getProperty(decltype(&ZELK_Camctl_GetVideoProp) getter, const char* missingMessage,
                    int property, int* min, int* max, int* defaultValue, int* value, int* flags);
    int setProperty(decltype(&ZELK_Camctl_SetVideoProp) setter, const char* missingMessage,
                    int property, int value, int flags);

    QString programDir_;
    QLibrary library_;
    Exports api_;
    CameraInitConfig initRecord_ = {1, 0, nullptr};
    DeviceRecord devices_[kMaxDevices] = {};
    ResolutionRecord resolutions_[kMaxResolutions] = {};
    bool photoPending_ = false;
    bool running_ = false;
    int deviceCount_ = 0;
    int resolutionCount_ = 0;
    int currentDevice_ = -1;
    int largestWidth_ = 0;
    int largestHeight_ = 0;
    // Camera thread only: the library's copy target and the frames recycled
    // once nobody shares them.
    std::unique_ptr<unsigned char[]> frameBuffer_;
    static constexpr int kRecycledFrames = 3;
    QImage recycled_[kRecycledFrames];
    int nextRecycled_ = 0;

    QImage currentFrame_;
    quint64 requests_ = 0;    // frames requested so far
    quint64 photoAfter_ = 0;  // a pending photo comes from a later request
    std::atomic<bool> fetching_{false};
    std::atomic<quint64> framesReplaced_{0};
    struct ReadyFrame {
        QImage frame;
        QImage prepared;
        quint64 request = 0;
    };
    std::mutex readyLock_;
    ReadyFrame ready_;  // guarded by readyLock_

    // Last: it is joined before the members its work uses go.
    CameraThread thread_;
};
