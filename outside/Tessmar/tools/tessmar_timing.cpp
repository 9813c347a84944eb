// Recognition time per page. Without image arguments it draws a capture with
// a printed page (the recognition test's page), and measures the cut page
// and its quarter-size copy; with arguments it measures the given files.
//   tessmar-timing [--lang L] [--runs N] [--x-height PX] [IMAGE...]
// --write-samples DIR writes two drawn pages (JPEG originals) and their
// quarter-size TIFF copies into DIR for trying the program by hand.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "image_pix.h"
#include "ocr_engine.h"
#include "page_fixture.h"

namespace {

// A picture to time. scored is set for drawn pages only, as their printed words are known; a file
// given on the command line has nothing to be compared with.
struct Sample {
    QString label;
    QImage image;
    bool scored = false;
};

const char* const kSecondText =
    "Minutes of the meeting held on Tuesday morning. Present were the head of the archive, "
    "two clerks and the visiting engineer. The engineer explained how pages are captured, "
    "cut and straightened before the text is read. The archive will test the camera for "
    "four weeks with letters from the last century and report on speed, quality and "
    "the effort needed to correct the recognised text.";

// Returns the exit code of the program: 0 when all files are written, 1 at the first failure, with
// the files written before it left in place.
int writeSamples(const QString& folder) {
    if (!QDir().mkpath(folder)) return 1;
    const QDir dir(folder);
    const struct {
        const char* original;
        const char* copy;
        QString text;
    } samples[] = {{"IMG_20261216_101500_001.jpg", "2026_12_16_10_15_00_123.tif", QString()},
                   {"IMG_20261216_101532_002.jpg", "2026_12_16_10_15_32_456.tif",
                    QString::fromLatin1(kSecondText)}};
    for (const auto& sample : samples) {
        const tessmar::testing::TestPage page = tessmar::testing::renderTestPage(sample.text);
        if (!page.page.save(dir.filePath(QString::fromLatin1(sample.original)), "JPG", 92) ||
            !tessmar::testing::quarterCopy(page.page).save(
                dir.filePath(QString::fromLatin1(sample.copy)), "TIFF")) {
            std::fprintf(stderr, "cannot write into %s\n", folder.toLocal8Bit().constData());
            return 1;
        }
        // The copy is printed before the original, the same order in which the program takes them
        // as arguments.
        std::printf("%s\n%s\n",
                    dir.filePath(QString::fromLatin1(sample.copy)).toLocal8Bit().constData(),
                    dir.filePath(QString::fromLatin1(sample.original)).toLocal8Bit().constData());
    }
    return 0;
}

int run(int argc, char** argv) {
    // Must come before the application object, which reads it; a platform the user has already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString language = QStringLiteral("eng");
    int runs = 3;
    int xHeight = 27;
    std::vector<Sample> samples;
    tessmar::testing::TestPage page;
    for (int i = 0; i < arguments.size(); ++i) {
        // The test on i + 1 guards the read of the value, and ++i then steps over it so that it is
        // not taken for an image.
        if (arguments[i] == QLatin1String("--lang") && i + 1 < arguments.size()) {
            language = arguments[++i];
        } else if (arguments[i] == QLatin1String("--write-samples") && i + 1 < arguments.size()) {
            // Ends the run at once: images named earlier are not timed and later arguments are not
            // looked at.
            return writeSamples(arguments[++i]);
        } else if (arguments[i] == QLatin1String("--x-height") && i + 1 < arguments.size()) {
            // toInt() gives 0 for text that is not a number, so such a value becomes 4, while 100
            // becomes 80.
            xHeight = std::clamp(arguments[++i].toInt(), 4, 80);
        } else if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size()) {
            // At least one run is needed, because the mean divides by this number.
            runs = std::max(1, arguments[++i].toInt());
        } else {
            QString error;
            // All images are decoded before the engine is set up, so a bad path stops the program
            // early and decoding never counts as recognition time.
            const QImage image = tessmar::readImage(arguments[i], &error);
            if (image.isNull()) {
                std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
                return 1;
            }
            samples.push_back({arguments[i], image, false});
        }
    }
    if (samples.empty()) {
        page = tessmar::testing::renderTestPage(QString(), xHeight);
        std::printf("drawn page: x-height %d px on the capture\n", page.xHeight);
        // Both samples show the same page, so both can be scored against page.words, which is why
        // page is declared outside this block.
        samples.push_back({QStringLiteral("cut page (original)"), page.page, true});
        samples.push_back(
            {QStringLiteral("quarter-size copy"), tessmar::testing::quarterCopy(page.page), true});
    }

    tessmar::OcrEngine engine;
    QElapsedTimer timer;
    // Started just before init(), so the first time printed covers loading the language data
    // alone.
    timer.start();
    QString error;
    if (!engine.init(language, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("language data \"%s\" loaded in %lld ms; OMP_THREAD_LIMIT=%s (Tessmar sets 1)\n",
                language.toUtf8().constData(), static_cast<long long>(timer.elapsed()),
                qEnvironmentVariableIsSet("OMP_THREAD_LIMIT")
                    ? qgetenv("OMP_THREAD_LIMIT").constData()
                    : "unset");
    for (const Sample& sample : samples) {
        // A best of -1 means that no run has been timed yet. Runs of 1200, 1000 and 1100 ms give a
        // best of 1000 and a mean of 1100.
        qint64 best = -1, total = 0;
        tessmar::PageText text;
        for (int r = 0; r < runs; ++r) {
            timer.restart();
            // Each run replaces the text, so the confidence and the score printed below belong to
            // the last one.
            text = engine.recognise(sample.image, QString(), nullptr);
            const qint64 ms = timer.elapsed();
            total += ms;
            best = best < 0 ? ms : std::min(best, ms);
        }
        std::printf("%-24s %5d x %-5d  best %6lld ms  mean %6lld ms  (%d runs, confidence %d)",
                    sample.label.toUtf8().constData(), sample.image.width(), sample.image.height(),
                    static_cast<long long>(best), static_cast<long long>(total / runs), runs,
                    text.meanConfidence);
        if (sample.scored) {
            const auto score = tessmar::testing::scoreText(page.words, text.text);
            std::printf("  words %d/%d, CER %.3f", score.matched, score.expected,
                        score.characterErrorRate);
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Turns an exception into a message and exit code 1, the same code as for the failures handled
    // in run().
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessmar-timing: %s\n", e.what());
    }
    return 1;
}
