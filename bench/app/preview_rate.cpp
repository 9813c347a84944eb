// Measures the live preview of the main window with the demo document camera
// at 3264 x 2448 MJPG:
//   1. the rate at which the camera library hands out new frames, polled as
//      fast as the binding allows (no window);
//   2. the real window: frames shown per second and the GUI-thread time of
//      each poll tick, with the corner detection of every third frame and
//      with detection switched off.
// The measuring camera shows the demo scenes, one sample each, every scene
// carrying its sample number (mod 16) as four black or white squares; so
// the number of camera samples between two shown frames is known, and with
// it how many frames the library handed out that the window never showed.
//
//   preview_rate [seconds per phase, default 15]
// Run it under a display (xvfb-run) to include painting as the user sees it.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <numeric>
#include <vector>

#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "ConfigStore.h"
#include "MainWindow.h"

namespace {

constexpr int kWidth = 3264;
constexpr int kHeight = 2448;

constexpr int kCodes = 16;
constexpr int kSceneWidth = 1632;
constexpr int kSquare = 120;

QRect codeSquare(int bit, double scale) {
    return QRect(int((20 + bit * 140) * scale), int(20 * scale), int(kSquare * scale), int(kSquare * scale));
}

// The number drawn into a frame, or -1 when the squares are unreadable.
int sampleCode(const QImage& frame) {
    if (frame.isNull()) return -1;
    const double scale = double(frame.width()) / kSceneWidth;
    int code = 0;
    for (int bit = 0; bit < 4; ++bit) {
        const QPoint centre = codeSquare(bit, scale).center();
        if (!frame.rect().contains(centre)) return -1;
        const QRgb pixel = frame.pixel(centre);
        const int grey = (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
        if (grey > 170) code |= 1 << bit;
        else if (grey > 85) return -1;
    }
    return code;
}

// The demo scenes with the sample numbers 0..15 drawn in.
bool writeScenes(const QString& demoScenes, const QString& folder) {
    QDir().mkpath(folder);
    const QStringList names = QDir(demoScenes).entryList({"*.png"}, QDir::Files, QDir::Name);
    if (names.isEmpty()) return false;
    for (int i = 0; i < kCodes; ++i) {
        QImage scene(demoScenes + "/" + names[i % names.size()]);
        if (scene.width() != kSceneWidth) return false;
        scene = scene.convertToFormat(QImage::Format_RGB888);
        QPainter painter(&scene);
        for (int bit = 0; bit < 4; ++bit)
            painter.fillRect(codeSquare(bit, 1.0), (i >> bit) & 1 ? Qt::white : Qt::black);
        painter.end();
        if (!scene.save(QString("%1/%2.png").arg(folder).arg(i, 2, 10, QChar('0')))) return false;
    }
    return true;
}

// Samples advanced from one code to the next (0 when the same).
int samplesBetween(int from, int to) {
    return ((to - from) % kCodes + kCodes) % kCodes;
}

QString writeManifest(const QString& dir, const QString& scenes) {
    const QString path = dir + "/manifest.yml";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    QTextStream out(&file);
    out << "%YAML:1.0\n---\ndevices:\n"
        << "  - name: \"Vellora Demo Document Camera\"\n"
        << "    path: \"usb#vid_2b7e&pid_d0c1#demo-1#/dev/video-demo0\"\n"
        << "    fps: 15\n"
        << "    source: \"" << scenes << "\"\n"
        << "    framesPerImage: 1\n"
        << "    jpegQuality: 88\n"
        << "    capabilities:\n"
        << "      - { format: \"MJPG\", width: " << kWidth << ", height: " << kHeight << " }\n"
        << "      - { format: \"MJPG\", width: 640, height: 480 }\n"
        << "    videoProperties:\n"
        << "      brightness: { min: -64, max: 64, step: 1, default: 0, value: 0, flags: 2 }\n"
        << "    cameraProperties:\n"
        << "      focus: { min: 0, max: 250, step: 5, default: 120, value: 120, flags: 1, capsFlags: 3 }\n";
    return path;
}

struct Stats {
    double mean = 0, worst = 0;
    int count = 0;
};

Stats stats(const std::vector<double>& ms) {
    Stats s;
    s.count = int(ms.size());
    if (ms.empty()) return s;
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    s.worst = *std::max_element(ms.begin(), ms.end());
    return s;
}

// Phase 1: new frames per second as the library hands them out, counted by
// its frame callback in a copy of the library of its own (the callback costs
// nothing, so this is the camera's rate after the library's drop rule).
std::atomic<int> g_delivered{0};
std::atomic<int> g_samples{0};
int g_lastCode = -1;  // capture thread only

int32_t countFrame(unsigned char* frame, int32_t width, int32_t height, int32_t) {
    g_delivered.fetch_add(1, std::memory_order_relaxed);
    // The library's frames are B, G, R; the squares are black or white.
    const QImage view(frame, width, height, width * 3, QImage::Format_RGB888);
    const int code = sampleCode(view);
    if (code >= 0) {
        if (g_lastCode >= 0) g_samples.fetch_add(samplesBetween(g_lastCode, code), std::memory_order_relaxed);
        g_lastCode = code;
    }
    return 1;
}

struct LibraryFigures {
    double framesPerSecond = -1;
    double framesPerSample = 0;  // the share of camera samples handed out
};

LibraryFigures libraryRate(const QString& programDir, int seconds) {
    LibraryFigures figures;
    QLibrary library(CCameraInterface::LibraryPath(programDir, CCameraInterface::Role::ViceCamera));
    if (!library.load()) return figures;
    auto init = reinterpret_cast<decltype(&ZELK_Camctl_Init)>(library.resolve("ZELK_Camctl_Init"));
    auto devices = reinterpret_cast<decltype(&ZELK_Camctl_GetDeviceList)>(library.resolve("ZELK_Camctl_GetDeviceList"));
    auto resolutions =
        reinterpret_cast<decltype(&ZELK_Camctl_GetResolutionList)>(library.resolve("ZELK_Camctl_GetResolutionList"));
    auto start = reinterpret_cast<decltype(&ZELK_Camctl_StartPreview)>(library.resolve("ZELK_Camctl_StartPreview"));
    auto stop = reinterpret_cast<decltype(&ZELK_Camctl_StopPreview)>(library.resolve("ZELK_Camctl_StopPreview"));
    if (!init || !devices || !resolutions || !start || !stop) return figures;
    const CameraInitConfig config = {1, 0, &countFrame};
    DeviceRecord list[4];
    ResolutionRecord modes[16];
    if (init(&config) != 1 || devices(list, 4) < 1) return figures;
    const int count = resolutions(0, modes, 16);
    int entry = -1;
    for (int i = 0; i < count; ++i) {
        if (modes[i].width == kWidth && modes[i].height == kHeight && modes[i].format == 1) entry = i;
    }
    if (entry < 0 || start(0, entry) != 1) return figures;
    QThread::msleep(1500);  // let the stream settle
    QElapsedTimer clock;
    const int before = g_delivered.load();
    const int samplesBefore = g_samples.load();
    clock.start();
    QThread::msleep(seconds * 1000);
    const int delivered = g_delivered.load() - before;
    const int samples = g_samples.load() - samplesBefore;
    figures.framesPerSecond = delivered * 1000.0 / clock.elapsed();
    figures.framesPerSample = samples > 0 ? double(delivered) / samples : 0;
    stop();
    return figures;
}

struct WindowFigures {
    double ticksPerSecond = 0;
    double shownPerSecond = 0;
    double samplesPerSecond = 0;
    Stats plain, detecting, paint, detect;
};

// Phase 2: the real window, its poll timer driving its own GetFrameBuffer;
// each tick is timed around that call.
WindowFigures measureWindow(MainWindow& window, bool detection, int seconds) {
    WindowFigures figures;
    CCameraPreview* preview = window.preview();
    bool detectedThisTick = false;
    std::vector<double> detectMs;
    CImageProcess* processing = window.imageProcess();
    if (detection) {
        preview->setDetectors(
            [&](const QImage& frame, int mode) {
                detectedThisTick = true;
                QElapsedTimer clock;
                clock.start();
                const CornerQuad quad = processing->DetectCorners(frame, mode);
                detectMs.push_back(clock.nsecsElapsed() / 1e6);
                return quad;
            },
            [&](const QImage& frame, CornerQuad& outer, CornerQuad& inner) {
                detectedThisTick = true;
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

    std::vector<double> plain, detecting;
    int shown = 0, ticks = 0, samples = 0, lastCode = -1;
    QTimer* poll = window.framePollTimer();
    QObject::disconnect(poll, &QTimer::timeout, &window, &MainWindow::GetFrameBuffer);
    QElapsedTimer total;
    const auto connection = QObject::connect(poll, &QTimer::timeout, [&] {
        detectedThisTick = false;
        QElapsedTimer tick;
        tick.start();
        window.GetFrameBuffer();
        const double ms = tick.nsecsElapsed() / 1e6;
        ++ticks;
        (detectedThisTick ? detecting : plain).push_back(ms);
        const int code = sampleCode(window.camera()->LastFrame());
        if (code >= 0) {
            if (lastCode >= 0) {
                const int advanced = samplesBetween(lastCode, code);
                samples += advanced;
                if (advanced > 0) ++shown;
            }
            lastCode = code;
        }
    });

    total.start();
    while (total.elapsed() < seconds * 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const double elapsed = total.elapsed() / 1000.0;
    QObject::disconnect(connection);
    QObject::connect(poll, &QTimer::timeout, &window, &MainWindow::GetFrameBuffer);
    preview->label()->removeEventFilter(&paintTimer);

    figures.ticksPerSecond = ticks / elapsed;
    figures.shownPerSecond = shown / elapsed;
    figures.samplesPerSecond = samples / elapsed;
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
    std::printf("  new frames shown per second    %6.2f  (%.2f x min(handed out, ticks))\n", f.shownPerSecond,
                f.shownPerSecond / showable);
    std::printf("  tick without detection         mean %6.2f ms  worst %6.2f ms  (%d ticks)\n", f.plain.mean,
                f.plain.worst, f.plain.count);
    if (f.detecting.count > 0) {
        std::printf("  tick with detection            mean %6.2f ms  worst %6.2f ms  (%d ticks)\n",
                    f.detecting.mean, f.detecting.worst, f.detecting.count);
        std::printf("    of which the detector call   mean %6.2f ms  worst %6.2f ms\n", f.detect.mean,
                    f.detect.worst);
    }
    std::printf("  label paint                    mean %6.2f ms  worst %6.2f ms  (%d paints)\n", f.paint.mean,
                f.paint.worst, f.paint.count);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    const QString programDir = QStringLiteral(VELLORA_DIST_DIR);
    const QString scenes = programDir + "/demo/camera/scenes/document";
    if (!QDir(scenes).exists()) {
        std::fprintf(stderr, "demo scenes missing: %s\n", qPrintable(scenes));
        return 1;
    }

    // Nothing of the user's is touched: settings, output and home are
    // temporary.
    QTemporaryDir temp;
    qputenv("HOME", temp.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
    QDir().mkpath(temp.filePath("home"));
    const QString numbered = temp.filePath("scenes");
    if (!writeScenes(scenes, numbered)) {
        std::fprintf(stderr, "cannot write the numbered scenes\n");
        return 1;
    }
    const QString manifest = writeManifest(temp.path(), numbered);
    qputenv("ZELK_CAMCTL_VIRTUAL", manifest.toUtf8());
    const QString config = temp.filePath("Vellora.ini");
    QFile::copy(programDir + "/Vellora.ini", config);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    AppConfig settings;
    ConfigStore::load(settings, config);
    settings.firstStart = false;
    settings.baseDir = temp.filePath("out") + "/";
    ConfigStore::save(settings, config);

    const LibraryFigures rate = libraryRate(programDir, seconds);
    if (rate.framesPerSecond <= 0) {
        std::fprintf(stderr, "the camera library did not start the demo camera\n");
        return 1;
    }
    std::printf("Demo camera, %d x %d MJPG, 15 frames/s, %d s per phase\n", kWidth, kHeight, seconds);
    std::printf("camera library alone: %.2f new frames per second, %.2f of the camera's samples\n",
                rate.framesPerSecond, rate.framesPerSample);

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
    const QImage* first = nullptr;
    while (wait.elapsed() < 12000 && !(first = &window.camera()->LastFrame())->width())
        QApplication::processEvents();
    std::printf("window: poll interval %d ms, frame %d x %d\n", window.framePollTimer()->interval(),
                window.camera()->LastFrame().width(), window.camera()->LastFrame().height());

    print("window, detection on every third frame:", measureWindow(window, true, seconds), rate);
    print("window, detection off:", measureWindow(window, false, seconds), rate);
    window.Handle_CloseApp();
    return 0;
}
