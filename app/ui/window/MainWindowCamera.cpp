// MainWindow: the document camera — binding the libraries, the device,
// resolution and format lists, opening and closing the preview, the picture
// sliders, focus, frame polling and photo requests.
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QSlider>

#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CPreConfigBar.h"
#include "HelpLine.h"
#include "HelpTip.h"
#include "LogCategories.h"
#include "MainWindow.h"
#include "PseudoResolution.h"
#include "SettingsZone.h"
#include "SettleRing.h"

namespace {

// Property numbers of the camera library and its flags.
constexpr int kBrightness = 0;
constexpr int kContrast = 1;
constexpr int kSaturation = 3;
constexpr int kFocus = 6;
constexpr int kAutomatic = 1;
constexpr int kManual = 2;
// BlinkTimer ticks (500 ms) during which the camera focuses automatically
// after an open or a "Focus" press.
constexpr int kFocusTicks = 15;

// Cameras built into tablets, passed over when no document camera is
// configured.
bool isSkippedDevice(const QString& name) {
    static const char* const kSkipped[] = {"Microsoft Camera Front", "Microsoft Camera Rear",
                                           "Microsoft LifeCam Front", "Microsoft LifeCam Rear"};
    // Whole names are compared, case included, so "Microsoft Camera Front 2" would not be passed
    // over.
    for (const char* skipped : kSkipped) {
        if (name == QLatin1String(skipped)) return true;
    }
    return false;
}

// "YUY2" gives 2 and every other text gives 1, "MJPG" among them. The number is handed to the
// camera's Start and also picks the interval in pollInterval.
int formatCode(const QString& text) {
    return text == QLatin1String("YUY2") ? 2 : 1;
}

// Milliseconds between two frame requests: code 1 gives 60, about 16 requests a second, code 2
// gives 800, a little over one a second. formatCode yields just these two codes, so an opening
// from this window does not reach the default.
int pollInterval(int format) {
    switch (format) {
        case 1:
            return 60;
        case 2:
            return 800;
        default:
            return 100;
    }
}

}  // namespace

// Creates the camera object and two timers and ties them to the slots below. A frame makes a round
// trip: framePollTimer_ fires GetFrameBuffer, which requests one, and FrameReady calls
// showReadyFrame to collect it. A library that fails to load is logged and announced, but the
// binding goes on, so camera_ and both timers exist afterwards either way. framePollTimer_ does
// not run yet; a successful opening starts it.
void MainWindow::bindCamera() {
    camera_ = std::make_unique<CCameraInterface>(environment_.programDir);
    if (camera_->Load(CCameraInterface::Role::MainCamera) < 0) {
        log_.Write(LOG_ERROR, "Fail to Load Camera Compoent");
        showNotice(tr("Unable to load camera related components. Please close this software."));
    }
    connect(camera_.get(), &CCameraInterface::OnTakePhoto, this, &MainWindow::Handle_GotTakePhoto);
    connect(camera_.get(), &CCameraInterface::FrameReady, this, &MainWindow::showReadyFrame);

    framePollTimer_ = new QTimer(this);
    framePollTimer_->setObjectName(QStringLiteral("FramePollTimer"));
    connect(framePollTimer_, &QTimer::timeout, this, &MainWindow::GetFrameBuffer);
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setObjectName(QStringLiteral("BlinkTimer"));
    connect(blinkTimer_, &QTimer::timeout, this, &MainWindow::Handle_Timer_1000_Timeout);

    if (imageProcess_.Load(environment_.programDir) < 0) {
        log_.Write(LOG_ERROR, "Fail to Load Document Compoent");
        showNotice(tr("Unable to load camera related components. Please close this software."));
    }
    preview_->setProcessing(&imageProcess_);
}

// valueChanged and currentIndexChanged also fire when code changes a control, and the methods
// below count on that: moving a slider writes to the camera, and selecting a device reopens the
// preview while previewOpen_ is set. The format list is not connected here, so its choice counts
// at the next opening.
void MainWindow::connectCameraControls() {
    SettingsZone* zone = settingsZone_;
    connect(zone->pCombo_Devices, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainWindow::DeviceSelectChanged);
    connect(zone->pCombo_Resolution, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainWindow::ResolutionSelectChanged);
    connect(zone->pBtn_OpenDevice, &QPushButton::clicked, this,
            &MainWindow::Qbtn_Opendevice_Clicked);
    connect(zone->pSlider_Brightness, &QSlider::valueChanged, this,
            &MainWindow::SetBrightnessValue);
    connect(zone->pSlider_Contrast, &QSlider::valueChanged, this, &MainWindow::SetContrastValue);
    connect(zone->pSlider_Saturation, &QSlider::valueChanged, this,
            &MainWindow::SetSaturationValue);
    connect(zone->pBtn_ResetCamera, &QPushButton::clicked, this,
            &MainWindow::Handle_VideoParaReset);
    connect(zone->pBtn_Focus, &QPushButton::clicked, this, &MainWindow::Handle_VideoParaFouce);
}

void MainWindow::fillDeviceList() {
    QComboBox* devices = settingsZone_->pCombo_Devices;
    // Without a camera object the list is empty and takes the same path as a computer with no
    // camera.
    const QStringList names = camera_ ? camera_->DeviceNames() : QStringList();
    // Opening entry 0 below records it as the configured camera; the choice
    // that follows goes by the name configured before.
    const QString configured = config_.mainCamera;
    // Clearing a filled list signals index -1, which DeviceSelectChanged ignores.
    devices->clear();
    // Filling the empty list selects entry 0, which opens that device.
    devices->addItems(names);
    if (names.isEmpty()) {
        preview_->showStartingState(false);
        log_.Write(LOG_ERROR, "Fail to Find Camera Device!");
        helpTip_->SetGroup(HelpTip::kNoCameraGroup);
        return;
    }
    // Adding the names may already have started a preview through DeviceSelectChanged; the
    // starting picture must not cover it.
    if (!previewRunning()) preview_->showStartingState(true);

    if (configured.isEmpty()) {
        // With nothing configured the first device not built into a tablet wins: for "Microsoft
        // Camera Front", "Microsoft Camera Rear", "DocCam" that is index 2. If every name is
        // passed over, entry 0 stays selected. Selecting the entry that is already current sends
        // no signal, so a preview is not restarted for nothing.
        for (int i = 0; i < names.size(); ++i) {
            if (!isSkippedDevice(names[i])) {
                devices->setCurrentIndex(i);
                break;
            }
        }
    } else {
        const int index = names.indexOf(configured);
        // A configured camera that is not connected leaves entry 0 selected. Of two devices with
        // the same name, indexOf finds the first.
        if (index >= 0) devices->setCurrentIndex(index);
    }
}

// Stops the preview for a change of device or resolution. Unlike a close by the button it leaves
// previewOpen_ alone, and that is how the callers know they have to open again. A result of 0 from
// Stop leaves the display and the sliders as they are.
void MainWindow::stopPreviewAfterChange() {
    framePollTimer_->stop();
    if (camera_->Stop() != 0) {
        preview_->showStopped();
        settingsZone_->pBtn_OpenDevice->setText(tr("Open"));
        settingsZone_->pSlider_Brightness->setValue(0);
        settingsZone_->pSlider_Contrast->setValue(0);
        settingsZone_->pSlider_Saturation->setValue(0);
    }
}

// Refills the resolution and format lists for the chosen device and, if a preview was wanted,
// opens it there. The old preview is stopped first, because Qbtn_Opendevice_Clicked is a toggle
// and would close one that still runs.
void MainWindow::DeviceSelectChanged(int index) {
    if (index < 0 || !camera_) return;
    stopViceCamPreview();
    if (previewRunning()) stopPreviewAfterChange();

    // Keeps ResolutionSelectChanged quiet while the list is cleared and filled below; otherwise
    // each step could start the camera at a passing size. Qbtn_Opendevice_Clicked clears the flag
    // again. With no preview wanted it stays set until the next opening, which reads the chosen
    // size from the list anyway.
    deviceChange_ = 1;
    QStringList resolutions = camera_->Resolutions(index);
    // Has to come before the text below is built, since it writes the sizes in config_ that the
    // text is made from.
    ResolutionProcess(&resolutions);

    const QString listed =
        PseudoResolution::text(QSize(config_.pseudoResWidth, config_.pseudoResHeight));
    if (config_.offerPseudoResolution) {
        const QString capture =
            PseudoResolution::text(QSize(config_.pseudoCaptureWidth, config_.pseudoCaptureHeight));
        // The enlarged size is offered if the camera lists the smaller size that is really
        // captured for it. It then becomes entry 0, and the flag tells startAt and enlargementStep
        // to swap the sizes.
        if (resolutions.contains(capture)) {
            resolutions.prepend(listed);
            config_.pseudoResolutionActive = true;
        } else {
            config_.pseudoResolutionActive = false;
        }
    }

    QComboBox* resolutionList = settingsZone_->pCombo_Resolution;
    resolutionList->clear();
    resolutionList->addItems(resolutions);
    int largestWidth = 0, largestHeight = 0;
    camera_->LargestResolution(&largestWidth, &largestHeight);
    // Order of preference: the enlarged size, the camera's largest, then entry 0. With an empty
    // list the index stays -1, and Qbtn_Opendevice_Clicked then declines to open.
    int selected = resolutions.indexOf(listed);
    if (selected < 0)
        selected = resolutions.indexOf(PseudoResolution::text(QSize(largestWidth, largestHeight)));
    resolutionList->setCurrentIndex(selected < 0 ? 0 : selected);

    QComboBox* formatList = settingsZone_->pCombo_Format;
    formatList->clear();
    const QStringList formats = camera_->Formats();
    formatList->addItems(formats);
    const int mjpg = formats.indexOf(QStringLiteral("MJPG"));
    // Without MJPG the first format stays selected, as addItems left it.
    if (mjpg >= 0) formatList->setCurrentIndex(mjpg);

    // previewOpen_ still tells whether a preview is wanted, as stopPreviewAfterChange did not
    // touch it.
    if (previewOpen_ != 0) Qbtn_Opendevice_Clicked();
}

// Restarts a wanted preview at the new size. While deviceChange_ is set the change comes from
// code, and whoever set the flag does the opening.
void MainWindow::ResolutionSelectChanged(int /*index*/) {
    if (deviceChange_ != 0 || !camera_) return;
    stopViceCamPreview();
    if (previewRunning()) stopPreviewAfterChange();
    if (previewOpen_ != 0) Qbtn_Opendevice_Clicked();
}

// Stores a pair of sizes in config_: the one shown in the list and the one the camera captures for
// it. Both follow from the camera's largest resolution; if that has no such pair, the values in
// config_ stay as they were.
void MainWindow::ResolutionProcess(QStringList* /*devicelist*/) {
    int width = 0, height = 0;
    camera_->LargestResolution(&width, &height);
    PseudoResolution::Sizes sizes;
    if (!PseudoResolution::forLargestResolution(QSize(width, height), &sizes)) return;
    config_.pseudoResWidth = sizes.listed.width();
    config_.pseudoResHeight = sizes.listed.height();
    config_.pseudoCaptureWidth = sizes.capture.width();
    config_.pseudoCaptureHeight = sizes.capture.height();
}

// Opens the preview, or closes it if it runs. DeviceSelectChanged and ResolutionSelectChanged use
// it to reopen, so they must have stopped the old preview before the call.
void MainWindow::Qbtn_Opendevice_Clicked() {
    deviceChange_ = 0;
    if (!camera_) return;
    // The face panel compares with this camera's picture: it stops first.
    stopViceCamPreview();
    SettingsZone* zone = settingsZone_;
    if (previewRunning()) {
        // Marks the close as wanted: later changes in the lists open nothing, and watchCamera does
        // not take the stopped camera for a lost one.
        previewOpen_ = 0;
        framePollTimer_->stop();
        if (camera_->Stop() != 0) {
            preview_->showStopped();
            enableCameraChoice();
            zone->pSlider_Brightness->setValue(0);
            zone->pSlider_Contrast->setValue(0);
            zone->pSlider_Saturation->setValue(0);
        }
        return;
    }

    // An index of -1 means an empty list or no choice, so there is nothing to start with.
    if (zone->pCombo_Devices->currentIndex() < 0 || zone->pCombo_Resolution->currentIndex() < 0 ||
        zone->pCombo_Format->currentIndex() < 0) {
        return;
    }
    const int format = formatCode(zone->pCombo_Format->currentText());
    const int device = zone->pCombo_Devices->currentIndex();
    QString resolutionText = zone->pCombo_Resolution->currentText();
    int r = startAt(device, resolutionText, format);
    // A size the camera will not start at (a frame too large for the
    // buffer, a format the driver refuses) gives way to the next listed
    // size, which the list then shows.
    for (int next = zone->pCombo_Resolution->currentIndex() + 1;
         r < 1 && next < zone->pCombo_Resolution->count(); ++next) {
        // Sizes are tried downwards from the current entry, without wrapping round. In a list of
        // four with entry 1 selected, entries 2 and 3 follow, and then the search gives up with
        // entry 3 showing.
        qCDebug(lcWindow) << "Fail to start preview at" << resolutionText << "Code:" << r;
        deviceChange_ = 1;  // the list's change restarts nothing
        zone->pCombo_Resolution->setCurrentIndex(next);
        deviceChange_ = 0;
        resolutionText = zone->pCombo_Resolution->currentText();
        r = startAt(device, resolutionText, format);
    }
    // Start codes below 1 are failures. The configured camera is not overwritten and previewOpen_
    // keeps its value, so if a preview was wanted, another choice in the lists tries again.
    if (r < 1) {
        qCDebug(lcWindow) << "Fail to start preview,Code:" << r;
        return;
    }
    qCDebug(lcWindow) << "StartPreview:" << zone->pCombo_Devices->currentText()
                      << "Res:" << resolutionText;
    // The name is stored, not the index, since the order of devices may change. It is saved after
    // a successful start, and fillDeviceList and reopenLostCamera look for it later.
    config_.mainCamera = zone->pCombo_Devices->currentText();
    saveConfig();
    readVideoProperties();
    camera_->SetCameraProperty(kFocus, 100, kAutomatic);
    // 15 ticks of 500 ms make 7.5 seconds.
    focusCountdown_ = kFocusTicks;
    zone->pBtn_OpenDevice->setText(tr("Close"));
    preview_->showRunning();
    framePollTimer_->start(pollInterval(format));
    // The format is fixed while the preview runs; enableCameraChoice releases it after a close or
    // a loss.
    zone->pCombo_Format->setEnabled(false);
    zone->pCombo_Format->setCursor(Qt::PointingHandCursor);
    previewOpen_ = 1;
    cameraLost_ = false;
}

// Turns the text of a list entry into a size and starts the camera. The result is the camera's own
// code, which the caller judges: 1 or more is a success.
int MainWindow::startAt(int device, const QString& resolutionText, int format) {
    // This size holds unless parse replaces it.
    QSize size(800, 600);
    PseudoResolution::parse(resolutionText, &size);
    if (config_.pseudoResolutionActive &&
        resolutionText ==
            PseudoResolution::text(QSize(config_.pseudoResWidth, config_.pseudoResHeight))) {
        // The enlarged size is never asked of the camera. It captures at the smaller one, and
        // enlargementStep scales the photo up afterwards.
        size = QSize(config_.pseudoCaptureWidth, config_.pseudoCaptureHeight);
        qCDebug(lcWindow) << "Change to Target Res!";
    }
    return camera_->Start(device, size.width(), size.height(), format);
}

// Takes ranges, present values and defaults from the camera into the sliders. A property the
// camera does not report leaves its slider and its stored default untouched.
void MainWindow::readVideoProperties() {
    const struct {
        int property;
        QSlider* slider;
        int* defaultValue;
    } rows[] = {
        {kBrightness, settingsZone_->pSlider_Brightness, &defaultBrightness_},
        {kContrast, settingsZone_->pSlider_Contrast, &defaultContrast_},
        {kSaturation, settingsZone_->pSlider_Saturation, &defaultSaturation_},
    };
    for (const auto& row : rows) {
        int min = 0, max = 0, def = 0, value = 0, flags = 0;
        if (camera_->GetVideoProperty(row.property, &min, &max, &def, &value, &flags) > 0) {
            // Changing the range can push the slider to a limit, and that passing value is written
            // to the camera. With the slider at 0 and a range of 10 to 90 the camera briefly gets
            // 10. The value was read beforehand, so setValue puts the right one back.
            row.slider->setMaximum(max);
            row.slider->setMinimum(min);
            row.slider->setValue(value);
            *row.defaultValue = def;
        }
    }
}

// Reached by the user's drag as well as by code that moves the slider: opening, stopping, reset
// and a change of mode. The manual flag goes with each write. Contrast and saturation work the
// same way.
void MainWindow::SetBrightnessValue(int value) {
    if (camera_) camera_->SetVideoProperty(kBrightness, value, kManual);
}

void MainWindow::SetContrastValue(int value) {
    if (camera_) camera_->SetVideoProperty(kContrast, value, kManual);
}

void MainWindow::SetSaturationValue(int value) {
    if (camera_) camera_->SetVideoProperty(kSaturation, value, kManual);
}

// Asks the camera for its defaults afresh and moves the sliders, whose signals do the writing.
void MainWindow::Handle_VideoParaReset() {
    if (!camera_) return;
    const struct {
        int property;
        QSlider* slider;
    } rows[] = {{kBrightness, settingsZone_->pSlider_Brightness},
                {kContrast, settingsZone_->pSlider_Contrast},
                {kSaturation, settingsZone_->pSlider_Saturation}};
    for (const auto& row : rows) {
        int min = 0, max = 0, def = 0, value = 0, flags = 0;
        if (camera_->GetVideoProperty(row.property, &min, &max, &def, &value, &flags) > 0) {
            row.slider->setValue(def);
        }
    }
    // Values kept from before ID mode are given up as well, so the next change of mode does not
    // bring them back over the reset.
    savedCameraValues_ = false;
}

void MainWindow::Handle_VideoParaFouce() {
    if (!camera_) return;
    int min = 0, max = 0, def = 0, value = 0, flags = 0;
    camera_->GetCameraProperty(kFocus, &min, &max, &def, &value, &flags);
    // Going through manual at the present position makes the next call a real change of mode, even
    // if automatic was already on from the opening.
    camera_->SetCameraProperty(kFocus, value, kManual);
    camera_->SetCameraProperty(kFocus, value, kAutomatic);
    focusCountdown_ = kFocusTicks;
}

void MainWindow::GetFrameBuffer() {
    if (!camera_) return;
    // While the last fetch is still on its way this tick asks for nothing.
    const camlabel::View view = preview_->view();
    // The view is copied into the function, so it works with the state at the time of the request
    // and needs nothing from the preview widget later.
    camera_->RequestFrame(
        [view](const QImage& frame) { return camlabel::shownPicture(frame, view); });
}

void MainWindow::showReadyFrame() {
    QImage shown;
    // Without a new picture to collect, the preview and automatic capture are left alone.
    if (!camera_ || !camera_->TakeFrame(&shown)) return;
    // The frame is shared, not copied: the preview, the watcher and a photo
    // hold the same pixels, which the camera never writes again.
    const QImage frame = camera_->LastFrame();
    preview_->setFrame(frame, shown);
    // Comes before the check below, which must see the state it leaves behind.
    updateAutoCapture();
    if (autoCapture_->isRunning())
        autoCapture_->submitFrame(frame, frameClock_.elapsed(), preview_->outlineFound());
}

// Serves the button, the capture keys and the drag gesture. With no timer chosen it asks for one
// photo at once, ending a running series. With a timer chosen it toggles: the first press starts a
// series, the next stops it and takes no photo.
void MainWindow::Qbtn_TakePhoto_Clicked() {
    if (!previewRunning()) return;
    QComboBox* timerList = settingsZone_->pCombo_TakePhotoTimer;
    if (timerList->currentIndex() <= 0) {
        if (timedCapture_->running()) timedCapture_->stop();
        camera_->RequestPhoto();
        return;
    }
    if (timedCapture_->running()) {
        timedCapture_->stop();
        return;
    }
    const int entry = timerList->currentIndex();
    if (TimedCaptureController::secondsFor(entry) <= 0) return;
    // A timed series ends hands-free capture.
    modeBar_->pChk_DocAutoCapture->setChecked(false);
    modeBar_->pChk_BookAutoCapture->setChecked(false);
    updateAutoCapture();
    timedCapture_->start(entry);
}

void MainWindow::buildTimedCapture() {
    // The timer list and the second-camera box stay as they are while a
    // series runs.
    const QList<QWidget*> locked = {settingsZone_->pCombo_TakePhotoTimer,
                                    settingsZone_->pChk_OpenViceCam};
    // The label, the button and the settings zone are handed over as they are now, so they must be
    // built before this call.
    timedCapture_ = new TimedCaptureController(
        countdownLabel_, stopAutoTakeButton_, locked,
        [this] {
            if (camera_) camera_->RequestPhoto();
        },
        this);
}

void MainWindow::Handle_Timer_TakePhoto_Timeout() {
    timedCapture_->tick();
}
void MainWindow::Handle_StopTakePhotoOnTimer() {
    timedCapture_->stop();
}

void MainWindow::Handle_GotTakePhoto(QImage* img) {
    // Whoever takes the picture owns it; with nobody listening it goes here.
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::Signal_GotTakePhoto))) {
        // Has to run before the gesture check at the end: work the receiver queues here keeps the
        // gesture alive. The receiver may already have deleted the picture on return, so nothing
        // below may touch img.
        emit Signal_GotTakePhoto(img);
    } else {
        delete img;
    }
    // The drag gesture disables the button when it asks for its photo.
    takePhotoButton_->setEnabled(true);
    // A gesture whose photo is not being written ends here.
    endGestureWithoutFile();
}

void MainWindow::enableCameraChoice() {
    SettingsZone* zone = settingsZone_;
    for (QComboBox* list : {zone->pCombo_Devices, zone->pCombo_Resolution, zone->pCombo_Format}) {
        list->setEnabled(true);
        list->setCursor(Qt::PointingHandCursor);
    }
    zone->pBtn_OpenDevice->setText(tr("Open"));
}

// Finds a camera lost during a wanted preview and, on later calls, tries to get it back. It is
// meant to be called again and again; each call makes one check or one attempt.
void MainWindow::watchCamera() {
    if (!camera_ || previewOpen_ != 1) return;
    if (cameraLost_) {
        reopenLostCamera();
        return;
    }
    if (!previewRunning()) return;
    const int status = camera_->Status();
    if (status != CCameraInterface::StatusGone && status != CCameraInterface::StatusFailed) return;

    // Unplugged, or its stream died: the last picture would otherwise stand
    // as if live, and a photo asked for would never come.
    cameraLost_ = true;
    log_.Write(LOG_ERROR, "Camera lost (status %d): %s", status,
               config_.mainCamera.toUtf8().constData());
    stopViceCamPreview();
    framePollTimer_->stop();
    if (timedCapture_->running()) timedCapture_->stop();
    camera_->Stop();
    // A photo still awaited will not arrive, so Handle_GotTakePhoto cannot enable the button.
    takePhotoButton_->setEnabled(true);
    preview_->showLost();
    // previewOpen_ stays 1 on purpose: with cameraLost_ set, the next call goes to
    // reopenLostCamera.
    enableCameraChoice();
    helpTip_->SetGroup(HelpTip::kNoCameraGroup);
    helpLine_->showFailure(tr("The camera \"%1\" was disconnected.").arg(config_.mainCamera));
}

void MainWindow::reopenLostCamera() {
    // Listing the devices is what notices a camera plugged in again.
    if (!camera_->DeviceNames().contains(config_.mainCamera)) return;
    // The list is filled afresh; choosing the stored camera in it opens the
    // preview again, as at start-up.
    cameraLost_ = false;
    // The selection opens the camera because previewOpen_ is still 1 from before the loss.
    fillDeviceList();
    if (!previewRunning()) {
        cameraLost_ = true;  // listed but not startable yet: tried again
        preview_->showLost();
        return;
    }
    log_.Write(LOG_ERROR, "Camera back: %s", config_.mainCamera.toUtf8().constData());
    helpLine_->clearFailure();
    restoreModeHelpGroup(true);
}

void MainWindow::reportSaveFailure(const QString& path, const QString& reason) {
    // No file will come for the gesture, so there is nothing to drag.
    dragToCapture_ = 0;
    log_.Write(LOG_ERROR, "Fail to Save Image: %s (%s)", path.toUtf8().constData(),
               reason.toUtf8().constData());
    helpLine_->showFailure(tr("Could not save %1"), path, reason);
}
