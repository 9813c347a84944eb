/*
 * Shows camera frames in a label and overlays the outlines found by pluggable detectors. Each
 * non-null frame passes through setFrame, which hands rotation and overlay kind to the label, runs
 * detection on some frames only, and then displays the picture. The control mode decides which
 * detector runs and how its result is drawn. The show functions switch the label between its
 * starting, running, stopped and disconnected states.
 */
#include "CCameraPreview.h"

#include <QFile>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include "CImageProcess.h"

CCameraPreview::CCameraPreview(QWidget* parent) : QWidget(parent) {
    m_label = new CCamLabel(this);
    m_label->setText(tr("Finding device..."));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_label, 0, 0);

    QString style;
    QFile common(QStringLiteral(":/Black_Center_Common.css"));
    if (common.open(QIODevice::ReadOnly)) {
        style = QString::fromUtf8(common.readAll());
    }
    // Appended after the resource's rules, so the background is set even when that file cannot be
    // opened.
    style += QStringLiteral("\nCCameraPreview { background-color:#1F242A; }");
    setStyleSheet(style);
}

// The detectors capture the raw pointer, so the processing object must outlive them; passing null
// replaces them with empty ones, which detect skips.
void CCameraPreview::setProcessing(CImageProcess* processing) {
    if (processing == nullptr) {
        setDetectors(CornerDetector(), BookDetector());
        return;
    }
    setDetectors(
        [processing](const QImage& frame, int detectMode) { return processing->DetectCorners(frame, detectMode); },
        [processing](const QImage& frame, CornerQuad& outer, CornerQuad& inner) {
            return processing->DetectBookCorners(frame, outer, inner);
        });
}

void CCameraPreview::setDetectors(CornerDetector corners, BookDetector book) {
    m_detectCorners = std::move(corners);
    m_detectBook = std::move(book);
}

void CCameraPreview::UpdateCurrentControlMode(int cm) {
    m_mode = cm;
    QColor color;
    // A mode without a colour of its own keeps the previous outline colour, though m_mode has
    // already changed.
    if (camlabel::outlineColorForMode(cm, &color)) {
        m_label->setOutlineColor(color);
    }
}

void CCameraPreview::setFrame(const QImage& frame) {
    if (frame.isNull()) {
        return;
    }
    m_label->setRotation(m_rotation);
    int kind = 0;
    if (camlabel::overlayKindForMode(m_mode, &kind)) {
        m_label->setOverlayKind(kind);
    }
    // With a period of 3, the third, sixth and ninth frames are examined; with 1, every frame is.
    // Null frames returned earlier and do not count.
    if (++m_frameCounter >= m_detectionPeriod) {
        m_frameCounter = 0;
        // Runs before the frame is shown, so outline and picture belong together, but a slow
        // detector delays the display.
        detect(frame);
    }
    m_label->setVisible(true);
    m_label->setImage(frame);
}

void CCameraPreview::detect(const QImage& frame) {
    switch (m_mode) {
    case camlabel::IDMode:
        if (m_detectCorners) {
            m_label->setOutline(m_detectCorners(frame, 1));
        }
        break;
    case camlabel::BookMode:
        if (m_detectBook) {
            CornerQuad outer{};
            CornerQuad inner{};
            // A negative status leaves the label's earlier book outlines in place; zero is
            // accepted as a result.
            if (m_detectBook(frame, outer, inner) >= 0) {
                m_label->setBookOutlines(outer, inner);
            }
        }
        break;
    case camlabel::DocMode:
    case camlabel::SheetMode:
        if (m_detectCorners) {
            // The raw corners are first adapted to mode, rotation and frame size, unlike the
            // card's, which go to the label unchanged.
            m_label->setOutline(camlabel::documentOverlayOutline(m_detectCorners(frame, 0), m_mode, m_rotation,
                                                                 frame.size(), m_originalImage));
        }
        break;
    default:
        break;
    }
}

void CCameraPreview::showStartingState(bool devicesFound) {
    if (devicesFound) {
        m_label->setText(tr("Opening Device..."));
    } else {
        m_label->setPixmap(QPixmap(QStringLiteral(":/new/prefix1/Res/UI/NoDevice.png")));
    }
}

void CCameraPreview::showRunning() {
    m_label->setVisible(true);
}

void CCameraPreview::showStopped() {
    m_label->setVisible(false);
    // Drops outlines and zoom along with hiding the label, so they do not reappear over the next
    // picture.
    m_label->clearOutlines();
    m_label->resetZoom();
}

void CCameraPreview::showLost() {
    m_label->clearOutlines();
    m_label->resetZoom();
    m_label->setText(tr("The camera was disconnected.\nThe picture comes back when it is connected again."));
    m_label->setVisible(true);
}

void CCameraPreview::paintEvent(QPaintEvent* /*event*/) {
    // A plain widget draws its style-sheet background only when asked to.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
