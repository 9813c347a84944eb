// The texts keep the window's translation context, where they are translated.
#include "ViceCameraController.h"
#include "LogCategories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSaveFile>
#include <QTimer>

#include "AppConfig.h"
#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CPreConfigBar.h"
#include "CViceCamPreview.h"
#include "HelpTip.h"
#include "ImageNaming.h"
#include "NewImageFile.h"
#include "PictureInPicture.h"
#include "SettingsZone.h"
#include "ViceCameraIds.h"
#include "ViceCameraLink.h"

namespace {

// The window's second-camera picture.
constexpr int kVicePictureWidth = 280;
// 280 by 210 is a 4:3 box; pollPicture stretches each frame to exactly this size.
constexpr int kVicePictureHeight = 210;
// Ten polls a second at most. Raising this makes the picture jerkier, and also ages the frame that
// a save picks up, since Fetch is called only from pollPicture.
constexpr int kVicePollMs = 100;
constexpr int kViceMargin = 12;

}  // namespace

// The preview must already have a parent widget, and services must carry the mode bar and the
// zone, because both are connected to here. The camera itself is not touched until the box is
// ticked for the first time.
ViceCameraController::ViceCameraController(CCameraPreview* preview, Services services,
                                           QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    QWidget* column = preview->parentWidget();
    auto* grid = qobject_cast<QGridLayout*>(column->layout());
    // Each picture sits in a translucent holder whose layout margins keep it 12 pixels off the
    // edges of its corner. Both holders go into grid cell (0, 0) and differ only in alignment, so
    // they overlay that cell instead of taking space of their own.
    auto* panelHolder = new QWidget(column);
    panelHolder->setAttribute(Qt::WA_TranslucentBackground);
    auto* panelLayout = new QHBoxLayout(panelHolder);
    panelLayout->setContentsMargins(kViceMargin, kViceMargin, 0, 0);
    facePanel_ = new CViceCamPreview(services_.programDir, panelHolder);
    panelLayout->addWidget(facePanel_);
    auto* pictureHolder = new QWidget(column);
    pictureHolder->setAttribute(Qt::WA_TranslucentBackground);
    auto* pictureLayout = new QHBoxLayout(pictureHolder);
    pictureLayout->setContentsMargins(kViceMargin, 0, 0, kViceMargin);
    picture_ = new QLabel(pictureHolder);
    pictureLayout->addWidget(picture_);
    picture_->setObjectName(QStringLiteral("pLbl_ViceCam"));
    picture_->setFixedSize(kVicePictureWidth, kVicePictureHeight);
    picture_->hide();
    // The cast gives null when the column has no layout or one of another kind; the holders are
    // then children of the column without a place in any layout.
    if (grid) {
        grid->addWidget(panelHolder, 0, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(pictureHolder, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    }
    pollTimer_ = new QTimer(this);
    pollTimer_->setObjectName(QStringLiteral("ViceCamPollTimer"));
    connect(pollTimer_, &QTimer::timeout, this, &ViceCameraController::pollPicture);

    CPreConfigBar* modeBar = services_.modeBar;
    connect(modeBar, &CPreConfigBar::Signal_FaceDetectionStatus, this,
            &ViceCameraController::showFacePanel);
    // The mode bar and the panel feed each other: the main picture of identity-card mode goes to
    // the panel, and the face image the panel accepts comes back to the mode bar.
    connect(modeBar, &CPreConfigBar::Signal_IDMode_GetMainQImage, facePanel_,
            &CViceCamPreview::GotMainIDImage);
    connect(facePanel_, &CViceCamPreview::Signal_UpdateOKFaceImage, modeBar,
            &CPreConfigBar::Handle_IDMode_UpdateFaceImg);
    // Captures written by the mode bar, and the files it copies from a
    // capture's working files, get the picture pasted in before they are
    // written (overlayStep); with merging off they get it beside them.
    const auto pictureBeside = [this](const QString& path) {
        // With merging on, overlayStep has already put the picture into the file, so calling
        // mergeInto here would paste it a second time.
        if (!merge_) mergeInto(path);
    };
    connect(modeBar, &CPreConfigBar::captureWritten, this, pictureBeside);
    connect(modeBar, &CPreConfigBar::outputCopied, this, pictureBeside);
    // The clicked signal is used because it fires for the operator only. When failStart unticks
    // the box with setChecked, setPictureOn is not entered again.
    connect(services_.zone->pChk_OpenViceCam, &QCheckBox::clicked, this,
            &ViceCameraController::setPictureOn);
    connect(services_.zone->pChk_MergeSubCam, &QCheckBox::clicked, this,
            &ViceCameraController::setMerge);
}

// The window stops both cameras while the widgets still exist.
ViceCameraController::~ViceCameraController() = default;

// Both the recorded state and the camera's own answer must agree, so a camera that has stopped by
// itself counts as not running even while state_ still says Running.
bool ViceCameraController::running() const {
    return state_ == ViceCameraState::Running && camera_ && camera_->Running();
}

void ViceCameraController::stopFacePanel() {
    facePanel_->StopVicePreview();
}

// Usable in any state: a link that was never made is skipped, and Failed is kept, as only Running
// turns into Closed.
void ViceCameraController::stopAll() {
    stopFacePanel();
    pollTimer_->stop();
    if (camera_) camera_->Stop();
    if (state_ == ViceCameraState::Running) state_ = ViceCameraState::Closed;
}

void ViceCameraController::showFacePanel(bool on) {
    services_.helpTip->SetGroup(on ? 5 : 3);
    if (on) {
        // Outside identity-card mode a true status changes the help tip only. A panel that already
        // runs is not started twice.
        if (services_.modeBar->controlMode() == IDMode && !facePanel_->running()) {
            facePanel_->show();
            // The main camera is asked for at each start rather than stored, and handed over
            // before the preview starts.
            facePanel_->SetMainCamera(services_.mainCamera());
            facePanel_->StartVicePreview();
        }
        return;
    }
    if (facePanel_->running()) facePanel_->StopVicePreview();
    facePanel_->hide();
}

void ViceCameraController::failStart(const QString& text) {
    // The box stays unticked while no second camera runs.
    state_ = ViceCameraState::Failed;
    // State and box are settled before the message, because the message box is modal and runs its
    // own event loop until the operator closes it.
    services_.zone->pChk_OpenViceCam->setChecked(false);
    QMessageBox::information(services_.window, QCoreApplication::translate("MainWindow", "Error"),
                             text);
}

void ViceCameraController::setPictureOn(bool on) {
    qCDebug(lcWindow) << "Open Vice Cam:" << on;
    if (!on) {
        // After a failed start there is nothing to stop, and the state stays Failed.
        if (!running()) return;
        pollTimer_->stop();
        picture_->hide();
        picture_->clear();
        camera_->Stop();
        state_ = ViceCameraState::Closed;
        return;
    }

    // The link is made at the first tick of the box and kept for later ones; SetUp still runs
    // every time, with the ids parsed anew from the configuration.
    if (!camera_) camera_ = std::make_unique<ViceCameraLink>(services_.programDir);
    switch (camera_->SetUp(parseViceIds(services_.config->viceIds))) {
        case ViceCameraLink::Ready:
            break;
        case ViceCameraLink::LibraryMissing:
            failStart(QCoreApplication::translate("MainWindow", "Can not load ZELK_CamCtl.dll!"));
            return;
        case ViceCameraLink::InitFailed:
            failStart(QCoreApplication::translate("MainWindow", "Failure to initialize library"));
            return;
        case ViceCameraLink::NoViceCamera:
            failStart(QCoreApplication::translate("MainWindow", "Can not find vice camera"));
            return;
        case ViceCameraLink::NoResolution:
            failStart(QCoreApplication::translate("MainWindow", "Failure to start preview"));
            return;
    }
    // Reached when the picture is switched on while it already shows: the camera is not started a
    // second time.
    if (running()) return;
    // Only 1 means started; any other result leaves the timer stopped and the label hidden.
    if (camera_->Start() != 1) {
        failStart(QCoreApplication::translate("MainWindow", "Failure to start preview"));
        return;
    }
    state_ = ViceCameraState::Running;
    picture_->show();
    pollTimer_->start(kVicePollMs);
}

void ViceCameraController::pollPicture() {
    // Without a new frame the label keeps the last one.
    if (!running() || !camera_->Fetch()) return;
    // The aspect ratio is ignored, so a 640x480 frame keeps its shape while a 1280x720 one is
    // squeezed sideways to fill the box.
    picture_->setPixmap(QPixmap::fromImage(camera_->Frame().scaled(
        kVicePictureWidth, kVicePictureHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void ViceCameraController::setMerge(bool merge) {
    merge_ = merge;
}

ImageStep ViceCameraController::overlayStep() const {
    // Nothing is pasted before the camera has given a picture.
    if (!running() || !merge_ || !camera_->HasFrame()) return {};
    // A deep copy, since the step may run after later polls have changed the link's frame. The
    // corner is read here for the same reason: the step then needs neither the camera nor a
    // widget.
    const QImage frame = camera_->Frame().copy();
    const int corner = services_.zone->pCombo_VicePosition->currentIndex();
    return [frame, corner](QImage& image) { PictureInPicture::paste(image, frame, corner); };
}

// Expects a file that is already written. A second camera that is off or has not given a picture
// yet leaves the file as it is.
void ViceCameraController::mergeInto(const QString& fileName) {
    if (!running() || !camera_->HasFrame()) return;
    const QImage frame = camera_->Frame();
    // The format the file really holds, whatever its extension says (a
    // ".gif" capture holds JPEG data); the configured one if it cannot be read.
    QByteArray format = QImageReader::imageFormat(fileName);
    if (format.isEmpty()) format = CImageNaming::writerFormatFor(services_.config->imageType);

    if (!merge_) {
        const QString vicePath = PictureInPicture::viceFileName(fileName);
        // An empty name means there is no path for a picture beside this file, so none is written.
        if (vicePath.isEmpty()) return;
        // A new file, never over an existing one; the writer's default quality.
        QString reason;
        if (!WriteNewImage(frame, vicePath, format.constData(), -1, &reason)) {
            qCDebug(lcWindow) << "Fail to write the vice picture" << vicePath << reason;
            services_.reportSaveFailure(vicePath, reason);
        }
        return;
    }

    // Pasting works on plain 24-bit pixels whatever the file held; an alpha channel is lost in the
    // conversion.
    QImage image = QImage(fileName).convertToFormat(QImage::Format_RGB888);
    if (!PictureInPicture::paste(image, frame, services_.zone->pCombo_VicePosition->currentIndex()))
        return;
    // Replaced in one step, so the file is never seen half written.
    QSaveFile file(fileName);
    // The writer fills QSaveFile's temporary file, and only commit() puts it in the place of the
    // capture. If opening, writing or committing fails, the chain stops with a reason and the
    // capture keeps its old content.
    QImageWriter writer(&file, format);
    QString reason;
    if (!file.open(QIODevice::WriteOnly))
        reason = file.errorString();
    else if (!writer.write(image))
        reason = writer.errorString();
    else if (!file.commit())
        reason = file.errorString();
    if (!reason.isEmpty()) {
        qCDebug(lcWindow) << "Fail to merge the vice picture into" << fileName << reason;
        services_.reportSaveFailure(fileName, reason);
    }
}
