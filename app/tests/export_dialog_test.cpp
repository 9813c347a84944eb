// The export dialog with the built converters of the program directory:
// list editing, rotation, exports and their failures, driven by mouse clicks
// on the dialog's own buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "CJpegProcess.h"
#include "Dialog_ImagesOutPut.h"
#include "ExportWorker.h"
#include "qt_test_support.h"

namespace {

// Drives the export dialog by clicks on child widgets found by object name and checks what comes
// out. The fixture keeps output, images, temporary files and logs under one temporary folder;
// exportNow starts an export and waits for its signal, after which tests look at the list, the
// error log, the recorded openings and the documents, which pdfinfo, pdfimages and unzip take
// apart. Pictures of four coloured quadrants reveal a turn by their corners. The last tests bypass
// the dialog and call CJpegProcess and ExportWorker directly.
const QColor kTopLeft(Qt::red), kTopRight(Qt::green), kBottomLeft(Qt::blue),
    kBottomRight(Qt::yellow);

// Four coloured quadrants, so every quarter turn is visible at the corners.
QImage quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, kTopLeft);
    // The right and lower parts take the remainder, so odd sizes are covered completely: a width
    // of 5 splits into 2 and 3, leaving no unpainted column.
    p.fillRect(width / 2, 0, width - width / 2, height / 2, kTopRight);
    p.fillRect(0, height / 2, width / 2, height - height / 2, kBottomLeft);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, kBottomRight);
    return image;
}

// JPEG compression and scaling shift colours a little, hence the tolerance. It cannot confuse two
// quadrants, since any two of the four colours differ by 255 in at least one channel.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// The corners (2 px in) top-left, top-right, bottom-left, bottom-right.
QList<QColor> corners(const QImage& image) {
    // The last pixel is at width - 1, so width - 3 lies two pixels in, like the 2 on the other
    // side: 61 for a width of 64. Staying off the very edge avoids blended border pixels.
    const int r = image.width() - 3, b = image.height() - 3;
    return {image.pixelColor(2, 2), image.pixelColor(r, 2), image.pixelColor(2, b),
            image.pixelColor(r, b)};
}

// GoogleTest makes a new fixture object for each test, so the folder and the list of openings
// start empty every time. Within one test they are shared by all dialogs it makes, which matters
// for tests that loop over both modes. Only "out" and "images" are created here; "tmp" and "Log"
// are left to the code under test.
class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        ASSERT_TRUE(temp_.isValid());
        QDir(temp_.path()).mkpath(QStringLiteral("out"));
        QDir(temp_.path()).mkpath(QStringLiteral("images"));
    }

    // A dialog in `mode` that records what it would open and logs into the
    // temporary folder.
    std::unique_ptr<Dialog_ImagesOutPut> makeDialog(int mode) {
        auto dialog = std::make_unique<Dialog_ImagesOutPut>(nullptr, path("out"), mode);
        dialog->SetLibraryDir(QStringLiteral(VELLORA_DIST_DIR));
        dialog->SetTempFolder(path("tmp"));
        // Recording the path replaces starting a viewer. The lambda holds the fixture's this
        // pointer, so a dialog must not outlive the test; the tests keep it in a local unique_ptr.
        dialog->SetOpener([this](const QString& opened) { opened_ << opened; });
        dialog->Log().setEnabled(true);
        dialog->Log().setFolder(path("Log"));
        // The window has to be shown, because a child of a hidden window never reports itself
        // visible and exportNow checks the progress bar that way.
        dialog->show();
        return dialog;
    }

    QString path(const QString& name) const { return temp_.path() + QLatin1Char('/') + name; }

    QString saveImage(const QString& name, int width = 64, int height = 48) {
        const QString file = path(QStringLiteral("images/") + name);
        // A null format lets Qt choose it from the suffix, so the name decides between JPEG and
        // PNG. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(quadrants(width, height).save(file, nullptr, 95));
        return file;
    }

    // The messages of every log entry, in order.
    QStringList logMessages() const {
        QStringList messages;
        QDir dir(path("Log"));
        // Sorting by name puts dated log files in order of time, so entries stay in sequence even
        // if a test runs across midnight. A folder that does not exist gives an empty list.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            // The pattern takes only LOG_ERROR lines and captures the text between the braces, so
            // an empty result means that no error was logged, whether or not a log file exists.
            const QRegularExpression entry(QStringLiteral("\\[LOG_ERROR\\] \\{(.*)\\}$"));
            for (const QByteArray& line : file.readAll().split('\n')) {
                const auto match = entry.match(QString::fromUtf8(line));
                if (match.hasMatch()) messages << match.captured(1);
            }
        }
        return messages;
    }

    static void click(Dialog_ImagesOutPut& dialog, const char* button) {
        auto* b = dialog.findChild<QPushButton*>(QLatin1String(button));
        // A failed ASSERT leaves only this helper; the calling test continues with its next
        // statement.
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    static QListWidget* list(Dialog_ImagesOutPut& dialog) {
        return dialog.findChild<QListWidget*>(QStringLiteral("pQlist_Files"));
    }

    static void clickRow(Dialog_ImagesOutPut& dialog, int row) {
        QListWidget* l = list(dialog);
        // visualItemRect answers in viewport coordinates, so the click is sent to the viewport and
        // not to the list widget around it.
        const QRect rect = l->visualItemRect(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    static QStringList listed(Dialog_ImagesOutPut& dialog) {
        QStringList texts;
        for (int i = 0; i < list(dialog)->count(); ++i) texts << list(dialog)->item(i)->text();
        return texts;
    }

    // Clicks the one-key button and waits for the export to end; the button
    // is disabled while it runs.
    int exportNow(Dialog_ImagesOutPut& dialog) {
        // The spy is connected before the click, so the signal cannot slip by unrecorded.
        QSignalSpy finished(&dialog, &Dialog_ImagesOutPut::ExportFinished);
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("pQbtn_OneKey"));
        auto* progress = dialog.findChild<QProgressBar*>(QStringLiteral("pQprogress_Export"));
        click(dialog, "pQbtn_OneKey");
        // The export runs on its own thread: the click returns at once with
        // the button disabled and the progress shown.
        EXPECT_TRUE(dialog.IsConverting());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(progress->isVisible());
        // Waiting runs an event loop, which lets the worker's result reach the dialog in this
        // thread. -1000 marks an export that did not end within 120 seconds; otherwise the
        // signal's first argument is returned, the number of images exported or a negative code.
        if (!finished.wait(120000)) return -1000;
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(progress->isVisible());
        return finished.takeFirst().at(0).toInt();
    }

    QTemporaryDir temp_;
    QStringList opened_;
};

TEST_F(ExportDialogTest, FramelessTranslucentWindowWithItsControls) {
    struct Control {
        const char* name;
        QString text;
        QString tip;
    };
    const Control controls[] = {
        {"pQbtn_Add", "", "添加需要导出的图片"},
        {"pQbtn_Remove", "", "从列表中删除指定图片"},
        {"pQbtn_Up", "", "上移位置"},
        {"pQbtn_Down", "", "下移位置"},
        {"pQbtn_Clear", "", "清空列表"},
        {"pQbtn_Rotate", "", "右转图片"},
        {"pQbtn_ChangeDir", "改变文件夹", "将导出的文件保存在其它的位置"},
        {"pQbtn_OneKey", "一键生成", ""},
        {"pQbtn_Close", "", "关闭"},
    };
    for (int mode : {0, 1}) {
        auto dialog = makeDialog(mode);
        EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
        // With 8 bits, 0.95 becomes 242 of 255, about 0.949, so an exact comparison would fail.
        EXPECT_NEAR(dialog->windowOpacity(), 0.95, 0.005);  // stored in 8 bits
        EXPECT_FALSE(dialog->styleSheet().isEmpty());
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("pQlbl_Title"))->text(),
                  mode == 0 ? "导出PDF" : "导出Word");
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("pQedit_OutputPath"))->toolTip(),
                  QStringLiteral("当前文档生成的路径"));
        for (const Control& c : controls) {
            auto* button = dialog->findChild<QPushButton*>(QLatin1String(c.name));
            ASSERT_NE(button, nullptr) << c.name;
            EXPECT_EQ(button->text(), c.text) << c.name;
            EXPECT_EQ(button->toolTip(), c.tip) << c.name;
            // A button without a caption must have an icon, or the operator would see an empty
            // one.
            EXPECT_TRUE(!c.text.isEmpty() || !button->icon().isNull()) << c.name;
        }
    }
}

TEST_F(ExportDialogTest, DraggingMovesTheWindowUntilReleased) {
    auto dialog = makeDialog(0);
    const QPoint start = dialog->pos();
    auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButton button) {
        // Every event but the release reports the left button as held, including the last move,
        // which is sent after the release. The dialog therefore has to remember for itself that
        // the drag has ended. The local position is worked out anew for each event, because the
        // window moves in between.
        QMouseEvent event(type, dialog->mapFromGlobal(global), global, button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &event);
    };
    send(QEvent::MouseButtonPress, start + QPoint(10, 10), Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(60, 40), Qt::NoButton);
    // The pointer went from (10, 10) to (60, 40) relative to the start, so the window follows by
    // (50, 30) and the grabbed point stays under the pointer.
    EXPECT_EQ(dialog->pos(), start + QPoint(50, 30));
    send(QEvent::MouseButtonRelease, start + QPoint(60, 40), Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(200, 200), Qt::NoButton);
    EXPECT_EQ(dialog->pos(), start + QPoint(50, 30));
}

TEST_F(ExportDialogTest, FileAddedTwiceIsListedOnce) {
    for (int mode : {0, 1}) {
        auto dialog = makeDialog(mode);
        const QString a = saveImage(QStringLiteral("a.jpg"));
        const QString b = saveImage(QStringLiteral("b.jpg"));
        dialog->AddFile(a);
        // The same file spelled differently: paths must be normalised before they are compared, or
        // the doubled slash and the dot would make a second entry.
        dialog->AddFile(path("images//./a.jpg"));
        dialog->AddFile(b);
        // Adding a known file again neither repeats it nor moves it to the end; it keeps its first
        // place.
        dialog->AddFile(a);
        dialog->AddFile(path("images/A.jpg"));  // another name: compared case-sensitively
        const QStringList expected = {a, b, path("images/A.jpg")};
        EXPECT_EQ(dialog->Files(), expected) << "mode " << mode;
        EXPECT_EQ(listed(*dialog), expected) << "mode " << mode;
    }
}

TEST_F(ExportDialogTest, UpAndDownMoveTheFirstSelectedEntryWithinTheList) {
    struct Case {
        int row;
        const char* button;
        QStringList order;
    };
    // The first two rows press against the ends of the list, where the order must stay as it is.
    // The other three swap the clicked entry with its neighbour, for example Up on row 1 turns a,
    // b, c into b, a, c.
    const Case cases[] = {
        {0, "pQbtn_Up", {"a", "b", "c"}},   {2, "pQbtn_Down", {"a", "b", "c"}},
        {1, "pQbtn_Up", {"b", "a", "c"}},   {1, "pQbtn_Down", {"a", "c", "b"}},
        {0, "pQbtn_Down", {"b", "a", "c"}},
    };
    for (const Case& c : cases) {
        auto dialog = makeDialog(0);
        for (const char* name : {"a", "b", "c"})
            dialog->AddFile(path(QStringLiteral("images/") + name));
        clickRow(*dialog, c.row);
        click(*dialog, c.button);
        QStringList expected;
        for (const QString& name : c.order) expected << path(QStringLiteral("images/") + name);
        // The dialog's own file list and the visible rows are checked separately, because a move
        // has to change both alike: an export in another order than the one shown would go
        // unnoticed by the operator.
        EXPECT_EQ(dialog->Files(), expected) << c.button << " on row " << c.row;
        EXPECT_EQ(listed(*dialog), expected) << c.button << " on row " << c.row;
    }
}

TEST_F(ExportDialogTest, AddRemoveAndClearEditTheList) {
    auto dialog = makeDialog(1);
    QString startedIn;
    // The replaced chooser keeps a modal file dialog from blocking the test. It returns "a" twice,
    // so the three rows expected below also show that chosen files go through the same check for
    // duplicates as AddFile.
    dialog->SetFileChooser([&](QWidget*, const QString& start) {
        startedIn = start;
        return QStringList{path("images/a"), path("images/b"), path("images/c"), path("images/a")};
    });
    click(*dialog, "pQbtn_Add");
    EXPECT_EQ(startedIn, path("out"));
    ASSERT_EQ(listed(*dialog), QStringList({path("images/a"), path("images/b"), path("images/c")}));
    clickRow(*dialog, 1);
    click(*dialog, "pQbtn_Remove");
    EXPECT_EQ(dialog->Files(), QStringList({path("images/a"), path("images/c")}));
    EXPECT_EQ(listed(*dialog), dialog->Files());
    click(*dialog, "pQbtn_Clear");
    EXPECT_TRUE(dialog->Files().isEmpty());
    EXPECT_EQ(list(*dialog)->count(), 0);
}

// Whether the corners of a quadrants picture show it turned by `quarterTurns`
// quarters to the left.
bool turnedLeft(const QImage& image, int quarterTurns) {
    const QList<QColor> c = corners(image);
    const QColor tl = c[0], tr = c[1], bl = c[2], br = c[3];
    switch (quarterTurns % 4) {
        case 0:
            return near(tl, kTopLeft) && near(tr, kTopRight) && near(bl, kBottomLeft) &&
                   near(br, kBottomRight);
        // A quarter to the left brings the right column to the top: the old top right corner
        // becomes top left and the old bottom right becomes top right. The case for three quarters
        // is the default below, and four quarters count as none.
        case 1:
            return near(tl, kTopRight) && near(tr, kBottomRight) && near(bl, kTopLeft) &&
                   near(br, kBottomLeft);
        case 2:
            return near(tl, kBottomRight) && near(tr, kBottomLeft) && near(bl, kTopRight) &&
                   near(br, kTopLeft);
        default:
            return near(tl, kBottomLeft) && near(tr, kTopLeft) && near(bl, kBottomRight) &&
                   near(br, kTopRight);
    }
}

// Rotate turns the page of the document being made, a quarter to the left
// per press, and shows it so; the operator's file is never written, whatever
// its format (a GIF could not even be written back).
TEST_F(ExportDialogTest, RotateTurnsTheEntryAndShowsItButNeverTheFile) {
    const QString gif = path("images/q.gif");
    ASSERT_TRUE(quadrants(80, 60).save(gif, "PNG"));  // PNG data under a ".gif" name
    for (const QString& file : {saveImage(QStringLiteral("q.jpg"), 80, 60), gif}) {
        SCOPED_TRACE(file.toStdString());
        // The bytes are kept rather than a decoded picture, so even saving the same image again
        // would be noticed.
        const QByteArray before = contents(file);
        auto dialog = makeDialog(0);
        dialog->AddFile(file);
        clickRow(*dialog, 0);
        auto* preview = dialog->findChild<QLabel*>(QStringLiteral("pQlbl_Preview"));
        ASSERT_FALSE(preview->pixmap(Qt::ReturnByValue).isNull());
        // The preview enlarges small pictures too: 80 x 60 is shown at 160 x 120, and after an odd
        // number of turns width and height change places.
        EXPECT_EQ(preview->pixmap(Qt::ReturnByValue).size(), QSize(160, 120));

        for (int presses = 1; presses <= 4; ++presses) {
            SCOPED_TRACE(presses);
            click(*dialog, "pQbtn_Rotate");
            // The count wraps, so the fourth press gives 0 again and not 4.
            EXPECT_EQ(dialog->QuarterTurns(file), presses % 4);
            const QImage shown = preview->pixmap(Qt::ReturnByValue).toImage();
            EXPECT_EQ(shown.size(), presses % 2 ? QSize(120, 160) : QSize(160, 120));
            EXPECT_TRUE(turnedLeft(shown, presses));
            EXPECT_EQ(contents(file), before);
        }
        // Clicking the entry again shows it as it will stand in the document.
        click(*dialog, "pQbtn_Rotate");
        // This is the fifth press in all, so one quarter remains. Selecting the row loads the
        // preview again, and the turn must be applied there as well as in the rotate button's own
        // path.
        clickRow(*dialog, 0);
        EXPECT_TRUE(turnedLeft(preview->pixmap(Qt::ReturnByValue).toImage(), 1));
        EXPECT_EQ(dialog->Files(), QStringList{file});
        EXPECT_TRUE(logMessages().isEmpty());
    }
}

// A turned entry stands turned in the PDF and in the Word document; the
// original stays byte for byte, an entry without a turn goes to the Word
// converter as it is, and no turned copy is left behind.
TEST_F(ExportDialogTest, ATurnedEntryIsTurnedInTheDocumentOnly) {
    const QString turned = saveImage(QStringLiteral("wide.jpg"), 120, 90);
    const QString plain = path("images/plain.png");
    ASSERT_TRUE(quadrants(120, 90).save(plain, "PNG"));
    const QByteArray turnedBytes = contents(turned), plainBytes = contents(plain);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto dialog = makeDialog(mode);
        dialog->AddFile(turned);
        dialog->AddFile(plain);
        clickRow(*dialog, 0);
        click(*dialog, "pQbtn_Rotate");
        // The path is read before the export and used afterwards to open the document; it stays
        // valid because no file of that name is there yet.
        const QString output = dialog->OutputPath();
        ASSERT_EQ(exportNow(*dialog), 2);
        EXPECT_EQ(contents(turned), turnedBytes);
        EXPECT_EQ(contents(plain), plainBytes);
        EXPECT_TRUE(
            QDir(path("tmp")).entryList({QStringLiteral("turned-*")}, QDir::AllEntries).isEmpty());

        QByteArray report;
        if (mode == 0) {
            // The page of the turned entry is upright (portrait), the other's
            // lies (landscape).
            ASSERT_EQ(runTool(QStringLiteral("pdfinfo"),
                              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QStringLiteral("2"), output},
                              &report),
                      0);
            const QString info = QString::fromUtf8(report);
            // Sizes are in points, and A4 is about 595 x 842. The 120 x 90 picture becomes upright
            // when turned, so its page is portrait, while the unturned one of the same size gets
            // the landscape page.
            EXPECT_TRUE(info.contains(
                QRegularExpression(QStringLiteral("Page +1 size: +595\\.\\d+ x 841"))))
                << report.constData();
            EXPECT_TRUE(info.contains(
                QRegularExpression(QStringLiteral("Page +2 size: +841\\.\\d+ x 595"))))
                << report.constData();
            // Page orientation alone would not tell a left turn from a right one, so the embedded
            // picture is extracted and its corners are compared. pdfimages numbers its files from
            // 000 in document order, which makes the first one the turned entry.
            ASSERT_EQ(runTool(QStringLiteral("pdfimages"),
                              {QStringLiteral("-png"), output, path("page")}),
                      0);
            const QImage first(path("page-000.png"));
            ASSERT_EQ(first.size(), QSize(90, 120));
            EXPECT_TRUE(turnedLeft(first, 1));
        } else {
            ASSERT_EQ(runTool(QStringLiteral("unzip"),
                              {QStringLiteral("-o"), QStringLiteral("-q"), output,
                               QStringLiteral("word/media/*"), QStringLiteral("-d"), path("docx")},
                              &report),
                      0)
                << report.constData();
            const QImage first(path("docx/word/media/image1.jpeg"));
            ASSERT_EQ(first.size(), QSize(90, 120));
            EXPECT_TRUE(turnedLeft(first, 1));
            // Equal bytes prove that the unturned PNG was embedded without being decoded and
            // encoded again.
            EXPECT_EQ(contents(path("docx/word/media/image2.png")), plainBytes);
        }
    }
}

TEST_F(ExportDialogTest, ChangeFolderProposesANewDocumentThereAndCancelKeepsTheOld) {
    for (int mode : {0, 1}) {
        auto dialog = makeDialog(mode);
        const QString before = dialog->OutputPath();
        EXPECT_TRUE(before.startsWith(path("out") + (mode == 0 ? "/PDF_" : "/DOC_")));
        EXPECT_TRUE(before.endsWith(mode == 0 ? ".pdf" : ".docx"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dialog"));

        // An empty string is what a cancelled folder dialog returns; folder and proposed name must
        // both survive it.
        dialog->SetFolderChooser([](QWidget*, const QString&) { return QString(); });
        click(*dialog, "pQbtn_ChangeDir");
        EXPECT_EQ(dialog->BaseDir(), path("out"));
        EXPECT_EQ(dialog->OutputPath(), before);

        const QString other = path("elsewhere");
        dialog->SetFolderChooser([other](QWidget*, const QString&) { return other; });
        click(*dialog, "pQbtn_ChangeDir");
        EXPECT_EQ(dialog->BaseDir(), other);
        EXPECT_TRUE(dialog->OutputPath().startsWith(other + (mode == 0 ? "/PDF_" : "/DOC_")));
        // The title is "Dialog" until a folder is really chosen; only then does it change to the
        // text for the mode.
        EXPECT_EQ(dialog->windowTitle(), mode == 0 ? "Out put to PDF" : "Output to Word");
    }
}

TEST_F(ExportDialogTest, FailedExportsLogAndOpenNothing) {
    struct Case {
        int mode;
        bool withLibraries;
        QStringList entries;
    };
    // With the libraries present, the failure comes from the empty file list and leaves one entry.
    // Without them an image is added, so that the missing libraries are the cause; the load
    // failure is then logged first and the failed document second.
    const Case cases[] = {
        {0, true, {"Fail to Create PDF File!"}},
        {1, true, {"Fail to Create Word File!"}},
        {0, false, {"Fail to Load Document Compent!", "Fail to Create PDF File!"}},
        {1, false, {"Fail to Load Document Compent!", "Fail to Create Word File!"}},
    };
    const QString image = saveImage(QStringLiteral("page.jpg"));
    for (const Case& c : cases) {
        // The four cases share one log folder, so it is emptied first; otherwise the entries of
        // earlier cases would be counted again.
        QDir(path("Log")).removeRecursively();
        auto dialog = makeDialog(c.mode);
        if (!c.withLibraries) {
            dialog->SetLibraryDir(path("no-libraries"));
            dialog->AddFile(image);
        }
        EXPECT_LT(exportNow(*dialog), 0);
        EXPECT_EQ(logMessages(), c.entries) << "mode " << c.mode;
        EXPECT_TRUE(opened_.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dialog->OutputPath()));
    }
}

TEST_F(ExportDialogTest, ThreeImagesBecomeAPdfAndAWordDocument) {
    // JPEG and PNG are mixed, with a landscape, a portrait and a square picture, so that no single
    // format or shape carries the test.
    const QStringList images = {saveImage(QStringLiteral("1.jpg"), 120, 90),
                                saveImage(QStringLiteral("2.png"), 90, 120),
                                saveImage(QStringLiteral("3.jpg"), 100, 100)};
    for (int mode : {0, 1}) {
        // The fixture's list outlives the dialog of the first mode, so the PDF's path has to go
        // before the Word document is checked.
        opened_.clear();
        auto dialog = makeDialog(mode);
        for (const QString& image : images) dialog->AddFile(image);
        const QString output = dialog->OutputPath();
        EXPECT_EQ(exportNow(*dialog), 3) << "mode " << mode;
        EXPECT_EQ(opened_, QStringList{output});
        EXPECT_TRUE(logMessages().isEmpty());
        QByteArray report;
        if (mode == 0) {
            ASSERT_EQ(runTool(QStringLiteral("pdfinfo"), {output}, &report), 0)
                << report.constData();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))
                            .match(QString::fromUtf8(report))
                            .hasMatch())
                << report.constData();
            // One temporary JPEG per image in the temporary folder.
            EXPECT_EQ(QDir(path("tmp")).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(),
                      3);
        } else {
            // The -t option makes unzip test every member of the archive, which a .docx is; the
            // listing after it then has to name three paths under word/media/, one for each image.
            ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), output}, &report), 0)
                << report.constData();
            ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-l"), output}, &report), 0);
            EXPECT_EQ(QString::fromUtf8(report).count(QStringLiteral("word/media/")), 3);
        }
    }
}

TEST_F(ExportDialogTest, AnExistingDocumentIsNeverReplaced) {
    auto dialog = makeDialog(0);
    dialog->AddFile(saveImage(QStringLiteral("1.jpg")));
    const QString wanted = dialog->OutputPath();
    {
        // The file is created only after the dialog has proposed its name, so a clash check made
        // when the name was formed would not be enough. The inner scope closes the file, which
        // puts its text on disk before the export begins.
        QFile existing(wanted);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
    }
    EXPECT_EQ(exportNow(*dialog), 1);
    QFile existing(wanted);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
    // The four characters of ".pdf" are cut off and the number goes before the suffix, so
    // PDF_x.pdf becomes PDF_x_2.pdf. The dialog must afterwards report and open this name, not the
    // one it first proposed.
    const QString taken = wanted.left(wanted.size() - 4) + QStringLiteral("_2.pdf");
    EXPECT_EQ(dialog->OutputPath(), taken);
    EXPECT_EQ(opened_, QStringList{taken});
    EXPECT_EQ(runTool(QStringLiteral("pdfinfo"), {taken}), 0);
}

TEST_F(ExportDialogTest, BindingReportsMissingLibrariesByCode) {
    const QString dist = QStringLiteral(VELLORA_DIST_DIR);
    QDir(temp_.path()).mkpath(QStringLiteral("pdf-only"));
    ASSERT_TRUE(QFile::link(dist + QLatin1Char('/') + CJpegProcess::PdfLibraryName(),
                            path("pdf-only/") + CJpegProcess::PdfLibraryName()));
    // The code tells which library is missing: -4 when the folder has none, -6 when only the PDF
    // library can be found there.
    EXPECT_EQ(CJpegProcess(path("nothing")).Load(), -4);
    EXPECT_EQ(CJpegProcess(path("pdf-only")).Load(), -6);
    CJpegProcess process(dist);
    EXPECT_TRUE(process.IsLoaded());
    // Calling Load on an object that is already loaded is allowed and reports success with 1.
    EXPECT_EQ(process.Load(), 1);
}

TEST_F(ExportDialogTest, BindingRefusesWhatDoesNotFitItsPathTable) {
    CJpegProcess process{QStringLiteral(VELLORA_DIST_DIR)};
    ASSERT_TRUE(process.IsLoaded());
    const QString output = path("out/x.pdf");
    // 511 bytes fit (the file is missing: the converter's own failure), 512
    // bytes and 513 entries are refused by the binding.
    const QString fits = QStringLiteral("/") + QString(510, QLatin1Char('a'));
    const QString tooLong = fits + QLatin1Char('a');
    struct Case {
        QStringList files;
        int pdf;
        int word;
    };
    QStringList tooMany;
    // The loop includes kMaxFiles itself, which gives one entry more than the table holds. Each
    // path fits by length, so only the count can be the reason for the refusal.
    for (int i = 0; i <= CJpegProcess::kMaxFiles; ++i) tooMany << fits;
    // -1 comes from the binding, before a converter is called, and -3 from the converter. The
    // difference shows that the path of 511 bytes really got through; an empty list is refused
    // like the oversized ones.
    const Case cases[] = {
        {{fits}, -3, -3},
        {{tooLong}, -1, -1},
        {tooMany, -1, -1},
        {{}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(process.ToPdf(c.files, output), c.pdf) << c.files.size();
        EXPECT_EQ(process.ToWord(c.files, output), c.word) << c.files.size();
    }
    EXPECT_FALSE(QFileInfo::exists(output));
}

}  // namespace

TEST_F(ExportDialogTest, ExportsStartedInTheSameSecondKeepTheirOwnTemporaryFiles) {
    ExportRequest request;
    request.files =
        QStringList{saveImage(QStringLiteral("1.jpg")), path(QStringLiteral("images/missing.jpg"))};
    request.tempFolder = path("tmp");
    request.libraryDir = QStringLiteral(VELLORA_DIST_DIR);
    // Both exports get the same start time, which is part of the temporary names, so the second
    // one would compute the very names that the first has already used.
    request.started = QDateTime::currentDateTime();
    QStringList kept;
    for (const char* name : {"a.pdf", "b.pdf"}) {
        request.outputPath = path(QStringLiteral("out/") + QLatin1String(name));
        ExportWorker worker(request);
        worker.start();
        ASSERT_TRUE(worker.wait(120000));
        const QStringList temps = worker.outcome().tempFiles;
        // There is one path for each requested image, even for the missing one, so the positions
        // match those in the request; for an unreadable image the path is listed but no file
        // exists.
        ASSERT_EQ(temps.size(), 2);
        // The readable image has its own JPEG; the unreadable one none.
        EXPECT_FALSE(kept.contains(temps[0]));
        EXPECT_FALSE(QImage(temps[0]).isNull()) << temps[0].toStdString();
        EXPECT_FALSE(QFile::exists(temps[1]));
        kept << temps[0];
    }
    // The first export's file is still there and unchanged in name.
    EXPECT_TRUE(QFile::exists(kept[0]));
    // The first export gets the plain name made from folder, start time and index 0; it is the
    // later one that has to give way.
    EXPECT_EQ(kept[0], ExportWorker::TempJpegPath(path("tmp"), request.started, 0));
}
