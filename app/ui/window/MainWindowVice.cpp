// MainWindow: the second cameras — the face-comparison panel of identity-card
// mode, the window's own second-camera preview ("Open Vice Cam") and the
// second camera's picture beside or inside every saved image. The
// ViceCameraController drives them; the slots here forward to it.
#include "CPreConfigBar.h"
#include "HelpTip.h"
#include "MainWindow.h"
#include "SettingsZone.h"

void MainWindow::buildViceCamera() {
    ViceCameraController::Services services;
    services.window = this;
    services.programDir = environment_.programDir;
    services.config = &config_;
    services.modeBar = modeBar_;
    services.zone = settingsZone_;
    services.helpTip = helpTip_;
    services.mainCamera = [this] { return camera_.get(); };
    services.reportSaveFailure = [this](const QString& path, const QString& reason) {
        reportSaveFailure(path, reason);
    };
    viceCameras_ = new ViceCameraController(preview_, std::move(services), this);
    modeBar_->saver().setOverlay([this] { return viceCameras_->overlayStep(); });
}

void MainWindow::stopViceCamPreview() {
    viceCameras_->stopFacePanel();
}
void MainWindow::OpenViceCamera(bool on) {
    viceCameras_->showFacePanel(on);
}
void MainWindow::slotCtrlViceCam(bool on) {
    viceCameras_->setPictureOn(on);
}
void MainWindow::slotPreview_vice() {
    viceCameras_->pollPicture();
}
void MainWindow::setMergeFlag(bool merge) {
    viceCameras_->setMerge(merge);
}
void MainWindow::mergeImg(QString fileName) {
    viceCameras_->mergeInto(fileName);
}
