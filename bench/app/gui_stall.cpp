// Measures how long the GUI thread of the real main window is held while it
// works, with the demo document camera at 3264 x 2448 (MJPG), per scanning
// mode: document, identity card, book, sheet, and identity card with face
// matching on (the demo face camera and the face library).
//
// For each mode:
//   preview  the camera shows the mode's demo scene with the sample number
//            drawn into its corner (numbered_frames.h); for some seconds the
//            window runs its own preview with its own outline detection.
//            The camera label's paints are watched: a paint whose picture
//            carries another sample number than the last one is a new frame
//            shown. The frames the library handed out meanwhile are the
//            camera samples seen to pass (read from the shown numbers) times
//            the share of samples the library hands out, measured once at the
//            start by a copy of the library of its own with the window's
//            preview closed.
//   capture  the camera shows the plain scene; the take-photo button is
//            clicked and the run waits until the capture's result is
//            complete: the files reported saved and present on disk (doc,
//            book and sheet with Save Directly), or for the identity card the
//            side's tile filled (front, then back; then Save is clicked and
//            the two side files are waited for, their stall shown apart).
// A 5 ms timer on the GUI thread runs throughout; the longest gap between
// two of its ticks (or from the last tick to the end of the span) is the
// span's longest stall. Everything is waited for by signals and by state the
// timer's ticks look at, never by assuming that a click has done its work
// when it returns, so the program measures a window that processes on
// another thread just as well.
//
//   gui_stall [--mode doc|id|book|sheet|face|all] [--listed ENTRY]
//             [captures per mode, default 3] [preview seconds per mode, default 5]
// ENTRY is the resolution list's entry the preview is opened with, by
// default "3264*2448"; the enlarged entry the window opens with ("3672*2856")
// takes the same frames and enlarges the saved files.
// Settings, home and output are temporary. QT_QPA_PLATFORM=offscreen or a
// display (xvfb-run).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "CViceCamPreview.h"
#include "ConfigStore.h"
#include "ControlMode.h"
#include "MainWindow.h"
#include "SettingsZone.h"
#include "demo_manifest.h"
#include "numbered_frames.h"

namespace {

constexpr int kWidth = 3264;
constexpr int kHeight = 2448;
constexpr int kMjpg = 1;  // the camera library's code of compressed streams
constexpr int kJpegQuality = 90;
constexpr int kJpgImageType = 1;
constexpr int kHeartbeatMs = 5;
constexpr int kTimeoutMs = 30000;
constexpr double kStallGoalMs = 50.0;
constexpr double kPreviewGoal = 0.95;
// The demo document camera's samples per second (its shipped manifest).
constexpr double kCameraFps = 15.0;

struct ModeSpec {
    const char* key;
    const char* title;
    int tab;
    const char* scene;  // in the demo's document scenes
    bool faceMatching;
    int files;  // files of one capture
};
const ModeSpec kModes[] = {
    {"doc", "Doc", DocMode, "1-page-on-desk.png", false, 1},
    {"id", "Id Card", IDMode, "2-id-card-specimen.png", false, 2},
    {"book", "Book", BookMode, "3-open-book.png", false, 2},
    {"sheet", "Sheet", SheetMode, "4-qr-sheet.png", false, 1},
    {"face", "Id Card + faces", IDMode, "2-id-card-specimen.png", true, 2},
};

QElapsedTimer g_clock;
double now() {
    return g_clock.nsecsElapsed() / 1e6;
}

// The system's load averages (1, 5, 15 minutes): the machine may be shared.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t middle = v.size() / 2;
    return v.size() % 2 ? v[middle] : (v[middle - 1] + v[middle]) / 2;
}

double largest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The GUI thread's heartbeat: a 5 ms timer that keeps the longest gap
// between its ticks, and runs the event loop until a condition holds.
class Heartbeat : public QObject {
public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kHeartbeatMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            beat();
            check();
        });
        timer_.start();
    }

    // Starts a span: its longest gap counts from now.
    void startSpan() {
        lastBeat_ = now();
        longest_ = 0;
    }
    // The span's longest gap, the one still open included.
    double longestGap() const { return std::max(longest_, now() - lastBeat_); }

    // Runs the event loop until done() holds (looked at on every tick and on
    // every check() call) or ms milliseconds have passed; false on time-out.
    bool waitUntil(const std::function<bool()>& done, int ms = kTimeoutMs) {
        if (done()) return true;
        QEventLoop loop;
        done_ = done;
        loop_ = &loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        loop_ = nullptr;
        done_ = nullptr;
        return done();
    }
    // Runs the event loop for ms milliseconds.
    void idle(int ms) {
        waitUntil([] { return false; }, ms);
    }

    // Looks at the condition now (for signal handlers).
    void check() {
        if (loop_ != nullptr && done_ && done_()) loop_->quit();
    }

private:
    void beat() {
        const double t = now();
        longest_ = std::max(longest_, t - lastBeat_);
        lastBeat_ = t;
    }

    QTimer timer_;
    double lastBeat_ = 0;
    double longest_ = 0;
    std::function<bool()> done_;
    QEventLoop* loop_ = nullptr;
};

// Watches the camera label's paints. Every paint of a picture not painted
// before counts as a picture. While counting, the sample numbers of the
// painted pictures give the new camera frames shown (the number changed) and
// the camera samples that passed meanwhile; a gap longer than the numbers'
// cycle is taken as the whole cycles that fit the time at the camera's
// nominal rate (the camera never runs faster).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QLabel* label) : label_(label) { label_->installEventFilter(this); }
    ~PaintCounter() override { label_->removeEventFilter(this); }

    void start() {
        counting_ = true;
        shown_ = samples_ = 0;
        lastCode_ = -1;
        first_ = last_ = 0;
    }
    void stop() { counting_ = false; }

    int pictures() const { return pictures_; }
    int shown() const { return shown_; }
    int samples() const { return samples_; }
    // Seconds from the first to the last numbered paint.
    double span() const { return (last_ - first_) / 1000.0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != label_ || event->type() != QEvent::Paint) return false;
        const QPixmap picture = label_->pixmap(Qt::ReturnByValue);
        if (picture.isNull() || picture.cacheKey() == lastKey_) return false;
        lastKey_ = picture.cacheKey();
        ++pictures_;
        if (!counting_) return false;
        const int code = numbered::sampleCode(picture.toImage());
        if (code < 0) return false;
        const double t = now();
        if (lastCode_ < 0) {
            first_ = t;
        } else if (code != lastCode_) {
            const int advanced = numbered::samplesBetween(lastCode_, code);
            const double expected = (t - last_) / 1000.0 * kCameraFps;
            const int cycles = std::max(0, int((expected - advanced) / numbered::kCodes + 0.5));
            samples_ += advanced + cycles * numbered::kCodes;
            ++shown_;
        }
        last_ = t;
        lastCode_ = code;
        return false;
    }

private:
    QLabel* label_;
    bool counting_ = false;
    qint64 lastKey_ = 0;
    int pictures_ = 0;
    int lastCode_ = -1;
    int shown_ = 0;
    int samples_ = 0;
    double first_ = 0, last_ = 0;
};

struct ModeResult {
    const ModeSpec* spec = nullptr;
    QString error;
    // Preview.
    double shownPerSecond = 0;
    double handedOutPerSecond = 0;  // by the window's library copy meanwhile
    double previewStall = 0;
    // Captures: one entry each.
    std::vector<double> stalls;
    std::vector<double> saveStalls;  // Id Card: from the Save click to the side files
    std::vector<double> toFile;
    QString note;
};

class Bench {
public:
    Bench(MainWindow& window, Heartbeat& heartbeat, PaintCounter& paints, const QString& listed,
          double framesPerSample)
        : window_(window),
          heartbeat_(heartbeat),
          paints_(paints),
          listed_(listed),
          framesPerSample_(framesPerSample) {
        bar_ = window.modeBar();
        QObject::connect(&window, &MainWindow::imageSaved, [this](const QString& path) {
            saved_ << path;
            heartbeat_.check();
        });
    }

    // Opens the preview again so that the camera reads the manifest written
    // for scenes, then selects the mode's tab, Save Directly and face matching.
    QString open(const ModeSpec& spec, const QString& manifest, const QString& scenes) {
        SettingsZone* zone = window_.settingsZone();
        if (window_.previewRunning()) zone->pBtn_OpenDevice->click();
        if (!heartbeat_.waitUntil([&] { return !window_.previewRunning(); }))
            return QStringLiteral("the preview did not close");
        vellora::demo::DocumentCamera camera;
        camera.source = scenes.toStdString();
        camera.framesPerImage = 1;
        if (!vellora::demo::writeManifest(VELLORA_DIST_DIR "/demo/camera", manifest.toStdString(),
                                          camera))
            return QStringLiteral("cannot write the camera manifest");
        if (zone->pCombo_Resolution->currentText() != listed_) {
            const int entry = zone->pCombo_Resolution->findText(listed_);
            if (entry < 0) return QStringLiteral("the resolution list has no %1").arg(listed_);
            zone->pCombo_Resolution->setCurrentIndex(entry);
        }
        const int pictures = paints_.pictures();
        zone->pBtn_OpenDevice->click();
        if (!heartbeat_.waitUntil([&] { return window_.previewRunning(); }))
            return QStringLiteral("the preview did not open");
        // The camera makes its samples for the scenes before the first one.
        if (!heartbeat_.waitUntil([&] { return paints_.pictures() >= pictures + 2; }))
            return QStringLiteral("no picture painted within %1 s").arg(kTimeoutMs / 1000);
        frame_ = window_.camera()->LastFrame().size();

        QTabBar* tabs = bar_->pTabWidget->tabBar();
        if (bar_->controlMode() != spec.tab)
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                              tabs->tabRect(spec.tab).center());
        if (!heartbeat_.waitUntil([&] { return bar_->controlMode() == spec.tab; }))
            return QStringLiteral("the tab did not open");
        QCheckBox* direct = spec.tab == DocMode     ? bar_->pChk_DocSaveDirectly
                            : spec.tab == BookMode  ? bar_->pChk_BookSaveDirectly
                            : spec.tab == SheetMode ? bar_->pChk_SheetSaveDirectly
                                                    : nullptr;
        if (direct != nullptr && !direct->isChecked()) QTest::mouseClick(direct, Qt::LeftButton);
        if (direct != nullptr && !direct->isChecked())
            return QStringLiteral("Save Directly is not checked");
        if (spec.tab == DocMode && bar_->docOutputKind() != CPreConfigBar::DocCut)
            return QStringLiteral("the cut document is not selected");
        // Face matching: the box clicked off and on again when the panel
        // stopped with the preview.
        QCheckBox* faces = bar_->pChk_IDFaceMatch;
        const auto clickFaces = [&] {
            QTest::mouseClick(faces, Qt::LeftButton, {}, QPoint(6, faces->height() / 2));
        };
        if (spec.tab == IDMode && faces->isChecked() && spec.faceMatching &&
            !window_.viceCamPreview()->running())
            clickFaces();
        if (spec.tab == IDMode && faces->isChecked() != spec.faceMatching) clickFaces();
        if (spec.tab == IDMode && faces->isChecked() != spec.faceMatching)
            return QStringLiteral("face matching is not %1").arg(spec.faceMatching ? "on" : "off");
        if (spec.faceMatching &&
            !heartbeat_.waitUntil([&] { return window_.viceCamPreview()->running(); }))
            return QStringLiteral("face matching did not start (tip: %1)")
                .arg(window_.viceCamPreview()->tipLabel()->text());
        if (zone->pCombo_TakePhotoTimer->currentIndex() > 0)
            return QStringLiteral("a capture timer is set");
        heartbeat_.idle(700);  // the stream settles, the first detections run
        return QString();
    }

    // The camera's frame size after the last open.
    QSize frame() const { return frame_; }

    // The preview for `seconds`, numbered frames showing.
    void measurePreview(ModeResult& result, int seconds) {
        paints_.start();
        heartbeat_.startSpan();
        heartbeat_.idle(seconds * 1000);
        result.previewStall = heartbeat_.longestGap();
        paints_.stop();
        const double span = paints_.span();
        result.shownPerSecond = span > 0 ? paints_.shown() / span : 0;
        result.handedOutPerSecond = span > 0 ? paints_.samples() / span * framesPerSample_ : 0;
        if (result.spec->faceMatching)
            result.note = QStringLiteral("face panel after the preview: \"%1\"")
                              .arg(window_.viceCamPreview()->tipLabel()->text());
    }

    // One capture of the mode: its longest stall and its time to the files.
    QString capture(const ModeSpec& spec, ModeResult& result) {
        heartbeat_.idle(400);
        if (spec.tab != IDMode) {
            heartbeat_.startSpan();
            const double start = now();
            QString error = pressAndWaitForFiles(spec.files);
            if (!error.isEmpty()) return error;
            result.toFile.push_back(fileTime_ - start);
            result.stalls.push_back(heartbeat_.longestGap());
            return QString();
        }
        // Identity card: the front, the back, then Save as soon as the back
        // is on its tile. The capture's stall is the longer of the two sides'
        // (each up to its tile), the Save click's is kept apart; the time to
        // the files counts from the second press.
        double stall = 0;
        for (int side = 0; side < 2; ++side) {
            if (side > 0) heartbeat_.idle(400);
            heartbeat_.startSpan();
            const double start = now();
            QString error = pressAndWaitForTile();
            stall = std::max(stall, heartbeat_.longestGap());
            if (!error.isEmpty()) return error;
            if (side == 0) continue;
            saved_.clear();
            heartbeat_.startSpan();
            QTest::mouseClick(bar_->pBtn_IDSave, Qt::LeftButton);
            if (!heartbeat_.waitUntil([&] { return filesDone(spec.files); }))
                return QStringLiteral("%1 of %2 side files within %3 s")
                    .arg(saved_.size())
                    .arg(spec.files)
                    .arg(kTimeoutMs / 1000);
            const QString notJpeg = checkJpeg(saved_);
            if (!notJpeg.isEmpty()) return notJpeg;
            result.saveStalls.push_back(heartbeat_.longestGap());
            result.toFile.push_back(fileTime_ - start);
        }
        result.stalls.push_back(stall);
        return QString();
    }

private:
    void press() { QTest::mouseClick(window_.takePhotoButton(), Qt::LeftButton); }

    // All `files` files reported saved and on disk; notes when.
    bool filesDone(int files) {
        if (saved_.size() < files) return false;
        for (const QString& path : saved_)
            if (!QFileInfo(path).isFile()) return false;
        if (fileTime_ < 0) fileTime_ = now();
        return true;
    }

    QString pressAndWaitForFiles(int files) {
        saved_.clear();
        fileTime_ = -1;
        press();
        if (!heartbeat_.waitUntil([&] { return filesDone(files); }))
            return QStringLiteral("%1 of %2 files within %3 s")
                .arg(saved_.size())
                .arg(files)
                .arg(kTimeoutMs / 1000);
        return checkJpeg(saved_);
    }

    // Waits until one of the card tiles shows a new picture.
    QString pressAndWaitForTile() {
        CImagePreview* tiles[] = {bar_->pTile_IDFront, bar_->pTile_IDBack};
        qint64 before[2];
        for (int i = 0; i < 2; ++i)
            before[i] = tiles[i]->hasImage() ? tiles[i]->image()->cacheKey() : 0;
        fileTime_ = -1;
        press();
        const bool filled = heartbeat_.waitUntil([&] {
            for (int i = 0; i < 2; ++i)
                if (tiles[i]->hasImage() && tiles[i]->image()->cacheKey() != before[i]) return true;
            return false;
        });
        return filled ? QString()
                      : QStringLiteral("no card tile filled within %1 s").arg(kTimeoutMs / 1000);
    }

    static QString checkJpeg(const QStringList& paths) {
        for (const QString& path : paths)
            if (QFileInfo(path).size() <= 0 || QImageReader(path).format() != "jpeg")
                return QStringLiteral("%1 is not a JPEG file").arg(path);
        return QString();
    }

    MainWindow& window_;
    Heartbeat& heartbeat_;
    PaintCounter& paints_;
    QString listed_;
    double framesPerSample_;
    QSize frame_;
    CPreConfigBar* bar_ = nullptr;
    QStringList saved_;
    double fileTime_ = -1;
};

const char* goal(bool met) {
    return met ? "met" : "MISSED";
}

void printTable(const std::vector<ModeResult>& results, const QString& listed, double libraryRate,
                int captures, int seconds) {
    std::printf(
        "\nGUI-thread stalls, real window, demo camera MJPG %d x %d (listed \"%s\"), %d ms "
        "heartbeat; %d "
        "captures and %d s of preview per mode; the camera library alone (no window) handed out "
        "%.2f "
        "frames/s\n",
        kWidth, kHeight, qPrintable(listed), kHeartbeatMs, captures, seconds, libraryRate);
    std::printf("%-16s %9s %9s %6s | %9s %6s | %8s %8s %6s %6s | %9s %9s\n", "mode", "stall ms",
                "stall ms", "goal", "preview", "goal", "shown/s", "handed", "ratio", "goal",
                "to file", "to file");
    std::printf("%-16s %9s %9s %6s | %9s %6s | %8s %8s %6s %6s | %9s %9s\n", "", "max", "median",
                "<=50", "stall ms", "<=50", "", "out/s", "", ">=.95", "median ms", "max ms");
    for (const ModeResult& r : results) {
        if (r.stalls.empty() && r.shownPerSecond <= 0) {
            std::printf("%-16s not measured: %s\n", r.spec->title, qPrintable(r.error));
            continue;
        }
        const double ratio = r.handedOutPerSecond > 0 ? r.shownPerSecond / r.handedOutPerSecond : 0;
        const double stallMax = largest(r.stalls);
        std::printf("%-16s %9.1f %9.1f %6s | %9.1f %6s | %8.2f %8.2f %6.2f %6s | %9.1f %9.1f\n",
                    r.spec->title, stallMax, median(r.stalls),
                    r.stalls.empty() ? "-" : goal(stallMax <= kStallGoalMs), r.previewStall,
                    goal(r.previewStall <= kStallGoalMs), r.shownPerSecond, r.handedOutPerSecond,
                    ratio, goal(ratio >= kPreviewGoal), median(r.toFile), largest(r.toFile));
        if (!r.saveStalls.empty())
            std::printf(
                "%-16s   Save click -> side files, longest stall: max %.1f ms, median %.1f ms\n",
                "", largest(r.saveStalls), median(r.saveStalls));
        if (!r.note.isEmpty()) std::printf("%-16s   %s\n", "", qPrintable(r.note));
        if (!r.error.isEmpty()) std::printf("%-16s   stopped: %s\n", "", qPrintable(r.error));
    }
    std::printf(
        "stall: longest gap of the GUI thread's %d ms timer from the take-photo click until the "
        "result was\n"
        "complete (files on disk; Id Card: the side on its tile); preview stall: the same over the "
        "preview\n"
        "phase (outline detection on, no capture). shown/s: new camera frames the label painted in "
        "the\n"
        "preview phase; handed out/s: the frames the window's camera library handed out meanwhile "
        "(camera\n"
        "samples read from the painted numbers x the library's share measured alone); ratio: shown "
        "/ handed\n"
        "out. to file: click -> files on disk (Id Card: click for the back -> both side files, "
        "Save clicked\n"
        "as soon as the back is on its tile).\n",
        kHeartbeatMs);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const ModeSpec*> modes;
    std::vector<int> numbers;
    QString listed = QStringLiteral("%1*%2").arg(kWidth).arg(kHeight);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QString mode;
        if (arg == QLatin1String("--listed") && i + 1 < argc) {
            listed = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (arg == QLatin1String("--mode") && i + 1 < argc) {
            mode = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(QLatin1String("--mode="))) {
            mode = arg.mid(7);
        } else {
            bool ok = false;
            const int n = arg.toInt(&ok);
            if (!ok) {
                std::fprintf(
                    stderr,
                    "usage: gui_stall [--mode doc|id|book|sheet|face|all] [--listed ENTRY] "
                    "[captures] [preview seconds]\n");
                return 2;
            }
            numbers.push_back(n);
            continue;
        }
        const size_t before = modes.size();
        for (const ModeSpec& spec : kModes)
            if (mode == QLatin1String("all") || mode == QLatin1String(spec.key))
                modes.push_back(&spec);
        if (modes.size() == before) {
            std::fprintf(stderr, "unknown mode %s (doc, id, book, sheet, face or all)\n",
                         qPrintable(mode));
            return 2;
        }
    }
    if (modes.empty())
        for (const ModeSpec& spec : kModes) modes.push_back(&spec);
    const int captures = numbers.size() > 0 ? std::max(1, numbers[0]) : 3;
    const int seconds = numbers.size() > 1 ? std::max(2, numbers[1]) : 5;

    // Nothing of the user's is touched: home, settings and output are
    // temporary, set before anything reads them; the folder outlives the
    // application, which may still write settings as it ends.
    QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const QString home = temp.filePath("home");
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", temp.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", temp.filePath("cache").toUtf8());
    QDir::setCurrent(temp.path());  // the window's daily log goes there

    QApplication app(argc, argv);
    g_clock.start();
    const QString programDir = QStringLiteral(VELLORA_DIST_DIR);
    const QString demoScenes = programDir + "/demo/camera/scenes/document/";

    // Per mode a folder with its scene alone and one with its numbered copies.
    auto plainScenes = [&](const ModeSpec& spec) {
        return temp.filePath(QStringLiteral("plain/") + spec.key);
    };
    auto numberedScenes = [&](const ModeSpec& spec) {
        return temp.filePath(QStringLiteral("numbered/") + spec.key);
    };
    for (const ModeSpec* spec : modes) {
        QDir().mkpath(plainScenes(*spec));
        if (!QFile::copy(demoScenes + spec->scene, plainScenes(*spec) + "/" + spec->scene) ||
            !numbered::writeScenes({demoScenes + spec->scene}, numberedScenes(*spec))) {
            std::fprintf(stderr, "cannot prepare the demo scene %s%s\n", qPrintable(demoScenes),
                         spec->scene);
            return 1;
        }
    }
    const QString manifest = temp.filePath("manifest.yml");
    vellora::demo::DocumentCamera camera;
    camera.source = numberedScenes(*modes.front()).toStdString();
    camera.framesPerImage = 1;
    if (!vellora::demo::writeManifest(VELLORA_DIST_DIR "/demo/camera", manifest.toStdString(),
                                      camera)) {
        std::fprintf(stderr, "cannot write the camera manifest\n");
        return 1;
    }
    qputenv("ZELK_CAMCTL_VIRTUAL", manifest.toUtf8());

    // The library alone first, before the window opens its preview.
    numbered::LibraryProbe probe;
    if (!probe.load(programDir, temp.path())) {
        std::fprintf(stderr, "the camera library did not list the demo camera\n");
        return 1;
    }
    const numbered::LibraryFigures library =
        probe.measure(kWidth, kHeight, kMjpg, std::min(seconds, 3));
    if (library.framesPerSecond <= 0 || library.framesPerSample <= 0) {
        std::fprintf(stderr, "the camera library alone handed out no numbered frames\n");
        return 1;
    }
    std::printf(
        "camera library alone: %.2f frames/s, %.2f of the camera's samples, first frame after %lld "
        "ms; "
        "load average %s\n",
        library.framesPerSecond, library.framesPerSample, library.firstFrameMs,
        qPrintable(loadAverage()));
    std::fflush(stdout);

    const QString config = temp.filePath("Vellora.ini");
    QFile::copy(programDir + "/Vellora.ini", config);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    AppConfig settings;
    ConfigStore::load(settings, config);
    settings.firstStart = false;
    settings.baseDir = temp.filePath("out") + "/";
    settings.imageType = kJpgImageType;
    settings.jpgRate = kJpegQuality;
    settings.docRotateAngle = 0;
    ConfigStore::save(settings, config);

    MainWindowEnvironment environment;
    environment.programDir = programDir;
    environment.configPath = config;
    environment.tempParentDir = temp.filePath("program-temp");
    QDir().mkpath(environment.tempParentDir);
    Heartbeat heartbeat;
    MainWindow window(environment);
    PaintCounter paints(window.preview()->label());
    window.show();
    if (!heartbeat.waitUntil([&] { return window.previewRunning() && paints.pictures() > 0; })) {
        std::fprintf(stderr, "the window did not start the preview\n");
        return 1;
    }

    Bench bench(window, heartbeat, paints, listed, library.framesPerSample);
    std::vector<ModeResult> results;
    for (const ModeSpec* spec : modes) {
        ModeResult result;
        result.spec = spec;
        result.error = bench.open(*spec, manifest, numberedScenes(*spec));
        if (result.error.isEmpty()) bench.measurePreview(result, seconds);
        if (result.error.isEmpty()) result.error = bench.open(*spec, manifest, plainScenes(*spec));
        for (int i = 0; i < captures && result.error.isEmpty(); ++i) {
            const QString error = bench.capture(*spec, result);
            if (!error.isEmpty())
                result.error = QStringLiteral("capture %1: %2").arg(i + 1).arg(error);
        }
        if (spec->faceMatching)
            result.note += QStringLiteral("; after the captures: \"%1\"")
                               .arg(window.viceCamPreview()->tipLabel()->text());
        std::printf(
            "%-16s frames %d x %d; preview stall %.1f ms, shown %.2f/s of %.2f/s handed out; "
            "capture stalls",
            spec->title, bench.frame().width(), bench.frame().height(), result.previewStall,
            result.shownPerSecond, result.handedOutPerSecond);
        for (double ms : result.stalls) std::printf(" %.1f", ms);
        std::printf(" ms; to file");
        for (double ms : result.toFile) std::printf(" %.1f", ms);
        std::printf(" ms; load average %s%s%s\n", qPrintable(loadAverage()),
                    result.error.isEmpty() ? "" : "; stopped: ", qPrintable(result.error));
        std::fflush(stdout);
        results.push_back(result);
    }
    // Face matching off again before the window closes.
    if (window.modeBar()->pChk_IDFaceMatch->isChecked())
        window.modeBar()->pChk_IDFaceMatch->click();
    printTable(results, listed, library.framesPerSecond, captures, seconds);
    window.Handle_CloseApp();
    return 0;
}
