// MainWindow: the second cameras — the face-comparison panel of identity-card
// mode, the window's own second-camera preview ("Open Vice Cam") and the
// second camera's picture beside or inside every saved image.
#include <QCheckBox>
#include <QComboBox>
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

#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CPreConfigBar.h"
#include "CViceCamPreview.h"
#include "HelpTip.h"
#include "ImageNaming.h"
#include "MainWindow.h"
#include "NewImageFile.h"
#include "PictureInPicture.h"
#include "SettingsZone.h"
#include "ViceCameraIds.h"
#include "ViceCameraLink.h"

namespace {

// The window's second-camera picture.
constexpr int kVicePictureWidth = 280;
constexpr int kVicePictureHeight = 210;
constexpr int kVicePollMs = 100;
constexpr int kViceMargin = 12;

}  // namespace

void MainWindow::buildViceCamera() {
    // Both pictures lie over the live preview: the face-comparison panel at
    // its top-left corner, the second camera's picture at its bottom-left.
    QWidget* parent = preview_->parentWidget();
    auto* column = qobject_cast<QGridLayout*>(parent->layout());
    // Both keep clear of the column's edges, as the capture button does.
    auto* panelHolder = new QWidget(parent);
    panelHolder->setAttribute(Qt::WA_TranslucentBackground);
    auto* panelHolderLayout = new QHBoxLayout(panelHolder);
    panelHolderLayout->setContentsMargins(kViceMargin, kViceMargin, 0, 0);
    viceCamPreview_ = new CViceCamPreview(environment_.programDir, panelHolder);
    panelHolderLayout->addWidget(viceCamPreview_);
    auto* viceHolder = new QWidget(parent);
    viceHolder->setAttribute(Qt::WA_TranslucentBackground);
    auto* viceHolderLayout = new QHBoxLayout(viceHolder);
    viceHolderLayout->setContentsMargins(kViceMargin, 0, 0, kViceMargin);
    viceLabel_ = new QLabel(viceHolder);
    viceHolderLayout->addWidget(viceLabel_);
    viceLabel_->setObjectName(QStringLiteral("pLbl_ViceCam"));
    viceLabel_->setFixedSize(kVicePictureWidth, kVicePictureHeight);
    viceLabel_->hide();
    if (column) {
        column->addWidget(panelHolder, 0, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(viceHolder, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    }
    viceTimer_ = new QTimer(this);
    viceTimer_->setObjectName(QStringLiteral("ViceCamPollTimer"));
    connect(viceTimer_, &QTimer::timeout, this, &MainWindow::slotPreview_vice);

    connect(modeBar_, &CPreConfigBar::Signal_FaceDetectionStatus, this, &MainWindow::OpenViceCamera);
    connect(modeBar_, &CPreConfigBar::Signal_IDMode_GetMainQImage, viceCamPreview_,
            &CViceCamPreview::GotMainIDImage);
    connect(viceCamPreview_, &CViceCamPreview::Signal_UpdateOKFaceImage, modeBar_,
            &CPreConfigBar::Handle_IDMode_UpdateFaceImg);
    // Captures written by the mode bar, and the files it copies from a
    // capture's working files, get the picture pasted in before they are
    // written (overlayStep); with merging off they get it beside them.
    const auto pictureBeside = [this](const QString& path) {
        if (!mergeFlag_) mergeImg(path);
    };
    connect(modeBar_, &CPreConfigBar::captureWritten, this, pictureBeside);
    connect(modeBar_, &CPreConfigBar::outputCopied, this, pictureBeside);
    connect(settingsZone_->pChk_OpenViceCam, &QCheckBox::clicked, this, &MainWindow::slotCtrlViceCam);
    connect(settingsZone_->pChk_MergeSubCam, &QCheckBox::clicked, this, &MainWindow::setMergeFlag);
}

void MainWindow::stopViceCamPreview() {
    if (viceCamPreview_) viceCamPreview_->StopVicePreview();
}

void MainWindow::stopViceCameras() {
    stopViceCamPreview();
    if (viceTimer_) viceTimer_->stop();
    if (viceCamera_) viceCamera_->Stop();
}

bool MainWindow::viceRunning() const {
    return viceCamera_ && viceCamera_->Running();
}

void MainWindow::OpenViceCamera(bool on) {
    helpTip_->SetGroup(on ? 5 : 3);
    if (on) {
        if (modeBar_->controlMode() == IDMode && !viceCamPreview_->running()) {
            viceCamPreview_->show();
            viceCamPreview_->SetMainCamera(camera_.get());
            viceCamPreview_->StartVicePreview();
        }
        return;
    }
    if (viceCamPreview_->running()) viceCamPreview_->StopVicePreview();
    viceCamPreview_->hide();
}

void MainWindow::slotCtrlViceCam(bool on) {
    qDebug() << "Open Vice Cam:" << on;
    if (!on) {
        if (!viceRunning()) return;
        viceTimer_->stop();
        viceLabel_->hide();
        viceLabel_->clear();
        viceCamera_->Stop();
        return;
    }

    auto fail = [this](const QString& text) {
        // The box stays unticked while no second camera runs.
        settingsZone_->pChk_OpenViceCam->setChecked(false);
        QMessageBox::information(this, tr("Error"), text);
    };
    if (!viceCamera_) viceCamera_ = std::make_unique<ViceCameraLink>(environment_.programDir);
    switch (viceCamera_->SetUp(parseViceIds(config_.viceIds))) {
    case ViceCameraLink::Ready:
        break;
    case ViceCameraLink::LibraryMissing:
        fail(tr("Can not load ZELK_CamCtl.dll!"));
        return;
    case ViceCameraLink::InitFailed:
        fail(tr("Failure to initialize library"));
        return;
    case ViceCameraLink::NoViceCamera:
        fail(tr("Can not find vice camera"));
        return;
    case ViceCameraLink::NoResolution:
        fail(tr("Failure to start preview"));
        return;
    }
    if (viceRunning()) return;
    if (viceCamera_->Start() != 1) {
        fail(tr("Failure to start preview"));
        return;
    }
    viceLabel_->show();
    viceTimer_->start(kVicePollMs);
}

void MainWindow::slotPreview_vice() {
    if (!viceRunning() || !viceCamera_->Fetch()) return;
    viceLabel_->setPixmap(QPixmap::fromImage(viceCamera_->Frame().scaled(
        kVicePictureWidth, kVicePictureHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void MainWindow::setMergeFlag(bool merge) {
    mergeFlag_ = merge;
}

ImageStep MainWindow::overlayStep() const {
    // Nothing is pasted before the camera has given a picture.
    if (!viceRunning() || !mergeFlag_ || !viceCamera_->HasFrame()) return {};
    const QImage frame = viceCamera_->Frame().copy();
    const int corner = settingsZone_->pCombo_VicePosition->currentIndex();
    return [frame, corner](QImage& image) { PictureInPicture::paste(image, frame, corner); };
}

void MainWindow::mergeImg(QString fileName) {
    if (!viceRunning() || !viceCamera_->HasFrame()) return;
    const QImage frame = viceCamera_->Frame();
    // The format the file really holds, whatever its extension says (a
    // ".gif" capture holds JPEG data); the configured one if it cannot be read.
    QByteArray format = QImageReader::imageFormat(fileName);
    if (format.isEmpty()) format = CImageNaming::writerFormatFor(config_.imageType);

    if (!mergeFlag_) {
        const QString vicePath = PictureInPicture::viceFileName(fileName);
        if (vicePath.isEmpty()) return;
        // A new file, never over an existing one; the writer's default quality.
        QString reason;
        if (!WriteNewImage(frame, vicePath, format.constData(), -1, &reason)) {
            qDebug() << "Fail to write the vice picture" << vicePath << reason;
            reportSaveFailure(vicePath, reason);
        }
        return;
    }

    QImage image = QImage(fileName).convertToFormat(QImage::Format_RGB888);
    if (!PictureInPicture::paste(image, frame, settingsZone_->pCombo_VicePosition->currentIndex())) return;
    // Replaced in one step, so the file is never seen half written.
    QSaveFile file(fileName);
    QImageWriter writer(&file, format);
    QString reason;
    if (!file.open(QIODevice::WriteOnly))
        reason = file.errorString();
    else if (!writer.write(image))
        reason = writer.errorString();
    else if (!file.commit())
        reason = file.errorString();
    if (!reason.isEmpty()) {
        qDebug() << "Fail to merge the vice picture into" << fileName << reason;
        reportSaveFailure(fileName, reason);
    }
}
