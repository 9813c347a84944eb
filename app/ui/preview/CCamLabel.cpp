/*
 * Scales camera frames to the label and draws the detected outline or the book's centre line over
 * them. The free functions hold the geometry and need no widget, so a picture can be prepared
 * elsewhere and handed to setImage() with its frame. setImage() records the scale and shown size
 * that paintEvent() later uses to place outline points, and the base scale that limits the wheel
 * zoom. Outlines are expected in frame pixels, already turned the way the picture is. A new zoom,
 * rotation or overlay kind reaches the picture with the next setImage().
 */
#include "CCamLabel.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStringList>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>

namespace camlabel {

// Example: a 1920 x 1080 frame in a 640 x 480 label gives ratios 3 and 2, so the rule yields 4 and
// the picture is 480 x 270. In a 640 x 400 label a quarter turn needs 1920 / 400 = 4.8 to fit,
// which then wins over 4.
double baseScale(QSize frame, QSize label, bool quarterTurned) {
    // A label not laid out yet counts as one pixel wide and high.
    const int lw = std::max(1, label.width());
    const int lh = std::max(1, label.height());
    // Integer division on purpose of the rule: a ratio of 1.56 counts as 1 and gives rule 1, and
    // the exact fit below then supplies the 1.56.
    const int rx = frame.width() / lw;
    const int ry = frame.height() / lh;
    const int m = std::max(rx, ry);
    const double rule = m > 1 ? m + 1.0 : 1.0;
    const QSize shown = quarterTurned ? frame.transposed() : frame;
    const double fit = std::max(double(shown.width()) / lw, double(shown.height()) / lh);
    return std::max(rule, fit);
}

// The lower limit also keeps the result positive, which matters because callers divide by it.
double effectiveScale(QSize frame, QSize label, double zoomOffset, bool quarterTurned) {
    return std::max(MinimumScale, baseScale(frame, label, quarterTurned) + zoomOffset);
}

// Here frame is the size before turning. In a 1920 x 1080 frame, one turn takes the top left (0,
// 0) to (1080, 0), the top right of the 1080 x 1920 picture; three turns take it to (0, 1920), the
// bottom left.
QPoint rotateCornerPoint(QPoint point, int rotation, QSize frame) {
    const int w = frame.width();
    const int h = frame.height();
    switch (rotation) {
        case 1:
            return QPoint(h - point.y(), point.x());
        case 2:
            return QPoint(w - point.x(), h - point.y());
        case 3:
            return QPoint(point.y(), w - point.x());
        default:
            return point;
    }
}

// Points move but keep their slots, so the slot order paintEvent() joins them in still runs round
// the outline.
CornerQuad rotateCornerQuad(const CornerQuad& quad, int rotation, QSize frame) {
    CornerQuad turned{};
    for (int i = 0; i < 4; ++i) {
        const QPoint p =
            rotateCornerPoint(QPoint(quad.q[2 * i], quad.q[2 * i + 1]), rotation, frame);
        turned.q[2 * i] = p.x();
        turned.q[2 * i + 1] = p.y();
    }
    return turned;
}

CornerQuad documentOverlayOutline(const CornerQuad& detected, int mode, int rotation, QSize frame,
                                  bool originalImage) {
    if (originalImage) {
        return CornerQuad{};
    }
    // Only document mode turns its picture, so in other modes a rotation must not move the points.
    if (mode == DocMode && rotation != 0) {
        return rotateCornerQuad(detected, rotation, frame);
    }
    return detected;
}

// All zeros stands for "no outline"; a single non-zero coordinate makes the quad count as present.
bool quadIsZero(const CornerQuad& quad) {
    return std::all_of(std::begin(quad.q), std::end(quad.q), [](int32_t v) { return v == 0; });
}

// For an unknown mode the output is left untouched, so callers must check the result before using
// it.
bool overlayKindForMode(int mode, int* kind) {
    switch (mode) {
        case DocMode:
            *kind = DocumentOverlay;
            return true;
        case IDMode:
            *kind = IdCardOverlay;
            return true;
        case SheetMode:
            *kind = SheetOverlay;
            return true;
        case BookMode:
            *kind = BookOverlay;
            return true;
        default:
            return false;
    }
}

bool outlineColorForMode(int mode, QColor* color) {
    switch (mode) {
        case DocMode:
            *color = QColor(40, 164, 255);
            return true;
        case IDMode:
            *color = QColor(250, 180, 10);
            return true;
        case SheetMode:
            *color = QColor(255, 0, 0);
            return true;
        case BookMode:
            *color = QColor(0, 0, 255);
            return true;
        default:
            return false;
    }
}

namespace {

const char kViewKey[] = "camlabel-view";

// A half turn is left out because it does not swap the picture's sides.
bool turnsQuarter(const View& view) {
    return view.overlayKind == DocumentOverlay && (view.rotation == 1 || view.rotation == 3);
}

// 17 significant digits bring a double back exactly, which the == on zoomOffset in View relies on.
// shownView() expects these five fields in this order, split at single blanks.
QString viewText(const View& view) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(view.label.width())
        .arg(view.label.height())
        .arg(view.zoomOffset, 0, 'g', 17)
        .arg(view.rotation)
        .arg(view.overlayKind);
}

}  // namespace

QImage shownPicture(const QImage& frame, const View& view) {
    if (frame.isNull()) return QImage();
    const double scale =
        effectiveScale(frame.size(), view.label, view.zoomOffset, turnsQuarter(view));
    // Scaling comes before turning: the turn then works on the small picture.
    QImage picture = frame.scaled(static_cast<int>(frame.width() / scale),
                                  static_cast<int>(frame.height() / scale), Qt::KeepAspectRatio,
                                  Qt::FastTransformation);
    if (picture.isNull()) return picture;
    if (view.overlayKind == DocumentOverlay && view.rotation >= 1 && view.rotation <= 3) {
        QTransform turn;
        turn.rotate(90.0 * view.rotation);
        picture = picture.transformed(turn, Qt::SmoothTransformation);
    }
    // The format a pixmap takes without converting.
    picture = picture.convertToFormat(QImage::Format_RGB32);
    // Tagged last, so the text sits on the finished picture. setText() detaches first, so a frame
    // whose data is still shared does not get the tag.
    picture.setText(QLatin1String(kViewKey), viewText(view));
    return picture;
}

bool shownView(const QImage& picture, View* view) {
    const QStringList parts = picture.text(QLatin1String(kViewKey)).split(QLatin1Char(' '));
    // An image without the tag yields an empty text, which splits into one part, and is refused
    // here with *view unchanged.
    if (parts.size() != 5) return false;
    View read;
    read.label = QSize(parts[0].toInt(), parts[1].toInt());
    read.zoomOffset = parts[2].toDouble();
    read.rotation = parts[3].toInt();
    read.overlayKind = parts[4].toInt();
    if (view) *view = read;
    return true;
}

}  // namespace camlabel

CCamLabel::CCamLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QFont labelFont = font();
    labelFont.setPointSize(16);
    setFont(labelFont);
}

void CCamLabel::setOutlineColor(const QColor& color) {
    m_outlineColor = color;
    update();
}

void CCamLabel::setOutline(const CornerQuad& quad) {
    m_outline = quad;
    m_bookOuter = CornerQuad{};
    m_bookInner = CornerQuad{};
    update();
}

void CCamLabel::setBookOutlines(const CornerQuad& outer, const CornerQuad& inner) {
    m_bookOuter = outer;
    m_bookInner = inner;
    m_outline = CornerQuad{};
    update();
}

bool CCamLabel::hasBookOutlines() const {
    return !camlabel::quadIsZero(m_bookOuter) || !camlabel::quadIsZero(m_bookInner);
}

void CCamLabel::clearOutlines() {
    m_outline = CornerQuad{};
    m_bookOuter = CornerQuad{};
    m_bookInner = CornerQuad{};
    update();
}

QSize CCamLabel::sizeHint() const {
    return QSize(320, 240);
}

QSize CCamLabel::minimumSizeHint() const {
    return QSize(160, 120);
}

camlabel::View CCamLabel::view() const {
    camlabel::View v;
    v.label = size();
    v.zoomOffset = m_zoomOffset;
    v.rotation = m_rotation;
    v.overlayKind = m_overlayKind;
    return v;
}

void CCamLabel::setImage(const QImage& frame) {
    setImage(frame, QImage());
}

// A null frame keeps the previous picture and its scale. A picture made for a 640 x 480 label is
// dropped once the label is 800 x 600, and is made again from the frame.
void CCamLabel::setImage(const QImage& frame, const QImage& shown) {
    if (frame.isNull()) {
        return;
    }
    const camlabel::View now = view();
    camlabel::View madeFor;
    const QImage picture = camlabel::shownView(shown, &madeFor) && madeFor == now
                               ? shown
                               : camlabel::shownPicture(frame, now);
    if (picture.isNull()) {
        return;
    }
    const bool turned =
        m_overlayKind == camlabel::DocumentOverlay && (m_rotation == 1 || m_rotation == 3);
    // Worked out even when the ready picture is used, since paintEvent() and wheelEvent() need the
    // values belonging to this frame.
    m_baseScale = camlabel::baseScale(frame.size(), size(), turned);
    m_scale = camlabel::effectiveScale(frame.size(), size(), m_zoomOffset, turned);
    // Kept as the size before turning; paintEvent() swaps the sides itself.
    m_shownWidth = frame.width() / m_scale;
    m_shownHeight = frame.height() / m_scale;
    setPixmap(QPixmap::fromImage(picture));
}

void CCamLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);

    // Non-zero book outlines only switch the centre line on; their coordinates are not used for
    // drawing.
    const bool bookGuide = m_overlayKind == camlabel::BookOverlay ||
                           !camlabel::quadIsZero(m_bookOuter) || !camlabel::quadIsZero(m_bookInner);
    const bool outline = !camlabel::quadIsZero(m_outline);
    if (!bookGuide && !outline) {
        return;
    }

    QPainter painter(this);
    QPen pen(m_outlineColor, m_penWidth, Qt::DashLine);
    QColor fill = m_outlineColor;
    fill.setAlpha(35);
    painter.setPen(pen);
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(1.0);

    // The picture is centred; a quarter turn swaps its sides on screen.
    double shownW = m_shownWidth;
    double shownH = m_shownHeight;
    if (m_overlayKind == camlabel::DocumentOverlay && (m_rotation == 1 || m_rotation == 3)) {
        std::swap(shownW, shownH);
    }
    // With a 640 wide label and a 480 wide picture x0 is 80. It turns negative once the picture is
    // zoomed wider than the label, which keeps the outline on the centred picture.
    const int x0 = static_cast<int>((width() - shownW) / 2);
    const int y0 = static_cast<int>((height() - shownH) / 2);

    if (bookGuide) {
        const int x = static_cast<int>(x0 + shownW / 2);
        QPolygon guide;
        guide << QPoint(x, 0) << QPoint(x, height());
        painter.drawPolygon(guide);
    }
    if (outline) {
        QPolygon quad;
        // The polygon runs 2, 0, 3, 1 and closes itself. Taken as 0, 1, 2, 3 the sides 0-1 and 2-3
        // would be diagonals of this outline and cross. At scale 4 and x0 = 80, a corner at x =
        // 960 lands on 320.
        for (int slot : {2, 0, 3, 1}) {
            quad << QPoint(static_cast<int>(x0 + m_outline.q[2 * slot] / m_scale),
                           static_cast<int>(y0 + m_outline.q[2 * slot + 1] / m_scale));
        }
        painter.drawPolygon(quad);
    }
}

// The offset itself is limited, not just the scale: at base scale 4 it stops at -3.8, so turning
// the wheel back takes effect from the first step. Zooming out has no limit here.
void CCamLabel::wheelEvent(QWheelEvent* event) {
    if (event->angleDelta().y() > 0) {
        // Away from the user: a larger picture, down to the smallest scale.
        m_zoomOffset =
            std::max(m_zoomOffset - camlabel::ZoomStep, camlabel::MinimumScale - m_baseScale);
    } else {
        m_zoomOffset += camlabel::ZoomStep;
    }
    event->accept();
}
