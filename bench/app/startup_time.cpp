// Measures the start-up of the main window up to the first camera frame the
// preview shows, with the demo document camera (its stream formats and
// scenes, 15 frames/s) at the resolution the window opens with.
//
// In-process (the figure that counts): each run is a new process of this
// program (--child), which times from its own main() and from the process's
// start (the parent's clock just before it started the process, and the
// kernel's start time of /proc/self/stat for comparison):
//   app        QApplication constructed;
//   ctor       MainWindow constructed (from just before the constructor);
//   shown      show() returned;
//   exposed    the window's first expose event;
//   opened     the camera's preview runs and the window's frame poll timer
//              is active (the window opens the camera on its first
//              event-loop pass);
//   frame      the first poll tick that handed a camera frame to the
//              preview label (CCameraPreview::setFrame, label pixmap set);
//   painted    the end of the label's first paint after that: the first
//              frame on screen.
//
// After each run a process of its own (--camera) times the demo camera alone
// through the camera binding, from its start to its first frame: most of the
// time from "opened" to "frame" is the demo camera making its samples.
//
// The real program (--program PATH, when built with XCB): each run starts
// that binary from a temporary copy of its folder (the binary copied, its
// settings file copied with the guide off and a temporary output folder,
// everything else linked), with a temporary HOME and the demo camera, and
// times from the start request to the map of its first top-level window
// on the X server, and to the first time the window's preview area shows
// the camera picture (its pixels read back from the X server every 5 ms).
//
//   startup_time [runs, default 5] [--program PATH]
// Run it under a display (xvfb-run).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

#include <unistd.h>

#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "ConfigStore.h"
#include "MainWindow.h"
#include "demo_manifest.h"

#ifdef STARTUP_TIME_XCB
#include <xcb/xcb.h>
#endif

namespace {

// Absolute monotonic time in ms (the clock QElapsedTimer uses on Linux).
double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// How long ago the kernel started this process, in ms (resolution: one
// clock tick, usually 10 ms).
double processAgeMs() {
    QFile file(QStringLiteral("/proc/self/stat"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = file.readAll();
    // Fields after the command name in parentheses; start time is field 22.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return -1;
    const double startTicks = fields[19].toDouble();
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return (boot.tv_sec + boot.tv_nsec / 1e9 - startTicks / sysconf(_SC_CLK_TCK)) * 1e3;
}

QString writeManifest(const QString& dir, const QString& scenes) {
    const QString path = dir + "/manifest.yml";
    vellora::demo::DocumentCamera camera;
    camera.source = scenes.toStdString();
    return vellora::demo::writeManifest(VELLORA_DIST_DIR "/demo/camera", path.toStdString(), camera)
               ? path
               : QString();
}

// The settings file of a start: the guide off, output into folder.
bool writeSettings(const QString& from, const QString& to, const QString& outDir) {
    if (!QFile::copy(from, to)) return false;
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    AppConfig settings;
    if (ConfigStore::load(settings, to) != ConfigStore::Ok) return false;
    settings.firstStart = false;
    settings.baseDir = outDir + "/";
    return ConfigStore::save(settings, to) == ConfigStore::Ok;
}

// A temporary home, configuration, output folder and demo camera manifest
// for one start.
struct Sandbox {
    QTemporaryDir dir;
    QString manifest;
    bool make(const QString& programDir) {
        if (!dir.isValid()) return false;
        for (const char* sub : {"home", "config", "data", "cache", "out"})
            QDir().mkpath(dir.filePath(sub));
        manifest = writeManifest(dir.path(), programDir + "/demo/camera/scenes/document");
        return !manifest.isEmpty();
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        env.insert("ZELK_CAMCTL_VIRTUAL", manifest);
        return env;
    }
};

// ---- one in-process start (--child) ----------------------------------------

int runChild(int argc, char** argv, const QElapsedTimer& sinceMain, double mainMonotonic,
             double ageAtMain) {
    QApplication app(argc, argv);
    const double tApp = sinceMain.nsecsElapsed() / 1e6;
    const QString programDir = QStringLiteral(VELLORA_DIST_DIR);
    // The parent made the sandbox and set the environment; the daily log
    // goes into the working folder, which is the sandbox too.
    const QString config = QDir::current().filePath("Vellora.ini");
    if (!writeSettings(programDir + "/Vellora.ini", config, QDir::current().filePath("out"))) {
        std::fprintf(stderr, "cannot write the settings\n");
        return 1;
    }

    MainWindowEnvironment environment;
    environment.programDir = programDir;
    environment.configPath = config;
    environment.tempParentDir = QDir::currentPath();

    double tCtor0 = -1, tCtor = -1, tShown = -1, tExposed = -1, tOpened = -1, tFrame = -1,
           tPainted = -1;
    QString frameSize;
    auto now = [&] { return sinceMain.nsecsElapsed() / 1e6; };

    tCtor0 = now();
    MainWindow window(environment);
    tCtor = now();

    // The first expose of the window and the label's first paint with a
    // camera frame, the latter timed to the end of the paint.
    struct Watch : QObject {
        std::function<bool(QObject*, QEvent*)> filter;
        bool eventFilter(QObject* watched, QEvent* event) override {
            return filter(watched, event);
        }
    } exposeWatch, paintWatch;
    QEventLoop done;
    exposeWatch.filter = [&](QObject*, QEvent* event) {
        if (event->type() == QEvent::Expose && tExposed < 0) tExposed = now();
        return false;
    };
    CCamLabel* label = window.preview()->label();
    paintWatch.filter = [&](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::Paint || tFrame < 0 || tPainted >= 0) return false;
        if (label->pixmap(Qt::ReturnByValue).isNull()) return false;
        watched->event(event);
        tPainted = now();
        done.quit();
        return true;
    };
    label->installEventFilter(&paintWatch);

    window.show();
    tShown = now();
    if (window.windowHandle() != nullptr) window.windowHandle()->installEventFilter(&exposeWatch);

    // The window builds its camera binding and poll timer on its first
    // event-loop pass; a probe hooks the camera's FrameReady as soon as the
    // poll runs, after the window's own showReadyFrame.
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QTimer* poll = window.framePollTimer();
        if (poll == nullptr || !poll->isActive() || !window.previewRunning()) return;
        tOpened = now();
        probe.stop();
        QObject::connect(window.camera(), &CCameraInterface::FrameReady, &window, [&] {
            if (tFrame >= 0 || window.camera() == nullptr || window.camera()->LastFrame().isNull())
                return;
            tFrame = now();
            frameSize = QString("%1x%2")
                            .arg(window.camera()->LastFrame().width())
                            .arg(window.camera()->LastFrame().height());
        });
    });
    probe.start();
    QTimer::singleShot(30000, &done, &QEventLoop::quit);
    done.exec();

    // Start time of the process in the parent's terms: main() began
    // mainMonotonic; the parent subtracts its own start request.
    std::printf(
        "RESULT mainAt=%.3f age=%.1f app=%.1f ctor0=%.1f ctor=%.1f shown=%.1f exposed=%.1f "
        "opened=%.1f "
        "frame=%.1f painted=%.1f size=%s poll=%d\n",
        mainMonotonic, ageAtMain, tApp, tCtor0, tCtor, tShown, tExposed, tOpened, tFrame, tPainted,
        qPrintable(frameSize.isEmpty() ? QStringLiteral("none") : frameSize),
        window.framePollTimer() ? window.framePollTimer()->interval() : -1);
    std::fflush(stdout);
    window.Handle_CloseApp();
    return tPainted >= 0 ? 0 : 1;
}

// ---- the demo camera alone (--camera) ----------------------------------------

// The camera binding without a window, in the format the window opens with:
// from the start request to the first frame it fetches (polled every ms).
int runCamera(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    CCameraInterface camera(QStringLiteral(VELLORA_DIST_DIR));
    if (camera.Load(CCameraInterface::Role::MainCamera) != CCameraInterface::Loaded ||
        camera.Initialise() != 1 || camera.DeviceNames().isEmpty()) {
        std::fprintf(stderr, "the camera library did not list the demo camera\n");
        return 1;
    }
    camera.Resolutions(0);
    int width = 0, height = 0;
    camera.LargestResolution(&width, &height);
    QElapsedTimer clock;
    clock.start();
    if (camera.Start(0, width, height, 1) < 1) {
        std::fprintf(stderr, "the demo camera did not start\n");
        return 1;
    }
    const double started = clock.nsecsElapsed() / 1e6;
    double first = -1;
    while (first < 0 && clock.elapsed() < 30000) {
        if (camera.CurrentFrame() != nullptr)
            first = clock.nsecsElapsed() / 1e6;
        else
            usleep(1000);
    }
    camera.Stop();
    std::printf("RESULT start=%.1f first=%.1f\n", started, first);
    return first >= 0 ? 0 : 1;
}

// ---- the parent ------------------------------------------------------------

struct Stats {
    double median = 0, low = 0, worst = 0;
};

Stats stats(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    s.median = v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    s.low = v.front();
    s.worst = v.back();
    return s;
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

void printRow(const char* name, const std::vector<double>& v, const char* note = "") {
    const Stats s = stats(v);
    std::printf("  %-44s %8.1f %8.1f %8.1f   %s\n", name, s.median, s.low, s.worst, note);
}

int runInProcess(const QString& self, int runs) {
    const QString programDir = QStringLiteral(VELLORA_DIST_DIR);
    std::map<QString, std::vector<double>> figures;
    QString size;
    int poll = 0;
    std::printf(
        "In-process start-up, real MainWindow, demo camera; %d runs, each a new process; load "
        "average "
        "before %s\n",
        runs, qPrintable(loadAverage()));
    std::printf("  %-4s %8s %8s %8s %8s %8s %8s %8s %8s   (ms from the start request)\n", "run",
                "main", "app", "ctor", "shown", "exposed", "opened", "frame", "painted");
    for (int run = 0; run < runs; ++run) {
        Sandbox sandbox;
        if (!sandbox.make(programDir)) {
            std::fprintf(stderr, "cannot make the temporary folders\n");
            return 1;
        }
        QProcess child;
        child.setProcessEnvironment(sandbox.environment());
        child.setWorkingDirectory(sandbox.dir.path());
        child.setProcessChannelMode(QProcess::SeparateChannels);
        const double request = monotonicMs();
        child.start(self, {QStringLiteral("--child")});
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished(3000);
            std::fprintf(stderr, "run %d: no result within 60 s\n", run + 1);
            return 1;
        }
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QRegularExpressionMatch line = QRegularExpression("RESULT (.*)").match(out);
        if (!line.hasMatch()) {
            std::fprintf(
                stderr, "run %d: no result; the child wrote:\n%s\n%s\n", run + 1, qPrintable(out),
                qPrintable(QString::fromLocal8Bit(child.readAllStandardError()).right(2000)));
            return 1;
        }
        std::map<QString, QString> values;
        for (const QString& pair : line.captured(1).trimmed().split(QLatin1Char(' ')))
            values[pair.section(QLatin1Char('='), 0, 0)] = pair.section(QLatin1Char('='), 1);
        const double main = values["mainAt"].toDouble() - request;
        auto at = [&](const char* key) { return main + values[key].toDouble(); };
        if (values["painted"].toDouble() < 0) {
            std::fprintf(stderr, "run %d: no frame shown within 30 s\n", run + 1);
            return 1;
        }
        size = values["size"];
        poll = values["poll"].toInt();
        std::printf("  %-4d %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", run + 1, main,
                    at("app"), at("ctor"), at("shown"), at("exposed"), at("opened"), at("frame"),
                    at("painted"));
        figures["request -> main()"].push_back(main);
        figures["kernel's process age at main()"].push_back(values["age"].toDouble());
        figures["request -> first frame on screen"].push_back(at("painted"));
        figures["main() -> first frame on screen"].push_back(values["painted"].toDouble());
        figures["MainWindow constructor"].push_back(values["ctor"].toDouble() -
                                                    values["ctor0"].toDouble());
        figures["constructor start -> first frame on screen"].push_back(
            values["painted"].toDouble() - values["ctor0"].toDouble());
        figures["show() -> window exposed"].push_back(values["exposed"].toDouble() -
                                                      values["shown"].toDouble());
        figures["show() -> preview opened"].push_back(values["opened"].toDouble() -
                                                      values["shown"].toDouble());
        figures["show() -> first frame to the label"].push_back(values["frame"].toDouble() -
                                                                values["shown"].toDouble());
        figures["show() -> first frame on screen"].push_back(values["painted"].toDouble() -
                                                             values["shown"].toDouble());
        figures["preview opened -> first frame on screen"].push_back(values["painted"].toDouble() -
                                                                     values["opened"].toDouble());

        // The demo camera alone, in a process of its own, right after.
        QProcess camera;
        camera.setProcessEnvironment(sandbox.environment());
        camera.setWorkingDirectory(sandbox.dir.path());
        camera.start(self, {QStringLiteral("--camera")});
        camera.waitForFinished(60000);
        const QRegularExpressionMatch cameraLine =
            QRegularExpression("RESULT start=(\\S+) first=(\\S+)")
                .match(QString::fromLocal8Bit(camera.readAllStandardOutput()));
        if (cameraLine.hasMatch() && cameraLine.captured(2).toDouble() >= 0)
            figures["demo camera alone: start -> first frame"].push_back(
                cameraLine.captured(2).toDouble());
    }
    std::printf("\nfirst frame %s, window poll interval %d ms; load average after %s\n",
                qPrintable(size), poll, qPrintable(loadAverage()));
    std::printf("  %-44s %8s %8s %8s\n", "(ms)", "median", "min", "max");
    for (const char* key :
         {"request -> main()", "kernel's process age at main()", "MainWindow constructor",
          "show() -> window exposed", "show() -> preview opened",
          "show() -> first frame to the label", "show() -> first frame on screen",
          "preview opened -> first frame on screen", "demo camera alone: start -> first frame",
          "constructor start -> first frame on screen", "main() -> first frame on screen",
          "request -> first frame on screen"})
        printRow(key, figures[key]);
    return 0;
}

#ifdef STARTUP_TIME_XCB

// A folder that runs program as if installed there: the binary copied (so
// that it takes this folder as its own), its settings copied and changed,
// everything else linked.
bool makeProgramFolder(const QString& program, const QString& folder, const QString& outDir) {
    const QFileInfo binary(program);
    const QDir source = binary.absoluteDir();
    QDir().mkpath(folder);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = folder + "/" + entry.fileName();
        if (entry.fileName() == binary.fileName()) {
            if (!QFile::copy(entry.absoluteFilePath(), target)) return false;
        } else if (entry.fileName() == QLatin1String("Vellora.ini")) {
            if (!writeSettings(entry.absoluteFilePath(), target, outDir)) return false;
        } else if (entry.fileName() == QLatin1String("tmp") ||
                   entry.fileName() == QLatin1String("Log")) {
            continue;  // made by the program in its own folder
        } else if (!QFile::link(entry.absoluteFilePath(), target)) {
            return false;
        }
    }
    return true;
}

// Mean grey and the share of bright pixels in the middle of the window's
// preview area (the area below the mode bar, left of the settings zone).
bool samplePreview(xcb_connection_t* x, xcb_window_t window, double* mean, double* bright) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    if (geometry == nullptr) return false;
    const int width = geometry->width, height = geometry->height;
    free(geometry);
    // The middle of the preview column: 10..60 % across, 40..80 % down.
    const int16_t left = int16_t(width * 0.10), top = int16_t(height * 0.40);
    const uint16_t w = uint16_t(width * 0.50), h = uint16_t(height * 0.40);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, left, top, w, h, ~0u), nullptr);
    if (image == nullptr) return false;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool ok = false;
    if (length >= int(w) * h * 4) {  // 24-bit depth, 32 bits per pixel
        double sum = 0;
        int count = 0, light = 0;
        for (int y = 0; y < h; y += 4) {
            for (int xPos = 0; xPos < w; xPos += 4) {
                const uint8_t* p = data + (size_t(y) * w + xPos) * 4;
                const int grey = (p[0] + p[1] + p[2]) / 3;
                sum += grey;
                light += grey > 140;
                ++count;
            }
        }
        *mean = sum / count;
        *bright = double(light) / count;
        ok = true;
    }
    free(image);
    return ok;
}

int runProgram(const QString& program, int runs) {
    const QString programDir = QFileInfo(program).absolutePath();
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (x == nullptr || xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    std::vector<double> mapped, framed;
    std::printf(
        "Cold start of %s (new process each run; files in the page cache), demo camera; %d runs; "
        "load average before %s\n",
        qPrintable(program), runs, qPrintable(loadAverage()));
    std::printf("  %-4s %10s %12s %14s %14s\n", "run", "mapped ms", "picture ms", "bright before",
                "bright after");
    for (int run = 0; run < runs; ++run) {
        Sandbox sandbox;
        const QString folder = sandbox.dir.filePath("program");
        if (!sandbox.make(programDir) ||
            !makeProgramFolder(program, folder, sandbox.dir.filePath("out"))) {
            std::fprintf(stderr, "cannot make the program folder\n");
            return 1;
        }
        while (xcb_generic_event_t* stale = xcb_poll_for_event(x)) free(stale);
        QProcess child;
        child.setProcessEnvironment(sandbox.environment());
        child.setWorkingDirectory(sandbox.dir.path());
        child.setStandardOutputFile(QProcess::nullDevice());
        child.setStandardErrorFile(QProcess::nullDevice());
        const double request = monotonicMs();
        child.start(folder + "/" + QFileInfo(program).fileName(), QStringList());
        xcb_window_t window = 0;
        double tMapped = -1, tPicture = -1, share = 0, before = 0;
        while (monotonicMs() - request < 30000 && tPicture < 0) {
            if (window == 0) {
                xcb_generic_event_t* event = xcb_poll_for_event(x);
                if (event == nullptr) {
                    usleep(500);
                    continue;
                }
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (!map->override_redirect) {
                        window = map->window;
                        tMapped = monotonicMs() - request;
                    }
                }
                free(event);
                continue;
            }
            double mean = 0;
            if (samplePreview(x, window, &mean, &share)) {
                if (share > 0.25) {
                    tPicture = monotonicMs() - request;
                    continue;
                }
                before = std::max(before, share);
            }
            usleep(5000);
        }
        child.terminate();
        if (!child.waitForFinished(5000)) {
            child.kill();
            child.waitForFinished(3000);
        }
        std::printf("  %-4d %10.1f %12.1f %14.2f %14.2f\n", run + 1, tMapped, tPicture, before,
                    share);
        if (tMapped < 0) {
            std::fprintf(stderr, "run %d: no window mapped within 30 s\n", run + 1);
            return 1;
        }
        mapped.push_back(tMapped);
        if (tPicture >= 0) framed.push_back(tPicture);
    }
    xcb_disconnect(x);
    std::printf("load average after %s\n", qPrintable(loadAverage()));
    std::printf("  %-44s %8s %8s %8s\n", "(ms from the start request)", "median", "min", "max");
    printRow("first top-level window mapped", mapped);
    printRow("camera picture in the preview area", framed,
             "(over 25 % of the sampled pixels bright)");
    return 0;
}

#endif

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    const double mainMonotonic = monotonicMs();
    const double ageAtMain = processAgeMs();

    int runs = 5;
    QString program;
    bool child = false;
    bool cameraOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--child") {
            child = true;
        } else if (arg == "--camera") {
            cameraOnly = true;
        } else if (arg == "--program" && i + 1 < argc) {
            program = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.toInt() > 0) {
            runs = arg.toInt();
        } else {
            std::fprintf(stderr, "usage: startup_time [runs] [--program PATH]\n");
            return 2;
        }
    }
    if (child) return runChild(argc, argv, sinceMain, mainMonotonic, ageAtMain);
    if (cameraOnly) return runCamera(argc, argv);

    QCoreApplication app(argc, argv);
    if (!QDir(QStringLiteral(VELLORA_DIST_DIR) + "/demo/camera/scenes/document").exists()) {
        std::fprintf(stderr, "demo scenes missing in %s\n", VELLORA_DIST_DIR);
        return 1;
    }
    if (!program.isEmpty()) {
#ifdef STARTUP_TIME_XCB
        return runProgram(QFileInfo(program).absoluteFilePath(), runs);
#else
        std::fprintf(stderr, "built without XCB: --program is not available\n");
        return 1;
#endif
    }
    return runInProcess(QCoreApplication::applicationFilePath(), runs);
}
