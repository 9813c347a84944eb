// vellora-scan end to end: every sub-command on generated photos, bad files,
// and outputs that never replace an existing file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>

#include <opencv2/imgproc.hpp>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DeskScenes.h"
#include "QuadGeometry.h"
#include "bad_pictures.h"
#include "qt_test_support.h"
#include "scene_photos.h"
#include "synthetic_book.h"

namespace {

// What one run of the program leaves for a test to check. scan() fills it from two pipes and
// scanWithTerminal() from a pseudo-terminal, so the tests judge the program only from outside, by
// its exit code, its streams and the files it writes. The codes checked below are 0 for success, 1
// when an input could not be handled, 2 for a usage error, 3 for a missing library and 4 for an
// unusable output folder.
struct ScanRun {
    // -1 marks a run that ended by a signal or could not be started on the terminal. A real exit
    // code lies between 0 and 255, so the two cannot be mixed up.
    int exitCode;
    QString out;
    QString err;
};

// The folder is read from the environment at each call, so VELLORA_DIST_DIR has to be set for the
// test process.
QString scanProgram() {
    return QString::fromLocal8Bit(std::getenv("VELLORA_DIST_DIR")) + "/vellora-scan";
}

// The arguments reach the program without a shell, so blanks, line breaks and leading dashes in
// file names arrive unchanged. The program can be replaced: scanWithLittleMemory() starts a shell
// here, and the test for missing libraries starts a copy that stands alone.
ScanRun scan(const QStringList& args, const QString& program = scanProgram()) {
    QProcess process;
    process.start(program, args);
    // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function returning ScanRun does not allow.
    EXPECT_TRUE(process.waitForFinished(120000));
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned into
    // -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Runs vellora-scan with its address space limited to 2 GB, so that a
// decode of a picture of many gigabytes fails instead of swapping.
ScanRun scanWithLittleMemory(const QStringList& args) {
    // With sh -c the first argument after the script becomes $0, here the program, and the rest
    // become "$@", which keeps each argument whole. ulimit -v counts in KiB: 2097152 x 1024 bytes
    // is 2 GiB. The && stops the run if the limit cannot be set, and exec replaces the shell, so
    // the exit code is the program's own.
    return scan(QStringList{"-c", "ulimit -v 2097152 && exec \"$0\" \"$@\"", scanProgram()} + args,
                QStringLiteral("/bin/sh"));
}

// Runs vellora-scan with stderr on a pseudo-terminal (stdout discarded) and
// returns what the terminal received.
ScanRun scanWithTerminal(const QStringList& args) {
    // The child writes to the slave end, and this process reads at the master end what a terminal
    // would show.
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {-1, {}, {}};
    }
    const QByteArray program = QFile::encodeName(scanProgram());
    // storage owns the bytes that argv points into. It is filled completely before any pointer is
    // taken and has to live until posix_spawn returns.
    std::vector<QByteArray> storage{program};
    for (const QString& a : args) storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : storage) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added. The slave has to be copied
    // to descriptor 2 before the original descriptor is closed.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, slave);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own slave descriptor. While it stayed open, the terminal would
    // still have a writer and the read loop below would not end after the child exits.
    close(slave);
    QByteArray terminal;
    if (spawned == 0) {
        // Reading ends with EIO once the child has closed the terminal.
        char buffer[4096];
        // The output is read before waitpid. A child that fills the terminal's buffer blocks until
        // someone reads, so waiting for it first could hang both processes.
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) terminal.append(buffer, n);
    }
    close(master);
    int status = 0;
    // The order of the two conditions matters: after a failed spawn pid is still -1, and
    // waitpid(-1) would wait for any child at all.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "vellora-scan did not run";
        return {-1, {}, {}};
    }
    // out stays empty because the child's stdout went to /dev/null.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, QString::fromUtf8(terminal)};
}

// A line that is not a JSON object is recorded as a failure and yields an empty object. The
// caller's lookups then give empty values, and the test goes on to its other checks.
QJsonObject parseJsonLine(const QString& line) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    EXPECT_TRUE(doc.isObject()) << line.toStdString();
    return doc.object();
}

// The names come without their folder and in sorted order, so they can be compared with a fixed
// list. A folder that does not exist gives an empty list, so an empty result holds whether or not
// the program made the folder.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The input pictures are drawn once and shared by all the tests, while out is a new folder for
// each test, because GoogleTest builds a new fixture object every time. Tests should treat the
// inputs as read-only; those that need an odd file name first copy a picture into out.
class ScanCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testApplication();
        inputs = new QTemporaryDir;
        const QString in = inputs->path();
        // The blank in the name is deliberate: it has to survive into the name of the output.
        documentPhoto(1201, 901, 700, 500, 8).image.save(in + "/page one.jpg", "JPG", 95);
        // Later tests depend on these numbers: the cut of this page has to measure about 600 x
        // 420, and --original has to return 1000 x 750.
        documentPhoto(1000, 750, 600, 420, -5).image.save(in + "/page2.png");
        cardPhoto(1280, 960, 5).image.save(in + "/front.png");
        cardPhoto(1280, 960, -4).image.save(in + "/back.png");
        qrPhoto(1024, 768, "INV-2026-0042").save(in + "/invoice.png");
        qrPhoto(1024, 768, trickyText().toUtf8()).save(in + "/tricky.png");
        // Light modules on a dark ground: zbar does not read such a code, zxing
        // does from the inverted picture.
        QImage inverted = qrPhoto(1024, 768, invertedText().toUtf8());
        inverted.invertPixels();
        inverted.save(in + "/inverted.png");
        // A plain surface with nothing on it, for the cases where no document, corners or code can
        // be found.
        uniformPhoto(640, 480, 100).save(in + "/desk.png");
        // A frame header declaring 60000 x 60000 pixels, a JPEG cut short and
        // one with corrupt coded data.
        picture_testing::writeFile(in + "/huge.jpg", picture_testing::jpegDeclaring(60000, 60000));
        picture_testing::writeFile(in + "/truncated.jpg", picture_testing::truncatedJpeg());
        picture_testing::writeFile(in + "/corrupt.jpg", picture_testing::corruptJpeg());
        // The extension promises a JPEG but the content is plain text, so the failure comes from
        // decoding and not from a missing file.
        QFile bad(in + "/broken.jpg");
        bad.open(QIODevice::WriteOnly);
        bad.write("this is not a JPEG file");
        bad.close();

        using namespace zelk::book::testing;
        const SyntheticBook book = drawOpenBook(BookLayout{});
        // QImage only wraps the pixels of the cv::Mat here, so book has to outlive the save. The
        // row step is passed because rows may be longer than three bytes per pixel.
        QImage(book.rgb.data, book.rgb.cols, book.rgb.rows, int(book.rgb.step),
               QImage::Format_RGB888)
            .save(in + "/book.png");
    }
    // Deleting the QTemporaryDir also removes its folder with the shared pictures.
    static void TearDownTestSuite() { delete inputs; }
    static QString input(const QString& name) { return inputs->path() + "/" + name; }
    // A code whose text would break a line: line breaks, a tab, a backslash,
    // a control character and non-ASCII letters. zbar guesses the encoding of
    // a code from its bytes; the Chinese characters keep it from reading a
    // short text as Shift-JIS.
    static QString trickyText() {
        // The literal is split before the "e" because a hex escape takes in every hex digit that
        // follows it; unsplit, \x9f would swallow that letter.
        return QString::fromUtf8(
            "Zeile 1\nZeile 2\r\tGr\xc3\xbc\xc3\x9f"
            "e aus Z\xc3\xbcrich \xe2\x80\x93 \xe6\x9d\xb1\xe4\xba\xac \\ end\x01!");
    }
    static QString invertedText() {
        return QString::fromUtf8("\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87-\xe6\x9d\xb1\xe4\xba\xac 7");
    }

    // Removed with the fixture object after each test, so files written by one test cannot
    // influence the output names of another.
    QTemporaryDir out;
    // A pointer, because the folder is made in SetUpTestSuite and not when the program loads. It
    // is valid from there until TearDownTestSuite.
    static QTemporaryDir* inputs;
};
QTemporaryDir* ScanCli::inputs = nullptr;

// Each row but --help breaks one rule of the command line: a missing output or input, an unknown
// word or value, options that exclude each other, or an option given to the wrong sub-command.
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
        {{"qr", "--json"}, 2},
        {{"qr", "--reader", "zbar+zxing", input("invoice.png")}, 2},
        {{"qr", "--reader", "ZBAR", input("invoice.png")}, 2},
        {{"qr", input("invoice.png"), "--reader"}, 2},
        {{"doc", "--reader", "zbar", input("page2.png"), "-o", "x"}, 2},
        {{"corners", "--json", input("page2.png")}, 2},
        {{"corners", "--finder", "best", input("page2.png")}, 2},
        {{"corners", "--book", input("page2.png")}, 2},  // the book needs --finder auto
        {{"corners", "--finder", "auto", "--book", "--card", input("page2.png")}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        const ScanRun run = scan(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
        // The usage text belongs on stderr only after an error. Help that was asked for goes to
        // stdout and is checked after the loop.
        if (row.exitCode == 2) {
            EXPECT_TRUE(run.err.contains("Usage:"));
        }
    }
    const QString help = scan({"--help"}).out;
    EXPECT_TRUE(help.contains("vellora-scan book"));
    EXPECT_TRUE(help.contains("--reader zbar|zxing|both"));
    // The help has to list each exit code from 0 to 4 at the start of its own line, indented by
    // two blanks.
    for (const char* code : {"0  ", "1  ", "2  ", "3  ", "4  "})
        EXPECT_TRUE(help.contains(QLatin1String("\n  ") + code)) << code;
}

// The broken file stands between two good ones, so the output for page2.png shows that the run
// went on after the failure, while exit code 1 still reports it.
TEST_F(ScanCli, DocumentsAreCutAndABadFileDoesNotStopTheOthers) {
    const QString dir = out.path() + "/new/folder";  // created on demand
    const ScanRun run =
        scan({"doc", input("page one.jpg"), input("broken.jpg"), input("page2.png"), "-o", dir});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("broken.jpg")) << run.err.toStdString();
    // An output keeps the base name and the extension of its input, with _cut put between them.
    EXPECT_EQ(filesIn(dir), (QStringList{"page one_cut.jpg", "page2_cut.png"}));
    const QImage cut(dir + "/page2_cut.png");
    // The sheet was drawn 600 x 420 and turned, so the cut may differ by up to 10 pixels on each
    // side.
    EXPECT_NEAR(cut.width(), 600, 10);
    EXPECT_NEAR(cut.height(), 420, 10);
    EXPECT_TRUE(run.out.contains(dir + "/page2_cut.png"));
}

TEST_F(ScanCli, BadPictureFilesAreNamedAndTheOthersProcessed) {
    const QString dir = out.path();
    const QString folder = out.path() + "/photos.jpg";
    // A folder with a picture's extension, so the name alone does not give it away.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = out.path() + "/pipe.jpg";
    // A plain open of a named pipe for reading blocks until a writer comes, and none does here.
    // The program has to refuse the pipe by its file type, or the run would last until the time
    // limit in scan().
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString file;
        const char* message;
    } bad[] = {
        {input("huge.jpg"), "declares 60000 x 60000 pixels, more than the 100 megapixels"},
        {input("truncated.jpg"), "is a damaged JPEG (Premature end of JPEG file)"},
        {input("corrupt.jpg"), "is a damaged JPEG (Corrupt JPEG data"},
        {folder, "is a directory"},
        {pipe, "is not a regular file"},
    };
    // Each of the five commands meets each of the five bad files, which makes 25 runs. The bad
    // file comes first and a good one follows it.
    const QStringList commands[] = {
        {"doc", "-o", dir}, {"corners"}, {"qr"}, {"qr", "--json"}, {"book", "-o", dir}};
    for (const QStringList& command : commands) {
        for (const auto& b : bad) {
            SCOPED_TRACE((command.join(' ') + " " + b.file).toStdString());
            // At three bytes per pixel, 60000 x 60000 pixels need 10.8 GB, far above the 2 GiB
            // limit. The expected message can therefore only come from a check of the declared
            // size, ahead of any full decode.
            const ScanRun run =
                scanWithLittleMemory(command + QStringList{b.file, input("invoice.png")});
            EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
            const QString named = "vellora-scan: " + b.file + ": ";
            EXPECT_TRUE(run.err.contains(named + QLatin1String(b.message)))
                << run.err.toStdString();
            // The good input after it was still processed.
            if (command[0] != QLatin1String("book")) {
                // doc prints the path of its output, and corners and qr print the path of the
                // input, so the name appears in each case. book is left out because invoice.png
                // does not show an open book.
                EXPECT_TRUE(run.out.contains(QLatin1String("invoice"))) << run.out.toStdString();
            }
        }
    }
}

// The pictures are named so that they look like options. -v is also a real option, which makes it
// the harder case.
TEST_F(ScanCli, OptionsEndAtTwoDashes) {
    const QString dashed = out.path() + "/-x.png";
    ASSERT_TRUE(QFile::copy(input("invoice.png"), dashed));
    const QString verbose = out.path() + "/-v";
    ASSERT_TRUE(QFile::copy(input("invoice.png"), verbose));
    const QString previous = QDir::currentPath();
    // Only a relative name can begin with a dash, so the runs need the folder as their working
    // directory, which the child process inherits. It is set back before the checks, so the tests
    // that follow start from the usual directory.
    QDir::setCurrent(out.path());
    const ScanRun run = scan({"qr", "--", "-x.png", "-v"});
    const ScanRun withoutEnd = scan({"qr", "-x.png"});
    QDir::setCurrent(previous);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("-x.png: INV-2026-0042\n-v: INV-2026-0042\n"));
    // Before "--" a dash still starts an option.
    EXPECT_EQ(withoutEnd.exitCode, 2);
}

// Both sides are unreadable in different ways. The program has to report the second one too
// instead of stopping at the first, and it must not write a page.
TEST_F(ScanCli, IdentityCardWithTwoBadSidesNamesBoth) {
    const ScanRun run = scan({"id", input("broken.jpg"), input("truncated.jpg"), "-o", out.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("vellora-scan: " + input("broken.jpg") + ": "))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("vellora-scan: " + input("truncated.jpg") + ": is a damaged JPEG"))
        << run.err.toStdString();
    EXPECT_TRUE(filesIn(out.path()).isEmpty());
}

TEST_F(ScanCli, NamesAndErrorsOnStderrAndStdoutTakeOneLineEach) {
    // Line breaks and tabs are legal in Linux file names. Printed raw, they would split one
    // message into several lines.
    const QString badName = out.path() + "/two\nlines\t.jpg";
    ASSERT_TRUE(QFile::copy(input("broken.jpg"), badName));
    const QString goodName = out.path() + "/page\r.png";
    ASSERT_TRUE(QFile::copy(input("page2.png"), goodName));
    // Backslashes are doubled in the output, so a backslash in the temporary folder's own path has
    // to be expected in that form.
    const QString escapedFolder = QString(out.path()).replace('\\', "\\\\");
    const ScanRun corners = scan({"corners", badName, goodName});
    EXPECT_EQ(corners.exitCode, 1);
    EXPECT_TRUE(corners.err.startsWith("vellora-scan: " + escapedFolder + "/two\\nlines\\t.jpg: "))
        << corners.err.toStdString();
    // Exactly one line break, the one that ends the message: the line break in the name was
    // escaped.
    EXPECT_EQ(corners.err.count('\n'), 1) << corners.err.toStdString();
    EXPECT_TRUE(corners.out.startsWith(escapedFolder + "/page\\r.png "))
        << corners.out.toStdString();
    EXPECT_EQ(corners.out.count('\n'), 1);

    const QString results = out.path() + "/results";
    const ScanRun doc = scan({"doc", "--original", goodName, "-o", results});
    EXPECT_EQ(doc.exitCode, 0) << doc.err.toStdString();
    // Only the printed name is escaped. The file on disk takes over the real carriage return from
    // its input.
    EXPECT_EQ(doc.out, results + "/page\\r_original.png\n");
}

TEST_F(ScanCli, ExistingOutputsAreNeverReplaced) {
    // The name the first run would choose is already taken, by a file that is not even a picture.
    QFile taken(out.path() + "/page2_cut.png");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("keep me");
    taken.close();
    EXPECT_EQ(scan({"doc", input("page2.png"), "-o", out.path()}).exitCode, 0);
    // The same command again: the first run had to move on to page2_cut-1.png, and this one finds
    // that taken too and uses -2.
    EXPECT_EQ(scan({"doc", input("page2.png"), "-o", out.path()}).exitCode, 0);
    // The numbered names come first because "-" sorts before ".".
    EXPECT_EQ(filesIn(out.path()),
              (QStringList{"page2_cut-1.png", "page2_cut-2.png", "page2_cut.png"}));
    QFile kept(out.path() + "/page2_cut.png");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST_F(ScanCli, DocumentVariantsAndRotation) {
    // The cut is about 600 x 420, so after a quarter turn the height is about 600 and the width
    // about 420.
    ASSERT_EQ(
        scan({"doc", "--grey", "--rotate", "90", input("page2.png"), "-o", out.path()}).exitCode,
        0);
    ASSERT_EQ(scan({"doc", "--original", input("page2.png"), "-o", out.path()}).exitCode, 0);
    ASSERT_EQ(scan({"doc", "--enhance", input("page2.png"), "-o", out.path()}).exitCode, 0);
    const QImage grey(out.path() + "/page2_grey.png");
    EXPECT_GT(grey.height(), grey.width());  // a landscape cut turned upright
    EXPECT_NEAR(grey.height(), 600, 10);
    // One pixel a third of the way in, well inside the page. Equal red, green and blue mean that
    // it carries no colour.
    const QRgb c = grey.pixel(grey.width() / 3, grey.height() / 3);
    EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
    // --original does not cut, so the size is that of the input photo.
    EXPECT_EQ(QImage(out.path() + "/page2_original.png").size(), QSize(1000, 750));
    EXPECT_FALSE(QImage(out.path() + "/page2_enhanced.png").isNull());
}

TEST_F(ScanCli, EmptyDeskHasNoDocument) {
    const ScanRun run = scan({"doc", input("desk.png"), "-o", out.path() + "/res"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no document found"));
    // This holds both when the folder was not made and when it was made but left empty.
    EXPECT_TRUE(filesIn(out.path() + "/res").isEmpty());
}

TEST_F(ScanCli, IdentityCardPage) {
    const ScanRun run =
        scan({"id", input("front.png"), input("back.png"), "-o", out.path(), "--identify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The page is named after the first of the two sides.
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
    // The width is the height times 0.71 with the fraction dropped: a height of 1501 gives 1065.71
    // and so 1065 pixels.
    EXPECT_EQ(left.width(), int(0.71 * left.height()));  // flattened pages

    run = scan({"book", "--no-flatten", "--color", "--merge", input("book.png"), "-o", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage merged(out.path() + "/book_PAGES.png");
    ASSERT_FALSE(merged.isNull());
    // The merged picture holds two halves of equal width side by side, so its width has to be
    // even.
    EXPECT_EQ(merged.width() % 2, 0);

    // A single sheet is a good picture but not a book, so the failure has to come from the search
    // for the book and not from reading the file.
    run = scan({"book", input("page2.png"), "-o", out.path() + "/none"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no open book found"));
}

TEST_F(ScanCli, QrTextsAndCorners) {
    // The three inputs are a picture with a code, one without and one that cannot be read. In
    // plain output only the first gives a line; exit code 1 comes from the unreadable file.
    ScanRun run = scan({"qr", input("invoice.png"), input("page2.png"), input("broken.jpg")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, input("invoice.png") + ": INV-2026-0042\n");

    run = scan({"corners", input("page2.png"), input("desk.png")});
    // A picture without corners is an answer here and not a failure: it gets status -2 and eight
    // zeros, and the exit code stays 0.
    EXPECT_EQ(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList first = lines[0].split(' ');
    ASSERT_EQ(first.size(), 10);  // the path has no blank: name, status, eight values
    EXPECT_GT(first[1].toInt(), 0);
    EXPECT_TRUE(lines[1].endsWith(" -2 0 0 0 0 0 0 0 0")) << lines[1].toStdString();
}

// The mean length of the edges 0-3 and 1-2, so the corners have to run round the outline with
// these two as its sides. Sides of 300 and 320 pixels give 310.
static double drawnHeight(const vellora::outline::Quad& q) {
    return (std::hypot(q[3].x - q[0].x, q[3].y - q[0].y) +
            std::hypot(q[2].x - q[1].x, q[2].y - q[1].y)) /
           2;
}

// corners --finder auto on drawn desks: the finder named and the outline it
// gives, against the drawn corners. The library's finder sees the page on the
// dark desk; the white desk's page, the card on light wood and the book on
// mid-brown wood it misses, and the second finder's outline is used.
TEST_F(ScanCli, CornersOfTheFinderTheProgramUses) {
    using namespace vellora;
    // Each row names a desk, the item on it, the flags that announce this item, and the finder
    // whose outline should be reported.
    const struct {
        scenes::DeskStyle desk;
        scenes::DeskItem item;
        QStringList flags;
        QString finder;
    } rows[] = {
        {scenes::DeskStyle::Dark, scenes::DeskItem::Page, {}, "library"},
        {scenes::DeskStyle::White, scenes::DeskItem::Page, {}, "second"},
        {scenes::DeskStyle::LightWood, scenes::DeskItem::IdCard, {"--card"}, "second"},
        {scenes::DeskStyle::MidBrownWood, scenes::DeskItem::Book, {"--book"}, "second"},
    };
    for (const auto& row : rows) {
        // Blanks in the name are replaced because the output line is split at blanks below, and
        // one more blank would shift all the fields.
        QString name = QStringLiteral("%1-%2.png")
                           .arg(QLatin1String(scenes::deskStyleName(row.desk)),
                                QLatin1String(scenes::deskItemName(row.item)))
                           .replace(' ', '-');
        SCOPED_TRACE(name.toStdString());
        const scenes::DeskScene scene = scenes::drawDeskScene({1600, 1200}, row.desk, row.item, 2);
        // Fatal, because the four corners are read by index further down.
        ASSERT_EQ(scene.corners.size(), 4u);
        cv::Mat rgb;
        // OpenCV keeps the channels as blue, green, red, while Format_RGB888 expects red first.
        cv::cvtColor(scene.image, rgb, cv::COLOR_BGR2RGB);
        const QString path = out.filePath(name);
        ASSERT_TRUE(
            QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).save(path));

        const ScanRun run =
            scan(QStringList{"corners", "--finder", "auto"} + row.flags + QStringList{path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList fields = run.out.trimmed().split(' ');
        ASSERT_EQ(fields.size(), 11) << run.out.toStdString();  // path, finder, status, 4 × (x, y)
        EXPECT_EQ(fields[0], path);
        EXPECT_EQ(fields[1], row.finder);
        outline::Quad found;
        for (int k = 0; k < 4; ++k)
            found[k] = cv::Point2f(fields[3 + 2 * k].toFloat(), fields[4 + 2 * k].toFloat());
        // The corners have to be printed in the library order already: ordering them again must
        // change nothing.
        EXPECT_EQ(outline::OrderCorners(found), found);
        const outline::Quad drawn = {scene.corners[0], scene.corners[1], scene.corners[2],
                                     scene.corners[3]};
        // The shared area divided by the joined area. On a page of 1000 x 800, an outline 10
        // pixels too small on every side gives 980 x 780 / 800000 = 0.956 and passes; 12 pixels
        // give 0.947 and fail.
        EXPECT_GE(outline::QuadIoU(found, drawn), 0.95);

        if (row.item == scenes::DeskItem::Book) {
            // The book library splits and flattens along that outline.
            const QString pages = out.filePath("pages");
            const ScanRun book = scan({"book", path, "-o", pages});
            EXPECT_EQ(book.exitCode, 0) << book.err.toStdString();
            EXPECT_EQ(filesIn(pages).size(), 2) << filesIn(pages).join(' ').toStdString();
            for (const QString& file : filesIn(pages)) {
                const QImage page(pages + "/" + file);
                EXPECT_EQ(page.width(), int(0.71 * page.height())) << file.toStdString();
                // A page may be at most about 5 percent taller than the drawn book: for a drawn
                // height of 800 it has to stay below 840.
                EXPECT_LT(page.height(), int(drawnHeight(drawn) * 1.05)) << file.toStdString();
            }
        } else {
            // Without --finder the library's exact answer, as before.
            const ScanRun plain = scan(QStringList{"corners"} + row.flags + QStringList{path});
            // The path, the status and eight coordinates. The finder's name appears only when
            // --finder is given.
            EXPECT_EQ(plain.out.trimmed().split(' ').size(), 10) << plain.out.toStdString();
            // Status is field 1 here and field 2 in the longer line. The two agree even where the
            // second finder gave the outline, so the reported status remains the library's.
            EXPECT_EQ(plain.out.section(' ', 1, 1), fields[2]);  // the same library status
        }
    }
}

// Each row states what its flags should do to the pages in three respects: whether they are joined
// in one file, flattened, and reduced to black and white.
TEST_F(ScanCli, EachBookFlagAlone) {
    const struct {
        QStringList flags;
        bool merged, flattened, blackWhite;
    } rows[] = {
        {{}, false, true, true},
        // Black and white pages are always flattened, as in the window.
        {{"--no-flatten"}, false, true, true},
        {{"--color"}, false, true, false},
        {{"--merge"}, true, true, true},
        {{"--no-flatten", "--color"}, false, false, false},
    };
    // The size of the left page for each set of flags, collected in the loop so that the runs can
    // be compared after it.
    std::map<QString, QSize> leftSize;
    for (const auto& row : rows) {
        const QString name = row.flags.join(' ');
        SCOPED_TRACE(name.toStdString());
        // A new folder for each row, so the outputs get their plain names and no number is added.
        QTemporaryDir dir;
        const ScanRun run = scan(QStringList{"book"} + row.flags +
                                 QStringList{input("book.png"), "-o", dir.path()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QList<QImage> pages;
        if (row.merged) {
            ASSERT_EQ(filesIn(dir.path()), QStringList{"book_PAGES.png"});
            const QImage merged(dir.filePath("book_PAGES.png"));
            // The left half of the merged picture stands for a single page, so the checks below
            // serve both kinds of output.
            pages << merged.copy(0, 0, merged.width() / 2, merged.height());
            EXPECT_TRUE(blackAndWhite(merged));
        } else {
            ASSERT_EQ(filesIn(dir.path()), (QStringList{"book_LEFT.png", "book_RIGHT.png"}));
            pages << QImage(dir.filePath("book_LEFT.png"))
                  << QImage(dir.filePath("book_RIGHT.png"));
        }
        for (const QImage& page : pages) {
            // Fatal, because a null image has a size of 0 x 0 and would pass as having the fixed
            // proportion.
            ASSERT_FALSE(page.isNull());
            // A flattened page has the library's fixed proportion.
            EXPECT_EQ(page.width() == int(0.71 * page.height()), row.flattened)
                << page.width() << "x" << page.height();
            EXPECT_EQ(blackAndWhite(page), row.blackWhite);
            EXPECT_EQ(inColour(page), !row.blackWhite);
        }
        leftSize[name] = pages[0].size();
    }
    // --no-flatten leaves black and white pages as they are without it; in
    // colour the pages are only split.
    EXPECT_EQ(leftSize["--no-flatten"], leftSize[""]);
    // Flattening brings the page to the fixed proportion and splitting does not, so in colour the
    // two sizes have to differ.
    EXPECT_NE(leftSize["--no-flatten --color"], leftSize["--color"]);
}

TEST_F(ScanCli, BookFailureSaysWhatToDo) {
    using namespace zelk::book::testing;
    BookLayout layout;
    layout.bottom = 1960;  // the pages run out at the bottom of the photo
    const SyntheticBook book = drawOpenBook(layout);
    const QString path = out.path() + "/cut-off book.png";
    ASSERT_TRUE(QImage(book.rgb.data, book.rgb.cols, book.rgb.rows, int(book.rgb.step),
                       QImage::Format_RGB888)
                    .save(path));
    const ScanRun run = scan({"book", path, "-o", out.path() + "/pages"});
    EXPECT_EQ(run.exitCode, 1);
    // The message has to carry both the library's code and a hint that tells the user how to take
    // a better photo.
    EXPECT_TRUE(run.err.contains(
        "(code -7): the book touches the top or bottom edge of the photo: leave a margin"))
        << run.err.toStdString();
}

TEST_F(ScanCli, QrLinesEscapeWhatWouldBreakThem) {
    const ScanRun run = scan({"qr", input("tricky.png"), input("invoice.png")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The doubled backslashes in this literal mean one in the output: a line break in the code is
    // printed as a backslash and an n, a backslash as two, and the control character 1 as \x01.
    // invoice.png follows to show that the next line starts where it should.
    EXPECT_EQ(
        run.out,
        input("tricky.png") +
            QString::fromUtf8(
                ": Zeile 1\\nZeile 2\\r\\tGr\xc3\xbc\xc3\x9f"
                "e aus Z\xc3\xbcrich \xe2\x80\x93 \xe6\x9d\xb1\xe4\xba\xac \\\\ end\\x01!\n") +
            input("invoice.png") + ": INV-2026-0042\n");
}

// One line of JSON for each input, in the order given: a code, a picture without one, an
// unreadable file and a code again. A program reading the output can match lines to inputs one by
// one.
TEST_F(ScanCli, QrJsonLinesAccountForEveryInput) {
    const QStringList files = {input("tricky.png"), input("desk.png"), input("broken.jpg"),
                               input("invoice.png")};
    const ScanRun run = scan(QStringList{"qr", "--json"} + files);
    EXPECT_EQ(run.exitCode, 1);  // broken.jpg
    const QStringList lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString();  // four lines, each ended
    EXPECT_TRUE(lines[4].isEmpty());
    EXPECT_TRUE(
        lines[0].contains(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                            "e")));  // UTF-8 kept
    // JSON has to write control characters as escapes, so none may appear raw in the line.
    EXPECT_FALSE(lines[0].contains('\r') || lines[0].contains('\t') || lines[0].contains(QChar(1)));

    const QJsonObject tricky = parseJsonLine(lines[0]);
    // QJsonObject returns its keys in sorted order, so this list does not depend on the order in
    // the line.
    EXPECT_EQ(tricky.keys(), (QStringList{"file", "points", "reader", "text", "type"}));
    EXPECT_EQ(tricky["file"].toString(), files[0]);
    EXPECT_EQ(tricky["type"].toString(), "QR-Code");
    EXPECT_EQ(tricky["reader"].toString(), "zbar");
    // Parsing undoes the escapes, so the text has to come back exactly as it was put into the
    // code.
    EXPECT_EQ(tricky["text"].toString(), trickyText());
    const QJsonArray points = tricky["points"].toArray();
    ASSERT_EQ(points.size(), 1);
    const QJsonArray point = points[0].toArray();
    ASSERT_EQ(point.size(), 2);
    EXPECT_GT(point[0].toInt(), 200);  // on the code in the middle of the 1024 x 768 photo
    EXPECT_LT(point[0].toInt(), 824);
    EXPECT_GT(point[1].toInt(), 100);
    EXPECT_LT(point[1].toInt(), 668);

    const QJsonObject desk = parseJsonLine(lines[1]);
    // A picture without a code still gets its line, with an empty list of codes in place of the
    // text and reader fields.
    EXPECT_EQ(desk.keys(), (QStringList{"codes", "file"}));
    EXPECT_EQ(desk["file"].toString(), files[1]);
    EXPECT_TRUE(desk["codes"].isArray() && desk["codes"].toArray().isEmpty());

    const QJsonObject broken = parseJsonLine(lines[2]);
    EXPECT_EQ(broken["file"].toString(), files[2]);
    // The failure is reported in the line itself as well as by the exit code, so stdout alone
    // accounts for this file.
    EXPECT_TRUE(broken["error"].toString().startsWith("cannot read the image"));

    EXPECT_EQ(parseJsonLine(lines[3])["text"].toString(), "INV-2026-0042");
}

// Each reader choice on a code both readers read and on an inverted code
// only zxing reads: the JSON line names the reader that read the code.
TEST_F(ScanCli, QrReaderChoice) {
    // Where both readers can read the code, "both" and the default report zbar. zxing is named
    // when it is asked for, or when zbar finds nothing.
    const struct {
        const char* file;
        QStringList option;
        const char* reader;  // nullptr: no code found
    } rows[] = {
        {"invoice.png", {}, "zbar"},
        {"invoice.png", {"--reader", "zbar"}, "zbar"},
        {"invoice.png", {"--reader", "zxing"}, "zxing"},
        {"invoice.png", {"--reader", "both"}, "zbar"},
        {"inverted.png", {}, "zxing"},
        {"inverted.png", {"--reader", "zbar"}, nullptr},
        {"inverted.png", {"--reader", "zxing"}, "zxing"},
        {"inverted.png", {"--reader", "both"}, "zxing"},
    };
    for (const auto& row : rows) {
        // The inner brackets make a std::string first; two plain character pointers could not be
        // added.
        SCOPED_TRACE(row.file + (" " + row.option.join(' ').toStdString()));
        const ScanRun run =
            scan(QStringList{"qr", "--json"} + row.option + QStringList{input(row.file)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << run.out.toStdString();
        const QJsonObject line = parseJsonLine(lines[0]);
        // Finding no code is not an error: the exit code checked above is 0, and the line only
        // holds an empty list.
        if (row.reader == nullptr) {
            EXPECT_EQ(line.keys(), (QStringList{"codes", "file"}));
            continue;
        }
        EXPECT_EQ(line["reader"].toString(), row.reader);
        EXPECT_EQ(line["type"].toString(), "QR-Code");
        EXPECT_EQ(line["text"].toString(),
                  QString(row.file) == "invoice.png" ? QString("INV-2026-0042") : invertedText());
        // The point lies on the code in the middle of the 1024 x 768 photo.
        const QJsonArray point = line["points"].toArray().at(0).toArray();
        ASSERT_EQ(point.size(), 2);
        // The limits are 212 pixels either side of the centre at 512 and, for the height, 184
        // either side of 384.
        EXPECT_GT(point[0].toInt(), 300);
        EXPECT_LT(point[0].toInt(), 724);
        EXPECT_GT(point[1].toInt(), 200);
        EXPECT_LT(point[1].toInt(), 568);
    }
    // Plain lines are unchanged by the reader.
    EXPECT_EQ(scan({"qr", input("inverted.png")}).out,
              input("inverted.png") + ": " + invertedText() + "\n");
}

TEST_F(ScanCli, OutputFolderThatCannotBeMadeHasItsOwnCode) {
    // A plain file stands where the folder should go, so neither the folder itself nor one below
    // it can be made.
    const QString file = out.path() + "/a-file";
    QFile taken(file);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const struct {
        QStringList args;
    } rows[] = {
        {{"doc", input("page2.png"), "-o", file}},
        {{"doc", input("page2.png"), "-o", file + "/below"}},
        {{"id", input("front.png"), input("back.png"), "-o", file + "/below"}},
        {{"book", input("book.png"), "-o", file}},
        // A folder that refuses new files.
        {{"doc", input("page2.png"), "-o", "/proc"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        const ScanRun run = scan(row.args);
        // Code 4 keeps a bad output folder apart from bad pictures, which give 1. All the inputs
        // here are good.
        EXPECT_EQ(run.exitCode, 4);
        EXPECT_TRUE(run.err.contains("output folder")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(filesIn(out.path()), QStringList{"a-file"});
}

TEST_F(ScanCli, MissingLibrariesAreExitCodeThree) {
    // The program alone in a folder: it finds none of its libraries.
    const QString alone = out.path() + "/vellora-scan";
    // QFile::copy also copies the permissions, so the copy can be run.
    ASSERT_TRUE(QFile::copy(scanProgram(), alone));
    const struct {
        QStringList args;
        const char* named;
    } rows[] = {
        {{"doc", input("page2.png"), "-o", out.path() + "/doc"}, "ZELK_ImageProcessingMod.so"},
        {{"book", input("book.png"), "-o", out.path() + "/book"}, "ZELK_BookProcessingDll.so"},
        {{"qr", input("invoice.png")}, "ZELK_QRCode.so"},
        {{"corners", input("page2.png")}, "ZELK_ImageProcessingMod.so"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        // The copy is started in place of the installed program, with arguments that are otherwise
        // valid, so the missing library is the only reason to fail.
        const ScanRun run = scan(row.args, alone);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.err.contains(row.named)) << run.err.toStdString();
    }
    EXPECT_EQ(filesIn(out.path()), QStringList{"vellora-scan"});  // no output folder made
}

TEST_F(ScanCli, LibraryDebugMessagesOnlyWhenVerbose) {
    const struct {
        QStringList args;
        const char* message;
    } rows[] = {
        {{"qr", input("invoice.png")}, "Define SImage"},
        {{"corners", input("page2.png")}, "ApplicationDirPath"},
        {{"doc", input("page2.png"), "-o", "OUT"}, "BookDirPath"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        QStringList args = row.args;
        // OUT stands for the test's folder and is filled in here.
        args.replaceInStrings("OUT", out.path());
        const ScanRun quiet = scan(args);
        EXPECT_EQ(quiet.exitCode, 0);
        EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.toStdString();
        // The second run writes beside the first one's output, so doc has to pick a numbered name
        // for it.
        const ScanRun verbose = scan(QStringList{"-v"} + args);
        EXPECT_EQ(verbose.exitCode, 0);
        EXPECT_TRUE(verbose.err.contains(row.message)) << verbose.err.toStdString();
        // Only the number of lines is compared, because the doc runs print different names:
        // page2_cut.png and then page2_cut-1.png. Equal counts show that the debug messages stay
        // out of stdout.
        EXPECT_EQ(verbose.out.count('\n'), quiet.out.count('\n'));
    }
}

TEST_F(ScanCli, ProgressLineOnlyOnATerminal) {
    // The same four inputs are used with and without a terminal, so the kind of stderr is the only
    // difference between the two runs.
    const QStringList four = {"corners", input("page2.png"), input("desk.png"),
                              input("invoice.png"), input("front.png")};
    const ScanRun piped = scan(four);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_FALSE(piped.err.contains("[1/4]")) << piped.err.toStdString();

    const ScanRun terminal = scanWithTerminal(four);
    EXPECT_EQ(terminal.exitCode, 0);
    // The carriage return goes back to the start of the line, so each step overwrites the one
    // before. Only the file name is shown, without its folder.
    EXPECT_TRUE(terminal.err.contains("\r[1/4] page2.png")) << terminal.err.toStdString();
    EXPECT_TRUE(terminal.err.contains("\r[4/4] front.png"));
    // The escape sequence \x1b[K clears the rest of the line, which removes what is left of a
    // longer name under the word "done".
    EXPECT_TRUE(terminal.err.endsWith("[4/4] done\x1b[K\r\n"));  // the terminal adds \r

    // With only two inputs there is no progress line, even on a terminal.
    const ScanRun few = scanWithTerminal({"corners", input("page2.png"), input("desk.png")});
    EXPECT_EQ(few.exitCode, 0);
    EXPECT_TRUE(few.err.isEmpty()) << few.err.toStdString();
}

}  // namespace
