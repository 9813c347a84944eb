// CCamLabel: the live picture of the main camera, scaled into the label, with
// the detected document outline (or the book's centre guide) drawn over it.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QSize>
#include <QSizeF>

#include "ControlMode.h"
#include "ZELK_ImageProcessingMod.h"

namespace camlabel {

// Scanning modes as the mode bar numbers them.
using Mode = ControlMode;
using ::BookMode;
using ::DocMode;
using ::IDMode;
using ::SheetMode;

// What the label draws over the picture.
enum OverlayKind { DocumentOverlay = 0, SheetOverlay = 1, IdCardOverlay = 2, BookOverlay = 3 };

// The smallest effective scale the wheel zoom can reach.
constexpr double MinimumScale = 0.2;
// One wheel step.
constexpr double ZoomStep = 0.2;

// Frame pixels per screen pixel before zooming: with m the larger of the
// integer ratios frame/label per axis, m + 1 when m > 1, otherwise 1; and
// never less than the scale that fits the whole picture into the label (a
// quarter-turned picture fits with its sides swapped).
double baseScale(QSize frame, QSize label, bool quarterTurned = false);

// The scale actually used: base scale plus the zoom offset, never below
// MinimumScale.
double effectiveScale(QSize frame, QSize label, double zoomOffset, bool quarterTurned = false);

// A corner point of a frame of size W x H as it lies in the picture turned by
// rotation quarter turns clockwise (0..3; other values leave it unchanged).
QPoint rotateCornerPoint(QPoint point, int rotation, QSize frame);
CornerQuad rotateCornerQuad(const CornerQuad& quad, int rotation, QSize frame);

// The outline the label gets from a document or sheet detection: rotated in
// document mode, all zero when the original image is wanted.
CornerQuad documentOverlayOutline(const CornerQuad& detected, int mode, int rotation, QSize frame,
                                  bool originalImage);

bool quadIsZero(const CornerQuad& quad);

// Overlay kind and outline colour of a mode; false for a mode outside 0..3.
bool overlayKindForMode(int mode, int* kind);
bool outlineColorForMode(int mode, QColor* color);

// What decides how a frame is shown: the label's size, its zoom, and the
// quarter turns and overlay kind of the mode.
struct View {
    QSize label;
    double zoomOffset = 0.0;
    int rotation = 0;
    int overlayKind = DocumentOverlay;
    bool operator==(const View& other) const {
        return label == other.label && zoomOffset == other.zoomOffset &&
               rotation == other.rotation && overlayKind == other.overlayKind;
    }
    bool operator!=(const View& other) const { return !(*this == other); }
};

// The picture a label with this view paints for the frame: scaled, then
// turned in document mode, in the screen's pixel format. It carries the view
// it was made for (shownView). Safe on any thread.
QImage shownPicture(const QImage& frame, const View& view);
// The view a picture of shownPicture was made for; false for other images.
bool shownView(const QImage& picture, View* view);

}  // namespace camlabel

class CCamLabel : public QLabel {
    Q_OBJECT

public:
    explicit CCamLabel(QWidget* parent = nullptr);

    void setRotation(int rotation) { m_rotation = rotation; }
    int rotation() const { return m_rotation; }
    void setOverlayKind(int kind) { m_overlayKind = kind; }
    int overlayKind() const { return m_overlayKind; }
    void setOutlineColor(const QColor& color);
    QColor outlineColor() const { return m_outlineColor; }

    // The document outline; setting it clears the book outlines.
    void setOutline(const CornerQuad& quad);
    CornerQuad outline() const { return m_outline; }
    // The two book outlines; setting them clears the document outline.
    void setBookOutlines(const CornerQuad& outer, const CornerQuad& inner);
    bool hasBookOutlines() const;
    CornerQuad bookOuter() const { return m_bookOuter; }
    CornerQuad bookInner() const { return m_bookInner; }
    void clearOutlines();

    double zoomOffset() const { return m_zoomOffset; }
    void resetZoom() { m_zoomOffset = 0.0; }

    // Scale and shown size of the last frame given to setImage.
    double scale() const { return m_scale; }
    QSizeF shownSize() const { return QSizeF(m_shownWidth, m_shownHeight); }

    // Scales the frame into the label (turned in document mode) and shows it.
    void setImage(const QImage& frame);
    // Shows the frame through a picture shownPicture made for it; one made
    // for another view than the label's now is made again.
    void setImage(const QImage& frame, const QImage& shown);
    // How the label would show a frame now.
    camlabel::View view() const;

    // The label takes the space its layout gives it; the picture never
    // asks for more.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_rotation = 0;
    int m_overlayKind = camlabel::DocumentOverlay;
    QColor m_outlineColor{40, 164, 255};
    int m_penWidth = 3;
    CornerQuad m_outline{};
    CornerQuad m_bookOuter{};
    CornerQuad m_bookInner{};
    double m_scale = 1.0;
    double m_baseScale = 1.0;
    double m_shownWidth = 0.0;
    double m_shownHeight = 0.0;
    double m_zoomOffset = 0.0;
};
