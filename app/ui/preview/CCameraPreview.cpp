/*
 * Shows camera frames at once and leaves the slower outline search to a worker. setFrame() passes
 * a frame to the label and now and then to detect(), which copies the state it needs and runs one
 * search in a single-thread pool. The result returns through a future watcher to showOutline(),
 * which checks it against the current mode and the m_searches counter before it draws. Stopping or
 * losing the camera raises that counter, so a late result is dropped. Replacing the detectors and
 * destroying the widget both wait for the pool first.
 */
#include "CCameraPreview.h"

#include <algorithm>
#include <cmath>

#include <QFutureWatcher>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QStyle>
#include <QStyleOption>
#include <QtConcurrent/QtConcurrentRun>

#include "CImageProcess.h"
#include "FrameOutline.h"
#include "StyleSheet.h"

// What one search found, for the mode and turn it was made in.
struct CCameraPreview::Outline {
    int mode = camlabel::DocMode;
    // Value of m_searches when the search began; showOutline() drops the result if the counter has
    // moved on since.
    quint64 search = 0;
    bool book = false;
    bool found = false;    // an outline to draw
    bool present = false;  // the library found a document or book
    CornerQuad quad{};
    CornerQuad inner{};
};

namespace {

// A document is in the picture when the finder gave corners that enclose
// less than nine tenths of the frame: with nothing to find, the finder answers
// with nothing or with (nearly) the whole frame.
bool coversPart(const CornerQuad& quad, const QSize& frame) {
    // No corners or an empty frame counts as no document.
    if (camlabel::quadIsZero(quad) || frame.isEmpty()) return false;
    QPointF points[4];
    QPointF centre;
    for (int i = 0; i < 4; ++i) {
        points[i] = QPointF(quad.q[2 * i], quad.q[2 * i + 1]);
        centre += points[i] / 4.0;
    }
    // Corners in turning order around their centre, whatever their slots.
    std::sort(std::begin(points), std::end(points), [&](const QPointF& a, const QPointF& b) {
        // Sorting by angle keeps the polygon from crossing itself. With crossed corners the signed
        // parts of the area sum would cancel, and a full-frame quad could pass as a small one.
        return std::atan2(a.y() - centre.y(), a.x() - centre.x()) <
               std::atan2(b.y() - centre.y(), b.x() - centre.x());
    });
    // Shoelace sum, twice the signed area. In a 100 x 100 frame the limit is 9000: a 90 x 90 quad
    // (8100) counts as a document, a 96 x 96 one (9216) does not.
    double twiceArea = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF& p = points[i];
        const QPointF& n = points[(i + 1) % 4];
        twiceArea += p.x() * n.y() - n.x() * p.y();
    }
    return std::abs(twiceArea) / 2 < 0.9 * frame.width() * frame.height();
}

}  // namespace

CCameraPreview::CCameraPreview(QWidget* parent) : QWidget(parent) {
    m_detection.setMaxThreadCount(1);
    // A negative timeout keeps the worker thread alive between searches instead of ending it when
    // idle.
    m_detection.setExpiryTimeout(-1);
    m_label = new CCamLabel(this);
    m_label->setText(tr("Finding device..."));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_label, 0, 0);

    setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Center_Common.css")));
}

void CCameraPreview::setProcessing(CImageProcess* processing) {
    if (processing == nullptr) {
        // Empty callables switch detection off: detect() tests them and returns before it starts a
        // search.
        setDetectors(CornerDetector(), BookDetector());
        return;
    }
    // The outline a capture would cut along, found the same way.
    setDetectors(
        [processing](const QImage& frame, int detectMode) {
            // Only detect mode 1 selects the card; any other value searches for a document.
            const OutlineTarget target =
                detectMode == 1 ? OutlineTarget::Card : OutlineTarget::Document;
            return FindFrameOutline(*processing, frame, target).cutCorners;
        },
        [processing](const QImage& frame, CornerQuad& outer, CornerQuad& inner) {
            const FrameOutline outline = FindFrameOutline(*processing, frame, OutlineTarget::Book);
            outer = outline.leftPage;
            inner = outline.rightPage;
            return outline.found() ? 1 : outline.libraryStatus;
        });
}

CCameraPreview::~CCameraPreview() {
    // A running search may still use the CImageProcess pointer held by its detector copy, so that
    // object has to live until this wait ends.
    m_detection.waitForDone();
}

void CCameraPreview::setDetectors(CornerDetector corners, BookDetector book) {
    // The running search may still use the old detectors.
    m_detection.waitForDone();
    m_detectCorners = std::move(corners);
    m_detectBook = std::move(book);
}

void CCameraPreview::UpdateCurrentControlMode(int cm) {
    m_mode = cm;
    QColor color;
    // A mode without an outline colour of its own leaves the label's previous colour in place.
    if (camlabel::outlineColorForMode(cm, &color)) {
        m_label->setOutlineColor(color);
    }
}

void CCameraPreview::setFrame(const QImage& frame) {
    setFrame(frame, QImage());
}

camlabel::View CCameraPreview::view() const {
    camlabel::View v = m_label->view();
    // Rotation and overlay kind are overridden with what setFrame() will give the label, so a
    // picture prepared for this view matches the one shown next.
    v.rotation = m_rotation;
    camlabel::overlayKindForMode(m_mode, &v.overlayKind);
    return v;
}

void CCameraPreview::setFrame(const QImage& frame, const QImage& shown) {
    if (frame.isNull()) {
        return;
    }
    m_label->setRotation(m_rotation);
    int kind = 0;
    if (camlabel::overlayKindForMode(m_mode, &kind)) {
        m_label->setOverlayKind(kind);
    }
    // With a period of 3, frames 1 and 2 are only counted and frame 3 is searched. The counter
    // also restarts when detect() returns at once, so the next try comes three frames later.
    if (++m_frameCounter >= m_detectionPeriod) {
        m_frameCounter = 0;
        detect(frame);
    }
    m_label->setVisible(true);
    m_label->setImage(frame, shown);
}

void CCameraPreview::detect(const QImage& frame) {
    // The flag needs no lock: it is set here and cleared in the finished handler, both on the
    // widget's thread.
    if (m_detecting) return;
    const int mode = m_mode;
    const bool book = mode == camlabel::BookMode;
    const bool document = mode == camlabel::DocMode || mode == camlabel::SheetMode;
    // Book mode needs the book detector; document, sheet and ID modes need the corner detector.
    // Other modes are not searched.
    if (book ? !m_detectBook : (!m_detectCorners || (!document && mode != camlabel::IDMode)))
        return;

    // From here on the worker uses only these local copies, captured by value, so the members may
    // change while it runs.
    const int rotation = m_rotation;
    const bool original = m_originalImage;
    const quint64 search = m_searches;
    const CornerDetector corners = m_detectCorners;
    const BookDetector books = m_detectBook;
    m_detecting = true;
    auto* watcher = new QFutureWatcher<Outline>(this);
    // Connected before setFuture() so that even a very quick search cannot finish unnoticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        m_detecting = false;
        const Outline outline = watcher->result();
        watcher->deleteLater();
        showOutline(outline);
    });
    watcher->setFuture(QtConcurrent::run(&m_detection, [=]() {
        Outline outline;
        outline.mode = mode;
        outline.search = search;
        outline.book = book;
        if (book) {
            // A negative status means no book; showOutline() then leaves the outlines already on
            // the label.
            outline.found = books(frame, outline.quad, outline.inner) >= 0;
            outline.present = outline.found;
        } else if (document) {
            // The size test below uses these corners as found, in frame coordinates, and not the
            // outline converted for the overlay.
            const CornerQuad found = corners(frame, 0);
            outline.quad =
                camlabel::documentOverlayOutline(found, mode, rotation, frame.size(), original);
            // Set even when the finder gave no corners, so the new result always replaces the old
            // outline; whether a document is there is told by present alone.
            outline.found = true;
            outline.present = coversPart(found, frame.size());
        } else {
            outline.quad = corners(frame, 1);
            outline.found = true;
            outline.present = coversPart(outline.quad, frame.size());
        }
        return outline;
    }));
}

void CCameraPreview::showOutline(const Outline& outline) {
    // A search made before a change of mode or a stop draws nothing.
    if (outline.mode != m_mode || outline.search != m_searches) return;
    // Stored before the early return, so a failed book search also resets outlineFound().
    m_outlineFound = outline.present;
    if (!outline.found) return;
    if (outline.book) {
        m_label->setBookOutlines(outline.quad, outline.inner);
    } else {
        m_label->setOutline(outline.quad);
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
    // A search begun at count 4 now meets 5 in showOutline() and is dropped; otherwise it would
    // redraw an outline just cleared.
    ++m_searches;
    m_outlineFound = false;
    m_label->setVisible(false);
    m_label->clearOutlines();
    m_label->resetZoom();
}

void CCameraPreview::showLost() {
    // As after a stop, a search still running must not draw, here over the notice.
    ++m_searches;
    m_outlineFound = false;
    m_label->clearOutlines();
    m_label->resetZoom();
    m_label->setText(
        tr("The camera was disconnected.\nThe picture comes back when it is connected again."));
    m_label->setVisible(true);
}

void CCameraPreview::paintEvent(QPaintEvent* /*event*/) {
    // A plain widget draws its style-sheet background only when asked to.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
