// Saved images: names under every rule (fixed clock), cleaning of names, the
// output-folder check, background writing (complete files only, no file ever
// replaced, failures reported) and the program's temporary folder.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AppConfig.h"
#include "CaptureSaver.h"
#include "ImageNaming.h"
#include "NewImageFile.h"
#include "SaveThread.h"
#include "TempFolder.h"
#include "qt_test_support.h"

namespace {

// Opening with WriteOnly empties a file that is already there. A failed ASSERT_TRUE marks the test
// as failed but returns only from this helper, so the calling test runs on.
void touch(const QString& path, const QByteArray& content = QByteArray()) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// A missing file and an empty one both give an empty array. Callers that must tell them apart need
// a check of their own.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names of files that look like unfinished writes.
QStringList leftovers(const QString& dir) {
    // QDir::Hidden is needed because names that begin with a dot are otherwise left out of the
    // list, and a leftover of that kind would go unnoticed.
    return QDir(dir).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden);
}

// The seed is fixed, so one size gives the same pixels on each call and in each run. Noise hardly
// compresses, which keeps files large and makes their size react strongly to JPEG quality.
QImage noiseImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The arithmetic wraps at 32 bits, as unsigned arithmetic may. The shift below drops
            // the low eight bits, which repeat soonest in such a generator, and leaves 24 bits
            // that fill red, green and blue.
            state = state * 1664525u + 1013904223u;
            img.setPixel(x, y, state >> 8);
        }
    return img;
}

// Runs the event loop until the saver has no thread left, then deletes the
// finished threads.
bool waitForWrites(CaptureSaver& saver) {
    // The 20 second limit turns a stuck write into a false result instead of a test that hangs.
    // Events have to be processed while waiting, since reports queued for this thread are
    // delivered only that way.
    QElapsedTimer timer;
    timer.start();
    while (saver.pendingWrites() > 0 && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    // processEvents() does not by itself carry out deletions requested with deleteLater(), so
    // these events are sent explicitly. The count is read again afterwards, which makes a timeout
    // return false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return saver.pendingWrites() == 0;
}

// kStamp is this same moment written out as it appears in file names. The two must be changed
// together.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53));
const QString kStamp = QStringLiteral("2026_03_14_09_26_53");

// ---------------------------------------------------------------- naming

TEST(ImageNamingTest, NamesUnderEveryRule) {
    enum Kind { Single, Card, Pair };
    struct Step {
        // The kind picks the naming call to test: NextName for Single, NextSidePair for Card and
        // NextPagePair for Pair.
        Kind kind;
        QString expect;  // file name(s); a card or a pair as "first|second"
        QDateTime at;    // clock from this call on (unset: unchanged)
        int imageType = 1;
    };
    struct Row {
        const char* what;
        int nameType;
        int forcedRule;  // 0: the rule comes from nameType
        QStringList existing;
        std::vector<Step> steps;
        // Both counters are compared once, after the last step of the row. A single name leaves
        // the counter one past the number used: IMG0002 ends at 3. A card or a page pair leaves it
        // at the number used: IMG0001Up ends at 1.
        int counter;
        int pageCounter;
    };

    // The clock is unset in these steps, so it stays at kNow. Ten saves then expect the plain
    // stamp followed by the suffixes _1 to _9.
    std::vector<Step> sameSecond;
    sameSecond.push_back({Single, "IMG" + kStamp + ".jpg", {}});
    for (int n = 1; n <= 9; ++n)  // three saves, then seven more in the same second
        sameSecond.push_back({Single, "IMG" + kStamp + "_" + QString::number(n) + ".jpg", {}});

    const QDateTime beforeMidnight(QDate(2026, 3, 14), QTime(23, 59, 59));
    const QDateTime afterMidnight(QDate(2026, 3, 15), QTime(0, 0, 1));

    // The midnight row shows that the number runs on when the date changes. 0000 is used on the
    // 14th, 0001 on the 15th, 0002 is already there and is skipped, 0003 is used, and the counter
    // ends at 4. In the card rows one taken side is enough to rule out a number for both sides.
    const std::vector<Row> rows = {
        {"rule 2 skips taken numbers",
         1,
         0,
         {"IMG0000.bmp", "IMG0001.bmp"},
         {{Single, "IMG0002.bmp", {}, 0}},
         3,
         0},
        {"rule 1 in one second", 0, 0, {}, sameSecond, 0, 0},
        {"rule 3 across midnight (naming type 7)",
         7,
         0,
         {"IMG2026_03_150002.jpg"},
         {{Single, "IMG2026_03_140000.jpg", beforeMidnight},
          {Single, "IMG2026_03_150001.jpg", afterMidnight},
          {Single, "IMG2026_03_150003.jpg", {}}},
         4,
         0},
        {"unknown rule",
         1,
         9,
         {"IMGNodefine.png"},
         {{Single, "IMGNodefine_1.png", {}, 2}, {Single, "IMGNodefine_2.png", {}, 2}},
         0,
         0},
        // Both sides of a card share one name, free for the front and the back.
        {"card, rule 1, front taken",
         0,
         0,
         {kStamp + "Up.jpg"},
         {{Card, kStamp + "_1Up.jpg|" + kStamp + "_1Down.jpg", {}}},
         0,
         0},
        {"card, rule 2, free, then the next card",
         1,
         0,
         {},
         {{Card, "IMG0000Up.jpg|IMG0000Down.jpg", {}}, {Card, "IMG0001Up.jpg|IMG0001Down.jpg", {}}},
         1,
         0},
        {"card, rule 2, only a front there",
         1,
         0,
         {"IMG0000Up.jpg"},
         {{Card, "IMG0001Up.jpg|IMG0001Down.jpg", {}}},
         1,
         0},
        {"card, rule 2, only a back there",
         1,
         0,
         {"IMG0000Down.jpg"},
         {{Card, "IMG0001Up.jpg|IMG0001Down.jpg", {}}},
         1,
         0},
        {"card, rule 3, back taken",
         2,
         0,
         {"IMG2026_03_140000Down.jpg"},
         {{Card, "IMG2026_03_140001Up.jpg|IMG2026_03_140001Down.jpg", {}}},
         1,
         0},
        {"card, unknown rule",
         1,
         9,
         {"IMGNodefineDown.png"},
         {{Card, "IMGNodefine_1Up.png|IMGNodefine_1Down.png", {}, 2}},
         0,
         0},
        {"book pages",
         1,
         0,
         {"IMG0000_RIGHT.tif"},
         {{Pair, "IMG0001_LEFT.tif|IMG0001_RIGHT.tif", {}, 4}},
         0,
         1},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new folder and a new CImageNaming for each row keep files and counters of one row from
        // shifting the numbers of the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& name : row.existing) touch(dir.filePath(name));
        QDateTime now = kNow;
        CImageNaming naming;
        // The clock captures `now` by reference, so assigning `now` in a step moves the time that
        // the naming object sees. The variable has to outlive the calls on `naming`.
        naming.setClock([&now] { return now; });
        AppConfig config;
        config.nameType = row.nameType;
        naming.takeSettings(config);
        // This has to come before setRule(), which would hide the rule that takeSettings() derived
        // from the naming type.
        EXPECT_EQ(naming.rule(), CImageNaming::ruleForNamingType(row.nameType));
        if (row.forcedRule != 0) naming.setRule(row.forcedRule);

        for (const Step& step : row.steps) {
            if (step.at.isValid()) now = step.at;
            QStringList got;
            if (step.kind == Single) {
                got << naming.NextName(dir.path(), step.imageType);
            } else if (step.kind == Card) {
                const auto card = naming.NextSidePair(dir.path(), step.imageType);
                got << card.first << card.second;
            } else {
                const auto pair = naming.NextPagePair(dir.path(), step.imageType);
                got << pair.first << pair.second;
            }
            QStringList names;
            for (const QString& path : got) {
                EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
                // A name handed out must still be free, which can only be checked before touch()
                // creates the file below. That file matters for the next step: after a card the
                // counter still points at the number used, and the existing files are what push
                // the next card on to 0001.
                EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
                names << QFileInfo(path).fileName();
                touch(path);  // the file is saved before the next call
            }
            EXPECT_EQ(names.join('|'), step.expect);
        }
        EXPECT_EQ(naming.counter(), row.counter);
        EXPECT_EQ(naming.pageCounter(), row.pageCounter);
    }
}

TEST(ImageNamingTest, FormatsRulesAndPaths) {
    struct Row {
        int type;
        const char* ext;
        const char* writer;
    };
    // Type 3 is the odd one: the name ends in .gif while the JPEG writer is used. The values 5 and
    // -1 stand for numbers outside the known types and fall back to .jpg.
    for (const Row& r : {Row{0, ".bmp", "BMP"}, Row{1, ".jpg", "JPG"}, Row{2, ".png", "PNG"},
                         Row{3, ".gif", "JPG"}, Row{4, ".tif", "TIF"}, Row{5, ".jpg", "JPG"},
                         Row{-1, ".jpg", "JPG"}}) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(CImageNaming::extensionFor(r.type), r.ext);
        EXPECT_STREQ(CImageNaming::writerFormatFor(r.type), r.writer);
    }
    // Naming types are one lower than their rules, so 0 gives rule 1. The out-of-range values 7
    // and -1 both end at rule 3.
    for (auto [type, rule] : {std::pair{0, 1}, {1, 2}, {2, 3}, {7, 3}, {-1, 3}})
        EXPECT_EQ(CImageNaming::ruleForNamingType(type), rule) << type;
    EXPECT_EQ(CImageNaming::joinPath("/a/b", "c.jpg"), "/a/b/c.jpg");
    EXPECT_EQ(CImageNaming::joinPath("/a/b/", "c.jpg"), "/a/b/c.jpg");

    // Before any settings are taken, the object already works with rule 2 and the prefix IMG.
    CImageNaming fresh;
    EXPECT_EQ(fresh.rule(), 2);
    EXPECT_EQ(fresh.prefix(), "IMG");
    AppConfig config;
    config.namePrefix = "Scan";
    config.nameType = 1;
    fresh.takeSettings(config);
    EXPECT_EQ(fresh.prefix(), "Scan");
    // The folder does not exist, yet a name still comes back. Naming neither needs the folder nor
    // reports that it is missing.
    EXPECT_EQ(QFileInfo(fresh.NextName("/nonexistent-folder", 2)).fileName(), "Scan0000.png");
    // Numbers from 10000 on keep all their digits.
    for (int i = 1; i < 10000; ++i) fresh.NextName("/nonexistent-folder", 2);
    // The first call took 0 and the loop took 1 to 9999, so this call gets 10000. No file is
    // created in between, so here the counter alone moves the number on. Four digits are a minimum
    // width and not a limit.
    EXPECT_EQ(QFileInfo(fresh.NextName("/nonexistent-folder", 2)).fileName(), "Scan10000.png");
}

TEST(ImageNamingTest, SanitizeName) {
    EXPECT_EQ(SanitizeName("a/b:c.d"), "a_b_c_d");
    // Each forbidden character becomes one underscore, so nine characters give nine underscores
    // and the length is kept. The dot counts as forbidden here, although a name prefix may contain
    // one.
    EXPECT_EQ(SanitizeName("/\\?.*|:<>"), "_________");
    EXPECT_EQ(SanitizeName("Ärger-1 (2)"), "Ärger-1 (2)");
}

// A prefix from the settings file cannot lead a name out of its folder.
TEST(ImageNamingTest, PrefixStaysInsideTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A single dot inside a prefix is allowed, while separators of either kind and `..` are
    // refused. Backslashes are refused too, although they do not separate folders on this
    // platform.
    const struct {
        const char* prefix;
        bool safe;
    } rows[] = {
        {"Scan_", true},  {"a.b", true},        {"../", false},    {"..", false},
        {"sub/x", false}, {"..\\..\\x", false}, {"/etc/x", false}, {"a/../../b", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.prefix);
        const QString prefix = QString::fromUtf8(row.prefix);
        EXPECT_EQ(IsSafeNamePrefix(prefix), row.safe);
        AppConfig config;
        config.namePrefix = prefix;
        config.nameType = 1;
        CImageNaming naming;
        naming.takeSettings(config);
        // A refused prefix is not taken over, so the object ends up with a different one. The
        // names built below must still be usable and start with whatever prefix is in force.
        EXPECT_EQ(naming.prefix() == prefix, row.safe);
        const auto card = naming.NextSidePair(folder, 1);
        const auto pages = naming.NextPagePair(folder, 1);
        for (const QString& path :
             {naming.NextName(folder, 1), card.first, card.second, pages.first, pages.second}) {
            // cleanPath() resolves `..` in the text of the path first. Without it, a name such as
            // out/../x could look as if it lay inside the folder.
            EXPECT_EQ(QFileInfo(QDir::cleanPath(path)).absolutePath(),
                      QFileInfo(folder).absoluteFilePath())
                << path.toStdString();
            EXPECT_TRUE(QFileInfo(path).fileName().startsWith(naming.prefix()))
                << path.toStdString();
        }
    }
    // This case cannot be a row of the table, because a C string ends at its first zero byte and
    // fromUtf8() would see only "a".
    EXPECT_FALSE(IsSafeNamePrefix(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}

// Cut to the longest name the file system takes, between characters.
TEST(ImageNamingTest, FittingStemCutsBetweenCharacters) {
    // The limit is 255 bytes for stem and tail together. With .png, 251 bytes are left, which hold
    // 125 two-byte characters: 250 + 4 = 254. With _12.png, 248 bytes hold 124 of them: 248 + 7 =
    // 255. Three-byte characters give 83 * 3 + 4 = 253, four-byte ones 62 * 4 + 4 = 252.
    const QString cyrillic = QString::fromUtf8("\xd0\x96").repeated(200);  // 2 bytes each
    const QString cjk = QString::fromUtf8("\xe6\x9b\xb8").repeated(100);   // 3 bytes each
    const QString emoji =
        QString::fromUtf8("\xf0\x9f\x93\x84").repeated(80);  // 4 bytes, 2 units each
    const struct {
        const char* what;
        QString stem, tail;
        int expectBytes;  // of stem + tail
    } rows[] = {
        {"short stays", QStringLiteral("abc"), QStringLiteral(".png"), 7},
        {"ascii", QString(300, QLatin1Char('a')), QStringLiteral(".png"), 255},
        {"cyrillic", cyrillic, QStringLiteral(".png"), 254},
        {"cyrillic with suffix", cyrillic, QStringLiteral("_12.png"), 255},
        {"cjk", cjk, QStringLiteral(".jpg"), 253},
        {"outside the basic plane", emoji, QStringLiteral(".jpg"), 252},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString stem = FittingStem(row.stem, row.tail);
        EXPECT_TRUE(row.stem.startsWith(stem));
        const QByteArray bytes = QFile::encodeName(stem + row.tail);
        EXPECT_EQ(bytes.size(), row.expectBytes);
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);  // whole characters only
        // An emoji takes two UTF-16 units, so a cut between them would leave a high surrogate at
        // the end. The isEmpty() test must stand first, because back() may not be called on an
        // empty string.
        EXPECT_FALSE(stem.isEmpty() || stem.back().isHighSurrogate());
    }
}

TEST(ImageNamingTest, EnsureOutputFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath("plain"), "data");
    struct Row {
        const char* what;
        QString baseDir;
        bool kept;
    };
    // Only the last part of a path may be created: `new` is made because its parent exists, while
    // `no/such` is refused because `no` is missing.
    const std::vector<Row> rows = {
        {"existing", dir.path(), true},
        {"missing, creatable", dir.filePath("new"), true},
        {"missing, with a trailing separator", dir.filePath("new2") + "/", true},
        {"parent missing", dir.filePath("no/such"), false},
        {"empty", QString(), false},
        {"a plain file", dir.filePath("plain"), false},
        // Folders that take no new file whatever their permission bits say
        // (the tests run as root, whom the bits do not stop).
        {"/proc", "/proc", false},
        {"/sys", "/sys", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AppConfig config;
        config.baseDir = row.baseDir;
        QString reason;
        // The reason is printed when the result is not the expected one, and it must not be empty
        // for a refused folder, since it is what explains the refusal.
        EXPECT_EQ(EnsureOutputFolder(config, &reason), row.kept) << reason.toStdString();
        // The operator's choice stands either way.
        EXPECT_EQ(config.baseDir, row.baseDir);
        if (row.kept) {
            EXPECT_TRUE(QFileInfo(row.baseDir).isDir());
        } else {
            EXPECT_FALSE(reason.isEmpty());
        }
    }
    // The refused path must not be half created: the missing parent stays missing. The plain file
    // that stood where a folder was wanted keeps its content.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no")));
    EXPECT_EQ(readAll(dir.filePath("plain")), "data");
    // The probe write leaves nothing behind.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"new", "new2", "plain"}));
}

// ---------------------------------------------------------------- writing

class SaverTest : public ::testing::Test {
protected:
    // The folder `out` is only named here and not created, so the first save has to cope with its
    // absence. Naming type 1 selects rule 2, numbered names, and image type 2 selects PNG.
    void SetUp() override {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        out = dir.filePath("out");
        config.baseDir = out;
        config.nameType = 1;
        config.imageType = 2;
        saver.setConfig(&config);
        // The image is loaded at the moment of the report, so a signal sent before the file is
        // complete fails here, even if the file is finished a little later.
        QObject::connect(&saver, &CaptureSaver::saved, [this](QString p) {
            EXPECT_FALSE(QImage(p).isNull()) << "reported before complete: " << p.toStdString();
            saved << p;
        });
        QObject::connect(&saver, &CaptureSaver::failed,
                         [this](QString p, QString) { failed << p; });
    }

    QTemporaryDir dir;
    QString out;
    // The saver gets the address of this object, and the tests change its fields between saves. It
    // is declared before the saver because members are destroyed in reverse order, so it outlives
    // the saver.
    AppConfig config;
    CaptureSaver saver;
    QStringList saved;
    QStringList failed;
};

TEST_F(SaverTest, CaptureIsWrittenMarkedAndReportedOnce) {
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // A marker has two stages. The outer function is called during the save call and returns the
    // step, and the step itself then changes the image that is going to be written.
    saver.setMarker([] { return ImageStep([](QImage& img) { img.fill(Qt::red); }); });
    QString announced;
    QObject::connect(&saver, &CaptureSaver::sendFileNameAndImg, [&](QString p, QImage* img) {
        announced = p;
        EXPECT_EQ(img->size(), QSize(64, 48));
    });

    const QString path = saver.SaveCapture(image);
    EXPECT_EQ(path, out + "/IMG0000.png");
    // Checked before any event is processed, so the announcement has to happen inside
    // SaveCapture() and cannot wait for the write.
    EXPECT_EQ(announced, path);
    ASSERT_TRUE(waitForWrites(saver));
    // One more round of events gives a second report the chance to arrive, so the comparison below
    // proves that there was exactly one.
    QCoreApplication::processEvents();
    EXPECT_EQ(saved, QStringList{path});
    EXPECT_TRUE(failed.isEmpty());

    const QImage written(path);
    ASSERT_EQ(written.size(), QSize(64, 48));
    EXPECT_EQ(written.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));  // the caller's image is not marked
    EXPECT_TRUE(leftovers(out).isEmpty());

    // An empty path is the sign that nothing was started, both for a null image and for a saver
    // that has no configuration.
    EXPECT_EQ(saver.SaveCapture(QImage()), "");
    CaptureSaver unconfigured;
    EXPECT_EQ(unconfigured.SaveCapture(image), "");
}

// Enlargement, mark, picture: in this order, on the writing thread, before
// the one write that is reported. Pages carry no mark.
TEST_F(SaverTest, StepsRunInOrderBeforeTheOneWrite) {
    QStringList asked;
    saver.setEnlargement([&] {
        asked << "enlarge";
        return ImageStep([](QImage& img) { img = img.scaled(128, 96); });
    });
    saver.setMarker([&] {
        asked << "mark";
        return ImageStep([](QImage& img) {
            // The mark covers a fixed 64 by 48 pixels. On the enlarged 128 by 96 image that is the
            // top left quarter, so pixel (100, 80) stays blue. Marking before enlarging would have
            // turned the whole picture red.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
        });
    });
    saver.setOverlay([&] {
        asked << "overlay";
        return ImageStep([](QImage& img) { img.setPixel(0, 0, qRgb(0, 255, 0)); });
    });
    QImage image(64, 48, QImage::Format_RGB888);
    image.fill(Qt::blue);

    const QString path = saver.SaveCapture(image);
    // No waiting comes before this line, so the three providers must have been asked, in this
    // order, by the time SaveCapture() returns.
    EXPECT_EQ(asked, QStringList({"enlarge", "mark", "overlay"}));
    ASSERT_TRUE(waitForWrites(saver));
    QCoreApplication::processEvents();
    EXPECT_EQ(saved, QStringList{path});
    const QImage written(path);
    ASSERT_EQ(written.size(), QSize(128, 96));           // enlarged first,
    EXPECT_EQ(written.pixel(100, 80), qRgb(0, 0, 255));  // then marked (its quarter only),
    EXPECT_EQ(written.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(written.pixel(0, 0), qRgb(0, 255, 0));  // then the picture pasted

    asked.clear();
    saved.clear();
    const auto pages = saver.SavePagePair(image, image);
    // Each page asks for its own steps, first all of page one and then all of page two. The marker
    // is still set but is not asked, which is why pixel (10, 10) of the page stays blue below.
    EXPECT_EQ(asked, QStringList({"enlarge", "overlay", "enlarge", "overlay"}));
    ASSERT_TRUE(waitForWrites(saver));
    QCoreApplication::processEvents();
    ASSERT_EQ(saved, QStringList({pages.first, pages.second}));
    const QImage page(pages.first);
    EXPECT_EQ(page.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(0, 0), qRgb(0, 255, 0));
}

TEST_F(SaverTest, TwoCapturesInOneSecondGetTwoFiles) {
    config.nameType = 0;
    // With the clock standing still, both captures get the same stamp. The second name must differ
    // even if the first file has not appeared in the folder yet, so looking for existing files
    // alone would not be enough.
    saver.naming().setClock([] { return kNow; });
    const QImage image = noiseImage(200, 150);
    const QString first = saver.SaveCapture(image);
    const QString second = saver.SaveCapture(image);  // the first is still being written
    EXPECT_EQ(QFileInfo(first).fileName(), "IMG" + kStamp + ".png");
    EXPECT_EQ(QFileInfo(second).fileName(), "IMG" + kStamp + "_1.png");
    ASSERT_TRUE(waitForWrites(saver));
    EXPECT_EQ(saved.size(), 2);
    // The order of the two reports is left open, and only the presence of both is checked.
    EXPECT_TRUE(saved.contains(first) && saved.contains(second));
    EXPECT_EQ(QImage(first).size(), QSize(200, 150));
    EXPECT_EQ(QImage(second).size(), QSize(200, 150));
}

TEST_F(SaverTest, GifNamesHoldJpegAndQualityAppliesToJpegOnly) {
    const QImage image = noiseImage(120, 90);
    config.imageType = 3;
    const QString gif = saver.SaveCapture(image);
    EXPECT_TRUE(gif.endsWith(".gif"));

    // Quality 10 and 100: first as JPEG, then as BMP.
    QStringList pairs[2];
    // The quality is changed while earlier writes may still be waiting, so each save has to use
    // the value that was set when it was called. The names low and high can serve twice because
    // the two rounds have different extensions.
    for (int i = 0; i < 2; ++i) {
        config.imageType = i == 0 ? 1 : 0;
        config.jpgRate = 10;
        const QString low = saver.SaveNamed(image, "low");
        config.jpgRate = 100;
        const QString high = saver.SaveNamed(image, "high");
        pairs[i] = QStringList{low, high};
    }
    ASSERT_TRUE(waitForWrites(saver));
    // One GIF-named file and two rounds of two files make five reports.
    EXPECT_EQ(saved.size(), 5);
    // These three bytes open a JPEG file, so the content is JPEG in spite of the .gif name.
    EXPECT_TRUE(readAll(gif).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(QImage(gif).size(), QSize(120, 90));
    // Quality 10 must give less than half the size of quality 100. For BMP, the files must match
    // byte for byte, which shows that the setting has no influence there.
    EXPECT_LT(QFileInfo(pairs[0][0]).size() * 2, QFileInfo(pairs[0][1]).size());
    EXPECT_EQ(readAll(pairs[1][0]), readAll(pairs[1][1]));
    EXPECT_TRUE(readAll(pairs[1][0]).startsWith("BM"));
}

TEST_F(SaverTest, NoFileIsEverReplaced) {
    QImage a(30, 20, QImage::Format_RGB32);
    a.fill(Qt::green);
    QImage b = noiseImage(30, 20);
    const QString p0 = saver.SaveNamed(a, "page");
    const QString p1 = saver.SaveNamed(b, "page");  // while the first is written
    ASSERT_TRUE(waitForWrites(saver));
    // The bytes are taken before the third save, so the comparison below would reveal any later
    // write to the first file.
    const QByteArray original = readAll(p0);
    const QString p2 = saver.SaveNamed(b, "page");
    ASSERT_TRUE(waitForWrites(saver));
    EXPECT_EQ(QStringList({p0, p1, p2}),
              QStringList({out + "/page.png", out + "/page_1.png", out + "/page_2.png"}));
    EXPECT_EQ(saved.size(), 3);
    EXPECT_EQ(readAll(p0), original);
    EXPECT_EQ(QImage(p0).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_TRUE(leftovers(out).isEmpty());
}

TEST_F(SaverTest, FolderGoneBeforeTheWriteIsReportedAsFailure) {
    // The output folder is replaced by a plain file between naming and
    // writing (a memory stick pulled out, say).
    saver.setMarker([this] {
        // This step runs after the name was chosen and before the file is written, which is
        // exactly the gap the test needs. The caller already holds the path by then, so the
        // failure can reach it only through the signal.
        return ImageStep([this](QImage&) {
            QDir(out).removeRecursively();
            touch(out, "not a folder");
        });
    });
    const QString path = saver.SaveCapture(noiseImage(16, 16));
    ASSERT_TRUE(waitForWrites(saver));
    EXPECT_EQ(failed, QStringList{path});
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(readAll(out), "not a folder");
}

// One SaveThread against targets it must not or cannot write.
TEST(SaveThreadTest, FailuresLeaveNothingBehind) {
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* what;
        std::function<QString()> prepare;  // returns the target path
        // Undoes what prepare() changed outside the file itself, such as folder permissions or the
        // process limit, so that later rows and the removal of the temporary folder work.
        std::function<void()> undo;
        bool needsNonRoot;
    };
    const QString ro = dir.filePath("readonly");
    const std::vector<Row> rows = {
        {"parent is a file",
         [&] {
             touch(dir.filePath("file"), "x");
             return dir.filePath("file/a.bmp");
         },
         [] {}, false},
        {"read-only folder",
         [&] {
             QDir().mkdir(ro);
             ::chmod(QFile::encodeName(ro).constData(), 0555);
             return ro + "/a.bmp";
         },
         [&] { ::chmod(QFile::encodeName(ro).constData(), 0755); }, true},
        {"target taken meanwhile",
         [&] {
             touch(dir.filePath("taken.bmp"), "keep");
             return dir.filePath("taken.bmp");
         },
         [] {}, false},
        {"disk full (file size limit)",
         [&] {
             // Going over the file size limit raises SIGXFSZ, which ends the process by default.
             // When it is ignored, the write returns an error instead. The image has 100 * 100
             // pixels, at three bytes each about 30000 bytes, far above the limit of 4096.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{4096, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &limit);
             return dir.filePath("full.bmp");
         },
         [] {
             // The limit holds for the whole process. Only the soft limit was lowered, so it can
             // be raised again here without special rights.
             rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsNonRoot && ::geteuid() == 0)
            continue;  // root writes into read-only folders anyway
        const QString path = row.prepare();
        // Read after prepare() and before the thread starts. It is empty for a missing target and
        // "keep" for the taken one.
        const QByteArray content = readAll(path);
        QStringList finished, failedPaths;
        SaveThread thread;
        // A lambda connected without a context object runs directly in the thread that emits the
        // signal. The lists are therefore complete once wait() returns, and no event loop is
        // needed.
        QObject::connect(&thread, &SaveThread::Signal_Finished, [&](QString p) { finished << p; });
        QObject::connect(&thread, &SaveThread::Signal_Failed,
                         [&](QString p, QString) { failedPaths << p; });
        thread.setImageType(0);
        // The image is accepted even though the target cannot be written. The trouble shows only
        // when the thread runs.
        EXPECT_EQ(thread.SetImage(noiseImage(100, 100), path), 1);
        thread.start();
        thread.wait();
        row.undo();
        EXPECT_TRUE(finished.isEmpty());
        EXPECT_EQ(failedPaths, QStringList{path});
        EXPECT_EQ(readAll(path), content);  // still absent, or unchanged
        EXPECT_TRUE(leftovers(QFileInfo(path).absolutePath()).isEmpty());
    }
}

TEST(SaveThreadTest, KeepsItsOwnCopyAndIgnoresNullImages) {
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The caller's pixels live in a buffer it changes right after handing
    // the image over.
    std::vector<uchar> pixels(8 * 4 * 3, 200);
    // This constructor wraps the buffer without copying it, and an ordinary QImage copy would
    // still point at the same bytes. Only a deep copy in SetImage() survives the overwriting
    // below; otherwise the saved pixel would be 0 instead of 200.
    QImage borrowed(pixels.data(), 8, 4, 8 * 3, QImage::Format_RGB888);
    QStringList finished;
    {
        SaveThread thread;
        QObject::connect(&thread, &SaveThread::Signal_Finished, [&](QString p) { finished << p; });
        thread.setImageType(2);
        // The null image is turned down with -1 and must not stop the same thread object from
        // accepting a proper image afterwards.
        EXPECT_EQ(thread.SetImage(QImage(), dir.filePath("null.png")), -1);
        ASSERT_EQ(thread.SetImage(borrowed, dir.filePath("copy.png")), 1);
        std::fill(pixels.begin(), pixels.end(), 0);
        thread.start();
        thread.wait();
    }
    EXPECT_EQ(finished, QStringList{dir.filePath("copy.png")});
    EXPECT_EQ(QImage(dir.filePath("copy.png")).pixel(3, 2), qRgb(200, 200, 200));

    SaveThread idle;  // nothing handed over: nothing written, nothing reported
    bool reported = false;
    QObject::connect(&idle, &SaveThread::Signal_Failed, [&] { reported = true; });
    idle.start();
    idle.wait();
    EXPECT_FALSE(reported);
    // Covers both earlier cases: neither the refused null image nor the idle thread may have left
    // a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"copy.png"});
}

TEST(SaveThreadTest, IntermediateFilesAreReplaced) {
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ifc.zetp");
    QImage a(10, 10, QImage::Format_RGB32);
    a.fill(Qt::white);
    ASSERT_TRUE(WriteIntermediate(a, path, 2, 90));
    // The second write goes to the same path and must win, unlike saved images, which get a new
    // name. The width of 20 instead of 10 shows that the new picture is there. The format follows
    // the type number and not the file's extension.
    EXPECT_TRUE(WriteIntermediate(noiseImage(20, 10), path, 3, 90));
    EXPECT_TRUE(readAll(path).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(QImage(path).size(), QSize(20, 10));
}

// A PNG is compressed as the PNG writer does by default, whatever the JPEG
// quality of the settings, and holds exactly the same pixels.
TEST(SaveThreadTest, PngIgnoresTheJpegQuality) {
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A page-like picture: large plain areas with some lines.
    QImage page(800, 600, QImage::Format_RGB888);
    page.fill(QColor(246, 246, 240));
    for (int y = 40; y < 560; y += 24)
        for (int x = 60; x < 740; ++x) page.setPixelColor(x, y + (x % 7 == 0), QColor(20, 20, 30));
    // The yardstick is Qt's own PNG writer with no quality set. Both writers below are given 90
    // and may not produce a larger file than this.
    QByteArray reference;
    {
        QBuffer buffer(&reference);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, "PNG").write(page));
    }
    const struct {
        const char* what;
        std::function<bool(const QString&)> write;
    } writers[] = {
        {"new image file",
         [&](const QString& p) { return WriteNewImage(page, p, "PNG", 90, nullptr); }},
        {"intermediate file", [&](const QString& p) { return WriteIntermediate(page, p, 2, 90); }},
    };
    for (const auto& row : writers) {
        SCOPED_TRACE(row.what);
        const QString path = dir.filePath(QString::fromLatin1(row.what) + ".png");
        ASSERT_TRUE(row.write(path));
        EXPECT_LE(QFileInfo(path).size(), reference.size());
        // A loaded PNG may come back in another pixel format, so it is converted to that of `page`
        // before the two are compared.
        EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB888), page);
    }
    EXPECT_EQ(WriterQuality("JPG", 90), 90);
    EXPECT_EQ(WriterQuality("jpeg", 90), 90);
    // The value -1 tells Qt to use the writer's default. The two lines above show that JPEG is
    // recognised under both spellings and in either case.
    EXPECT_EQ(WriterQuality("PNG", 90), -1);
}

// ---------------------------------------------------------------- temporary folder

TEST(TempFolderTest, EachRunHasAPrivateFolderOfItsOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString parent = dir.filePath("temp");  // made when missing
    const TempFolder first = TempFolder::setUp(parent);
    const TempFolder second = TempFolder::setUp(parent);  // a second copy of the program
    for (const TempFolder* t : {&first, &second}) {
        ASSERT_FALSE(t->folder.isEmpty());
        EXPECT_EQ(QFileInfo(t->folder).absolutePath(), QFileInfo(parent).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(t->folder).fileName().startsWith("vellora-"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(t->folder).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask keeps just the permission bits: full access for the owner and none for group or
        // others.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // The file names inside are the same for every run, so two running copies are kept apart
        // by their folders alone.
        const QString f = t->folder;
        EXPECT_EQ(QStringList({t->bookFront, t->bookBack, t->cardFront, t->cardBack, t->cardFace,
                               t->exchange}),
                  QStringList({f + "/bf.zetp", f + "/bb.zetp", f + "/if.zetp", f + "/ib.zetp",
                               f + "/ifc.zetp", f + "/extmp.zetp"}));
    }
    EXPECT_NE(first.folder, second.folder);

    // The first copy quits: the second keeps its files.
    touch(first.cardFace, "x");
    touch(second.cardFace, "y");
    first.remove();
    EXPECT_FALSE(QFileInfo::exists(first.folder));
    EXPECT_EQ(readAll(second.cardFace), "y");
    second.remove();
    EXPECT_FALSE(QFileInfo::exists(second.folder));
    EXPECT_TRUE(QFileInfo(parent).isDir());  // the parent is not ours

    // Without an argument, the system's temporary folder serves as the parent.
    const TempFolder byDefault = TempFolder::setUp();
    EXPECT_EQ(QFileInfo(byDefault.folder).absolutePath(),
              QFileInfo(QDir::tempPath()).absoluteFilePath());
    byDefault.remove();
    EXPECT_FALSE(QFileInfo::exists(byDefault.folder));

    touch(dir.filePath("file"));
    // A parent that is a plain file makes the setup fail, which shows as empty paths. Code that
    // uses a TempFolder has to check for that before building on them. Calling remove() in this
    // state must leave the file alone, as the last line checks.
    const TempFolder none = TempFolder::setUp(dir.filePath("file"));
    EXPECT_TRUE(none.folder.isEmpty() && none.bookFront.isEmpty() && none.exchange.isEmpty() &&
                none.cardFace.isEmpty());
    none.remove();  // nothing to remove
    EXPECT_TRUE(QFileInfo(dir.filePath("file")).isFile());
}

}  // namespace
