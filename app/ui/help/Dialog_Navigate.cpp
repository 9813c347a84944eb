/*
 * Shows the guide as one picture at a time in a label that fills a frameless window, swapping it
 * as mouse presses are counted.
 */
#include "Dialog_Navigate.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

Dialog_Navigate::Dialog_Navigate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dialog_Navigate"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(tr("Dialog"));
    setFixedSize(kWidth, kHeight);
    move(0, 0);
    label_ = new QLabel(tr("TextLabel"), this);
    label_->setObjectName(QStringLiteral("label"));
    label_->setGeometry(0, 0, kWidth, kHeight);
    // Clicks on the picture reach the dialog.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    showPage(1);
}

QString Dialog_Navigate::pagePath(int page) {
    return QStringLiteral(":/new/prefix1/Res/UI/Help%1.png").arg(page);
}

void Dialog_Navigate::showPage(int page) {
    label_->setPixmap(QPixmap(pagePath(page)));
}

void Dialog_Navigate::mousePressEvent(QMouseEvent* event) {
    // Presses 1 and 2 bring pages 2 and 3, press 3 leaves page 3 up, and press 4 closes. The count
    // is never reset, so it carries over if the same object is shown again.
    ++clicks_;
    if (clicks_ >= 4) close();
    if (clicks_ == 1) showPage(2);
    if (clicks_ == 2) showPage(3);
    event->accept();
}
