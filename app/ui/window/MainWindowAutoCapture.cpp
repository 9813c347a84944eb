// MainWindow: hands-free capture. The watcher runs while the preview runs
// and the current tab's "Auto capture" box is ticked; the take-photo button
// and the ring over it show its state.
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>

#include "CCameraInterface.h"
#include "CPreConfigBar.h"
#include "MainWindow.h"
#include "SettleRing.h"
#include "TimedCaptureController.h"

void MainWindow::buildAutoCapture() {
    autoCapture_ = std::make_unique<AutoCaptureWorker>();
    // The page came to rest: one photo, processed and saved as the take-photo
    // button's, of the frame on screen now (it is at rest; waiting for the
    // next one would only add a poll tick).
    connect(autoCapture_.get(), &AutoCaptureWorker::captureRequested, this, [this] {
        if (previewRunning() && takePhotoButton_->isEnabled()) camera_->TakePhotoNow();
    });
    connect(autoCapture_.get(), &AutoCaptureWorker::stateChanged, this,
            &MainWindow::showAutoCaptureState);
    // Ticking or unticking takes effect at once, and is kept in the settings.
    const auto boxChanged = [this](bool) {
        config_.autoCaptureDoc = modeBar_->pChk_DocAutoCapture->isChecked() ? 1 : 0;
        config_.autoCaptureBook = modeBar_->pChk_BookAutoCapture->isChecked() ? 1 : 0;
        updateAutoCapture();
    };
    connect(modeBar_->pChk_DocAutoCapture, &QCheckBox::toggled, this, boxChanged);
    connect(modeBar_->pChk_BookAutoCapture, &QCheckBox::toggled, this, boxChanged);
    connect(modeBar_, &CPreConfigBar::Signal_ControlChanged, this,
            [this](int) { updateAutoCapture(); });
}

bool MainWindow::autoCaptureWanted() const {
    if (!previewRunning()) return false;
    switch (modeBar_->controlMode()) {
        case DocMode:
            return modeBar_->pChk_DocAutoCapture->isChecked();
        case BookMode:
            return modeBar_->pChk_BookAutoCapture->isChecked();
        default:
            return false;
    }
}

void MainWindow::updateAutoCapture() {
    const bool wanted = autoCaptureWanted();
    if (wanted == autoCapture_->isRunning()) return;
    if (wanted) {
        // Timed capture and hands-free capture exclude each other.
        if (timedCapture_->running()) timedCapture_->stop();
        autoCapture_->setSettleMs(config_.autoCaptureSettleMs);
        frameClock_.start();
        autoCapture_->start();
    } else {
        autoCapture_->stop();
    }
    settleRing_->setProgress(-1);
    showAutoState(wanted ? QStringLiteral("waiting") : QString());
}

void MainWindow::showAutoState(const QString& name) {
    if (takePhotoButton_->property("autoState").toString() == name) return;
    takePhotoButton_->setProperty("autoState", name);
    // The ring's colour comes from the style sheet's [autoState] rules.
    takePhotoButton_->style()->unpolish(takePhotoButton_);
    takePhotoButton_->style()->polish(takePhotoButton_);
}

void MainWindow::showAutoCaptureState(AutoCaptureState state, double progress) {
    QString name;
    QString tip;
    switch (state) {
        case AutoCaptureState::Waiting:
            name = QStringLiteral("waiting");
            tip = tr("Auto capture: waiting for a page");
            break;
        case AutoCaptureState::Settling:
            name = QStringLiteral("settling");
            tip = tr("Auto capture: hold still (%1 %)").arg(qRound(progress * 100));
            break;
        case AutoCaptureState::Captured:
            name = QStringLiteral("captured");
            tip = tr("Auto capture: taken, turn the page");
            break;
    }
    takePhotoButton_->setToolTip(tip);
    settleRing_->setProgress(state == AutoCaptureState::Settling ? progress : -1);
    showAutoState(name);
}
