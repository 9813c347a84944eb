// Settings file: round trip, missing keys, missing file, output-folder fallbacks,
// and the shipped output folder in the home of whoever runs the program.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "ConfigStore.h"
#include "qt_test_support.h"

namespace {

// Sets HOME for one scope and restores it afterwards.
class ScopedHome {
public:
    // Both values are read in the initialiser list, before the body overwrites HOME. The
    // destructor needs them to put back exactly what was there.
    explicit ScopedHome(const QString& home)
        : saved_(qgetenv("HOME")), had_(qEnvironmentVariableIsSet("HOME")) {
        qputenv("HOME", QFile::encodeName(home));
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so later
    // tests don't inherit a HOME that points to a deleted folder.
    ~ScopedHome() {
        if (had_) {
            qputenv("HOME", saved_);
        } else {
            qunsetenv("HOME");
        }
    }

private:
    QByteArray saved_;
    // Tells an unset HOME from an empty one. qgetenv returns an empty array for both, so saved_
    // alone would turn "unset" into "set to nothing".
    bool had_;
};

// gtest builds a new fixture for each test, so tests share no folder or settings file. The folder
// is deleted with the fixture, together with whatever load created below it.
class ConfigStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only builds the path. Nothing exists there until a test calls writeFile, and the
    // missing-file test relies on that.
    QString ini() const { return dir.path() + "/Vellora.ini"; }
    // Replaces the whole file, as WriteOnly truncates it. An ASSERT in this helper leaves only the
    // helper: the test is marked as failed but runs on after the call.
    void writeFile(const QByteArray& text) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // The bytes must reach the file before its time is set. A buffered write that arrived
        // later would move the modification time again.
        ASSERT_TRUE(f.flush());
        // QSettings keeps what it read of a file in the process and reads it
        // again only when its size or time changed: a file rewritten within
        // the same second at the same size would be served from that store.
        // Each written file gets a time of its own.
        static int written = 0;
        // The counter is static, so it runs on across all tests of the process: the first file
        // written is dated 00:00:01 on that day, the second 00:00:02, and so on.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(++written),
                                  QFileDevice::FileModificationTime));
    }
    // The order is secondary, then last resort. Neither folder exists yet, but both lie directly
    // below dir, so load can create either as a single missing level.
    ConfigStore::OutputFolderFallbacks fallbacks() const {
        return {dir.path() + "/pictures-output/", dir.path() + "/home-output/"};
    }
};

TEST_F(ConfigStoreTest, MissingFileIsReportedAndNeverCreated) {
    AppConfig config;
    // A value other than the default shows that load leaves the passed config untouched when there
    // is no file. With an empty file the opposite holds: defaults overwrite what the config held.
    config.namePrefix = "kept";
    EXPECT_EQ(ConfigStore::load(config, ini(), fallbacks()), ConfigStore::FileMissing);
    EXPECT_EQ(config.namePrefix, "kept");
    EXPECT_EQ(config.mainResWidth, 3264);
    // Saving needs an existing file too. It reports the missing one instead of creating it, which
    // is why the other tests write at least an empty file before they save.
    EXPECT_EQ(ConfigStore::save(config, ini()), ConfigStore::FileMissing);
    EXPECT_FALSE(QFile::exists(ini()));
    // Load must stop before it handles the output folder, so a missing settings file leaves no
    // fallback folder behind.
    EXPECT_FALSE(QDir(dir.path() + "/pictures-output").exists());
}

// Every stored field survives save + load; each row changes one field to a
// value other than its default.
TEST_F(ConfigStoreTest, RoundTripOverEveryStoredKey) {
    // set and check belong together: set changes one field before saving, and check looks for that
    // same value in a config that was loaded afresh. key is the name expected in the file.
    struct Row {
        const char* key;
        std::function<void(AppConfig&)> set;
        std::function<bool(const AppConfig&)> check;
    };
    // Differs from the folder the loop sets for the other rows. Its parent exists, so load keeps
    // the value and does not turn to a fallback.
    const QString base = dir.path() + "/out/";
    const std::vector<Row> rows = {
        {"MainCamera", [](AppConfig& c) { c.mainCamera = "Cam Ä 1"; },
         [](const AppConfig& c) { return c.mainCamera == "Cam Ä 1"; }},
        {"SubCamera", [](AppConfig& c) { c.subCamera = "Face"; },
         [](const AppConfig& c) { return c.subCamera == "Face"; }},
        {"MainResWidth", [](AppConfig& c) { c.mainResWidth = 1920; },
         [](const AppConfig& c) { return c.mainResWidth == 1920; }},
        {"MainResHeight", [](AppConfig& c) { c.mainResHeight = 1080; },
         [](const AppConfig& c) { return c.mainResHeight == 1080; }},
        {"SubResWidth", [](AppConfig& c) { c.subResWidth = 640; },
         [](const AppConfig& c) { return c.subResWidth == 640; }},
        {"SubResHeight", [](AppConfig& c) { c.subResHeight = 480; },
         [](const AppConfig& c) { return c.subResHeight == 480; }},
        {"MainCompress", [](AppConfig& c) { c.mainCompress = 3; },
         [](const AppConfig& c) { return c.mainCompress == 3; }},
        {"SubCompress", [](AppConfig& c) { c.subCompress = 4; },
         [](const AppConfig& c) { return c.subCompress == 4; }},
        {"WMType", [](AppConfig& c) { c.wmType = 2; },
         [](const AppConfig& c) { return c.wmType == 2; }},
        {"WMContent", [](AppConfig& c) { c.wmContent = "Copy, not original = 1"; },
         [](const AppConfig& c) { return c.wmContent == "Copy, not original = 1"; }},
        {"WMPosition", [](AppConfig& c) { c.wmPosition = 8; },
         [](const AppConfig& c) { return c.wmPosition == 8; }},
        {"WMColorR", [](AppConfig& c) { c.wmColorR = 12; },
         [](const AppConfig& c) { return c.wmColorR == 12; }},
        {"WMColorG", [](AppConfig& c) { c.wmColorG = 34; },
         [](const AppConfig& c) { return c.wmColorG == 34; }},
        {"WMColorB", [](AppConfig& c) { c.wmColorB = 56; },
         [](const AppConfig& c) { return c.wmColorB == 56; }},
        {"WMOpacity", [](AppConfig& c) { c.wmOpacity = 33; },
         [](const AppConfig& c) { return c.wmOpacity == 33; }},
        {"WMWidth", [](AppConfig& c) { c.wmWidth = 321; },
         [](const AppConfig& c) { return c.wmWidth == 321; }},
        {"WMHeight", [](AppConfig& c) { c.wmHeight = 123; },
         [](const AppConfig& c) { return c.wmHeight == 123; }},
        {"WMFontsize", [](AppConfig& c) { c.wmFontSize = 77; },
         [](const AppConfig& c) { return c.wmFontSize == 77; }},
        {"WMImgpath", [](AppConfig& c) { c.wmImgPath = "/tmp/logo one.png"; },
         [](const AppConfig& c) { return c.wmImgPath == "/tmp/logo one.png"; }},
        {"Imagetype", [](AppConfig& c) { c.imageType = 2; },
         [](const AppConfig& c) { return c.imageType == 2; }},
        {"isFristStart", [](AppConfig& c) { c.firstStart = false; },
         [](const AppConfig& c) { return !c.firstStart; }},
        {"Nametype", [](AppConfig& c) { c.nameType = 1; },
         [](const AppConfig& c) { return c.nameType == 1; }},
        {"JPGRate", [](AppConfig& c) { c.jpgRate = 55; },
         [](const AppConfig& c) { return c.jpgRate == 55; }},
        {"DocRotateAngle", [](AppConfig& c) { c.docRotateAngle = 180; },
         [](const AppConfig& c) { return c.docRotateAngle == 180; }},
        {"BaseDir", [base](AppConfig& c) { c.baseDir = base; },
         [base](const AppConfig& c) { return c.baseDir == base; }},
        {"NamePre", [](AppConfig& c) { c.namePrefix = "Scan_"; },
         [](const AppConfig& c) { return c.namePrefix == "Scan_"; }},
        {"AutoCaptureDoc", [](AppConfig& c) { c.autoCaptureDoc = 1; },
         [](const AppConfig& c) { return c.autoCaptureDoc == 1; }},
        {"AutoCaptureBook", [](AppConfig& c) { c.autoCaptureBook = 1; },
         [](const AppConfig& c) { return c.autoCaptureBook == 1; }},
        {"AutoCaptureSettleMs", [](AppConfig& c) { c.autoCaptureSettleMs = 1250; },
         [](const AppConfig& c) { return c.autoCaptureSettleMs == 1250; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Save needs an existing file, and emptying it here removes the keys of the previous row,
        // so a key found below was written by this row's save.
        writeFile("");
        AppConfig written;
        // Replaces the default folder, which lies in the real home of whoever runs the tests,
        // since HOME is not redirected here and load creates a missing output folder. It comes
        // before row.set so that the BaseDir row can still put in its own value.
        written.baseDir = dir.path() + "/";
        row.set(written);
        ASSERT_EQ(ConfigStore::save(written, ini()), ConfigStore::Ok);

        // The key is really in the file under its own name.
        QSettings raw(ini(), QSettings::IniFormat);
        const QStringList keys = raw.allKeys();
        // allKeys returns names with their group, such as "Software/isFristStart", so only the end
        // is compared with the bare key.
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                                [&](const QString& k) { return k.endsWith(row.key); }));

        // A new config starts with the defaults. As each row stored something else, check can
        // succeed only if the value came from the file.
        AppConfig read;
        ASSERT_EQ(ConfigStore::load(read, ini(), fallbacks()), ConfigStore::Ok);
        EXPECT_TRUE(row.check(read));
    }
    // The first-start flag is stored as 1 or 0.
    AppConfig c;
    c.baseDir = dir.path() + "/";
    c.firstStart = true;
    ASSERT_EQ(ConfigStore::save(c, ini()), ConfigStore::Ok);
    // QSettings would write a bool as "true" or "false". Load takes only "1" as a first start, so
    // the flag has to be stored as a number.
    EXPECT_EQ(QSettings(ini(), QSettings::IniFormat).value("Software/isFristStart").toString(),
              "1");
}

// The output-folder line exactly as the file holds it.
QString storedBaseDirLine(const QString& ini) {
    // Reads the raw bytes and not the loaded config, because load turns "~" into the home folder
    // and the tests need to see which of the two forms was stored.
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("BaseDir=")) return QString::fromUtf8(line.trimmed());
    }
    // An unreadable file and a file without the line both give an empty string, which fails the
    // comparisons with "BaseDir=..." in the tests.
    return {};
}

// The shipped file with one line replaced (or removed, when line is empty).
QByteArray shippedWith(const QByteArray& key, const QByteArray& line) {
    QFile f(VELLORA_SHIPPED_INI);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray out;
    bool replaced = false;
    for (const QByteArray& shipped : f.readAll().split('\n')) {
        // The "=" belongs to the comparison, so a longer key that merely begins with the same
        // letters is not replaced.
        if (shipped.startsWith(key + "=")) {
            replaced = true;
            if (!line.isEmpty()) out += line + "\n";
        } else {
            out += shipped + "\n";
        }
    }
    // An empty result means that the shipped file has no such key. Returning the unchanged text
    // instead would let a row pass or fail without having tested its line.
    return replaced ? out : QByteArray();
}

// One key at a time in an otherwise shipped file: a missing or unreadable
// value takes the shipped default, an out-of-range one is clamped or reset,
// each with exactly one problem naming the key, and the file gets the mended
// value with the next save.
TEST_F(ConfigStoreTest, EachKeyIsCheckedWhenRead) {
    struct Row {
        const char* name;
        QByteArray key;
        QByteArray line;  // empty: the key is missing
        // Returns text for numbers and strings alike, so that one table and one comparison serve
        // both kinds of field.
        std::function<QString(const AppConfig&)> field;
        QString expected;
        bool reported;
    };
    // Takes a pointer to an int member and returns a function that reads this member as text: for
    // &AppConfig::jpgRate and a config with quality 90 it gives "90".
    const auto number = [](int AppConfig::*member) {
        return [member](const AppConfig& c) { return QString::number(c.*member); };
    };
    const auto text = [](QString AppConfig::*member) {
        return [member](const AppConfig& c) { return c.*member; };
    };
    // Three kinds of repair are told apart. A number outside a range moves to the nearer end:
    // quality 100000 becomes 100 and -5 becomes 0. An unreadable value takes the default: "abc"
    // becomes 90. A number outside a fixed set is reset: rotation 45 becomes 0. 99999999999 does
    // not fit an int and counts as unreadable, and QSettings splits "1,2" into a list, which is no
    // number either.
    const std::vector<Row> rows = {
        {"quality in range kept", "JPGRate", "JPGRate=0", number(&AppConfig::jpgRate), "0", false},
        {"quality too high clamped", "JPGRate", "JPGRate=100000", number(&AppConfig::jpgRate),
         "100", true},
        {"quality negative clamped", "JPGRate", "JPGRate=-5", number(&AppConfig::jpgRate), "0",
         true},
        {"quality not a number: default", "JPGRate", "JPGRate=abc", number(&AppConfig::jpgRate),
         "90", true},
        {"quality missing: default", "JPGRate", "", number(&AppConfig::jpgRate), "90", true},
        {"image type 99 saves as JPG", "Imagetype", "Imagetype=99", number(&AppConfig::imageType),
         "1", true},
        {"naming type 7 is date and number", "Nametype", "Nametype=7", number(&AppConfig::nameType),
         "2", true},
        {"rotation 270 kept", "DocRotateAngle", "DocRotateAngle=270",
         number(&AppConfig::docRotateAngle), "270", false},
        {"rotation 45 reset", "DocRotateAngle", "DocRotateAngle=45",
         number(&AppConfig::docRotateAngle), "0", true},
        {"rotation at int max reset", "DocRotateAngle", "DocRotateAngle=2147483647",
         number(&AppConfig::docRotateAngle), "0", true},
        {"rotation beyond int: default", "DocRotateAngle", "DocRotateAngle=99999999999",
         number(&AppConfig::docRotateAngle), "0", true},
        {"negative resolution: default", "MainResWidth", "MainResWidth=-640",
         number(&AppConfig::mainResWidth), "3264", true},
        {"zero resolution: default", "SubResHeight", "SubResHeight=0",
         number(&AppConfig::subResHeight), "600", true},
        {"missing resolution: default", "MainResHeight", "", number(&AppConfig::mainResHeight),
         "2448", true},
        {"a list is no number", "SubResWidth", "SubResWidth=1,2", number(&AppConfig::subResWidth),
         "800", true},
        {"colour clamped", "WMColorG", "WMColorG=300", number(&AppConfig::wmColorG), "255", true},
        {"negative picture width clamped", "WMWidth", "WMWidth=-5", number(&AppConfig::wmWidth),
         "0", true},
        {"unknown watermark type: none", "WMType", "WMType=9", number(&AppConfig::wmType), "0",
         true},
        {"position past the list: first", "WMPosition", "WMPosition=9",
         number(&AppConfig::wmPosition), "0", true},
        {"font size clamped", "WMFontsize", "WMFontsize=5000", number(&AppConfig::wmFontSize),
         "200", true},
        {"opacity clamped", "WMOpacity", "WMOpacity=101", number(&AppConfig::wmOpacity), "100",
         true},
        {"compression clamped", "MainCompress", "MainCompress=-1", number(&AppConfig::mainCompress),
         "0", true},
        {"prefix missing: default", "NamePre", "", text(&AppConfig::namePrefix), "IMG", true},
        {"empty prefix kept", "NamePre", "NamePre=", text(&AppConfig::namePrefix), "", false},
        {"prefix leaving the folder: default", "NamePre", "NamePre=../up",
         text(&AppConfig::namePrefix), "IMG", true},
        {"camera name missing: default", "MainCamera", "", text(&AppConfig::mainCamera),
         "Document Camera", true},
        {"watermark text missing: default", "WMContent", "", text(&AppConfig::wmContent), "Tolvan",
         true},
        {"auto capture on kept", "AutoCaptureDoc", "AutoCaptureDoc=1",
         number(&AppConfig::autoCaptureDoc), "1", false},
        {"auto capture 2: off", "AutoCaptureBook", "AutoCaptureBook=2",
         number(&AppConfig::autoCaptureBook), "0", true},
        {"auto capture not a number: off", "AutoCaptureDoc", "AutoCaptureDoc=yes",
         number(&AppConfig::autoCaptureDoc), "0", true},
        {"auto capture missing: off", "AutoCaptureBook", "", number(&AppConfig::autoCaptureBook),
         "0", true},
        {"settle time kept", "AutoCaptureSettleMs", "AutoCaptureSettleMs=200",
         number(&AppConfig::autoCaptureSettleMs), "200", false},
        {"settle time too short clamped", "AutoCaptureSettleMs", "AutoCaptureSettleMs=50",
         number(&AppConfig::autoCaptureSettleMs), "200", true},
        {"settle time too long clamped", "AutoCaptureSettleMs", "AutoCaptureSettleMs=60000",
         number(&AppConfig::autoCaptureSettleMs), "5000", true},
        {"settle time missing: default", "AutoCaptureSettleMs", "",
         number(&AppConfig::autoCaptureSettleMs), "700", true},
        {"first start missing: default", "isFristStart", "",
         [](const AppConfig& c) { return QString::number(c.firstStart); }, "1", true},
    };
    QTemporaryDir home;
    // The shipped file names "~/OutPut/", and load creates that folder, so HOME has to point to a
    // temporary one. user is declared after home and is therefore destroyed first: HOME is
    // restored before the folder goes.
    ScopedHome user(home.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray file = shippedWith(row.key, row.line);
        // Stops when the shipped file lacks the row's key. Otherwise an empty file would be
        // loaded, and the row would fail for a reason that has nothing to do with its value.
        ASSERT_FALSE(file.isEmpty());
        writeFile(file);
        AppConfig c;
        ConfigStore::LoadReport report;
        ASSERT_EQ(ConfigStore::load(c, ini(), fallbacks(), &report), ConfigStore::Ok);
        EXPECT_EQ(row.field(c), row.expected);
        // One bad value is mended in place. Only a file without any settings is moved aside, so
        // the operator's other values survive.
        EXPECT_TRUE(report.setAsidePath.isEmpty());
        if (row.reported) {
            // This has to be an ASSERT, because problems[0] is read next and must exist. The size
            // also shows that mending one key brings no complaint about another.
            ASSERT_EQ(report.problems.size(), 1) << report.problems.join('\n').toStdString();
            EXPECT_TRUE(report.problems[0].contains(QString::fromLatin1(row.key)))
                << report.problems[0].toStdString();
        } else {
            // Covers the rows whose value is legal though unusual, such as quality 0 or an empty
            // prefix: they must pass without a message.
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
        }

        // What is written back is the mended value, and reads back clean.
        ASSERT_EQ(ConfigStore::save(c, ini()), ConfigStore::Ok);
        // The second load checks the file and not just memory: a value mended only in the config
        // would be reported again at every start.
        AppConfig again;
        ConfigStore::LoadReport second;
        ASSERT_EQ(ConfigStore::load(again, ini(), fallbacks(), &second), ConfigStore::Ok);
        EXPECT_EQ(row.field(again), row.expected);
        EXPECT_TRUE(second.problems.isEmpty()) << second.problems.join('\n').toStdString();
    }
}

// Keys the program never writes may be absent without a word.
TEST_F(ConfigStoreTest, ShippedFileReadsWithoutProblems) {
    QTemporaryDir home;
    ScopedHome user(home.path());
    // An empty replacement removes the key. If the shipped file did not hold it, shippedWith would
    // return nothing, and loading an empty file reports every stored key, so the test would fail
    // then as well.
    for (const QByteArray& file : {shippedWith("QrSecondReader", ""), shippedWith("ViceIds", "")}) {
        writeFile(file);
        AppConfig c;
        ConfigStore::LoadReport report;
        ASSERT_EQ(ConfigStore::load(c, ini(), fallbacks(), &report), ConfigStore::Ok);
        EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    }
}

// An empty file is an empty settings file: every key takes its default and
// is reported, the file stays where it is.
TEST_F(ConfigStoreTest, EmptyFileTakesTheDefaults) {
    QTemporaryDir home;
    ScopedHome user(home.path());
    writeFile("");
    AppConfig c;
    // Set away from the defaults 90 and 700, so the checks below show that load writes the
    // defaults into the config and does not just leave old values standing.
    c.jpgRate = 12;
    c.autoCaptureSettleMs = 3000;
    ConfigStore::LoadReport report;
    ASSERT_EQ(ConfigStore::load(c, ini(), fallbacks(), &report), ConfigStore::Ok);
    EXPECT_TRUE(report.setAsidePath.isEmpty());
    // One problem for each stored key, the same 29 that have a row in RoundTripOverEveryStoredKey.
    // A newly stored key that is reported when missing changes this number and needs a row there.
    EXPECT_EQ(report.problems.size(), 29);
    EXPECT_EQ(c.jpgRate, 90);
    EXPECT_EQ(c.autoCaptureSettleMs, 700);
    EXPECT_EQ(c.namePrefix, "IMG");
    EXPECT_EQ(c.mainResWidth, 3264);
    EXPECT_EQ(c.wmOpacity, 80);
    // A missing BaseDir takes the default folder in the home. The fallback folders are used for a
    // key that is present but empty, as OutputFolderFallbacks shows.
    EXPECT_EQ(c.baseDir, home.path() + "/OutPut/");
    EXPECT_TRUE(QFile::exists(ini()));
}

// A file that holds no settings at all is moved aside unchanged, the
// defaults are used and a settings file with them takes its place.
TEST_F(ConfigStoreTest, FileWithoutSettingsIsSetAside) {
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // The binary row passes its length, 18, because its bytes contain zeros. Without the length
    // the array would end before the first zero, after 8 bytes. The last row is a well-formed
    // settings file, but none of its groups and keys belong to this program.
    const Row rows[] = {
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {"prose", "These are my notes.\nNothing to see [here\n"},
        {"another program's settings", "[General]\ngeometry=1,2,3\n[Window]\nstate=max\n"},
    };
    QTemporaryDir home;
    ScopedHome user(home.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a folder of its own, so the search for files moved aside can find only the
        // one from this row.
        QTemporaryDir program;
        const QString path = program.path() + "/Vellora.ini";
        {
            // The block closes the file before load runs, so all the bytes are on disk when load
            // reads and moves it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.bytes);
        }
        AppConfig c;
        c.jpgRate = 12;
        c.namePrefix = "old";
        ConfigStore::LoadReport report;
        ASSERT_EQ(ConfigStore::load(c, path, fallbacks(), &report), ConfigStore::Ok);
        EXPECT_EQ(c.jpgRate, 90);
        EXPECT_EQ(c.namePrefix, "IMG");
        EXPECT_EQ(c.mainResWidth, 3264);
        EXPECT_EQ(c.baseDir, home.path() + "/OutPut/");
        // The file is reported once as a whole. Unlike an empty file, it does not bring a problem
        // for every missing key.
        ASSERT_EQ(report.problems.size(), 1) << report.problems.join('\n').toStdString();

        // Kept beside it, byte for byte, under a name of its own.
        const QStringList aside =
            QDir(program.path()).entryList({"Vellora.ini.bad-*"}, QDir::Files);
        // The new name ends in a part the test cannot predict, so it is looked up by pattern.
        // Exactly one match is needed before aside[0] is used.
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(report.setAsidePath, program.path() + "/" + aside[0]);
        QFile kept(report.setAsidePath);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), row.bytes);

        // The new file reads clean and takes the operator's next change.
        AppConfig again;
        ConfigStore::LoadReport second;
        ASSERT_EQ(ConfigStore::load(again, path, fallbacks(), &second), ConfigStore::Ok);
        EXPECT_TRUE(second.setAsidePath.isEmpty());
        EXPECT_TRUE(second.problems.isEmpty()) << second.problems.join('\n').toStdString();
        // The config holds the full path at this point, yet the new file gets the "~" form, so it
        // stays usable for another user.
        EXPECT_EQ(storedBaseDirLine(path), "BaseDir=~/OutPut/");
        again.jpgRate = 70;
        // Save refuses a file without settings, so its success here also shows that the foreign
        // content has really been replaced.
        ASSERT_EQ(ConfigStore::save(again, path), ConfigStore::Ok);
        AppConfig third;
        ASSERT_EQ(ConfigStore::load(third, path, fallbacks()), ConfigStore::Ok);
        EXPECT_EQ(third.jpgRate, 70);
    }
}

// Saving never replaces a file that holds something other than settings.
TEST_F(ConfigStoreTest, SaveLeavesAForeignFileAlone) {
    // Valid settings syntax, but without anything of this program. Being readable by QSettings is
    // therefore not enough for save to accept a file.
    const QByteArray notes = "[General]\ngeometry=1,2,3\n";
    writeFile(notes);
    AppConfig c;
    c.baseDir = dir.path() + "/";
    // Save answers with the same result as for a file it cannot open. The content is compared as
    // well, since a refusal after a partial write would still have destroyed the notes.
    EXPECT_EQ(ConfigStore::save(c, ini()), ConfigStore::CannotOpen);
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), notes);
}

TEST_F(ConfigStoreTest, StoredValuesAndTheirMeaning) {
    // The second QR reader's setting is only read: saving leaves the file's
    // text (or its absence) as it was.
    struct Row {
        const char* text;
        // Position in the rotation list and not the angle: 90 degrees is entry 1 and 270 is entry
        // 3. The unusable values 45 and "abc" both end at entry 0.
        int rotationEntry;
        bool firstStart;
        int qrSecondReader;
        const char* storedQrSecondReader;  // nullptr: not in the file
        bool extendedModeBar;              // "ExtendedModeBar=1" only
    };
    // Only "1" counts as a first start: "2" and "true" are both read as false. A missing key is
    // different and gives true, as EachKeyIsCheckedWhenRead shows.
    const Row rows[] = {
        {"DocRotateAngle=270\nisFristStart=1\n", 3, true, 0, nullptr, false},
        {"DocRotateAngle=45\nisFristStart=2\nQrSecondReader=1\nExtendedModeBar=1\n", 0, false, 1,
         "1", true},
        {"DocRotateAngle=abc\nisFristStart=true\nQrSecondReader=0\nExtendedModeBar=yes\n", 0, false,
         0, "0", false},
        {"DocRotateAngle=90\nisFristStart=0\n", 1, false, 0, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // BaseDir names a folder that exists, so load has no reason to create one in the real
        // home, which this test does not redirect.
        writeFile(QByteArray("[Software]\nBaseDir=") + QFile::encodeName(dir.path()) + "/\n" +
                  row.text);
        AppConfig c;
        ASSERT_EQ(ConfigStore::load(c, ini(), fallbacks()), ConfigStore::Ok);
        EXPECT_EQ(rotationEntryForAngle(c.docRotateAngle), row.rotationEntry);
        EXPECT_EQ(c.firstStart, row.firstStart);
        EXPECT_EQ(c.qrSecondReader, row.qrSecondReader);
        EXPECT_EQ(c.extendedModeBar, row.extendedModeBar);

        // Turns 0 into 1 and 1 into 0. If save wrote this field, the stored text would change, or
        // the key would appear in the rows that lack it.
        c.qrSecondReader = 1 - c.qrSecondReader;
        ASSERT_EQ(ConfigStore::save(c, ini()), ConfigStore::Ok);
        const QSettings raw(ini(), QSettings::IniFormat);
        EXPECT_EQ(raw.contains("Software/QrSecondReader"), row.storedQrSecondReader != nullptr);
        if (row.storedQrSecondReader != nullptr) {
            EXPECT_EQ(raw.value("Software/QrSecondReader").toString(), row.storedQrSecondReader);
        }
        // An absent key reads as an empty string, so the comparison also covers the rows without
        // this entry. "yes" is not "1" and leaves the mode off.
        EXPECT_EQ(raw.value("Software/ExtendedModeBar").toString() == "1", row.extendedModeBar);
    }
    // Entry 3 stands for 3 * 90 = 270 degrees. Entry 7 lies past the end of the list and falls
    // back to 0.
    EXPECT_EQ(angleForRotationEntry(3), 270);
    EXPECT_EQ(angleForRotationEntry(7), 0);
}

TEST_F(ConfigStoreTest, OutputFolderFallbacks) {
    // Several levels are missing here, while load creates at most the last one. oneLevel below
    // lacks just that last level.
    const QString missingParent = dir.path() + "/no/such/parent/";
    const QString oneLevel = dir.path() + "/new-output/";
    struct Row {
        const char* name;
        QString configured;
        ConfigStore::OutputFolderFallbacks fallbacks;
        QString expected;
    };
    const auto ok = fallbacks();
    // All rows share one folder, so directories created by a row remain for the next ones. The
    // rows that expect a folder to be impossible use paths whose parents no other row creates.
    const std::vector<Row> rows = {
        {"existing folder kept", dir.path() + "/", ok, dir.path() + "/"},
        {"one missing level created", oneLevel, ok, oneLevel},
        // The operator's folder is never replaced by another one.
        {"parent missing: kept", missingParent, ok, missingParent},
        {"empty value: secondary", "", ok, ok.secondary},
        {"empty, secondary impossible: last resort",
         "",
         {dir.path() + "/also/missing/", ok.lastResort},
         ok.lastResort},
        {"empty, nothing possible: last resort kept anyway",
         "",
         {dir.path() + "/x/y/", dir.path() + "/p/q/"},
         dir.path() + "/p/q/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile("[Software]\nBaseDir=" + QFile::encodeName(row.configured) + "\n");
        AppConfig c;
        ASSERT_EQ(ConfigStore::load(c, ini(), row.fallbacks), ConfigStore::Ok);
        EXPECT_EQ(c.baseDir, row.expected);
        // These two results name folders whose parents are missing. Load returns them without
        // creating them, so only the other rows can expect an existing folder.
        if (row.expected != dir.path() + "/p/q/" && row.expected != missingParent) {
            EXPECT_TRUE(QDir(c.baseDir).exists());
        }
    }
}

// One program folder with the shipped file, used by two users in turn: each
// gets the OutPut folder in their own home, and saving other settings keeps
// the file's home-relative text.
TEST_F(ConfigStoreTest, ShippedOutputFolderIsInTheHomeOfWhoeverRunsTheProgram) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("program"));
    const QString ini = dir.path() + "/program/Vellora.ini";
    ASSERT_TRUE(QFile::copy(VELLORA_SHIPPED_INI, ini));
    // QFile::copy also copies the permissions. A shipped file that is read-only in the source tree
    // would give a copy that save cannot write.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    // Precondition for the rest of the test: with a fixed path in the shipped file, both users
    // would get the same folder.
    ASSERT_EQ(storedBaseDirLine(ini), "BaseDir=~/OutPut/");

    QTemporaryDir homeA;
    QTemporaryDir homeB;
    // Pointers, because a QTemporaryDir cannot be copied. Both homes stay alive after the loop, as
    // homeA is used once more below.
    for (const QTemporaryDir* home : {&homeA, &homeB}) {
        SCOPED_TRACE(home->path().toStdString());
        ScopedHome user(home->path());
        const QString expected = home->path() + "/OutPut/";
        // The default folder is worked out from HOME when the config is constructed, so HOME has
        // to be set before any AppConfig is made.
        EXPECT_EQ(AppConfig().baseDir, expected);

        AppConfig c;
        ASSERT_EQ(ConfigStore::load(c, ini, fallbacks()), ConfigStore::Ok);
        EXPECT_EQ(c.baseDir, expected);
        EXPECT_TRUE(QDir(expected).exists());

        // The folder's random name gives each user a different prefix. The value left by the first
        // user therefore can't pass for the second one's save.
        c.namePrefix = QFileInfo(home->path()).fileName();
        ASSERT_EQ(ConfigStore::save(c, ini), ConfigStore::Ok);
        EXPECT_EQ(storedBaseDirLine(ini), "BaseDir=~/OutPut/");
        AppConfig again;
        ASSERT_EQ(ConfigStore::load(again, ini, fallbacks()), ConfigStore::Ok);
        EXPECT_EQ(again.namePrefix, c.namePrefix);
        EXPECT_EQ(again.baseDir, expected);
    }

    // A folder the user chooses is stored as it is.
    ScopedHome user(homeA.path());
    AppConfig c;
    ASSERT_EQ(ConfigStore::load(c, ini, fallbacks()), ConfigStore::Ok);
    // Lies outside the home, so there is nothing that could be shortened to "~". Save stores the
    // path although the folder does not exist yet.
    c.baseDir = dir.path() + "/chosen/";
    ASSERT_EQ(ConfigStore::save(c, ini), ConfigStore::Ok);
    EXPECT_EQ(storedBaseDirLine(ini), "BaseDir=" + dir.path() + "/chosen/");
}

// Home-relative values in the file and what they name.
TEST_F(ConfigStoreTest, HomeRelativeOutputFolder) {
    QTemporaryDir home;
    ScopedHome user(home.path());
    ASSERT_TRUE(QDir(home.path()).mkdir("Scans"));
    struct Row {
        QString stored;
        QString expected;
    };
    // "~" is replaced only at the start of the value, and the rest is kept as written: "~/Scans"
    // comes back without a slash at the end, "~/OutPut/" with one.
    const std::vector<Row> rows = {
        {"~/OutPut/", home.path() + "/OutPut/"},
        {"~/Scans", home.path() + "/Scans"},
        {"~", home.path()},
        // A "~" elsewhere in the path is an ordinary character.
        {dir.path() + "/~/", dir.path() + "/~/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored.toStdString());
        writeFile("[Software]\nBaseDir=" + QFile::encodeName(row.stored) + "\n");
        AppConfig c;
        ASSERT_EQ(ConfigStore::load(c, ini(), fallbacks()), ConfigStore::Ok);
        EXPECT_EQ(c.baseDir, row.expected);
    }
}

TEST_F(ConfigStoreTest, UnwritableFileIsNotReportedAsSaved) {
    // A folder where the file should be: it exists but cannot be written.
    ASSERT_TRUE(QDir().mkdir(ini()));
    AppConfig c;
    // Save has to notice that it cannot write and must not return Ok. A folder in the file's place
    // also stops root, whom missing write permission would not.
    EXPECT_EQ(ConfigStore::save(c, ini()), ConfigStore::CannotOpen);
}

}  // namespace
