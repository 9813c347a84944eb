// CCameraPreview: the main camera's live picture. Each frame handed to
// setFrame is shown through a CCamLabel; every third frame the document (or
// book) is looked for on a worker thread and its outline drawn over the
// picture when it is found. While a search is still running, newer frames
// are shown with the last outline (skipped, never queued).
#pragma once

#include <QImage>
#include <QThreadPool>
#include <QWidget>

#include <functional>

#include "CCamLabel.h"

class CImageProcess;

class CCameraPreview : public QWidget {
    Q_OBJECT

public:
    // Corner detection as the overlay uses it: document or card corners for
    // a detect mode (0 document, 1 card), and the book outlines with the
    // library's status (>= 0 found).
    using CornerDetector = std::function<CornerQuad(const QImage& frame, int detectMode)>;
    using BookDetector =
        std::function<int(const QImage& frame, CornerQuad& outer, CornerQuad& inner)>;

    explicit CCameraPreview(QWidget* parent = nullptr);
    ~CCameraPreview() override;

    CCamLabel* label() const { return m_label; }

    // Quarter turns clockwise of the document-mode picture (0..3).
    void setRotation(int rotation) { m_rotation = rotation; }
    int rotation() const { return m_rotation; }
    int controlMode() const { return m_mode; }
    bool originalImage() const { return m_originalImage; }

    // The detector of the main window; set once its libraries are loaded.
    void setProcessing(CImageProcess* processing);
    // Detection through other callables (either may be empty: no detection).
    // A search still running with the old ones is waited for first.
    void setDetectors(CornerDetector corners, BookDetector book);
    // True while an outline search runs (tests).
    bool detecting() const { return m_detecting; }
    // The last search found a document (or book) in the picture.
    bool outlineFound() const { return m_outlineFound; }

    // Shows a frame; a null frame changes nothing.
    void setFrame(const QImage& frame);
    // Shows a frame through the picture camlabel::shownPicture made of it
    // (off this thread) for view(); made for another view, it is made again.
    void setFrame(const QImage& frame, const QImage& shown);
    // How the next frame would be shown (label size, zoom, turn, overlay).
    camlabel::View view() const;

    // Before the preview runs: "Opening Device..." when a device exists,
    // the no-device picture otherwise.
    void showStartingState(bool devicesFound);
    void showRunning();
    // After the preview stopped: label hidden, outlines cleared, zoom reset.
    void showStopped();
    // The camera went away while it ran: a notice instead of the picture.
    void showLost();

public slots:
    void UpdateCurrentControlMode(int cm);
    void originImgModeSlot() { m_originalImage = true; }
    void notOriginImgModeSlot() { m_originalImage = false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Outline;
    void detect(const QImage& frame);
    void showOutline(const Outline& outline);

    CCamLabel* m_label = nullptr;
    int m_rotation = 0;
    int m_mode = camlabel::DocMode;
    CornerDetector m_detectCorners;
    BookDetector m_detectBook;
    int m_detectionPeriod = 3;
    int m_frameCounter = 0;
    bool m_originalImage = false;
    bool m_detecting = false;
    bool m_outlineFound = false;
    quint64 m_searches = 0;   // a search's result counts only if still the newest kind
    QThreadPool m_detection;  // one thread
};
