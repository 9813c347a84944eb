// vellora-scan end to end: every sub-command on generated photos, bad files,
// and outputs that never replace an existing file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

#include "qt_test_support.h"
#include "scene_photos.h"
#include "synthetic_book.h"

namespace {

struct ScanRun {
    int exitCode;
    QString out;
    QString err;
};

ScanRun scan(const QStringList& args) {
    QProcess process;
    process.start(QString::fromLocal8Bit(std::getenv("VELLORA_DIST_DIR")) + "/vellora-scan", args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

class ScanCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testApplication();
        inputs = new QTemporaryDir;
        const QString in = inputs->path();
        documentPhoto(1201, 901, 700, 500, 8).image.save(in + "/page one.jpg", "JPG", 95);
        documentPhoto(1000, 750, 600, 420, -5).image.save(in + "/page2.png");
        cardPhoto(1280, 960, 5).image.save(in + "/front.png");
        cardPhoto(1280, 960, -4).image.save(in + "/back.png");
        qrPhoto(1024, 768, "INV-2026-0042").save(in + "/invoice.png");
        uniformPhoto(640, 480, 100).save(in + "/desk.png");
        QFile bad(in + "/broken.jpg");
        bad.open(QIODevice::WriteOnly);
        bad.write("this is not a JPEG file");
        bad.close();

        using namespace zelk::book::testing;
        const SyntheticBook book = drawOpenBook(BookLayout{});
        QImage(book.rgb.data, book.rgb.cols, book.rgb.rows, int(book.rgb.step),
               QImage::Format_RGB888)
            .save(in + "/book.png");
    }
    static void TearDownTestSuite() { delete inputs; }
    static QString input(const QString& name) { return inputs->path() + "/" + name; }

    QTemporaryDir out;
    static QTemporaryDir* inputs;
};
QTemporaryDir* ScanCli::inputs = nullptr;

TEST_F(ScanCli, UsageErrors) {
    const struct {
        QStringList args;
        int exitCode;
    } rows[] = {
        {{}, 2},
        {{"--help"}, 0},
        {{"scan-everything"}, 2},
        {{"doc", input("page2.png")}, 2},  // no -o
        {{"doc", "--grey", "--enhance", input("page2.png"), "-o", "x"}, 2},
        {{"doc", "--rotate", "45", input("page2.png"), "-o", "x"}, 2},
        {{"id", input("front.png"), "-o", "x"}, 2},  // one side only
        {{"book", "--flatten-harder", input("book.png"), "-o", "x"}, 2},
        {{"qr"}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        const ScanRun run = scan(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
        if (row.exitCode == 2) {
            EXPECT_TRUE(run.err.contains("Usage:"));
        }
    }
    EXPECT_TRUE(scan({"--help"}).out.contains("vellora-scan book"));
}

TEST_F(ScanCli, DocumentsAreCutAndABadFileDoesNotStopTheOthers) {
    const QString dir = out.path() + "/new/folder";  // created on demand
    const ScanRun run =
        scan({"doc", input("page one.jpg"), input("broken.jpg"), input("page2.png"), "-o", dir});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("broken.jpg")) << run.err.toStdString();
    EXPECT_EQ(filesIn(dir), (QStringList{"page one_cut.jpg", "page2_cut.png"}));
    const QImage cut(dir + "/page2_cut.png");
    EXPECT_NEAR(cut.width(), 600, 10);
    EXPECT_NEAR(cut.height(), 420, 10);
    EXPECT_TRUE(run.out.contains(dir + "/page2_cut.png"));
}

TEST_F(ScanCli, ExistingOutputsAreNeverReplaced) {
    QFile taken(out.path() + "/page2_cut.png");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("keep me");
    taken.close();
    EXPECT_EQ(scan({"doc", input("page2.png"), "-o", out.path()}).exitCode, 0);
    EXPECT_EQ(scan({"doc", input("page2.png"), "-o", out.path()}).exitCode, 0);
    EXPECT_EQ(filesIn(out.path()),
              (QStringList{"page2_cut-1.png", "page2_cut-2.png", "page2_cut.png"}));
    QFile kept(out.path() + "/page2_cut.png");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST_F(ScanCli, DocumentVariantsAndRotation) {
    ASSERT_EQ(
        scan({"doc", "--grey", "--rotate", "90", input("page2.png"), "-o", out.path()}).exitCode,
        0);
    ASSERT_EQ(scan({"doc", "--original", input("page2.png"), "-o", out.path()}).exitCode, 0);
    ASSERT_EQ(scan({"doc", "--enhance", input("page2.png"), "-o", out.path()}).exitCode, 0);
    const QImage grey(out.path() + "/page2_grey.png");
    EXPECT_GT(grey.height(), grey.width());  // a landscape cut turned upright
    EXPECT_NEAR(grey.height(), 600, 10);
    const QRgb c = grey.pixel(grey.width() / 3, grey.height() / 3);
    EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
    EXPECT_EQ(QImage(out.path() + "/page2_original.png").size(), QSize(1000, 750));
    EXPECT_FALSE(QImage(out.path() + "/page2_enhanced.png").isNull());
}

TEST_F(ScanCli, EmptyDeskHasNoDocument) {
    const ScanRun run = scan({"doc", input("desk.png"), "-o", out.path() + "/res"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no document found"));
    EXPECT_TRUE(filesIn(out.path() + "/res").isEmpty());
}

TEST_F(ScanCli, IdentityCardPage) {
    const ScanRun run =
        scan({"id", input("front.png"), input("back.png"), "-o", out.path(), "--identify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage page(out.path() + "/front_card.png");
    EXPECT_EQ(page.size(), QSize(2200, 3110));
}

TEST_F(ScanCli, BookPages) {
    ScanRun run = scan({"book", input("book.png"), "-o", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage left(out.path() + "/book_LEFT.png");
    const QImage right(out.path() + "/book_RIGHT.png");
    ASSERT_FALSE(left.isNull());
    ASSERT_FALSE(right.isNull());
    EXPECT_EQ(left.width(), int(0.71 * left.height()));  // flattened pages

    run = scan({"book", "--no-flatten", "--color", "--merge", input("book.png"), "-o", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage merged(out.path() + "/book_PAGES.png");
    ASSERT_FALSE(merged.isNull());
    EXPECT_EQ(merged.width() % 2, 0);

    run = scan({"book", input("page2.png"), "-o", out.path() + "/none"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no open book found"));
}

TEST_F(ScanCli, QrTextsAndCorners) {
    ScanRun run = scan({"qr", input("invoice.png"), input("page2.png"), input("broken.jpg")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, input("invoice.png") + ": INV-2026-0042\n");

    run = scan({"corners", input("page2.png"), input("desk.png")});
    EXPECT_EQ(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList first = lines[0].split(' ');
    ASSERT_EQ(first.size(), 10);  // the path has no blank: name, status, eight values
    EXPECT_GT(first[1].toInt(), 0);
    EXPECT_TRUE(lines[1].endsWith(" -2 0 0 0 0 0 0 0 0")) << lines[1].toStdString();
}

}  // namespace
