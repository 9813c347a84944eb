// Hands-free scanning through the real main window: the demo camera plays a
// hands-free demo (a pile of sheets in Doc mode, an open book turned page by
// page in Book mode) at 3264 x 2448 and at 1600 x 1200 while the "Auto
// capture" box is ticked, and every photo the window takes is judged against
// what the camera showed.
//
// On each paint of the preview the camera frame it shows is matched with
// the demo's resting frames, on grey samples of a 320 x 240 grid (the
// resting images brought to the frame size first, so that both are sampled
// alike), by the share of samples that changed: the nearest resting frame
// when it is near enough, else a picture in motion. A rest begins with the
// first paint of a resting frame other than the last rest painted. Each photo is matched the same
// way. Per run it prints:
//   pages     the rests painted, and the photos taken of a rest (each rest
//             counted once);
//   repeats   photos of a rest that had been taken already;
//   motion    photos of a picture in motion;
//   delay     from the first paint of a rest to its photo (median, largest),
//             against the settle time plus 300 ms;
//   watcher   the watcher thread's CPU time as a share of one core over the run.
//
//   handsfree_window [--demo sheets|book|all] [--size 3264x2448|1600x1200|all]
// Settings, home and output are temporary. QT_QPA_PLATFORM=offscreen or a
// display (xvfb-run).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <vector>

#include "AutoCaptureWorker.h"
#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CPreConfigBar.h"
#include "ConfigStore.h"
#include "ControlMode.h"
#include "MainWindow.h"
#include "SettingsZone.h"

namespace {

const QString kDemoDir = QStringLiteral(VELLORA_DIST_DIR "/demo/camera");
constexpr int kSettleMs = 700;
constexpr double kDelayGoalMs = kSettleMs + 300.0;
// A frame whose share of changed samples against its nearest resting frame
// is below this (and well below that against any other) shows that frame:
// a resting frame and the camera's picture of it differ by compression and
// noise, two spreads of the demo book in about a tenth of the samples.
constexpr double kSameScene = 0.04;
constexpr int kChangedLevel = 20;
const QSize kThumb(320, 240);

struct Demo {
    const char* key;
    const char* manifest;
    int tab;
    int filesPerCapture;
};
const Demo kDemos[] = {
    {"sheets", "handsfree-sheets", DocMode, 1},
    {"book", "handsfree-book", BookMode, 2},
};
const QSize kSizes[] = {{3264, 2448}, {1600, 1200}};

QElapsedTimer g_clock;
double now() {
    return g_clock.nsecsElapsed() / 1e6;
}

// Grey samples of the image on a kThumb grid (nearest pixel: cheap enough
// for every paint).
QImage thumbnail(const QImage& image) {
    QImage thumb(kThumb, QImage::Format_Grayscale8);
    if (image.isNull()) return thumb;
    for (int y = 0; y < kThumb.height(); ++y) {
        const int row = int((y + 0.5) * image.height() / kThumb.height());
        uchar* out = thumb.scanLine(y);
        for (int x = 0; x < kThumb.width(); ++x)
            out[x] =
                uchar(qGray(image.pixel(int((x + 0.5) * image.width() / kThumb.width()), row)));
    }
    return thumb;
}

// The share of pixels whose grey levels differ by more than kChangedLevel.
double difference(const QImage& a, const QImage& b) {
    int changed = 0;
    for (int y = 0; y < kThumb.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < kThumb.width(); ++x)
            changed += std::abs(int(p[x]) - int(q[x])) > kChangedLevel;
    }
    return double(changed) / (kThumb.width() * kThumb.height());
}

// The resting frames of a demo, from its ".resting.yml" list, at the size
// of the camera's frames.
QList<QImage> restingFrames(const QString& manifest, QSize frame) {
    QList<QImage> frames;
    QFile list(kDemoDir + "/" + manifest + ".resting.yml");
    if (!list.open(QIODevice::ReadOnly)) return frames;
    const QRegularExpression image(QStringLiteral("image: \"([^\"]+)\""));
    for (const QByteArray& line : list.readAll().split('\n')) {
        const auto match = image.match(QString::fromUtf8(line));
        if (match.hasMatch())
            frames << thumbnail(
                QImage(kDemoDir + "/" + match.captured(1))
                    .scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return frames;
}

// The resting frame a picture shows, or -1 for a picture in motion.
int matchRest(const QImage& picture, const QList<QImage>& resting) {
    const QImage thumb = thumbnail(picture);
    int best = -1;
    double nearest = std::numeric_limits<double>::max(), second = nearest;
    for (int i = 0; i < resting.size(); ++i) {
        const double d = difference(thumb, resting[i]);
        if (d < nearest) {
            second = nearest;
            nearest = d;
            best = i;
        } else if (d < second) {
            second = d;
        }
    }
    return nearest <= kSameScene && nearest < 0.5 * second ? best : -1;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// CPU time of the thread an object lives on, read on that thread.
double threadCpuMs(QObject* onThread) {
    double ms = 0;
    QMetaObject::invokeMethod(
        onThread,
        [&ms] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            ms = t.tv_sec * 1e3 + t.tv_nsec / 1e6;
        },
        Qt::BlockingQueuedConnection);
    return ms;
}

// Runs the event loop until done() holds or ms have passed.
bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QTest::qWait(10);
    return done();
}

// Watches the preview's paints: the first paint of each rest.
class RestWatcher : public QObject {
public:
    RestWatcher(QLabel* label, std::function<QImage()> frame, const QList<QImage>& resting)
        : label_(label), frame_(std::move(frame)), resting_(resting) {
        label_->installEventFilter(this);
    }
    ~RestWatcher() override { label_->removeEventFilter(this); }

    // Per rest episode: which resting frame and when its first paint came.
    struct Episode {
        int rest;
        double startMs;
        bool taken = false;
    };
    std::vector<Episode> episodes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != label_ || event->type() != QEvent::Paint) return false;
        const QPixmap picture = label_->pixmap(Qt::ReturnByValue);
        if (picture.isNull() || picture.cacheKey() == lastKey_) return false;
        lastKey_ = picture.cacheKey();
        const int rest = matchRest(frame_(), resting_);
        // A picture in motion between two paints of the same rest (a hand
        // passing) does not start a new rest.
        if (rest >= 0 && (episodes.empty() || episodes.back().rest != rest))
            episodes.push_back({rest, now()});
        return false;
    }

private:
    QLabel* label_;
    std::function<QImage()> frame_;  // the camera's frame the paint shows
    const QList<QImage>& resting_;
    qint64 lastKey_ = 0;
};

struct RunResult {
    int shown = 0, taken = 0, repeats = 0, motion = 0, files = 0;
    std::vector<double> delays;
    double watcherShare = 0;
    QSize frame;
    QString error;
};

RunResult run(const Demo& demo, QSize size, QTemporaryDir& temp) {
    RunResult result;
    QList<QImage> resting = restingFrames(demo.manifest, size);
    if (resting.isEmpty()) {
        result.error = QStringLiteral("the demo %1 is not built").arg(demo.manifest);
        return result;
    }
    // The demo's manifest with its pictures found from the camera folder.
    QFile source(kDemoDir + "/" + demo.manifest + ".yml");
    if (!source.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read the demo's manifest");
        return result;
    }
    QByteArray manifest = source.readAll();
    manifest.replace("\"scenes/", QByteArray("\"") + kDemoDir.toUtf8() + "/scenes/");
    const QString manifestPath = temp.filePath(QStringLiteral("%1.yml").arg(demo.key));
    QFile out(manifestPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(manifest) != manifest.size()) {
        result.error = QStringLiteral("cannot write the camera manifest");
        return result;
    }
    out.close();
    qputenv("ZELK_CAMCTL_VIRTUAL", manifestPath.toUtf8());

    const QString programDir = QStringLiteral(VELLORA_DIST_DIR);
    const QString runDir = temp.filePath(QStringLiteral("%1-%2").arg(demo.key).arg(size.width()));
    QDir().mkpath(runDir + "/program-temp");
    const QString config = runDir + "/Vellora.ini";
    QFile::copy(programDir + "/Vellora.ini", config);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    AppConfig settings;
    ConfigStore::load(settings, config);
    settings.firstStart = false;
    settings.baseDir = runDir + "/out/";
    settings.imageType = 1;  // JPG
    settings.nameType = 1;   // running numbers
    settings.autoCaptureDoc = demo.tab == DocMode ? 1 : 0;
    settings.autoCaptureBook = demo.tab == BookMode ? 1 : 0;
    settings.autoCaptureSettleMs = kSettleMs;
    ConfigStore::save(settings, config);

    MainWindowEnvironment environment;
    environment.programDir = programDir;
    environment.configPath = config;
    environment.tempParentDir = runDir + "/program-temp";
    MainWindow window(environment);
    RestWatcher rests(
        window.preview()->label(),
        [&window] { return window.camera() ? window.camera()->LastFrame() : QImage(); }, resting);
    QList<int> photos;  // the rest each photo shows, -1 in motion
    // The photo is the camera's frame of that moment (the mode bar owns and
    // frees the copy it is handed).
    QObject::connect(&window, &MainWindow::Signal_GotTakePhoto, [&](QImage*) {
        const int rest = matchRest(window.camera()->LastFrame(), resting);
        photos << rest;
        if (rest < 0) {
            ++result.motion;
        } else if (!rests.episodes.empty() && rests.episodes.back().rest == rest) {
            RestWatcher::Episode& episode = rests.episodes.back();
            if (episode.taken) {
                ++result.repeats;
            } else {
                episode.taken = true;
                result.delays.push_back(now() - episode.startMs);
            }
        } else {
            ++result.repeats;  // a rest that is no longer in view
        }
    });
    QObject::connect(&window, &MainWindow::imageSaved, [&](const QString&) { ++result.files; });
    window.show();
    if (!waitUntil([&] { return window.previewRunning(); }, 20000)) {
        result.error = QStringLiteral("the preview did not start");
        return result;
    }
    // The size is chosen in the list, which opens the camera again (and
    // starts the demo afresh).
    const QString sizeText = QStringLiteral("%1*%2").arg(size.width()).arg(size.height());
    QComboBox* sizes = window.settingsZone()->pCombo_Resolution;
    if (sizes->findText(sizeText) < 0) {
        result.error = QStringLiteral("the resolution list has no %1").arg(sizeText);
        return result;
    }
    sizes->setCurrentIndex(sizes->findText(sizeText));
    if (!waitUntil(
            [&] { return window.previewRunning() && window.camera()->LastFrame().size() == size; },
            20000)) {
        result.error = QStringLiteral("the preview did not start at %1").arg(sizeText);
        return result;
    }
    rests.episodes.clear();
    CPreConfigBar* bar = window.modeBar();
    QTabBar* tabs = bar->pTabWidget->tabBar();
    if (bar->controlMode() != demo.tab)
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(demo.tab).center());
    QCheckBox* direct =
        demo.tab == DocMode ? bar->pChk_DocSaveDirectly : bar->pChk_BookSaveDirectly;
    if (!direct->isChecked()) QTest::mouseClick(direct, Qt::LeftButton);
    if (bar->controlMode() != demo.tab || !direct->isChecked()) {
        result.error = QStringLiteral("the tab or Save directly could not be set");
        return result;
    }
    AutoCaptureWorker* watcher = window.autoCaptureWorker();
    const double cpuBefore = threadCpuMs(watcher);
    const double start = now();
    // The demo plays once (about 4 s a page), then shows its last page.
    const int pages = resting.size();
    waitUntil(
        [&] { return photos.size() >= pages && result.files >= pages * demo.filesPerCapture; },
        pages * 4000 + 60000);
    QTest::qWait(3000);  // nothing more may come
    result.watcherShare = (threadCpuMs(watcher) - cpuBefore) / (now() - start);
    result.frame = window.camera()->LastFrame().size();
    result.shown = int(rests.episodes.size());
    for (const auto& episode : rests.episodes) result.taken += episode.taken ? 1 : 0;
    window.Handle_CloseApp();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QString demoKey = QStringLiteral("all"), sizeKey = QStringLiteral("all");
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (option == QLatin1String("--demo")) {
            demoKey = QString::fromLocal8Bit(argv[i + 1]);
        } else if (option == QLatin1String("--size")) {
            sizeKey = QString::fromLocal8Bit(argv[i + 1]);
        } else {
            std::fprintf(stderr,
                         "usage: handsfree_window [--demo sheets|book|all] "
                         "[--size 3264x2448|1600x1200|all]\n");
            return 2;
        }
    }
    QTemporaryDir temp;
    if (!temp.isValid()) return 1;
    const QString home = temp.filePath("home");
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", temp.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", temp.filePath("cache").toUtf8());
    QDir::setCurrent(temp.path());
    QApplication app(argc, argv);
    g_clock.start();

    std::printf(
        "| demo | frames | pages taken / rests shown | repeats | in motion | files | "
        "delay median / largest ms (goal <= %.0f) | watcher CPU "
        "|\n|---|---|---|---|---|---|---|---|\n",
        kDelayGoalMs);
    bool allMet = true;
    for (const Demo& demo : kDemos) {
        if (demoKey != QLatin1String("all") && demoKey != QLatin1String(demo.key)) continue;
        for (const QSize size : kSizes) {
            const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            if (sizeKey != QLatin1String("all") && sizeKey != sizeText) continue;
            const RunResult r = run(demo, size, temp);
            if (!r.error.isEmpty()) {
                std::printf("| %s | %s | stopped: %s |\n", demo.key, qPrintable(sizeText),
                            qPrintable(r.error));
                allMet = false;
                continue;
            }
            const double largest =
                r.delays.empty() ? 0 : *std::max_element(r.delays.begin(), r.delays.end());
            const bool met =
                r.taken == r.shown && r.repeats == 0 && r.motion == 0 && largest <= kDelayGoalMs;
            allMet = allMet && met;
            std::printf(
                "| %s | %d x %d | %d / %d | %d | %d | %d | %.0f / %.0f | %.2f %% | %s; load %s\n",
                demo.key, r.frame.width(), r.frame.height(), r.taken, r.shown, r.repeats, r.motion,
                r.files, median(r.delays), largest, r.watcherShare * 100, met ? "met" : "missed",
                qPrintable(loadAverage()));
            std::fflush(stdout);
        }
    }
    std::printf("goals (every rest taken once, none in motion, delay <= %.0f ms): %s\n",
                kDelayGoalMs, allMet ? "met" : "missed");
    return 0;
}
