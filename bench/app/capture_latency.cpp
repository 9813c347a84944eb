// Measures a capture in each scanning mode from the key to the file(s) on
// disk, with the real main window and the demo document camera at the
// resolution the window opens with, showing the demo scene that fits the
// mode:
//   doc    "page on desk", cut document, Save Directly: one file;
//   id     "ID card specimen": the front, then the back; the tab has no Save
//          Directly, so Save is clicked as soon as the back is on its tile
//          and the time runs from the second key to both side files;
//   book   "open book", Save Directly: the left and the right page;
//   sheet  "QR sheet", Save Directly: one file.
// Output as JPG quality 90 into a temporary folder; the captures run one at
// a time, each waiting for its files.
//
// Times taken for each capture (ms from a common clock):
//   t0  the Space key is sent to the window;
//   t1  start of the photo tick: the GUI thread's showing of the frame that
//       became the photo (fetched on the camera thread before);
//   ta  the photo is handed out by the camera binding (inside t1's tick);
//   t2  the photo tick returns (the mode's processing was handed on in it);
//   tc  (id) the Save button is clicked;
//   t3  the window has reported the last of the capture's files as saved.
// Parts: wait for the tick = t1 - t0, fetch = ta - t1, photo tick = t2 - t1,
// after the tick = t3 - t2 (the writer thread; in book mode the pages are
// written inside the tick, and in id mode this is the Save click's copies),
// total = t3 - t0. A timer records the longest gap between event-loop passes
// from t0 to t3 (the GUI thread's stall). In document mode the reference is
// CImageProcess::CutDocument (corner detection + crop) alone on the same
// frame, timed right after each capture.
//
//   capture_latency [--mode doc|id|book|sheet|all] [captures, default 5]
//                   [stall timer interval ms, default 1]
// Run it under a display (xvfb-run).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "CCameraInterface.h"
#include "CImagePreview.h"
#include "CImageProcess.h"
#include "CPreConfigBar.h"
#include "ConfigStore.h"
#include "ControlMode.h"
#include "MainWindow.h"
#include "SettingsZone.h"
#include "demo_manifest.h"

namespace {

constexpr int kJpegQuality = 90;
constexpr int kJpgImageType = 1;
constexpr int kTimeoutMs = 30000;

struct ModeSpec {
    const char* key;
    const char* title;
    int tab;            // the mode bar's tab (and control mode)
    const char* scene;  // in the demo's document scenes
    int files;          // files of one capture
};
const ModeSpec kModes[] = {
    {"doc", "Doc: cut document, Save Directly", DocMode, "1-page-on-desk.png", 1},
    {"id", "Id Card: front + back, Save clicked when the back is on its tile", IDMode,
     "2-id-card-specimen.png", 2},
    {"book", "Book: flattened pages, Save directly", BookMode, "3-open-book.png", 2},
    {"sheet", "Sheet: Save Directly", SheetMode, "4-qr-sheet.png", 1},
};

QElapsedTimer g_clock;
double now() {
    return g_clock.nsecsElapsed() / 1e6;
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    const QStringList parts = QString::fromLatin1(file.readAll()).split(QLatin1Char(' '));
    return parts.size() >= 3 ? parts.mid(0, 3).join(QLatin1Char(' ')) : QStringLiteral("?");
}

// Runs the event loop for ms milliseconds without spinning.
void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The camera shows the one scene in folder scenes. The library reads the
// manifest each time the device is opened.
bool writeManifest(const QString& path, const QString& scenes) {
    vellora::demo::DocumentCamera camera;
    camera.source = scenes.toStdString();
    return vellora::demo::writeManifest(VELLORA_DIST_DIR "/demo/camera", path.toStdString(),
                                        camera);
}

struct Stats {
    double median = 0, low = 0, worst = 0;
    int count = 0;
};

Stats stats(std::vector<double> ms) {
    Stats s;
    s.count = int(ms.size());
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    const size_t middle = ms.size() / 2;
    s.median = ms.size() % 2 ? ms[middle] : (ms[middle - 1] + ms[middle]) / 2;
    s.low = ms.front();
    s.worst = ms.back();
    return s;
}

// One capture's times.
struct Capture {
    double t0 = -1, t1 = -1, ta = -1, t2 = -1, tc = -1, t3 = -1;
    double longestGap = 0;
    double longestTick = 0;
    QStringList paths;
};

struct ModeResult {
    const ModeSpec* spec = nullptr;
    QString error;
    QSize frame;
    std::vector<Capture> captures;
    std::vector<double> reference;  // doc: CutDocument alone
    QString loadBefore, loadAfter;
    QString note;
};

void row(const char* name, const Stats& s, const char* note = "") {
    std::printf("  %-36s %8.1f %8.1f %8.1f   %s\n", name, s.median, s.low, s.worst, note);
}

template <class F>
Stats over(const std::vector<Capture>& captures, F part) {
    std::vector<double> v;
    for (const Capture& c : captures) v.push_back(part(c));
    return stats(v);
}

class Bench {
public:
    Bench(MainWindow& window, int stallInterval) : window_(window) {
        camera_ = window.camera();
        modeBar_ = window.modeBar();
        // The poll timer drives the window's own GetFrameBuffer (which asks
        // the camera thread for a frame) and the camera's FrameReady its own
        // showReadyFrame (which shows the frame and hands on a photo); each
        // is timed around the call.
        QTimer* poll = window.framePollTimer();
        QObject::disconnect(poll, &QTimer::timeout, &window, &MainWindow::GetFrameBuffer);
        QObject::connect(poll, &QTimer::timeout,
                         [this] { tick([this] { window_.GetFrameBuffer(); }); });
        QObject::disconnect(camera_, &CCameraInterface::FrameReady, &window,
                            &MainWindow::showReadyFrame);
        QObject::connect(camera_, &CCameraInterface::FrameReady, &window,
                         [this] { tick([this] { window_.showReadyFrame(); }); });
        // The photo as the camera binding hands it out, before the window's
        // own handler (connected again after this one, in the same order).
        QObject::disconnect(camera_, &CCameraInterface::OnTakePhoto, &window,
                            &MainWindow::Handle_GotTakePhoto);
        QObject::connect(camera_, &CCameraInterface::OnTakePhoto, [this](QImage* image) {
            current_.ta = now();
            if (image != nullptr) photoFrame_ = *image;
        });
        QObject::connect(camera_, &CCameraInterface::OnTakePhoto, &window,
                         &MainWindow::Handle_GotTakePhoto);
        QObject::connect(&window, &MainWindow::imageSaved, [this](QString path) {
            if (phase_ == Idle) return;
            current_.paths << path;
            if (current_.paths.size() < expectedFiles_ || current_.t3 >= 0) return;
            current_.t3 = now();
            // Files written inside the photo tick: the tick ends the capture.
            if (phase_ == Writing) finish();
        });
        heartbeat_.setTimerType(Qt::PreciseTimer);
        heartbeat_.setInterval(stallInterval);
        QObject::connect(&heartbeat_, &QTimer::timeout, [this] {
            const double t = now();
            current_.longestGap = std::max(current_.longestGap, t - lastBeat_);
            lastBeat_ = t;
        });
    }

    // Opens the preview again (so that the camera reads its manifest with the
    // mode's scene) and selects the mode's tab and Save Directly box.
    QString prepare(const ModeSpec& spec) {
        SettingsZone* zone = window_.settingsZone();
        if (window_.previewRunning()) zone->pBtn_OpenDevice->click();
        if (window_.previewRunning()) return QStringLiteral("the preview did not close");
        zone->pBtn_OpenDevice->click();
        if (!window_.previewRunning()) return QStringLiteral("the preview did not open");
        QTabBar* tabs = modeBar_->pTabWidget->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(spec.tab).center());
        if (modeBar_->controlMode() != spec.tab) return QStringLiteral("the tab did not open");
        QCheckBox* direct = spec.tab == DocMode     ? modeBar_->pChk_DocSaveDirectly
                            : spec.tab == BookMode  ? modeBar_->pChk_BookSaveDirectly
                            : spec.tab == SheetMode ? modeBar_->pChk_SheetSaveDirectly
                                                    : nullptr;
        if (direct != nullptr && !direct->isChecked()) QTest::mouseClick(direct, Qt::LeftButton);
        if (direct != nullptr && !direct->isChecked())
            return QStringLiteral("Save Directly is not checked");
        if (spec.tab == DocMode && modeBar_->docOutputKind() != CPreConfigBar::DocCut)
            return QStringLiteral("the cut document is not selected");
        idle(2000);  // the new stream's first frames and detections
        if (camera_->LastFrame().isNull()) return QStringLiteral("the preview shows no frame");
        if (window_.settingsZone()->pCombo_TakePhotoTimer->currentIndex() > 0)
            return QStringLiteral("a capture timer is set");
        return QString();
    }

    // One capture: the key, then the photo tick. With files > 0 it waits for
    // that many saved files; with 0 it ends when the photo tick returns.
    QString capture(int files) {
        current_ = Capture();
        expectedFiles_ = files;
        phase_ = Waiting;
        current_.t0 = now();
        lastBeat_ = current_.t0;
        heartbeat_.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&window_, &press);
        QApplication::sendEvent(&window_, &release);
        if (!camera_->PhotoPending()) {
            heartbeat_.stop();
            phase_ = Idle;
            return QStringLiteral("the Space key did not request a photo");
        }
        return wait();
    }

    // The Save button of the id tab, clicked in the tick after the back side
    // arrived; waits for files files.
    QString clickAndWait(QPushButton* button, int files) {
        expectedFiles_ = files;
        current_.paths.clear();
        current_.t3 = -1;
        phase_ = Writing;
        heartbeat_.start();
        current_.tc = now();
        QTest::mouseClick(button, Qt::LeftButton);
        return wait();  // the files may have come inside the click already
    }

    Capture& current() { return current_; }
    const QImage& photoFrame() const { return photoFrame_; }

private:
    enum Phase { Idle, Waiting, Writing };

    void tick(const std::function<void()>& step) {
        const bool photo = camera_->PhotoPending();
        const double start = now();
        step();
        const double end = now();
        if (phase_ != Idle) current_.longestTick = std::max(current_.longestTick, end - start);
        // The photo tick: the showing of the frame that became the photo (a
        // frame asked for before the photo leaves it pending).
        if (photo && !camera_->PhotoPending() && phase_ == Waiting) {
            current_.t1 = start;
            current_.t2 = end;
            if (current_.paths.size() >= expectedFiles_) {
                if (expectedFiles_ == 0) current_.t3 = end;
                finish();
            } else {
                phase_ = Writing;
            }
        }
    }

    void finish() {
        phase_ = Idle;
        if (loop_ != nullptr) loop_->quit();
    }

    QString wait() {
        if (phase_ != Idle) {
            QEventLoop loop;
            loop_ = &loop;
            QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
            loop_ = nullptr;
        }
        heartbeat_.stop();
        const bool done = phase_ == Idle;
        // The gap still open at the end counts too.
        if (done) current_.longestGap = std::max(current_.longestGap, current_.t3 - lastBeat_);
        phase_ = Idle;
        if (!done) {
            return current_.t2 < 0
                       ? QStringLiteral("no photo tick within %1 s").arg(kTimeoutMs / 1000)
                       : QStringLiteral("%1 of %2 files within %3 s")
                             .arg(current_.paths.size())
                             .arg(expectedFiles_)
                             .arg(kTimeoutMs / 1000);
        }
        return QString();
    }

    MainWindow& window_;
    CCameraInterface* camera_ = nullptr;
    CPreConfigBar* modeBar_ = nullptr;
    Phase phase_ = Idle;
    int expectedFiles_ = 1;
    Capture current_;
    QImage photoFrame_;
    QEventLoop* loop_ = nullptr;
    QTimer heartbeat_;
    double lastBeat_ = 0;
};

// Every file exists, is not empty and is a JPEG file.
QString checkFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (!file.exists() || file.size() <= 0 || QImageReader(path).format() != "jpeg")
            return QStringLiteral("%1 is not a JPEG file").arg(path);
    }
    return QString();
}

ModeResult runMode(Bench& bench, MainWindow& window, const ModeSpec& spec, int captures,
                   CImageProcess& alone) {
    ModeResult result;
    result.spec = &spec;
    result.loadBefore = loadAverage();
    result.error = bench.prepare(spec);
    if (!result.error.isEmpty()) return result;
    result.frame = window.camera()->LastFrame().size();
    CPreConfigBar* bar = window.modeBar();
    for (int i = 0; i < captures && result.error.isEmpty(); ++i) {
        idle(400);
        if (spec.tab == IDMode) {
            // The front first; its time is not counted.
            result.error = bench.capture(0);
            if (result.error.isEmpty() && !bar->pTile_IDFront->hasImage())
                result.error = QStringLiteral("no card found for the front");
            idle(400);
            if (result.error.isEmpty()) result.error = bench.capture(0);
            if (result.error.isEmpty() && !bar->pTile_IDBack->hasImage())
                result.error = QStringLiteral("no card found for the back");
            if (result.error.isEmpty())
                result.error = bench.clickAndWait(bar->pBtn_IDSave, spec.files);
        } else {
            result.error = bench.capture(spec.files);
        }
        if (!result.error.isEmpty()) {
            result.error = QStringLiteral("capture %1: %2").arg(i + 1).arg(result.error);
            break;
        }
        while (bar->saver().pendingWrites() > 0) idle(10);
        const Capture& c = bench.current();
        result.error = checkFiles(c.paths);
        if (!result.error.isEmpty()) break;
        result.captures.push_back(c);
        if (spec.tab == SheetMode && i == 0) {
            const QString codes = bar->pText_SheetCodes->toPlainText().trimmed().replace(
                QLatin1Char('\n'), QLatin1String(" | "));
            result.note = codes.isEmpty()
                              ? QStringLiteral("no QR code read")
                              : QStringLiteral("QR text read: \"%1\"").arg(codes.left(100));
        }
        if (spec.tab == DocMode) {
            // In the GUI thread between two poll ticks; the camera keeps
            // decoding as it did during the capture.
            const double start = now();
            alone.CutDocument(bench.photoFrame(), false);
            result.reference.push_back(now() - start);
        }
    }
    result.loadAfter = loadAverage();
    return result;
}

void report(const ModeResult& r, int pollInterval) {
    std::printf("\n== %s\n", r.spec->title);
    std::printf("scene %s, frame %d x %d, poll interval %d ms; load average before %s, after %s\n",
                r.spec->scene, r.frame.width(), r.frame.height(), pollInterval,
                qPrintable(r.loadBefore), qPrintable(r.loadAfter));
    if (!r.captures.empty()) {
        const std::vector<Capture>& c = r.captures;
        std::printf("  %-36s %8s %8s %8s\n", "part (ms)", "median", "min", "max");
        row("wait for the poll tick", over(c, [](const Capture& x) { return x.t1 - x.t0; }));
        row("fetch (frame copy + photo copy)",
            over(c, [](const Capture& x) { return x.ta - x.t1; }));
        row("photo tick, whole (GUI thread)",
            over(c, [](const Capture& x) { return x.t2 - x.t1; }));
        if (r.spec->tab == IDMode) {
            row("back side ready (key -> tick returns)",
                over(c, [](const Capture& x) { return x.t2 - x.t0; }));
            row("Save click -> files reported",
                over(c, [](const Capture& x) { return x.t3 - x.tc; }));
        } else {
            row("after the tick -> files reported",
                over(c, [](const Capture& x) { return std::max(0.0, x.t3 - x.t2); }),
                r.spec->tab == BookMode ? "(written inside the tick)" : "");
        }
        const Stats total = over(c, [](const Capture& x) { return x.t3 - x.t0; });
        row(r.spec->tab == IDMode ? "total (2nd key -> files reported)"
                                  : "total (key -> files reported)",
            total, total.worst <= 1000 ? "<= 1000 ms" : "over 1000 ms (max)");
        row("GUI thread's longest stall", over(c, [](const Capture& x) { return x.longestGap; }));
        if (!r.reference.empty()) row("reference: CutDocument alone", stats(r.reference));
        std::printf("  files of capture 1:");
        for (const QString& path : c.front().paths)
            std::printf(" %s (%.0f kB, %d x %d)", qPrintable(QFileInfo(path).fileName()),
                        QFileInfo(path).size() / 1024.0, QImageReader(path).size().width(),
                        QImageReader(path).size().height());
        int files = 0;
        for (const Capture& x : c) files += x.paths.size();
        std::printf("\n  %d captures, %d files in all, each a JPEG file; last: %s\n", int(c.size()),
                    files, qPrintable(QFileInfo(c.back().paths.back()).fileName()));
    }
    if (!r.note.isEmpty()) std::printf("  %s\n", qPrintable(r.note));
    if (!r.error.isEmpty()) std::printf("  STOPPED: %s\n", qPrintable(r.error));
    std::fflush(stdout);
}

void summary(const std::vector<ModeResult>& results) {
    std::printf("\nSummary: key press (id: the second) to the file(s) reported saved, ms\n");
    std::printf("  %-6s %8s %8s %8s %9s  %s\n", "mode", "median", "min", "max", "captures",
                "files per capture");
    for (const ModeResult& r : results) {
        if (r.captures.empty()) {
            std::printf("  %-6s not measured: %s\n", r.spec->key, qPrintable(r.error));
            continue;
        }
        const Stats total = over(r.captures, [](const Capture& x) { return x.t3 - x.t0; });
        std::printf("  %-6s %8.1f %8.1f %8.1f %9d  %d%s\n", r.spec->key, total.median, total.low,
                    total.worst, total.count, int(r.captures.front().paths.size()),
                    r.error.isEmpty() ? "" : "  (stopped early)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const ModeSpec*> modes;
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        QString mode;
        if (arg == QLatin1String("--mode") && i + 1 < argc) {
            mode = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(QLatin1String("--mode="))) {
            mode = arg.mid(7);
        } else {
            bool ok = false;
            const int n = arg.toInt(&ok);
            if (!ok) {
                std::fprintf(stderr,
                             "usage: capture_latency [--mode doc|id|book|sheet|all] [captures] "
                             "[stall timer ms]\n");
                return 2;
            }
            numbers.push_back(n);
            continue;
        }
        modes.clear();
        for (const ModeSpec& spec : kModes)
            if (mode == QLatin1String("all") || mode == QLatin1String(spec.key))
                modes.push_back(&spec);
        if (modes.empty()) {
            std::fprintf(stderr, "unknown mode %s (doc, id, book, sheet or all)\n",
                         qPrintable(mode));
            return 2;
        }
    }
    if (modes.empty()) modes.push_back(&kModes[0]);
    const int captures = numbers.size() > 0 ? std::max(1, numbers[0]) : 5;
    const int stallInterval = numbers.size() > 1 ? std::max(0, numbers[1]) : 1;

    // Nothing of the user's is touched: home, settings and output are
    // temporary, set before anything reads them.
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

    // One folder per mode holding its scene alone.
    for (const ModeSpec& spec : kModes) {
        const QString folder = temp.filePath(QStringLiteral("scenes/") + QLatin1String(spec.key));
        QDir().mkpath(folder);
        if (!QFile::copy(demoScenes + spec.scene, folder + "/" + spec.scene)) {
            std::fprintf(stderr, "cannot copy the demo scene %s%s\n", qPrintable(demoScenes),
                         spec.scene);
            return 1;
        }
    }
    const QString manifest = temp.filePath("manifest.yml");
    auto sceneFolder = [&](const ModeSpec& spec) {
        return temp.filePath(QStringLiteral("scenes/") + QLatin1String(spec.key));
    };
    if (!writeManifest(manifest, sceneFolder(*modes.front()))) {
        std::fprintf(stderr, "cannot write the camera manifest\n");
        return 1;
    }
    qputenv("ZELK_CAMCTL_VIRTUAL", manifest.toUtf8());

    const QString outDir = temp.filePath("out");
    const QString config = temp.filePath("Vellora.ini");
    QFile::copy(programDir + "/Vellora.ini", config);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    AppConfig settings;
    ConfigStore::load(settings, config);
    settings.firstStart = false;
    settings.baseDir = outDir + "/";
    settings.imageType = kJpgImageType;
    settings.jpgRate = kJpegQuality;
    settings.docRotateAngle = 0;
    ConfigStore::save(settings, config);

    MainWindowEnvironment environment;
    environment.programDir = programDir;
    environment.configPath = config;
    environment.tempParentDir = temp.filePath("program-temp");
    QDir().mkpath(environment.tempParentDir);
    MainWindow window(environment);
    window.show();
    QElapsedTimer wait;
    wait.start();
    while (!window.previewRunning() && wait.elapsed() < 10000) idle(20);
    while (window.camera()->LastFrame().isNull() && wait.elapsed() < 15000) idle(20);
    if (!window.previewRunning() || window.camera()->LastFrame().isNull()) {
        std::fprintf(stderr, "the window did not start the preview\n");
        return 1;
    }
    const QSize opening = window.camera()->LastFrame().size();
    const QString listed = window.settingsZone()->pCombo_Resolution->currentText();
    if (window.config().imageType != kJpgImageType || window.config().jpgRate != kJpegQuality) {
        std::fprintf(stderr, "the window does not save JPG quality %d\n", kJpegQuality);
        return 1;
    }

    CImageProcess alone;
    if (alone.Load(programDir) < 0) {
        std::fprintf(stderr, "cannot load the image-processing library for the reference\n");
        return 1;
    }

    std::printf(
        "Capture to file per scanning mode, real window, demo camera MJPG 15 frames/s at the "
        "opening "
        "resolution (listed \"%s\", frames %d x %d), JPG quality %d, %d captures per mode, one at "
        "a time\n",
        qPrintable(listed), opening.width(), opening.height(), kJpegQuality, captures);
    Bench bench(window, stallInterval);
    std::vector<ModeResult> results;
    for (const ModeSpec* spec : modes) {
        if (!writeManifest(manifest, sceneFolder(*spec))) {
            std::fprintf(stderr, "cannot write the camera manifest\n");
            return 1;
        }
        results.push_back(runMode(bench, window, *spec, captures, alone));
        report(results.back(), window.framePollTimer()->interval());
    }
    summary(results);
    window.Handle_CloseApp();
    return 0;
}
