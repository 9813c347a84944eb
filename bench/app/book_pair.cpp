// Capture-to-files time of one open-book capture at 3264 x 2448 (the demo
// camera's camera-like book) in the book
// tab with its default boxes (flattening on, black and white, saved
// directly as a left and a right page, JPG quality 90), and the same path in
// its steps through the program's own binding to the book library:
//   corners   CImageProcess::DetectBookCorners
//   split     SplitBook without flattening, less the corners
//   flatten   SplitBook with flattening and black and white, less the above
//   writing   both pages handed to the program's writer until both files
//             are on disk
// BM_CaptureToFiles is the whole path through the mode bar (the photo handed
// to the book tab until it reports both files); the steps should add up to
// it. The peer of the writing step is cv::imwrite of the same two pages with
// the same quality, one after the other on the calling thread.
//
//   book_pair [Google Benchmark options]
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <memory>

#include "AppConfig.h"
#include "CImageProcess.h"
#include "CPreConfigBar.h"
#include "CaptureSaver.h"
#include "ControlMode.h"
#include "RealisticBook.h"
#include "VelloraResources.h"
#include "ratio_reporter.h"

namespace {

struct Setup {
    QTemporaryDir temp;
    QImage frame;
    CImageProcess process;
    QImage left, right;  // the default pages
    AppConfig config;
};
Setup* g_setup = nullptr;

// The demo camera's open book: curved pages, a shadowed gutter, two hands,
// uneven light, noise and JPEG, on the dark desk.
QImage drawBook() {
    vellora::scenes::BookOptions options;
    options.desk = 0;
    options.fingers = 1;
    const cv::Mat bgr = vellora::scenes::drawOpenBook({3264, 2448}, 103, options).image;
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

// A fresh, empty output folder for each capture, so every pair gets the
// same names and the folder never grows.
QString freshFolder(int n) {
    const QString dir = g_setup->temp.filePath(QStringLiteral("out%1").arg(n));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir + QLatin1Char('/');
}

// Runs the event loop until done() holds (or 60 s have passed).
template <typename Done>
bool spinUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(0);
    guard.start(60000);
    if (!done()) loop.exec();
    return done();
}

void BM_Corners(benchmark::State& state) {
    for (auto _ : state) {
        CornerQuad left = {}, right = {};
        if (g_setup->process.DetectBookCorners(g_setup->frame, left, right) < 1)
            state.SkipWithError("no book");
    }
}

void BM_CornersSplit(benchmark::State& state) {
    for (auto _ : state) {
        QImage left, right;
        if (g_setup->process.SplitBook(g_setup->frame, false, false, &left, &right) < 1)
            state.SkipWithError("no pages");
    }
}

void BM_CornersSplitFlatten(benchmark::State& state) {
    for (auto _ : state) {
        QImage left, right;
        if (g_setup->process.SplitBook(g_setup->frame, true, true, &left, &right) < 1)
            state.SkipWithError("no pages");
    }
}

void BM_WritePair(benchmark::State& state) {
    CaptureSaver saver;
    saver.setConfig(&g_setup->config);
    int n = 0;
    int done = 0;
    QObject::connect(&saver, &CaptureSaver::saved, [&](const QString&) { ++done; });
    for (auto _ : state) {
        state.PauseTiming();
        g_setup->config.baseDir = freshFolder(++n);
        done = 0;
        state.ResumeTiming();
        saver.SaveNamed(g_setup->left, QStringLiteral("IMG0000_LEFT"));
        saver.SaveNamed(g_setup->right, QStringLiteral("IMG0000_RIGHT"));
        if (!spinUntil([&] { return done == 2; })) state.SkipWithError("pages not written");
    }
}

void BM_PeerImwritePair(benchmark::State& state) {
    const auto mat = [](const QImage& page) {
        const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
        cv::Mat view(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                     size_t(rgb.bytesPerLine()));
        cv::Mat bgr;
        cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    };
    const cv::Mat left = mat(g_setup->left), right = mat(g_setup->right);
    const std::vector<int> quality = {cv::IMWRITE_JPEG_QUALITY, 90};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = freshFolder(++n).toStdString();
        state.ResumeTiming();
        if (!cv::imwrite(dir + "IMG0000_LEFT.jpg", left, quality) ||
            !cv::imwrite(dir + "IMG0000_RIGHT.jpg", right, quality))
            state.SkipWithError("imwrite failed");
    }
}

void BM_CaptureToFiles(benchmark::State& state) {
    CPreConfigBar bar(QStringLiteral(VELLORA_DIST_DIR),
                      g_setup->temp.filePath(QStringLiteral("program")));
    AppConfig config = g_setup->config;
    bar.SetAppConfig(&config);
    bar.pTabWidget->setCurrentIndex(BookMode);
    bar.pChk_BookSaveDirectly->click();
    if (!bar.pChk_BookFlatten->isChecked() || bar.pChk_BookColor->isChecked() ||
        !bar.pChk_BookSaveDirectly->isChecked()) {
        state.SkipWithError("the book tab's boxes are not as expected");
        return;
    }
    int files = 0;
    QObject::connect(&bar, &CPreConfigBar::Signal_SaveImageToDisk,
                     [&](const QString&) { ++files; });
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        config.baseDir = freshFolder(++n);
        files = 0;
        state.ResumeTiming();
        bar.HandleTakePhoto(new QImage(g_setup->frame));
        if (!spinUntil([&] { return files == 2; })) state.SkipWithError("the pair was not saved");
    }
}

BENCHMARK(BM_Corners)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CornersSplit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CornersSplitFlatten)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WritePair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeerImwritePair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureToFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VelloraResources::Init();
    Setup setup;
    g_setup = &setup;
    setup.frame = drawBook();
    setup.config.imageType = 0;  // JPG, as a new installation saves
    setup.config.jpgRate = 90;
    setup.config.nameType = 1;
    if (setup.process.Load(QStringLiteral(VELLORA_DIST_DIR)) < 1 ||
        setup.process.SplitBook(setup.frame, true, true, &setup.left, &setup.right) < 1) {
        std::fprintf(stderr,
                     "book_pair: the book library is missing or finds no book in the frame\n");
        return 1;
    }
    std::printf("Frame %dx%d, pages %dx%d and %dx%d\n", setup.frame.width(), setup.frame.height(),
                setup.left.width(), setup.left.height(), setup.right.width(), setup.right.height());

    vellora::bench::RatioReporter reporter;
    if (!vellora::bench::runBenchmarks(argc, argv, reporter)) return 1;
    reporter.printRatio("BM_WritePair", "BM_PeerImwritePair");
    reporter.printSteps({{"corners", "BM_Corners", ""},
                         {"split", "BM_CornersSplit", "BM_Corners"},
                         {"flatten", "BM_CornersSplitFlatten", "BM_CornersSplit"},
                         {"writing", "BM_WritePair", ""}},
                        "BM_CaptureToFiles");
    return 0;
}
