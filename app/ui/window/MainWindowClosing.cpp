// MainWindow: closing — the question about unsaved results, the fade-out,
// letting the background writers finish and stopping the cameras.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QThread>

#include "CCameraInterface.h"
#include "CPreConfigBar.h"
#include "HelpLine.h"
#include "MainWindow.h"

void MainWindow::Handle_CloseApp() {
    if (!confirmQuit()) return;
    stopCameraForExit();
    if (fadeOut_) return;
    fadeIn_->stop();
    fadeOut_ = new QPropertyAnimation(this, "windowOpacity", this);
    fadeOut_->setDuration(300);
    fadeOut_->setStartValue(1.0);
    fadeOut_->setEndValue(0.0);
    connect(fadeOut_, &QPropertyAnimation::finished, this, &QWidget::close);
    fadeOut_->start();
}

void MainWindow::endGestureWithoutFile() {
    // A photo still being processed may yet give a file; one that gave no
    // write ends the gesture.
    if (dragToCapture_ == 2 && modeBar_->processingPending() == 0 &&
        modeBar_->saver().pendingWrites() == 0)
        dragToCapture_ = 0;
}

bool MainWindow::confirmQuit() {
    if (quitConfirmed_ || !modeBar_->hasUnsavedResults()) return true;
    QMessageBox box(QMessageBox::Question, tr("Unsaved results"),
                    tr("The results on the tiles have not been saved. Quit and give them up?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("pMsgBox_UnsavedResults"));
    box.setDefaultButton(QMessageBox::No);
    quitConfirmed_ = box.exec() == QMessageBox::Yes;
    if (!quitConfirmed_) takePhotoButton_->setFocus();
    return quitConfirmed_;
}

void MainWindow::finishBackgroundWork() {
    // Files being written are finished rather than cut off (a cut-off write
    // would leave a part file), and so is a document being exported; a
    // write that hangs does not keep the program open forever.
    constexpr int kLongestWaitMs = 15000;
    const auto busy = [this] {
        if (modeBar_->processingPending() > 0 || modeBar_->saver().pendingWrites() > 0) return true;
        for (QThread* worker : findChildren<QThread*>()) {
            if (worker->isRunning()) return true;
        }
        return false;
    };
    if (!busy()) return;
    helpLine_->showConfirmation(tr("Saving..."));
    QElapsedTimer clock;
    clock.start();
    while (busy() && clock.elapsed() < kLongestWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    if (busy()) log_.Write(LOG_ERROR, "Quit while files were still being written");
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    finishBackgroundWork();
    QMainWindow::closeEvent(event);
}

void MainWindow::stopCameraForExit() {
    startupTimer_.stop();
    timedCapture_->stop();
    if (framePollTimer_) framePollTimer_->stop();
    if (blinkTimer_) blinkTimer_->stop();
    viceCameras_->stopAll();
    if (camera_ && camera_->Running()) camera_->Stop();
}
