// Measuring program of the export dialog with full-size captures: wall time,
// peak resident memory and the longest stall of the GUI thread while a PDF or
// Word export runs through the dialog (its worker thread and the converters
// of the program directory). It prints figures; it is not a test.
//
//   export_memory generate <folder> [count]   writes count (50) captures,
//                                             3264 x 2448, JPEG quality 90
//   export_memory pdf|word <folder>           exports every capture of folder
//
// bench/app/export_memory.sh runs all three under /usr/bin/time -v.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Dialog_ImagesOutPut.h"

namespace {

// A page of text lines on a lit desk with sensor noise, as the camera saves it.
QImage capture(int index) {
    const int width = 3264, height = 2448;
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(58, 54, 50));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width / 2.0, height / 2.0);
        p.rotate((index % 7) - 3);
        const QRectF page(-1100, -1500 + 200, 2200, 2700);
        p.fillRect(page, QColor(236, 232, 224));
        uint32_t seed = 0x9E3779B9u * uint32_t(index + 1);
        auto next = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return seed;
        };
        for (double y = page.top() + 140; y < page.bottom() - 140; y += 58) {
            double x = page.left() + 150;
            while (x < page.right() - 260) {
                const double word = 40 + next() % 180;
                p.fillRect(QRectF(x, y, word, 26), QColor(40, 40, 46));
                x += word + 22;
            }
        }
    }
    uint32_t noise = 12345u + uint32_t(index);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width * 3; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int v = row[x] + int((noise >> 24) % 17) - 8;
            row[x] = uchar(std::clamp(v, 0, 255));
        }
    }
    return image;
}

long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int generate(const QString& folder, int count) {
    QDir().mkpath(folder);
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString file = folder + QStringLiteral("/IMG_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        if (!capture(i).save(file, "JPG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        bytes += QFileInfo(file).size();
    }
    std::printf("generated %d captures 3264x2448, %.1f MB in all\n", count, bytes / 1048576.0);
    return 0;
}

int exportAll(const QString& folder, int mode) {
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("IMG_*.jpg")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no captures in %s (run generate first)\n", qPrintable(folder));
        return 1;
    }
    const QString out =
        folder + (mode == 0 ? QStringLiteral("/out-pdf") : QStringLiteral("/out-word"));
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QDir(folder + QStringLiteral("/tmp")).removeRecursively();

    Dialog_ImagesOutPut dialog(nullptr, out, mode);
    dialog.SetLibraryDir(QStringLiteral(VELLORA_DIST_DIR));
    dialog.SetTempFolder(folder + QStringLiteral("/tmp"));
    QString opened;
    dialog.SetOpener([&opened](const QString& path) { opened = path; });
    for (const QString& name : names) dialog.AddFile(folder + QLatin1Char('/') + name);
    dialog.show();
    QApplication::processEvents();
    const long before = peakKilobytes();

    // A 10 ms tick on the GUI thread: the longest gap between two ticks is
    // the longest time the window could not respond.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.elapsed());
        sinceTick.restart();
        ++ticks;
    });

    QSignalSpy finished(&dialog, &Dialog_ImagesOutPut::ExportFinished);
    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    tick.start();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pQbtn_OneKey")),
                      Qt::LeftButton);
    const bool done = finished.wait(30 * 60 * 1000);
    const qint64 elapsed = wall.elapsed();
    tick.stop();
    if (!done) {
        std::fprintf(stderr, "export did not finish\n");
        return 1;
    }
    const int result = finished.first().at(0).toInt();
    std::printf("%s export of %d captures: result %d, %.2f s, document %.1f MB\n",
                mode == 0 ? "PDF" : "Word", int(names.size()), result, elapsed / 1000.0,
                QFileInfo(opened).size() / 1048576.0);
    std::printf("  peak RSS %.1f MB (%.1f MB before the export)\n", peakKilobytes() / 1024.0,
                before / 1024.0);
    std::printf("  GUI thread: longest gap between 10 ms ticks %lld ms (%d ticks)\n",
                static_cast<long long>(longestGap), ticks);
    return result == int(names.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("generate"))
        return generate(args[2], args.size() > 3 ? args[3].toInt() : 50);
    if (args.size() >= 3 && (args[1] == QLatin1String("pdf") || args[1] == QLatin1String("word")))
        return exportAll(args[2], args[1] == QLatin1String("pdf") ? 0 : 1);
    std::fprintf(stderr,
                 "usage: export_memory generate <folder> [count] | pdf <folder> | word <folder>\n");
    return 2;
}
