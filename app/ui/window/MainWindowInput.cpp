// MainWindow: the pointer and the keys — dragging the window by its top
// strip, the title bar's double click, the drag-to-capture gesture and the
// capture and copy keys, whichever control has the focus.
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "CaptureKeys.h"
#include "ImageList.h"
#include "LogCategories.h"
#include "MainWindow.h"
#include "TitleBar.h"

namespace {

// Height of the strip at the top of the window by which it is dragged.
constexpr int kDragStrip = 40;
// A press this far below the top (and this close to the left edge) arms the
// drag-to-capture gesture; the pointer must then travel this far.
constexpr int kCaptureArmTop = 150;
constexpr int kCaptureArmLeft = 500;
constexpr int kCaptureTravel = 100;

using CaptureKeys::isCaptureKey;
using CaptureKeys::isCopyKey;

}  // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == titleBar_ && event->type() == QEvent::MouseButtonDblClick) {
        Handle_Max();
        return true;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Space and the keypad's Enter take a photo wherever the focus is in
        // this window, except in a field that types them. A check box,
        // button or tab never sees them, so none is toggled or clicked by
        // them. Their releases and a held key's repeats do nothing.
        if (widget->window() == this && isCaptureKey(*key) && !CaptureKeys::typesText(widget)) {
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
                qCDebug(lcWindow) << "Key:Space";
                Qbtn_TakePhoto_Clicked();
            }
            return true;
        }
        // The image list would take Ctrl+C for itself and copy only an
        // entry's name: it goes to the window instead.
        if (imageList_ && watched == imageList_->list() && event->type() == QEvent::KeyPress &&
            isCopyKey(*key)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    dragToCapture_ = 0;
    if (event->button() != Qt::LeftButton) {
        QMainWindow::mousePressEvent(event);
        return;
    }
    const QPoint offset = WindowDrag::offsetIn(*this, event->globalPos());
    if (offset.isNull()) return;
    if (offset.y() >= -kDragStrip && offset.y() <= kDragStrip) {
        drag_.begin(*this, event->globalPos());
        event->accept();
        return;
    }
    if (offset.y() > kCaptureArmTop && offset.x() < kCaptureArmLeft && !maximized_) {
        dragToCapture_ = 1;
        pressPosition_ = event->globalPos();
        qCDebug(lcWindow) << "Test Target Click";
        qCDebug(lcWindow) << "DragWattingMouseRelease";
    }
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (drag_.active() && event->buttons() != Qt::NoButton && !maximized_) {
        drag_.follow(*this, event->globalPos());
        event->accept();
        return;
    }
    if (dragToCapture_ == 1 && (event->globalPos() - pressPosition_).manhattanLength() -
                                       QApplication::startDragDistance() >
                                   kCaptureTravel) {
        dragToCapture_ = 2;
        qCDebug(lcWindow) << "DragWatingTakingPhoto;";
        Qbtn_TakePhoto_Clicked();
        takePhotoButton_->setEnabled(false);
    }
}

void MainWindow::mouseReleaseEvent(QMouseEvent* /*event*/) {
    drag_.end();
    pressPosition_ = QPoint();
    // The file of the gesture is dragged only while its button is held: a
    // release before the capture is saved ends the gesture.
    dragToCapture_ = 0;
    qCDebug(lcWindow) << "Mouse Release;";
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (isCopyKey(*event)) {
        qCDebug(lcWindow) << "Key:Ctrl+C";
        emit copySelectedImagesRequested();
        return;
    }
    // The capture keys never get here: the application-wide filter takes them.
    QMainWindow::keyPressEvent(event);
}
