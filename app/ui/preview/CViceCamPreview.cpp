// CViceCamPreview: start and stop, the preview tick and the face comparison.
#include "CViceCamPreview.h"

#include <QDebug>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QtConcurrent>

#include "CCameraInterface.h"
#include "CFaceCompare.h"
#include "StyleSheet.h"

namespace {

// The panel's picture is fitted into this box.
constexpr int kPictureWidth = 280;
constexpr int kPictureHeight = 260;
// Format code of the camera library for compressed (MJPG-like) streams.
constexpr int kFormatCompressed = 1;

}  // namespace

CViceCamPreview::CViceCamPreview(const QString& programDir, QWidget* parent)
    : QWidget(parent), programDir_(programDir) {
    setObjectName(QStringLiteral("ViceCamPreview"));
    // Lets this QWidget subclass paint its style-sheet background without a paintEvent() of its
    // own.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_ViceWidget.css")));

    // One worker thread, so calls into the face library from this panel never overlap.
    comparePool_.setMaxThreadCount(1);
    connect(&compareWatcher_, &QFutureWatcher<Comparison>::finished, this, [this] {
        // The session number was stamped on the watcher when the comparison started. If
        // releaseBindings() has raised session_ from 1 to 2 meanwhile, a result stamped 1 is
        // ignored.
        if (compareWatcher_.property("session").toInt() != session_) return;
        const Comparison result = compareWatcher_.result();
        showComparison(result.similarity, result.called);
    });

    pQlbl_Main = new QLabel(tr("Open..."), this);
    pQlbl_Main->setObjectName(QStringLiteral("pQlbl_Main"));
    pQlbl_Main->setAlignment(Qt::AlignCenter);
    pQlbl_tip = new QLabel(tr("Loading..."), this);
    pQlbl_tip->setObjectName(QStringLiteral("pQlbl_tip"));
    pQlbl_tip->setFont(QFont(QStringLiteral("Microsoft YaHei")));
    pQlbl_tip->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout(this);
    grid->addWidget(pQlbl_Main, 0, 0);
    grid->addWidget(pQlbl_tip, 1, 0);
    hide();
}

CViceCamPreview::~CViceCamPreview() {
    StopVicePreview();
}

double CViceCamPreview::MatchScore(double similarity) {
    // Lifts middling similarities while keeping 0 at 0 and 1 at 1. For example 0.5 gives 1.5 x 0.5
    // = 0.75, above kMatchThreshold, while 0.48 gives 0.7296, just below it.
    return (2.0 - similarity) * similarity;
}

void CViceCamPreview::StartVicePreview() {
    if (running_) return;
    // A start that failed part way leaves its objects in place with running_ false; they are
    // cleared here before new ones are made.
    releaseBindings();

    face_ = std::make_unique<CFaceCompare>();
    if (face_->Load(programDir_) < CFaceCompare::Loaded) {
        pQlbl_tip->setText(tr("error 01"));
        log_.Write(LOG_ERROR, "Face Compent Error!");
        return;
    }

    pQlbl_tip->setText(tr("Loading..."));
    camera_ = std::make_unique<CCameraInterface>(programDir_);
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("ViceCamTimer"));

    // Order matters: the library is loaded, then initialised, and only then does openCamera() ask
    // it for devices. Each failure returns early with its own tip and the timer not started.
    if (camera_->Load(CCameraInterface::Role::FaceCamera) < CCameraInterface::Loaded) {
        pQlbl_tip->setText(tr("error 02"));
        log_.Write(LOG_ERROR, "Vice Camera Compent Error!");
        return;
    }
    if (camera_->Initialise() < 1) {
        pQlbl_tip->setText(tr("error 04"));
        log_.Write(LOG_ERROR, "Vice Camera Init Error");
        return;
    }

    // The best score counts per start, so the first good match of a new run is handed on again.
    bestScore_ = 0.0;
    tickCount_ = 0;
    connect(timer_, &QTimer::timeout, this, &CViceCamPreview::TimerTicket);

    // Positive means the stream started. The three enum values come from openCamera() itself; any
    // other value is the binding's own and is logged as a code.
    const int r = openCamera();
    if (r > 0) {
        running_ = true;
        timer_->start(tickInterval_);
        pQlbl_tip->setText(preferredDevice_);
        return;
    }
    running_ = false;
    switch (r) {
        case NoBinding:
            pQlbl_tip->setText(tr("ERROR 05"));
            log_.Write(LOG_ERROR, "Compent Error");
            break;
        case NoDevice:
            pQlbl_tip->setText(tr("No Available Device"));
            log_.Write(LOG_ERROR, "Vice Camera: No Available Device");
            break;
        case NoResolution:
            pQlbl_tip->setText(tr("No Available Resolution!"));
            log_.Write(LOG_ERROR, "Vice Camera:No Available Resolution!");
            break;
        default:
            // The camera refused the start (or offers no compressed 640 × 480
            // stream): said so, rather than leaving "Loading..." standing.
            pQlbl_tip->setText(tr("Failure to start preview"));
            log_.Write(LOG_ERROR, "Vice Camera: Fail to start preview, code %d", r);
            break;
    }
}

int CViceCamPreview::openCamera() {
    if (!camera_) return NoBinding;
    const QStringList devices = camera_->DeviceNames();
    if (devices.isEmpty()) return NoDevice;
    // Falls back to the last device listed when no name equals the preferred one: with three
    // devices and no match, index 2 is opened.
    int device = devices.indexOf(preferredDevice_);
    if (device < 0) device = devices.size() - 1;
    // Only an empty list is refused here; whether the device accepts the wanted size is left to
    // Start().
    if (camera_->Resolutions(device).isEmpty()) return NoResolution;
    return camera_->Start(device, width_, height_, kFormatCompressed);
}

void CViceCamPreview::StopVicePreview() {
    running_ = false;
    bestScore_ = 0.0;
    tickCount_ = 0;
    releaseBindings();
}

void CViceCamPreview::waitForComparison() {
    compareWatcher_.waitForFinished();
}

void CViceCamPreview::releaseBindings() {
    // The face library is in use until the running comparison returns.
    ++session_;
    // The wait ends the worker's use of face_, but the watcher's finished signal may still arrive
    // afterwards through the event loop. Raising session_ first makes the handler drop it.
    waitForComparison();
    if (timer_) {
        timer_->stop();
        timer_->disconnect(this);
        delete timer_;
        timer_ = nullptr;
    }
    if (camera_) {
        if (camera_->Running()) camera_->Stop();
        camera_.reset();
    }
    // Released after the wait above, because the worker holds a plain pointer to this object.
    face_.reset();
}

void CViceCamPreview::TimerTicket() {
    if (!camera_) return;
    QImage* frame = camera_->CurrentFrame();
    // Without a frame the last picture stays, and the tick does not count towards the next
    // comparison.
    if (frame == nullptr) return;
    // The aspect ratio is kept, so a 640 x 480 frame becomes 280 x 210 in the 280 x 260 box.
    pQlbl_Main->setPixmap(QPixmap::fromImage(
        frame->scaled(kPictureWidth, kPictureHeight, Qt::KeepAspectRatio, Qt::FastTransformation)));
    // At 500 ms a tick, ten ticks make a comparison about every 5 seconds. The count restarts
    // before compareFaces(), so a skipped or refused comparison also waits ten more ticks.
    if (++tickCount_ < kTicksPerComparison) return;
    tickCount_ = 0;
    compareFaces(frame);
}

void CViceCamPreview::compareFaces(QImage* frame) {
    if (mainCamera_ == nullptr) {
        pQlbl_tip->setText(tr("Main camera error"));
        log_.Write(LOG_ERROR, "Main Camera Error!");
        return;
    }
    if (!mainCamera_->Running()) {
        pQlbl_tip->setText(tr("Main Camera is not running"));
        log_.Write(LOG_ERROR, "Main Camera is not running!");
        return;
    }
    if (!face_ || !face_->IsLoaded()) {
        pQlbl_tip->setText(tr("error"));
        log_.Write(LOG_ERROR, "Compent Error!");
        return;
    }
    // Returning here also protects compared_: it must stay the picture under comparison until its
    // result is shown, since that is the image the signal hands out.
    if (comparing()) return;  // the last one is still running: skip this turn
    // The card's picture as the document camera's preview shows it now (its
    // newest frame, fetched off the GUI thread). The worker gets its own
    // copies (the document camera's frame is shared, not copied).
    compared_ = frame->copy();
    const QImage cardPicture = mainCamera_->LastFrame();
    const QImage picture = compared_;
    // A plain pointer is enough, as releaseBindings() waits for the worker before it destroys the
    // object.
    const CFaceCompare* face = face_.get();
    // Stamped before the future is set, so the finished handler finds the session this comparison
    // belongs to.
    compareWatcher_.setProperty("session", session_);
    ++comparisonsStarted_;
    compareWatcher_.setFuture(QtConcurrent::run(&comparePool_, [face, picture, cardPicture] {
        Comparison result;
        result.similarity = face->Compare(picture, cardPicture, &result.called);
        return result;
    }));
}

void CViceCamPreview::showComparison(float similarity, bool called) {
    ++comparisonsShown_;
    // A call that was not made and a similarity of zero or less both read as no face, and leave
    // the best score alone.
    if (!called || similarity <= 0.0f) {
        pQlbl_tip->setText(tr("No face"));
        return;
    }
    const double score = MatchScore(similarity);
    // Only a new best is handed on. After 0.6 (score 0.84) a similarity of 0.5 (score 0.75) still
    // passes the threshold but emits nothing; the tip shows 75.00 all the same.
    if (score > kMatchThreshold && score > bestScore_) {
        bestScore_ = score;
        emit Signal_UpdateOKFaceImage(&compared_);
    }
    pQlbl_tip->setText(tr("Result:") + QString::number(score * 100.0, 'f', 2));
}

void CViceCamPreview::GotMainIDImage(QImage* /*img*/) {}
