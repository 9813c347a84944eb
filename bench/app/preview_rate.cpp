// Measures the live preview of the main window with the demo document camera,
// for one of its stream formats or for all of them in one run:
//   1. the rate at which the camera library hands out new frames, polled as
//      fast as the binding allows (no window);
//   2. the real window, its preview opened in that format through the
//      settings zone's lists: frames shown per second and the GUI-thread time
//      of each poll tick (which asks the camera's thread for a frame) and of
//      each frame's showing (when the camera's thread has fetched it and made
//      its picture), with the corner detection of every third frame and with
//      detection switched off.
// The window polls MJPG streams every 60 ms and YUY2 streams every 800 ms;
// the table's "poll" column gives the interval each row ran with.
// The measuring camera shows the demo scenes, one sample each, every scene
// carrying its sample number (numbered_frames.h); so
// the number of camera samples between two shown frames is known, and with
// it how many frames the library handed out that the window never showed.
//
//   preview_rate [seconds per phase, default 15] [all | FORMAT WxH]
// FORMAT is MJPG or YUY2; without a format: MJPG 3264x2448. Run it under a
// display (xvfb-run) to include painting as the user sees it.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "ConfigStore.h"
#include "MainWindow.h"
#include "SettingsZone.h"
#include "demo_manifest.h"
#include "numbered_frames.h"

namespace {

// The demo document camera's stream formats, in its driver order.
struct StreamFormat {
    const char* name;
    int code;  // the camera library's format code
    int width, height;
};
constexpr StreamFormat kFormats[] = {
    {"MJPG", 1, 3264, 2448}, {"MJPG", 1, 2592, 1944}, {"MJPG", 1, 2048, 1536},
    {"MJPG", 1, 1600, 1200}, {"MJPG", 1, 1280, 960},  {"MJPG", 1, 640, 480},
    {"YUY2", 2, 640, 480},   {"YUY2", 2, 1280, 960},
};
constexpr int kCameraFps = 15;

using numbered::LibraryFigures;
using numbered::sampleCode;
using numbered::samplesBetween;

// The demo camera at its formats, one numbered sample per scene.
QString writeManifest(const QString& dir, const QString& scenes) {
    const QString path = dir + "/manifest.yml";
    vellora::demo::DocumentCamera camera;
    camera.source = scenes.toStdString();
    camera.fps = kCameraFps;
    camera.framesPerImage = 1;
    return vellora::demo::writeManifest(VELLORA_DIST_DIR "/demo/camera", path.toStdString(), camera)
               ? path
               : QString();
}

struct Stats {
    double median = 0, worst = 0;
    int count = 0;
};

Stats stats(std::vector<double> ms) {
    Stats s;
    s.count = int(ms.size());
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    const size_t middle = ms.size() / 2;
    s.median = ms.size() % 2 ? ms[middle] : (ms[middle - 1] + ms[middle]) / 2;
    s.worst = ms.back();
    return s;
}

// Phase 1: new frames per second as the library hands them out, counted by
// its frame callback in a copy of the library of its own
// (numbered::LibraryProbe; the callback costs nothing, so this is the
// camera's rate after the library's drop rule).

struct WindowFigures {
    double ticksPerSecond = 0;
    double shownPerSecond = 0;
    double samplesPerSecond = 0;
    Stats ticks, plain, detecting, paint, detect;
};

// Phase 2: the real window, its poll timer driving its own GetFrameBuffer
// and the camera's FrameReady its own showReadyFrame; each call is timed.
WindowFigures measureWindow(MainWindow& window, bool detection, int seconds) {
    WindowFigures figures;
    CCameraPreview* preview = window.preview();
    std::vector<double> detectMs;
    CImageProcess* processing = window.imageProcess();
    if (detection) {
        preview->setDetectors(
            [&](const QImage& frame, int mode) {
                QElapsedTimer clock;
                clock.start();
                const CornerQuad quad = processing->DetectCorners(frame, mode);
                detectMs.push_back(clock.nsecsElapsed() / 1e6);
                return quad;
            },
            [&](const QImage& frame, CornerQuad& outer, CornerQuad& inner) {
                return processing->DetectBookCorners(frame, outer, inner);
            });
    } else {
        preview->setDetectors({}, {});
    }

    // The label's paints, timed by running them from an event filter.
    struct PaintTimer : QObject {
        std::vector<double> ms;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::Paint) return false;
            QElapsedTimer clock;
            clock.start();
            watched->event(event);
            ms.push_back(clock.nsecsElapsed() / 1e6);
            return true;
        }
    } paintTimer;
    preview->label()->installEventFilter(&paintTimer);

    std::vector<double> all, plain, detecting;
    int shown = 0, ticks = 0, samples = 0, lastCode = -1;
    // Samples and shown frames are counted from the first tick with a
    // readable number to the last one, and divided by that span (at 800 ms
    // ticks the phase's length would understate them).
    double firstCoded = 0, lastCoded = 0;
    QTimer* poll = window.framePollTimer();
    CCameraInterface* camera = window.camera();
    QObject::disconnect(poll, &QTimer::timeout, &window, &MainWindow::GetFrameBuffer);
    QObject::disconnect(camera, &CCameraInterface::FrameReady, &window,
                        &MainWindow::showReadyFrame);
    QElapsedTimer total;
    const auto connection = QObject::connect(poll, &QTimer::timeout, [&] {
        QElapsedTimer tick;
        tick.start();
        window.GetFrameBuffer();
        ++ticks;
        all.push_back(tick.nsecsElapsed() / 1e6);
    });
    const auto shownConnection =
        QObject::connect(camera, &CCameraInterface::FrameReady, &window, [&] {
            const bool wasDetecting = preview->detecting();
            const qint64 before = camera->LastFrame().cacheKey();
            QElapsedTimer tick;
            tick.start();
            window.showReadyFrame();
            const double ms = tick.nsecsElapsed() / 1e6;
            if (camera->LastFrame().cacheKey() == before) return;
            // The frames that handed a search to the detection worker.
            (!wasDetecting && preview->detecting() ? detecting : plain).push_back(ms);
            const int code = sampleCode(camera->LastFrame());
            if (code >= 0) {
                if (lastCode >= 0) {
                    const int advanced = samplesBetween(lastCode, code);
                    samples += advanced;
                    if (advanced > 0) ++shown;
                } else {
                    firstCoded = total.nsecsElapsed() / 1e9;
                }
                lastCoded = total.nsecsElapsed() / 1e9;
                lastCode = code;
            }
        });

    total.start();
    while (total.elapsed() < seconds * 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const double elapsed = total.elapsed() / 1000.0;
    QObject::disconnect(connection);
    QObject::disconnect(shownConnection);
    QObject::connect(poll, &QTimer::timeout, &window, &MainWindow::GetFrameBuffer);
    QObject::connect(camera, &CCameraInterface::FrameReady, &window, &MainWindow::showReadyFrame);
    preview->label()->removeEventFilter(&paintTimer);
    preview->setProcessing(processing);  // the window's own detectors again

    figures.ticksPerSecond = ticks / elapsed;
    const double span = lastCoded - firstCoded;
    figures.shownPerSecond = span > 0 ? shown / span : 0;
    figures.samplesPerSecond = span > 0 ? samples / span : 0;
    figures.ticks = stats(all);
    figures.plain = stats(plain);
    figures.detecting = stats(detecting);
    figures.paint = stats(paintTimer.ms);
    figures.detect = stats(detectMs);
    return figures;
}

void print(const char* title, const WindowFigures& f, const LibraryFigures& library) {
    // Frames the library handed out meanwhile: the camera's samples of the
    // phase times the share the library passes on; at most one per tick.
    const double handedOut = f.samplesPerSecond * library.framesPerSample;
    const double showable = std::min(handedOut, f.ticksPerSecond);
    std::printf("%s\n", title);
    std::printf("  poll ticks per second          %6.2f\n", f.ticksPerSecond);
    std::printf("  frames handed out per second   %6.2f  (camera samples %.2f/s)\n", handedOut,
                f.samplesPerSecond);
    std::printf("  new frames shown per second    %6.2f  (%.2f x min(handed out, ticks))\n",
                f.shownPerSecond, showable > 0 ? f.shownPerSecond / showable : 0.0);
    std::printf("  poll tick (frame request)      median %6.2f ms  max %6.2f ms  (%d ticks)\n",
                f.ticks.median, f.ticks.worst, f.ticks.count);
    std::printf("  showing without detection      median %6.2f ms  max %6.2f ms  (%d frames)\n",
                f.plain.median, f.plain.worst, f.plain.count);
    if (f.detecting.count > 0) {
        std::printf("  showing with detection         median %6.2f ms  max %6.2f ms  (%d frames)\n",
                    f.detecting.median, f.detecting.worst, f.detecting.count);
        std::printf("    of which the detector call   median %6.2f ms  max %6.2f ms\n",
                    f.detect.median, f.detect.worst);
    }
    std::printf("  label paint                    median %6.2f ms  max %6.2f ms  (%d paints)\n",
                f.paint.median, f.paint.worst, f.paint.count);
}

// Runs the event loop for ms milliseconds.
void idle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits until the window has fetched count new frames of this size.
bool waitForFrames(MainWindow& window, QSize size, int count, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = window.camera()->LastFrame().cacheKey();
    int seen = 0;
    while (seen < count && clock.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QImage& frame = window.camera()->LastFrame();
        if (frame.cacheKey() != last && frame.size() == size) ++seen;
        last = frame.cacheKey();
    }
    return seen >= count;
}

// Opens the window's preview in this format the way a user does: Close,
// the format and resolution chosen in the settings zone, Open. An empty
// answer means the preview runs in that format and shows its frames.
QString openFormat(MainWindow& window, const StreamFormat& format) {
    SettingsZone* zone = window.settingsZone();
    if (window.previewRunning()) zone->pBtn_OpenDevice->click();
    if (window.previewRunning()) return QStringLiteral("the preview did not close");
    const int formatIndex = zone->pCombo_Format->findText(QLatin1String(format.name));
    const int sizeIndex =
        zone->pCombo_Resolution->findText(QString("%1*%2").arg(format.width).arg(format.height));
    if (formatIndex < 0 || sizeIndex < 0)
        return QStringLiteral("the settings zone does not list it");
    zone->pCombo_Format->setCurrentIndex(formatIndex);
    zone->pCombo_Resolution->setCurrentIndex(sizeIndex);
    zone->pBtn_OpenDevice->click();
    if (!window.previewRunning()) return QStringLiteral("the preview did not open");
    // The camera makes its samples for the new size before the first one
    // comes; then the stream settles for several ticks and the first
    // detections.
    if (!waitForFrames(window, QSize(format.width, format.height), 3, 30000))
        return QStringLiteral("the window got no frame of that size within 30 s");
    idle(std::max(1500, 3 * window.framePollTimer()->interval()));
    return QString();
}

struct Row {
    StreamFormat format;
    QString error;
    int poll = 0;
    LibraryFigures library;
    WindowFigures detecting, plain;
};

void printTable(const std::vector<Row>& rows, int seconds) {
    std::printf(
        "\nDemo document camera, %d frames/s nominal, %d s per phase; window on the real "
        "MainWindow\n",
        kCameraFps, seconds);
    std::printf("%-4s %-9s %5s %7s %7s %7s %7s %7s %7s %15s %15s %15s\n", "fmt", "size", "poll",
                "camera", "library", "library", "window", "shown/s", "shown/s", "tick ms",
                "show+detect ms", "paint ms");
    std::printf("%-4s %-9s %5s %7s %7s %7s %7s %7s %7s %15s %15s %15s\n", "", "", "ms", "samp/s",
                "new/s", "1st ms", "ticks/s", "det on", "det off", "median / max", "median / max",
                "median / max");
    for (const Row& r : rows) {
        const QString size = QString("%1x%2").arg(r.format.width).arg(r.format.height);
        if (!r.error.isEmpty()) {
            std::printf("%-4s %-9s  not measured: %s\n", r.format.name, qPrintable(size),
                        qPrintable(r.error));
            continue;
        }
        const WindowFigures& f = r.detecting;
        std::printf(
            "%-4s %-9s %5d %7.2f %7.2f %7lld %7.2f %7.2f %7.2f %6.1f / %6.1f %6.1f / %6.1f %6.1f / "
            "%6.1f\n",
            r.format.name, qPrintable(size), r.poll, f.samplesPerSecond, r.library.framesPerSecond,
            r.library.firstFrameMs, f.ticksPerSecond, f.shownPerSecond, r.plain.shownPerSecond,
            f.ticks.median, f.ticks.worst, f.detecting.median, f.detecting.worst, f.paint.median,
            f.paint.worst);
    }
    std::printf(
        "camera samp/s: the camera's samples per second seen by the window (detection on); library "
        "new/s:\n"
        "the library alone, no window; library 1st ms: its start to its first frame (the demo "
        "camera\n"
        "makes its samples for the size first); tick ms: GetFrameBuffer per poll tick with "
        "detection on (every\n"
        "third frame; it asks the camera thread for a frame); show+detect: showReadyFrame for the "
        "frames\n"
        "that started the detector (which runs on a worker); paint: the preview label's paints.\n"
        "The window polls MJPG every 60 ms and YUY2 every 800 ms (poll column), so a YUY2 preview "
        "shows\n"
        "at most 1.25 frames per second by design.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing of the user's is touched: settings, output and home are
    // temporary, set before anything reads them; the folder outlives the
    // application, which may still write settings as it ends.
    QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    qputenv("HOME", temp.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
    QDir().mkpath(temp.filePath("home"));
    QDir::setCurrent(temp.path());  // the window's daily log goes there

    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    std::vector<StreamFormat> formats;
    const QString which = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("MJPG");
    if (which == QLatin1String("all")) {
        formats.assign(std::begin(kFormats), std::end(kFormats));
    } else {
        const QString size =
            argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("3264x2448");
        for (const StreamFormat& format : kFormats) {
            if (which.compare(QLatin1String(format.name), Qt::CaseInsensitive) == 0 &&
                size == QString("%1x%2").arg(format.width).arg(format.height))
                formats.push_back(format);
        }
        if (formats.empty()) {
            std::fprintf(
                stderr, "usage: preview_rate [seconds] [all | FORMAT WxH]; the demo camera has:\n");
            for (const StreamFormat& format : kFormats)
                std::fprintf(stderr, "  %s %dx%d\n", format.name, format.width, format.height);
            return 2;
        }
    }
    const QString programDir = QStringLiteral(VELLORA_DIST_DIR);
    const QString scenes = programDir + "/demo/camera/scenes/document";
    if (!QDir(scenes).exists()) {
        std::fprintf(stderr, "demo scenes missing: %s\n", qPrintable(scenes));
        return 1;
    }

    const QString numberedScenes = temp.filePath("scenes");
    QStringList sources;
    for (const QString& name : QDir(scenes).entryList({"*.png"}, QDir::Files, QDir::Name))
        sources << scenes + "/" + name;
    if (!numbered::writeScenes(sources, numberedScenes)) {
        std::fprintf(stderr, "cannot write the numbered scenes\n");
        return 1;
    }
    const QString manifest = writeManifest(temp.path(), numberedScenes);
    qputenv("ZELK_CAMCTL_VIRTUAL", manifest.toUtf8());
    const QString config = temp.filePath("Vellora.ini");
    QFile::copy(programDir + "/Vellora.ini", config);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    AppConfig settings;
    ConfigStore::load(settings, config);
    settings.firstStart = false;
    settings.baseDir = temp.filePath("out") + "/";
    ConfigStore::save(settings, config);

    numbered::LibraryProbe probe;
    if (!probe.load(programDir, temp.path())) {
        std::fprintf(stderr, "the camera library did not list the demo camera\n");
        return 1;
    }

    MainWindowEnvironment environment;
    environment.programDir = programDir;
    environment.configPath = config;
    MainWindow window(environment);
    window.show();
    QElapsedTimer wait;
    wait.start();
    while (!window.previewRunning() && wait.elapsed() < 10000) QApplication::processEvents();
    if (!window.previewRunning()) {
        std::fprintf(stderr, "the window did not start the preview\n");
        return 1;
    }

    std::vector<Row> rows;
    for (const StreamFormat& format : formats) {
        Row row;
        row.format = format;
        // The library alone first, with the window's preview closed.
        SettingsZone* zone = window.settingsZone();
        if (window.previewRunning()) zone->pBtn_OpenDevice->click();
        row.library = probe.measure(format.width, format.height, format.code, seconds);
        if (row.library.framesPerSecond <= 0)
            row.error = QStringLiteral("the camera library did not start it");
        if (row.error.isEmpty()) row.error = openFormat(window, format);
        if (row.error.isEmpty()) {
            row.poll = window.framePollTimer()->interval();
            std::printf(
                "== %s %d x %d: camera library alone %.2f new frames per second, %.2f of the "
                "camera's "
                "samples, first frame %lld ms after the start; window poll interval %d ms, frame "
                "%d x %d\n",
                format.name, format.width, format.height, row.library.framesPerSecond,
                row.library.framesPerSample, row.library.firstFrameMs, row.poll,
                window.camera()->LastFrame().width(), window.camera()->LastFrame().height());
            row.detecting = measureWindow(window, true, seconds);
            print("window, detection on every third frame:", row.detecting, row.library);
            row.plain = measureWindow(window, false, seconds);
            print("window, detection off:", row.plain, row.library);
        } else {
            std::printf("== %s %d x %d: not measured: %s\n", format.name, format.width,
                        format.height, qPrintable(row.error));
        }
        std::fflush(stdout);
        rows.push_back(row);
    }
    printTable(rows, seconds);
    window.Handle_CloseApp();
    return 0;
}
