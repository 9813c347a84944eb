// Measures one capture in document mode from the key to the file on disk,
// with the real main window and the demo document camera at 3264 x 2448 MJPG
// showing the "page on desk" scene. The capture is saved as the cut document
// ("Save Directly", JPG quality 90) into a temporary output folder; the
// captures run one at a time, each waiting for its file.
//
// Times taken for each capture (ms from a common clock):
//   t0  the Space key is sent to the window;
//   t1  start of the poll tick in which the photo is pending;
//   ta  the photo's copy is handed out by the camera binding (inside t1's
//       tick, right after the frame was fetched);
//   tn  the mode bar names the cut image and hands it to the writer;
//   tp  the window's photo handler has returned;
//   t2  the poll tick returns;
//   t3  the window reports the file as saved.
// Parts: capture = ta - t0 (waiting for the tick + fetch), processing =
// t2 - ta, encoding and writing = t3 - t2, split with an in-memory encoding
// of the same cut image; total = t3 - t0. A timer records the longest gap
// between event-loop passes from t0 to t3 (the GUI thread's stall), and the
// poll ticks between t2 and t3 show whether the preview kept running.
// The reference is CImageProcess::CutDocument (corner detection + crop)
// alone on the same frame, timed right after each capture.
//
//   capture_latency [captures, default 10] [stall timer interval ms, default 1]
// Run it under a display (xvfb-run).
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "CCameraInterface.h"
#include "CImageProcess.h"
#include "CPreConfigBar.h"
#include "ConfigStore.h"
#include "ControlMode.h"
#include "MainWindow.h"
#include "SettingsZone.h"

namespace {

constexpr int kWidth = 3264;
constexpr int kHeight = 2448;
constexpr int kJpegQuality = 90;
constexpr int kJpgImageType = 1;
const char* const kScene = "1-page-on-desk.png";

QElapsedTimer g_clock;
double now() { return g_clock.nsecsElapsed() / 1e6; }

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
        << "    framesPerImage: 150\n"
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

// One capture's times.
struct Capture {
    double t0 = -1, t1 = -1, ta = -1, tn = -1, tp = -1, t2 = -1, t3 = -1;
    double longestTick = 0;
    double longestGap = 0;
    std::vector<double> writeTicks;  // starts of the poll ticks between t2 and t3
    double encode = 0;
    qint64 encodedBytes = 0;
    qint64 fileBytes = 0;
    QSize cutSize;
    QString path;
};

void row(const char* name, const Stats& s, const char* note = "") {
    std::printf("  %-34s %9.1f %9.1f   %s\n", name, s.mean, s.worst, note);
}

}  // namespace

int main(int argc, char** argv) {
    const int captures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int stallInterval = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1;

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

    QApplication app(argc, argv);
    g_clock.start();
    const QString programDir = QStringLiteral(VELLORA_DIST_DIR);
    const QString demoScene = programDir + "/demo/camera/scenes/document/" + kScene;
    if (!QFileInfo::exists(demoScene)) {
        std::fprintf(stderr, "demo scene missing: %s\n", qPrintable(demoScene));
        return 1;
    }

    // The camera shows the one scene only.
    const QString scenes = temp.filePath("scenes");
    QDir().mkpath(scenes);
    if (!QFile::copy(demoScene, scenes + "/" + kScene)) {
        std::fprintf(stderr, "cannot copy the scene\n");
        return 1;
    }
    const QString manifest = writeManifest(temp.path(), scenes);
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
    settings.pseudoResolutionActive = false;
    ConfigStore::save(settings, config);

    const QString loadBefore = loadAverage();

    MainWindowEnvironment environment;
    environment.programDir = programDir;
    environment.configPath = config;
    MainWindow window(environment);
    window.show();
    QElapsedTimer wait;
    wait.start();
    while (!window.previewRunning() && wait.elapsed() < 10000) idle(20);
    while (window.camera()->LastFrame().isNull() && wait.elapsed() < 15000) idle(20);
    CCameraInterface* camera = window.camera();
    CPreConfigBar* modeBar = window.modeBar();
    if (!window.previewRunning() || camera->LastFrame().isNull()) {
        std::fprintf(stderr, "the window did not start the preview\n");
        return 1;
    }
    if (camera->LastFrame().size() != QSize(kWidth, kHeight)) {
        std::fprintf(stderr, "the preview runs at %d x %d, not %d x %d\n", camera->LastFrame().width(),
                     camera->LastFrame().height(), kWidth, kHeight);
        return 1;
    }
    if (modeBar->controlMode() != DocMode || modeBar->docOutputKind() != CPreConfigBar::DocCut ||
        !modeBar->pChk_DocSaveDirectly->isChecked() ||
        window.settingsZone()->pCombo_TakePhotoTimer->currentIndex() > 0 ||
        window.config().imageType != kJpgImageType || window.config().jpgRate != kJpegQuality) {
        std::fprintf(stderr, "the window is not in document mode, cut document, Save Directly, JPG 90, "
                             "no capture timer\n");
        return 1;
    }
    const int pollInterval = window.framePollTimer()->interval();

    // The current capture and what is recorded about it.
    enum Phase { Idle, Waiting, Writing };
    Phase phase = Idle;
    Capture current;
    std::vector<double> plainTicks;
    QImage photoFrame;  // the last photo, for the reference
    QImage cutImage;    // the image handed to the writer

    // The poll timer drives the window's own GetFrameBuffer, timed around it.
    QTimer* poll = window.framePollTimer();
    QObject::disconnect(poll, &QTimer::timeout, &window, &MainWindow::GetFrameBuffer);
    QObject::connect(poll, &QTimer::timeout, [&] {
        const bool photo = camera->PhotoPending();
        const double start = now();
        window.GetFrameBuffer();
        const double end = now();
        if (phase != Idle) current.longestTick = std::max(current.longestTick, end - start);
        if (photo && phase == Waiting) {
            current.t1 = start;
            current.t2 = end;
            phase = Writing;
            return;
        }
        if (phase == Writing) current.writeTicks.push_back(start);
        plainTicks.push_back(end - start);
    });

    // Around the window's own handler of the photo: the same handler, the
    // same order, with a time stamp on either side.
    QObject::disconnect(camera, &CCameraInterface::OnTakePhoto, &window, &MainWindow::Handle_GotTakePhoto);
    QObject::connect(camera, &CCameraInterface::OnTakePhoto, [&](QImage* image) {
        current.ta = now();
        if (image != nullptr) photoFrame = *image;
    });
    QObject::connect(camera, &CCameraInterface::OnTakePhoto, &window, &MainWindow::Handle_GotTakePhoto);
    QObject::connect(camera, &CCameraInterface::OnTakePhoto, [&] { current.tp = now(); });

    QObject::connect(&modeBar->saver(), &CaptureSaver::sendFileNameAndImg, [&](QString, QImage* image) {
        current.tn = now();
        if (image != nullptr) cutImage = *image;
    });

    QEventLoop* captureLoop = nullptr;
    QObject::connect(&window, &MainWindow::imageSaved, [&](QString path) {
        if (phase != Writing) return;
        current.t3 = now();
        current.path = path;
        phase = Idle;
        if (captureLoop) captureLoop->quit();
    });

    // The longest gap between two passes of the event loop.
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(stallInterval);
    double lastBeat = 0;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double t = now();
        current.longestGap = std::max(current.longestGap, t - lastBeat);
        lastBeat = t;
    });

    // Reference: corner detection and crop alone on each capture's frame,
    // right after that capture, so that both see the same machine load.
    std::vector<double> reference;
    QSize referenceCut;
    CImageProcess alone;
    if (alone.Load(programDir) < 0) {
        std::fprintf(stderr, "cannot load the image-processing library for the reference\n");
        return 1;
    }

    std::vector<Capture> done;
    idle(1500);  // let the stream and the first detections settle
    plainTicks.clear();
    for (int i = 0; i < captures; ++i) {
        idle(400);
        current = Capture();
        cutImage = QImage();
        phase = Waiting;
        current.t0 = now();
        lastBeat = current.t0;
        heartbeat.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&window, &press);
        QApplication::sendEvent(&window, &release);
        if (!camera->PhotoPending()) {
            std::fprintf(stderr, "capture %d: the Space key did not request a photo\n", i + 1);
            return 1;
        }
        QEventLoop loop;
        captureLoop = &loop;
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
        captureLoop = nullptr;
        // The gap still open at t3 counts too.
        if (current.t3 >= 0) current.longestGap = std::max(current.longestGap, current.t3 - lastBeat);
        heartbeat.stop();
        if (current.t3 < 0 || current.ta < 0 || current.tn < 0) {
            std::fprintf(stderr, "capture %d: no file within 15 s\n", i + 1);
            return 1;
        }
        phase = Idle;
        while (modeBar->saver().pendingWrites() > 0) idle(10);

        const QFileInfo file(current.path);
        current.fileBytes = file.exists() ? file.size() : -1;
        QImageReader reader(current.path);
        if (current.fileBytes <= 0 || reader.format() != "jpeg") {
            std::fprintf(stderr, "capture %d: %s is not a JPEG file\n", i + 1, qPrintable(current.path));
            return 1;
        }
        // The same cut image encoded in memory the way the writer encodes it.
        const QImage rgb = cutImage.convertToFormat(QImage::Format_RGB888);
        current.cutSize = rgb.size();
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPG");
        writer.setQuality(kJpegQuality);
        const double encodeStart = now();
        writer.write(rgb);
        current.encode = now() - encodeStart;
        current.encodedBytes = data.size();
        done.push_back(current);

        // In the GUI thread between two poll ticks; the camera keeps decoding
        // as it did during the capture.
        const double referenceStart = now();
        const QImage cut = alone.CutDocument(photoFrame, false);
        reference.push_back(now() - referenceStart);
        referenceCut = cut.size();
    }
    const QString loadAfter = loadAverage();

    window.Handle_CloseApp();

    std::vector<double> capture, waitTick, fetch, processing, cutName, handOver, rest, tick, encodeWrite,
        encode, write, total, stall, longestTick, writeTicks, writeInterval;
    int writeTickCount = 0;
    double worstInterval = 0;
    for (const Capture& c : done) {
        capture.push_back(c.ta - c.t0);
        waitTick.push_back(c.t1 - c.t0);
        fetch.push_back(c.ta - c.t1);
        processing.push_back(c.t2 - c.ta);
        cutName.push_back(c.tn - c.ta);
        handOver.push_back(c.tp - c.tn);
        rest.push_back(c.t2 - c.tp);
        tick.push_back(c.t2 - c.t1);
        encodeWrite.push_back(c.t3 - c.t2);
        encode.push_back(c.encode);
        write.push_back(c.t3 - c.t2 - c.encode);
        total.push_back(c.t3 - c.t0);
        stall.push_back(c.longestGap);
        longestTick.push_back(c.longestTick);
        writeTicks.push_back(double(c.writeTicks.size()));
        writeTickCount += int(c.writeTicks.size());
        // From the photo tick's return, then from tick to tick.
        double previous = c.t2;
        for (double start : c.writeTicks) {
            writeInterval.push_back(start - previous);
            worstInterval = std::max(worstInterval, start - previous);
            previous = start;
        }
    }
    const Stats sTotal = stats(total), sProcessing = stats(processing), sReference = stats(reference);
    const Stats sModeBar = stats([&] {
        std::vector<double> v;
        for (size_t i = 0; i < done.size(); ++i) v.push_back(cutName[i] + handOver[i]);
        return v;
    }());

    std::printf("Capture to file, document mode, cut document, Save Directly, JPG quality %d\n", kJpegQuality);
    std::printf("demo camera %d x %d MJPG 15 frames/s, scene %s; %d captures, one at a time\n", kWidth,
                kHeight, kScene, int(done.size()));
    bool sameBytes = true;
    for (const Capture& c : done) sameBytes = sameBytes && c.fileBytes == c.encodedBytes;
    std::printf("window poll interval %d ms; cut image %d x %d, file %.0f kB (in-memory encoding %.0f kB, "
                "%s size in every capture)\n",
                pollInterval, done.front().cutSize.width(), done.front().cutSize.height(),
                done.front().fileBytes / 1024.0, done.front().encodedBytes / 1024.0,
                sameBytes ? "the same" : "NOT the same");
    std::printf("load average before %s, after %s\n\n", qPrintable(loadBefore), qPrintable(loadAfter));
    std::printf("  %-34s %9s %9s\n", "part (ms)", "mean", "worst");
    row("capture (key -> photo fetched)", stats(capture));
    row("  wait for the poll tick", stats(waitTick));
    row("  fetch (frame copy + photo copy)", stats(fetch));
    row("processing (photo -> tick returns)", sProcessing);
    row("  copy, corners, crop, naming", stats(cutName));
    row("  hand-over to the writer thread", stats(handOver));
    row("  rest of the tick (preview update)", stats(rest));
    row("photo tick, whole", stats(tick));
    row("encoding and writing (tick -> saved)", stats(encodeWrite));
    row("  encoding (same image, in memory)", stats(encode));
    row("  writing and notification (rest)", stats(write));
    row("total (key -> file reported)", sTotal, sTotal.worst <= 1000 ? "goal <= 1000 ms: met"
                                                                     : "goal <= 1000 ms: NOT met (worst)");
    std::printf("\n");
    char stallNote[64];
    std::snprintf(stallNote, sizeof stallNote, "(event-loop gap, %d ms timer)", stallInterval);
    row("GUI thread's longest stall", stats(stall), stallNote);
    row("longest poll tick in a capture", stats(longestTick));
    const Stats sInterval = stats(writeInterval);
    std::printf("  poll ticks while writing: %.1f per capture (%d in all); from the photo tick's return, "
                "then tick to tick: mean %.1f ms, worst %.1f ms (timer %d ms)\n",
                stats(writeTicks).mean, writeTickCount, sInterval.mean, worstInterval, pollInterval);
    const Stats sPlain = stats(plainTicks);
    std::printf("  plain poll tick (no photo): mean %.1f ms, worst %.1f ms (%d ticks)\n", sPlain.mean,
                sPlain.worst, sPlain.count);
    std::printf("\n");
    row("reference: CutDocument alone", sReference);
    std::printf("  processing / reference            %9.2f            goal <= 2: %s\n",
                sProcessing.mean / sReference.mean, sProcessing.mean <= 2 * sReference.mean ? "met" : "NOT met");
    std::printf("  mode bar's part / reference       %9.2f            (copy, corners, crop, naming, hand-over)\n",
                sModeBar.mean / sReference.mean);
    std::printf("  reference cut %d x %d\n", referenceCut.width(), referenceCut.height());
    return 0;
}
