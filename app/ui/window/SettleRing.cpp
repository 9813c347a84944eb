/*
 * Draws a progress arc on a transparent child widget laid over a button. setProgress stores the
 * value and asks for a repaint, which paintEvent turns into an angle. An event filter on the
 * button copies its size whenever it is resized.
 */
#include "SettleRing.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {
// The width of the button's border, which the arc covers.
constexpr int kRingWidth = 4;
const QColor kArcColour(0xFF, 0xD2, 0x4D);
}  // namespace

SettleRing::SettleRing(QWidget* button) : QWidget(button) {
    setObjectName(QStringLiteral("SettleRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(button->rect());
    button->installEventFilter(this);
    hide();
}

void SettleRing::setProgress(double progress) {
    // Every negative input becomes -1 and anything above 1 becomes 1, so repeated hide calls
    // compare equal and return early.
    const double value = progress < 0 ? -1 : std::min(progress, 1.0);
    if (value == progress_) return;
    progress_ = value;
    setVisible(progress_ >= 0);
    update();
}

bool SettleRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SettleRing::paintEvent(QPaintEvent*) {
    if (progress_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kArcColour, kRingWidth, Qt::SolidLine, Qt::FlatCap));
    const int side = std::min(width(), height());
    const qreal inset = kRingWidth / 2.0;
    // Half the pen width is kept inside the edge: a 100 by 80 button gives a 76 wide circle at
    // (12, 2).
    const QRectF circle((width() - side) / 2.0 + inset, (height() - side) / 2.0 + inset,
                        side - kRingWidth, side - kRingWidth);
    // Qt counts angles in sixteenths of a degree, anticlockwise from 3 o'clock.
    painter.drawArc(circle, 90 * 16, -qRound(progress_ * 360 * 16));
}
