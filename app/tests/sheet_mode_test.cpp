// The sheet tab of the mode bar (offscreen), with the built processing
// libraries of the program directory, sheets carrying QR codes and an output
// folder in a temporary folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <qrencode.h>

#include <functional>
#include <memory>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "FrameOutline.h"
#include "QrRecord.h"
#include "VelloraResources.h"
#include "qt_test_support.h"
#include "scene_photos.h"
#include "wait_for.h"

namespace {

QString readUtf8(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Draws the QR code of text with its top-left module at origin.
void drawCode(QPainter& p, const QByteArray& text, QPoint origin, int module,
              const QColor& colour = Qt::black) {
    QRcode* code = QRcode_encodeData(
        text.size(), reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_M);
    ASSERT_NE(code, nullptr);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect(origin.x() + x * module, origin.y() + y * module, module, module,
                           colour);
    QRcode_free(code);
}

// A sheet on a dark desk with one code above the other.
QImage twoCodePhoto(const QByteArray& upper, const QByteArray& lower) {
    QImage image(1600, 1200, QImage::Format_RGB888);
    image.fill(QColor(38, 36, 40));
    QPainter p(&image);
    p.fillRect(QRect(450, 100, 700, 1000), QColor(244, 244, 240));
    drawCode(p, upper, QPoint(640, 200), 12);
    drawCode(p, lower, QPoint(640, 700), 12);
    p.end();
    return image;
}

// A sheet on a dark desk with an inverted code: light modules on a dark
// square that also makes its quiet zone.
QImage invertedCodePhoto(const QByteArray& text) {
    QImage image(1600, 1200, QImage::Format_RGB888);
    image.fill(QColor(38, 36, 40));
    QPainter p(&image);
    p.fillRect(QRect(450, 100, 700, 1000), QColor(244, 244, 240));
    p.fillRect(QRect(560, 360, 480, 480), QColor(20, 20, 24));
    drawCode(p, text, QPoint(620, 420), 12, QColor(244, 244, 240));
    p.end();
    return image;
}

const QRegularExpression kRecordLine(
    QStringLiteral(R"(\[(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})\]  \[)"));

class SheetTab : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        VelloraResources::Init();
        ASSERT_TRUE(temp_.isValid());
        fresh();
    }

    // A new bar on the sheet tab, writing PNG files into a new, empty folder.
    void fresh() {
        saved_.reset();
        bar_.reset();
        outDir_ = temp_.filePath(QStringLiteral("out%1").arg(++round_));
        ASSERT_TRUE(QDir().mkpath(outDir_));
        config_ = AppConfig();
        config_.baseDir = outDir_ + QLatin1Char('/');
        config_.imageType = 2;
        config_.nameType = 1;  // running number: IMG0000.png, IMG0001.png, ...
        bar_ = std::make_unique<CPreConfigBar>(QStringLiteral(VELLORA_DIST_DIR),
                                               temp_.filePath("program"));
        bar_->SetAppConfig(&config_);
        bar_->pTabWidget->setCurrentIndex(SheetMode);
        ASSERT_EQ(bar_->controlMode(), SheetMode);
        saved_ = std::make_unique<QSignalSpy>(bar_.get(), &CPreConfigBar::Signal_SaveImageToDisk);
    }

    // The capture is processed on the mode bar's worker; its result is back
    // when nothing is pending.
    void capture(const QImage& frame) {
        bar_->HandleTakePhoto(new QImage(frame));
        settle();
    }
    void settle() {
        EXPECT_TRUE(waitFor([&] { return bar_->processingPending() == 0; }));
    }

    void setBox(QCheckBox* box, bool on) {
        if (box->isChecked() != on) box->click();
        ASSERT_EQ(box->isChecked(), on);
    }

    // Image files in the output folder once every write has finished.
    QStringList images() {
        EXPECT_TRUE(waitFor(
            [&] { return bar_->processingPending() == 0 && bar_->saver().pendingWrites() == 0; }));
        QTest::qWait(20);
        return QDir(outDir_).entryList({QStringLiteral("*.png")}, QDir::Files);
    }

    QStringList recordFiles() const {
        return QDir(outDir_).entryList({QStringLiteral("QRCode*.txt")}, QDir::Files);
    }

    // The texts of the records, after checking that there is one record file,
    // named after the date of its records, and that every record has the
    // form "[yyyy-dd-MM hh:mm:ss]  [text]" with a time stamp of the last minute.
    QStringList records() {
        const QStringList files = recordFiles();
        if (files.size() != 1) {
            ADD_FAILURE() << files.join(',').toStdString();
            return {};
        }
        const QString content = readUtf8(QDir(outDir_).filePath(files[0]));
        QStringList texts;
        int at = 0;
        while (at < content.size()) {
            const QRegularExpressionMatch head =
                kRecordLine.match(content, at, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchoredMatchOption);
            if (!head.hasMatch()) {
                ADD_FAILURE() << "bad record at " << at << ": " << content.mid(at).toStdString();
                return {};
            }
            const QDateTime stamp =
                QDateTime::fromString(head.captured(1), QStringLiteral("yyyy-dd-MM hh:mm:ss"));
            EXPECT_TRUE(stamp.isValid()) << head.captured(1).toStdString();
            EXPECT_LE(qAbs(stamp.secsTo(QDateTime::currentDateTime())), 60)
                << head.captured(1).toStdString();
            EXPECT_EQ(QDir(outDir_).filePath(files[0]), QrRecordPath(outDir_, stamp.date()));
            const int end = content.indexOf(QStringLiteral("]\n"), head.capturedEnd());
            if (end < 0) {
                ADD_FAILURE() << "unterminated record: " << content.mid(at).toStdString();
                return {};
            }
            texts << content.mid(head.capturedEnd(), end - head.capturedEnd());
            at = end + 2;
        }
        return texts;
    }

    QTemporaryDir temp_;
    int round_ = 0;
    QString outDir_;
    AppConfig config_;
    std::unique_ptr<CPreConfigBar> bar_;
    std::unique_ptr<QSignalSpy> saved_;
};

TEST_F(SheetTab, TwoCodesFillTheBoxAndOneRecordOnTwoLines) {
    setBox(bar_->pChk_SheetRecordCode, true);
    // The library's finder takes the whole desk for this sheet; cut along
    // the second finder's outline, the decoder lists the upper code first.
    capture(twoCodePhoto("B2", "A1"));
    EXPECT_EQ(bar_->pText_SheetCodes->toPlainText(), QStringLiteral("B2\nA1"));
    EXPECT_EQ(bar_->pText_SheetCodes->document()->blockCount(), 2);
    EXPECT_EQ(images(), QStringList{"IMG0000.png"});
    EXPECT_EQ(records(), QStringList{"B2\nA1"});
    EXPECT_EQ(bar_->sheetState(), CPreConfigBar::StateIdle);
    EXPECT_FALSE(bar_->holdsWorkingCopy());
}

// Saved at once: the text box names the file and fills the record as asked.
TEST_F(SheetTab, DirectSaveNamesAndRecords) {
    struct Case {
        const char* code;  // UTF-8
        bool nameByCode;
        bool record;
        const char* file;  // UTF-8
    };
    const Case cases[] = {
        {"a:b/c.d", true, false, "a_b_c_d.png"},
        {"a:b/c.d", false, false, "IMG0000.png"},
        {"Ключ-東京", true, true, "Ключ-東京.png"},
        {"x?y*z|w<v>u\\t", true, true, "x_y_z_w_v_u_t.png"},
        {"<b>R&D</b>", true, true, "_b_R&D__b_.png"},
    };
    for (const Case& c : cases) {
        fresh();
        const QString code = QString::fromUtf8(c.code);
        SCOPED_TRACE(c.code);
        setBox(bar_->pChk_SheetNameByCode, c.nameByCode);
        setBox(bar_->pChk_SheetRecordCode, c.record);
        capture(qrPhoto(1600, 1200, c.code));
        EXPECT_EQ(bar_->pText_SheetCodes->toPlainText(), code);
        EXPECT_EQ(images(), QStringList{QString::fromUtf8(c.file)});
        ASSERT_TRUE(waitFor([&] { return saved_->count() == 1; }));
        EXPECT_EQ(saved_->at(0).at(0).toString(),
                  QDir(outDir_).filePath(QString::fromUtf8(c.file)));
        if (c.record)
            EXPECT_EQ(records(), QStringList{code});
        else
            EXPECT_TRUE(recordFiles().isEmpty());
    }
}

TEST_F(SheetTab, EditedTextNamesTheFileOnSaveAndSecondSaveDoesNothing) {
    setBox(bar_->pChk_SheetSaveDirectly, false);
    setBox(bar_->pChk_SheetNameByCode, true);
    setBox(bar_->pChk_SheetRecordCode, true);
    setBox(bar_->pChk_SheetOptimize, true);
    ASSERT_TRUE(bar_->pBtn_SheetSave->isEnabled());
    const QImage frame = qrPhoto(1600, 1200, "first");
    capture(frame);

    // Waiting for Save: shown, read, nothing kept yet.
    EXPECT_TRUE(bar_->pTile_Sheet->hasImage());
    EXPECT_EQ(bar_->sheetState(), CPreConfigBar::StateReady);
    EXPECT_EQ(bar_->pText_SheetCodes->toPlainText(), QStringLiteral("first"));
    EXPECT_TRUE(images().isEmpty());
    EXPECT_TRUE(recordFiles().isEmpty());

    bar_->pText_SheetCodes->setPlainText(QStringLiteral("edited:name"));
    bar_->pBtn_SheetSave->click();
    EXPECT_EQ(images(), QStringList{"edited_name.png"});
    EXPECT_EQ(records(), QStringList{"edited:name"});
    EXPECT_EQ(bar_->sheetState(), CPreConfigBar::StateIdle);
    EXPECT_FALSE(bar_->pTile_Sheet->hasImage());
    EXPECT_TRUE(bar_->pText_SheetCodes->toPlainText().isEmpty());
    // The file holds the optimised sheet cut along the outline the program
    // uses (the library's finder takes the whole desk for this sheet),
    // unmarked and lossless.
    ASSERT_TRUE(waitFor([&] { return saved_->count() == 1; }));
    CImageProcess& process = bar_->imageProcess();
    const FrameOutline outline = FindFrameOutline(process, frame, OutlineTarget::Document);
    ASSERT_TRUE(outline.found());
    const QImage optimised = process.CutDocumentAlong(frame, outline.cutCorners, true);
    ASSERT_NE(optimised, process.CutDocumentAlong(frame, outline.cutCorners, false));
    ASSERT_LT(optimised.width(), frame.width() * 3 / 4);  // the sheet, not the desk
    EXPECT_EQ(QImage(saved_->at(0).at(0).toString()).convertToFormat(QImage::Format_RGB888),
              optimised);

    bar_->pText_SheetCodes->setPlainText(QStringLiteral("again"));
    bar_->pBtn_SheetSave->click();
    EXPECT_EQ(images(), QStringList{"edited_name.png"});
    EXPECT_EQ(records(), QStringList{"edited:name"});
    QTest::qWait(50);
    EXPECT_EQ(saved_->count(), 1);
}

TEST_F(SheetTab, NoCodeRecordsEmptyBracketsAndUsesTheRuleName) {
    setBox(bar_->pChk_SheetNameByCode, true);
    setBox(bar_->pChk_SheetRecordCode, true);
    capture(documentPhoto(1600, 1200, 800, 1000, 4).image);
    EXPECT_TRUE(bar_->pText_SheetCodes->toPlainText().isEmpty());
    EXPECT_EQ(images(), QStringList{"IMG0000.png"});
    EXPECT_EQ(records(), QStringList{QString()});
}

// The same code twice: both images kept, both records appended.
TEST_F(SheetTab, SameCodeTwiceKeepsBothFilesAndRecords) {
    setBox(bar_->pChk_SheetNameByCode, true);
    setBox(bar_->pChk_SheetRecordCode, true);
    const QImage frame = qrPhoto(1600, 1200, "T-7");
    capture(frame);
    capture(frame);
    EXPECT_EQ(images(), (QStringList{"T-7.png", "T-7_1.png"}));
    EXPECT_EQ(records(), (QStringList{"T-7", "T-7"}));
}

// A text longer than a file name may be: the name is cut between characters
// so that it fits with its suffix and extension; the record keeps it whole.
TEST_F(SheetTab, ALongCodeTextIsCutToANameThatFits) {
    setBox(bar_->pChk_SheetSaveDirectly, false);
    setBox(bar_->pChk_SheetNameByCode, true);
    setBox(bar_->pChk_SheetRecordCode, true);
    const QString text = QString::fromUtf8("Ключ-東京").repeated(30);  // 450 bytes
    ASSERT_GT(text.toUtf8().size(), 255);
    const QImage frame = qrPhoto(1600, 1200, "short");
    for (int round = 0; round < 2; ++round) {
        capture(frame);
        ASSERT_EQ(bar_->sheetState(), CPreConfigBar::StateReady);
        bar_->pText_SheetCodes->setPlainText(text);
        bar_->pBtn_SheetSave->click();
    }
    ASSERT_TRUE(waitFor([&] { return saved_->count() == 2; }));
    const QStringList names = {QFileInfo(saved_->at(0).at(0).toString()).fileName(),
                               QFileInfo(saved_->at(1).at(0).toString()).fileName()};
    EXPECT_EQ(images().size(), 2);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(images().contains(name));
        const QByteArray bytes = QFile::encodeName(name);
        EXPECT_LE(bytes.size(), 255);
        EXPECT_GT(bytes.size(), 250);  // cut no more than needed
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
        EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
    }
    ASSERT_TRUE(names[0].endsWith(".png"));
    ASSERT_TRUE(names[1].endsWith("_1.png"));
    EXPECT_TRUE(text.startsWith(names[0].chopped(4)));
    EXPECT_TRUE(text.startsWith(names[1].chopped(6)));
    EXPECT_EQ(records(), (QStringList{text, text}));
}

// zbar does not read an inverted code; zxing reads it when the settings ask
// for the second reader.
TEST_F(SheetTab, InvertedCodeIsReadOnlyWithTheSecondReader) {
    const QString code = QString::fromUtf8("Ключ-東京 7");
    for (const int setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        fresh();
        config_.qrSecondReader = setting;
        capture(invertedCodePhoto(code.toUtf8()));
        EXPECT_EQ(bar_->pText_SheetCodes->toPlainText(), setting == 1 ? code : QString());
        EXPECT_EQ(images().size(), 1);
    }
}

TEST_F(SheetTab, NoSheetInThePictureKeepsNothing) {
    setBox(bar_->pChk_SheetRecordCode, true);
    setBox(bar_->pChk_SheetSaveDirectly, false);
    capture(uniformPhoto(1600, 1200, 40));
    EXPECT_TRUE(bar_->pText_SheetCodes->toPlainText().isEmpty());
    EXPECT_FALSE(bar_->pTile_Sheet->hasImage());
    EXPECT_EQ(bar_->sheetState(), CPreConfigBar::StateIdle);
    bar_->pBtn_SheetSave->click();
    EXPECT_TRUE(images().isEmpty());
    EXPECT_TRUE(recordFiles().isEmpty());
}

// --- Record file --------------------------------------------------------------

TEST(QrRecordFile, AppendsDatedRecordsAsUtf8AndReportsFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime first(QDate(2026, 3, 7), QTime(8, 9, 10));
    const QDateTime second(QDate(2026, 3, 7), QTime(23, 59, 59));
    EXPECT_EQ(QrRecordPath(dir.path(), first.date()), dir.filePath("QRCode2026-07-03.txt"));
    ASSERT_TRUE(AppendQrRecord(dir.path(), QStringLiteral("A1\nB2"), first));
    ASSERT_TRUE(AppendQrRecord(dir.path(), QString::fromUtf8("Ключ-東京"), second));
    QFile file(dir.filePath("QRCode2026-07-03.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[2026-07-03 08:09:10]  [A1\nB2]\n"
                                         "[2026-07-03 23:59:59]  [\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87-"
                                         "\xE6\x9D\xB1\xE4\xBA\xAC]\n"));
    EXPECT_FALSE(AppendQrRecord(dir.filePath("missing"), QStringLiteral("x"), first));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

}  // namespace
