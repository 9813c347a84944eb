// CCameraInterface: binding, device and resolution tables, preview control,
// frame fetching and the photo hand-off.
#include "CCameraInterface.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaMethod>

#include <cstring>

#include "LibrarySymbol.h"
#include "LogCategories.h"
#include "vellora/library_name.h"

namespace {

// The main role leaves the switch by break and shares the final return, which also answers for a
// value outside the enum.
const char* baseName(CCameraInterface::Role role) {
    switch (role) {
        case CCameraInterface::Role::FaceCamera:
            return "ZELK_CamCtlExt";
        case CCameraInterface::Role::ViceCamera:
            return "ZELK_CamCtl_Vice";
        case CCameraInterface::Role::MainCamera:
            break;
    }
    return "ZELK_CamCtl";
}

// The debug texts keep the names the callers have always logged, which for
// three exports differ from the export's own name.
constexpr const char* kNoInit = "Can not load API ZELK_Camctl_Init!\n\r";
constexpr const char* kNoGetDeviceList = "Can not load API ZELK_Camctl_GetDeviceList!\n\r";
constexpr const char* kNoGetResolutionList = "Can not load API ZELK_Camctl_GetResolutionList!\n\r";
constexpr const char* kNoStartPreview = "Can not load API ZELK_Camctl_StartPreview!\n\r";
constexpr const char* kNoStopPreview = "Can not load API ZELK_Camctl_StopPreview!\n\r";
constexpr const char* kNoTakePhoto = "Can not load API ZELK_Camctl_TakePhoto!\n\r";
constexpr const char* kNoDispose = "Can not load API ZELK_Camctl_Dispose!\n\r";
constexpr const char* kNoQueryFrame = "Can not load API ZELK_Camctl_QueryFrame!\n\r";
constexpr const char* kNoSetVideoProp = "Can not load API ZELK_Camctl_SetVideoProp!\n\r";
constexpr const char* kNoGetVideoProp = "Can not load API ZELK_Camctl_GetVideoProp!\n\r";
// This text and the next say CamProp, while the exports looked up are ZELK_Camctl_GetCameraProp
// and ZELK_Camctl_SetCameraProp.
constexpr const char* kNoGetCameraProp = "Can not load API ZELK_Camctl_GetCamProp!\n\r";
constexpr const char* kNoSetCameraProp = "Can not load API ZELK_Camctl_SetCamProp!\n\r";
constexpr const char* kNoGetCameraStatus = "Can not load API ZELK_Camctl_GetCameraStatus!\n\r";
constexpr const char* kNoBGR2RGB = "Can not load API ZELK_Camctl_RGB2BGR!\n\r";

// Fn is deduced from the slot, whose type comes from the export's declaration in ZELK_CamCtl.h.
// The compiler cannot check the name string against it, so each name must be paired with its slot
// by hand.
template <typename Fn>
bool resolve(QLibrary& library, const char* name, Fn& slot, const char* missingMessage) {
    return ResolveSymbol(library, name, slot, lcCamera(), missingMessage);
}

// Width and height of a record are unsigned for display and comparison of
// areas.
quint64 area(const ResolutionRecord& r) {
    // Both factors are widened before multiplying: 65536 by 65536 would wrap to 0 in 32 bits.
    return quint64(quint32(r.width)) * quint64(quint32(r.height));
}

}  // namespace

CCameraInterface::CCameraInterface(const QString& programDir, QObject* parent)
    : QObject(parent),
      programDir_(programDir),
      // Allocated once, not value-initialised: pages are touched only by
      // the frames that fill them.
      frameBuffer_(new unsigned char[kFrameBufferBytes]) {}

// The library stays loaded: QLibrary does not unload on destruction, and a
// running camera may still deliver into it. The camera thread finishes the
// fetch on its way before the members it uses go.
CCameraInterface::~CCameraInterface() = default;

QString CCameraInterface::LibraryPath(const QString& programDir, Role role) {
    return programDir + QLatin1Char('/') +
           QString::fromStdString(vellora::libraryFileName(baseName(role)));
}

// The flag reaches two of the three roles; ViceCamera needs the Role overload.
int CCameraInterface::Load(bool secondCamera) {
    return Load(secondCamera ? Role::FaceCamera : Role::MainCamera);
}

int CCameraInterface::Load(Role role) {
    const QString dir =
        programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_;
    // Cleared first, so that a failed load leaves no pointer of an earlier binding and the null
    // checks in the other methods hold.
    api_ = Exports();
    library_.setFileName(LibraryPath(dir, role));
    if (!library_.load()) {
        qCDebug(lcCamera, "%s", "Can not load ZELK_CamCtl.dll!\n\r");
        return LibraryMissing;
    }
    const int result = bindExports();
    if (result == Loaded) qCDebug(lcCamera, "%s", "load DLL ZELK_Camctl.dll Success!\n\r");
    return result;
}

// Binding stops at the first export that is missing: slots before it stay set, later ones stay
// null, which is why each method tests the slot it uses. The order also decides which code is
// returned. The code alone is ambiguous for -13 (SetVideoProp or GetCameraStatus) and -14
// (GetVideoProp or BGR2RGB).
int CCameraInterface::bindExports() {
    QLibrary& l = library_;
    if (!resolve(l, "ZELK_Camctl_Init", api_.init, kNoInit)) return MissingInit;
    if (!resolve(l, "ZELK_Camctl_GetDeviceList", api_.getDeviceList, kNoGetDeviceList))
        return MissingGetDeviceList;
    if (!resolve(l, "ZELK_Camctl_GetResolutionList", api_.getResolutionList, kNoGetResolutionList))
        return MissingGetResolutionList;
    if (!resolve(l, "ZELK_Camctl_StartPreview", api_.startPreview, kNoStartPreview))
        return MissingStartPreview;
    if (!resolve(l, "ZELK_Camctl_StopPreview", api_.stopPreview, kNoStopPreview))
        return MissingStopPreview;
    if (!resolve(l, "ZELK_Camctl_TakePhoto", api_.takePhoto, kNoTakePhoto)) return MissingTakePhoto;
    if (!resolve(l, "ZELK_Camctl_Dispose", api_.dispose, kNoDispose)) return MissingDispose;
    if (!resolve(l, "ZELK_Camctl_QueryFrame", api_.queryFrame, kNoQueryFrame))
        return MissingQueryFrame;
    if (!resolve(l, "ZELK_Camctl_SetVideoProp", api_.setVideoProp, kNoSetVideoProp))
        return MissingSetVideoProp;
    if (!resolve(l, "ZELK_Camctl_GetVideoProp", api_.getVideoProp, kNoGetVideoProp))
        return MissingGetVideoProp;
    if (!resolve(l, "ZELK_Camctl_GetCameraProp", api_.getCameraProp, kNoGetCameraProp))
        return MissingGetCameraProp;
    if (!resolve(l, "ZELK_Camctl_SetCameraProp", api_.setCameraProp, kNoSetCameraProp))
        return MissingSetCameraProp;
    if (!resolve(l, "ZELK_Camctl_GetCameraStatus", api_.getCameraStatus, kNoGetCameraStatus))
        return MissingGetCameraStatus;
    if (!resolve(l, "ZELK_Camctl_BGR2RGB", api_.bgr2rgb, kNoBGR2RGB)) return MissingBGR2RGB;
    return Loaded;
}

int CCameraInterface::Initialise() {
    if (api_.init == nullptr) {
        qCDebug(lcCamera, "%s", kNoInit);
        return -1;
    }
    std::memset(devices_, 0, sizeof devices_);
    // The record is a member, not a local, so the address given to the library stays valid after
    // this call returns.
    initRecord_ = CameraInitConfig{1, 0, nullptr};
    return thread_.call([this] { return api_.init(&initRecord_); });
}

QStringList CCameraInterface::DeviceNames() {
    QStringList names;
    if (api_.getDeviceList == nullptr) {
        qCDebug(lcCamera, "%s", kNoGetDeviceList);
        return names;
    }
    // Reset before the query, so a negative result leaves a count of 0.
    deviceCount_ = 0;
    const int n = thread_.call([this] { return api_.getDeviceList(devices_, kMaxDevices); });
    if (n < 0) return names;
    // The count is capped at the table size: if the library reported 12 devices, only the 8
    // records that exist would be read.
    deviceCount_ = qMin(n, kMaxDevices);
    for (int i = 0; i < deviceCount_; ++i) {
        const char* name = devices_[i].friendlyName;
        // qstrnlen stops at the end of the field, so a name that fills it without a terminating
        // zero is not read past.
        names << QString::fromUtf8(name, int(qstrnlen(name, sizeof devices_[i].friendlyName)));
    }
    return names;
}

// Fills the table that Formats reads and Start searches, so it has to run before either. The table
// holds one device at a time; it is emptied first, and after a failed query Start finds no match.
QStringList CCameraInterface::Resolutions(int device) {
    QStringList texts;
    std::memset(resolutions_, 0, sizeof resolutions_);
    resolutionCount_ = 0;
    if (api_.getResolutionList == nullptr) {
        qCDebug(lcCamera, "%s", kNoGetResolutionList);
        return texts;
    }
    const int n = thread_.call(
        [this, device] { return api_.getResolutionList(device, resolutions_, kMaxResolutions); });
    if (n < 0) {
        qCDebug(lcCamera) << "Fail to get Resolution";
        return texts;
    }
    resolutionCount_ = qMin(n, kMaxResolutions);
    qCDebug(lcCamera) << "Resolution Count:" << resolutionCount_;

    // The first of equal areas stays the largest.
    int largest = -1;
    for (int i = 0; i < resolutionCount_; ++i) {
        const ResolutionRecord& r = resolutions_[i];
        const QString text = QString::number(quint32(r.width)) + QLatin1Char('*') +
                             QString::number(quint32(r.height));
        // A size offered in two formats gives one text but two records. ResolutionCount can
        // therefore exceed the length of this list, and a position in the list is not a position
        // in the table.
        if (!texts.contains(text)) texts << text;
        // Area decides, not width or height alone: 3840*2160 (8294400) beats 3264*2448 (7990272)
        // although it is less tall.
        if (largest < 0 || area(r) > area(resolutions_[largest])) largest = i;
        qCDebug(lcCamera, "%s", qPrintable(text));
    }
    largestWidth_ = largest < 0 ? 0 : resolutions_[largest].width;
    largestHeight_ = largest < 0 ? 0 : resolutions_[largest].height;
    qCDebug(lcCamera) << "MaxRes W" << largestWidth_ << "MaxRes H" << largestHeight_;
    return texts;
}

QString CCameraInterface::FormatName(int format) {
    switch (format) {
        case 1:
            return QStringLiteral("MJPG");
        case 2:
            return QStringLiteral("YUY2");
        default:
            return QStringLiteral("UnKnow");
    }
}

QStringList CCameraInterface::Formats() const {
    QStringList names;
    for (int i = 0; i < resolutionCount_; ++i) {
        const QString name = FormatName(resolutions_[i].format);
        // All unrecognised codes share one name, so they collapse into a single "UnKnow" entry.
        if (!names.contains(name)) names << name;
    }
    return names;
}

// Turns size and format into a position in the resolution table, because the library is started by
// index. The table must come from a Resolutions call for this same device; otherwise the index
// would refer to another device's list.
int CCameraInterface::Start(int device, int width, int height, int format) {
    if (api_.startPreview == nullptr) {
        qCDebug(lcCamera, "%s", kNoStartPreview);
        return -1;
    }
    // Bound whenever StartPreview is: it resolves after it in the same load.
    if (api_.bgr2rgb != nullptr) thread_.call([this] { return api_.bgr2rgb(1); });
    // State is reset before the lookup, so a failure further down leaves the object not running,
    // and CurrentFrame and RequestFrame refuse. The bgr2rgb call above also waits for a fetch
    // already queued, so its frame has arrived by the time it is dropped here.
    photoPending_ = false;
    dropReadyFrame();
    running_ = false;
    currentDevice_ = -1;

    int index = -1;
    for (int i = 0; i < resolutionCount_; ++i) {
        const ResolutionRecord& r = resolutions_[i];
        if (r.width == width && r.height == height && r.format == format) {
            index = i;
            break;
        }
    }
    if (index < 0) return -1;
    // The library writes whole frames into the fixed buffer without knowing
    // its size: a resolution whose frame would not fit is never started.
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3 >
        kFrameBufferBytes) {
        // The limit is 41943040 bytes: 4208x3120 needs 39386880 and passes, 4608x3456 needs
        // 47775744 and is refused.
        qCDebug(lcCamera) << "Frame too large for the frame buffer:" << width << "x" << height;
        return -1;
    }

    const int r = thread_.call([this, device, index] { return api_.startPreview(device, index); });
    if (api_.getCameraStatus != nullptr) qCDebug(lcCamera) << "Test!!!!!!!!!!!!!:" << Status();
    // Only a positive result counts as started; 0 is returned to the caller like a failure, with
    // running_ still false.
    if (r > 0) {
        running_ = true;
        currentDevice_ = device;
    }
    return r;
}

int CCameraInterface::Status() {
    if (api_.getCameraStatus == nullptr) return -1;
    // Waits its turn behind queued work, so it can block for as long as a fetch in progress takes.
    return thread_.call([this] { return api_.getCameraStatus(); });
}

int CCameraInterface::Stop() {
    if (api_.stopPreview == nullptr) {
        qCDebug(lcCamera, "%s", kNoStopPreview);
        return -1;
    }
    photoPending_ = false;
    // A fetch on its way ends before the stop: both run on the camera
    // thread, in the order they were asked for. The recycled frames go with
    // the stream.
    const int r = thread_.call([this] {
        const int stopped = api_.stopPreview();
        // The recycled images belong to the camera thread, so they are released inside this piece
        // of work. Holders of a shared copy keep their pixels.
        for (QImage& frame : recycled_) frame = QImage();
        return stopped;
    });
    // Dropped after the call, not before: a fetch that finished just ahead of the stop may have
    // left its frame only then.
    dropReadyFrame();
    // If the library does not confirm the stop, running_ and the device stay as they were, but the
    // pending photo and the waiting frame are already gone.
    if (r > 0) {
        running_ = false;
        currentDevice_ = -1;
    }
    return r;
}

// Blocks until the camera thread has fetched a frame. A failed fetch returns null and leaves both
// the previous current frame and a pending photo untouched.
QImage* CCameraInterface::CurrentFrame() {
    if (api_.queryFrame == nullptr || !running_) return nullptr;
    const QImage frame = thread_.call([this] { return fetchFrame(); });
    if (frame.isNull()) return nullptr;
    currentFrame_ = frame;
    // No request number is compared here, unlike in TakeFrame: this frame was fetched after the
    // photo was asked for, since this call itself fetched it.
    if (photoPending_) {
        photoPending_ = false;
        sendPhoto();
    }
    return &currentFrame_;
}

QImage CCameraInterface::fetchFrame() {
    int32_t w = 0, h = 0, bytes = 0;
    // The library reports size and byte count along with the pixels, so everything it returned is
    // checked before the buffer is read. The product below cannot wrap: two 31-bit factors times 3
    // stay under 64 bits.
    const int r = api_.queryFrame(frameBuffer_.get(), &w, &h, &bytes);
    // A frame is w × h × 3 packed bytes; one that claims more than the
    // buffer holds, or more than was written, is not read.
    const quint64 frameBytes = quint64(qMax(w, 0)) * quint64(qMax(h, 0)) * 3;
    if (r <= 0 || w <= 0 || h < 1 || bytes < 1 || frameBytes > kFrameBufferBytes ||
        quint64(bytes) < frameBytes) {
        qCDebug(lcCamera) << "Can not query frame:" << r;
        return QImage();
    }
    // A reference into the recycled set, so the rows are written straight into the slot. It is
    // null when a new image could not be allocated.
    QImage& image = recycledFrame(w, h);
    if (image.isNull()) return QImage();

    // The library's rows are packed; the image's rows are padded to a
    // multiple of 4 bytes, so one block copy would shear odd widths. Nobody
    // else holds the image: writing it copies nothing.
    const std::size_t rowBytes = std::size_t(w) * 3;
    const unsigned char* src = frameBuffer_.get();
    for (int y = 0; y < h; ++y, src += rowBytes) std::memcpy(image.scanLine(y), src, rowBytes);
    // The returned copy shares the slot's pixels. While it or a copy of it lives, the slot is not
    // detached and recycledFrame passes it over.
    return image;
}

// isDetached is what keeps handed-out frames unchanged: a slot is reused only when its own
// reference is the last one. Size must match too, so after a change of resolution the old images
// are replaced in turn.
QImage& CCameraInterface::recycledFrame(int width, int height) {
    const QSize size(width, height);
    for (QImage& frame : recycled_) {
        if (frame.size() == size && frame.format() == QImage::Format_RGB888 && frame.isDetached())
            return frame;
    }
    // All still shared (shown, being saved, waiting to be taken): a new one
    // takes the place of the oldest, whose holders keep theirs.
    QImage& slot = recycled_[nextRecycled_];
    // Slots are replaced in the order 0, 1, 2, 0.
    nextRecycled_ = (nextRecycled_ + 1) % kRecycledFrames;
    slot = QImage(width, height, QImage::Format_RGB888);
    return slot;
}

bool CCameraInterface::RequestFrame(FramePreparer prepare) {
    if (api_.queryFrame == nullptr || !running_) return false;
    // exchange tests and sets in one step, so just one caller gets through until the posted work
    // clears the flag.
    if (fetching_.exchange(true)) return false;
    // Numbered on the calling thread at the time of the request, so TakeFrame can tell whether a
    // frame was asked for before or after a photo.
    const quint64 request = ++requests_;
    thread_.post([this, request, prepare = std::move(prepare)] {
        ReadyFrame ready;
        ready.frame = fetchFrame();
        ready.request = request;
        // Runs outside readyLock_, so a slow preparer does not hold up TakeFrame.
        if (!ready.frame.isNull() && prepare) ready.prepared = prepare(ready.frame);
        bool announce = false;
        if (!ready.frame.isNull()) {
            std::lock_guard<std::mutex> lock(readyLock_);
            // An occupied slot means its FrameReady was already sent and the frame not yet taken.
            // The newer frame replaces it without a second signal, and the taker gets the newest
            // one.
            if (!ready_.frame.isNull()) {
                ++framesReplaced_;
            } else {
                announce = true;
            }
            ready_ = std::move(ready);
        }
        // Cleared before the signal, so a receiver that answers FrameReady with RequestFrame is
        // not turned away by this same fetch. A failed fetch clears it as well but sends no
        // signal, so the caller has to ask again by itself.
        fetching_ = false;
        if (announce) emit FrameReady();
    });
    return true;
}

// Empties the slot even when it then returns false, so a frame that arrives around a stop is
// thrown away instead of kept for the next run. The prepared picture is null if the request had no
// preparer.
bool CCameraInterface::TakeFrame(QImage* prepared) {
    ReadyFrame ready;
    {
        std::lock_guard<std::mutex> lock(readyLock_);
        // Only the swap happens under the lock, which keeps the camera thread's wait short.
        std::swap(ready, ready_);
    }
    if (ready.frame.isNull() || !running_) return false;
    currentFrame_ = ready.frame;
    if (prepared) *prepared = ready.prepared;
    // If 7 requests had been made when the photo was asked for, frame 7 may show the scene before
    // that moment and is skipped; frame 8 serves.
    if (photoPending_ && ready.request > photoAfter_) {
        photoPending_ = false;
        sendPhoto();
    }
    return true;
}

void CCameraInterface::dropReadyFrame() {
    std::lock_guard<std::mutex> lock(readyLock_);
    // With the slot empty, the next fetched frame is announced again.
    ready_ = ReadyFrame();
}

void CCameraInterface::sendPhoto() {
    // The image is allocated only if somebody is connected, since nobody would delete it
    // otherwise. One object is made per signal, so exactly one receiver may take ownership.
    if (isSignalConnected(QMetaMethod::fromSignal(&CCameraInterface::OnTakePhoto)))
        emit OnTakePhoto(new QImage(currentFrame_));
}

// The takePhoto export is tested as a sign of a bound library but not called; the picture comes
// from a later fetched frame. Asking again before delivery still gives one photo and moves the
// mark forward. Start and Stop cancel it.
int CCameraInterface::RequestPhoto() {
    if (api_.takePhoto == nullptr) {
        qCDebug(lcCamera, "%s", kNoTakePhoto);
        return -1;
    }
    photoPending_ = true;
    photoAfter_ = requests_;
    return 1;
}

// currentFrame_ survives Stop, so this can send the last picture of a preview that has ended. A
// photo still pending from RequestPhoto stays pending.
int CCameraInterface::TakePhotoNow() {
    if (currentFrame_.isNull()) return RequestPhoto();
    if (api_.takePhoto == nullptr) {
        qCDebug(lcCamera, "%s", kNoTakePhoto);
        return -1;
    }
    sendPhoto();
    return 1;
}

// Shared by the video and camera getters, which differ only in the export and the log text; both
// exports must therefore have the same signature.
int CCameraInterface::getProperty(decltype(&ZELK_Camctl_GetVideoProp) getter,
                                  const char* missingMessage, int property, int* min, int* max,
                                  int* defaultValue, int* value, int* flags) {
    if (getter == nullptr) {
        qCDebug(lcCamera, "%s", missingMessage);
        return -1;
    }
    PropertyRecord record = {};
    // Capturing locals by reference works because call returns only after the getter has run.
    const int r = thread_.call([&] { return getter(property, &record); });
    if (r > 0) {
        if (min) *min = record.min;
        if (max) *max = record.max;
        if (defaultValue) *defaultValue = record.defaultValue;
        if (value) *value = record.value;
        if (flags) *flags = record.flags;
    }
    return r;
}

// Only value and flags are filled in; the range and default fields go to the library as 0.
int CCameraInterface::setProperty(decltype(&ZELK_Camctl_SetVideoProp) setter,
                                  const char* missingMessage, int property, int value, int flags) {
    if (setter == nullptr) {
        qCDebug(lcCamera, "%s", missingMessage);
        return -1;
    }
    PropertyRecord record = {};
    record.value = value;
    record.flags = flags;
    return thread_.call([&] { return setter(property, &record); });
}

int CCameraInterface::GetVideoProperty(int property, int* min, int* max, int* defaultValue,
                                       int* value, int* flags) {
    return getProperty(api_.getVideoProp, kNoGetVideoProp, property, min, max, defaultValue, value,
                       flags);
}

int CCameraInterface::GetCameraProperty(int property, int* min, int* max, int* defaultValue,
                                        int* value, int* flags) {
    return getProperty(api_.getCameraProp, kNoGetCameraProp, property, min, max, defaultValue,
                       value, flags);
}

int CCameraInterface::SetVideoProperty(int property, int value, int flags) {
    return setProperty(api_.setVideoProp, kNoSetVideoProp, property, value, flags);
}

int CCameraInterface::SetCameraProperty(int property, int value, int flags) {
    return setProperty(api_.setCameraProp, kNoSetCameraProp, property, value, flags);
}

void CCameraInterface::LargestResolution(int* width, int* height) const {
    // Set by the last successful Resolutions call: 0 before the first, or when that list was
    // empty.
    if (width) *width = largestWidth_;
    if (height) *height = largestHeight_;
}
