// ViceCameraLink: loading, camera choice, start, stop and frame fetching.
#include "ViceCameraLink.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstring>

#include "LibrarySymbol.h"
#include "LogCategories.h"
#include "vellora/library_name.h"

namespace {

// The library writes a whole frame without knowing the buffer's size, so the
// buffer holds the largest frame a camera can deliver (pages are touched only
// by the frames that fill them).
constexpr std::size_t kBufferBytes = std::size_t(40) << 20;

template <typename Fn>
bool resolve(QLibrary& library, const char* name, Fn& slot) {
    return ResolveSymbol(library, name, slot, lcCamera());
}

}  // namespace

ViceCameraLink::ViceCameraLink(const QString& programDir) : programDir_(programDir) {}

// The library stays loaded (a running camera may still deliver into it);
// only the preview is stopped.
ViceCameraLink::~ViceCameraLink() {
    // Does nothing when no preview is running, so a link that was never set up can be destroyed
    // too.
    Stop();
}

QString ViceCameraLink::LibraryPath(const QString& programDir) {
    return programDir + QLatin1Char('/') +
           QString::fromStdString(vellora::libraryFileName("ZELK_CamCtl_Vice"));
}

// A failed call can be repeated. Once loaded_ is set, a retry skips loading and starts again at
// the library's initialisation, so a camera plugged in later can still be found.
ViceCameraLink::Setup ViceCameraLink::SetUp(const QList<UsbId>& supported) {
    if (setUp_) return Ready;
    if (!loaded_) {
        const QString dir =
            programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_;
        library_.setFileName(LibraryPath(dir));
        if (!library_.load()) {
            qCDebug(lcCamera, "%s", "Can not load ZELK_CamCtl.dll!\n\r");
            return LibraryMissing;
        }
        QLibrary& l = library_;
        // The chain ends at the first missing export and loaded_ stays false, so the next call
        // loads and resolves everything again.
        if (!resolve(l, "ZELK_Camctl_Init", init_) ||
            !resolve(l, "ZELK_Camctl_GetDeviceList", getDeviceList_) ||
            !resolve(l, "ZELK_Camctl_GetResolutionList", getResolutionList_) ||
            !resolve(l, "ZELK_Camctl_BGR2RGB", bgr2rgb_) ||
            !resolve(l, "ZELK_Camctl_StartPreview", startPreview_) ||
            !resolve(l, "ZELK_Camctl_QueryFrame", queryFrame_) ||
            !resolve(l, "ZELK_Camctl_StopPreview", stopPreview_)) {
            return LibraryMissing;
        }
        loaded_ = true;
    }

    initRecord_ = CameraInitConfig{1, 0, nullptr};
    if (init_(&initRecord_) != 1) return InitFailed;

    DeviceRecord devices[kMaxDevices] = {};
    // The count is capped at the array's length in case the library reports more devices than it
    // was given room for; a negative count just skips the loop.
    const int count = qMin(getDeviceList_(devices, kMaxDevices), kMaxDevices);
    device_ = -1;
    for (int i = 0; i < count && device_ < 0; ++i) {
        qCDebug(lcCamera) << "Vice camera candidate" << QString::fromUtf8(devices[i].friendlyName)
                          << QString::number(devices[i].vid, 16)
                          << QString::number(devices[i].pid, 16);
        if (supported.contains(UsbId(devices[i].vid, devices[i].pid))) device_ = i;
    }
    if (device_ < 0) return NoViceCamera;

    ResolutionRecord resolutions[kMaxResolutions] = {};
    const int n = getResolutionList_(device_, resolutions, kMaxResolutions);
    const int width = resolutions[0].width;
    const int height = resolutions[0].height;
    // Entry 0 was zeroed beforehand, so reading it before testing n is harmless. The size limit
    // protects Fetch's buffer of 41,943,040 bytes: 4000 × 3000 × 3 = 36,000,000 fits, 4608 × 3456
    // × 3 = 47,775,744 is refused.
    if (n < 1 || width <= 0 || height <= 0 ||
        std::size_t(width) * std::size_t(height) * 3 > kBufferBytes) {
        return NoResolution;
    }
    resolution_ = 0;
    frame_ = QImage(width, height, QImage::Format_RGB888);
    if (frame_.isNull()) return NoResolution;
    // A new QImage holds undefined pixels; black gives Frame() a defined picture before the first
    // fetch.
    frame_.fill(Qt::black);
    if (!buffer_) buffer_.reset(new unsigned char[kBufferBytes]);
    bgr2rgb_(1);
    setUp_ = true;
    return Ready;
}

int ViceCameraLink::Start() {
    if (!setUp_) return -1;
    const int r = startPreview_(device_, resolution_);
    // Any result but 1 leaves running_ false, so Fetch refuses. Clearing hasFrame_ keeps a picture
    // from an earlier run from passing as a new one.
    running_ = r == 1;
    hasFrame_ = false;
    return r;
}

void ViceCameraLink::Stop() {
    if (!running_) return;
    if (stopPreview_) stopPreview_();
    running_ = false;
}

bool ViceCameraLink::Fetch() {
    if (!running_ || !buffer_) return false;
    int32_t width = -1, height = -1, length = -1;
    if (queryFrame_(buffer_.get(), &width, &height, &length) != 1) return false;
    // Only a frame of exactly the size the image was made for is taken.
    if (width != frame_.width() || height != frame_.height() ||
        qint64(length) != qint64(width) * qint64(height) * 3) {
        return false;
    }
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(frame_.scanLine(y), buffer_.get() + rowBytes * std::size_t(y), rowBytes);
    hasFrame_ = true;
    return true;
}
