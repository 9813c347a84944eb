// Settings file: round trip, missing keys, missing file, output-folder fallbacks,
// and the shipped output folder in the home of whoever runs the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "ConfigStore.h"
#include "qt_test_support.h"

namespace {

class ConfigStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini() const { return dir.path() + "/Vellora.ini"; }
    void writeFile(const QByteArray& text) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    ConfigStore::OutputFolderFallbacks fallbacks() const {
        return {dir.path() + "/pictures-output/", dir.path() + "/home-output/"};
    }
};

TEST_F(ConfigStoreTest, MissingFileIsReportedAndNeverCreated) {
    AppConfig config;
    config.namePrefix = "kept";
    EXPECT_EQ(ConfigStore::load(config, ini(), fallbacks()), ConfigStore::FileMissing);
    EXPECT_EQ(config.namePrefix, "kept");
    EXPECT_EQ(config.mainResWidth, 3264);
    EXPECT_EQ(ConfigStore::save(config, ini()), ConfigStore::FileMissing);
    EXPECT_FALSE(QFile::exists(ini()));
    EXPECT_FALSE(QDir(dir.path() + "/pictures-output").exists());
}

// Every stored field survives save + load; each row changes one field to a
// value other than its default.
TEST_F(ConfigStoreTest, RoundTripOverEveryStoredKey) {
    struct Row {
        const char* key;
        std::function<void(AppConfig&)> set;
        std::function<bool(const AppConfig&)> check;
    };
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        writeFile("");
        AppConfig written;
        written.baseDir = dir.path() + "/";
        row.set(written);
        ASSERT_EQ(ConfigStore::save(written, ini()), ConfigStore::Ok);

        // The key is really in the file under its own name.
        QSettings raw(ini(), QSettings::IniFormat);
        const QStringList keys = raw.allKeys();
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                                [&](const QString& k) { return k.endsWith(row.key); }));

        AppConfig read;
        ASSERT_EQ(ConfigStore::load(read, ini(), fallbacks()), ConfigStore::Ok);
        EXPECT_TRUE(row.check(read));
    }
    // The first-start flag is stored as 1 or 0.
    AppConfig c;
    c.baseDir = dir.path() + "/";
    c.firstStart = true;
    ASSERT_EQ(ConfigStore::save(c, ini()), ConfigStore::Ok);
    EXPECT_EQ(QSettings(ini(), QSettings::IniFormat).value("Software/isFristStart").toString(),
              "1");
}

TEST_F(ConfigStoreTest, FileWithOnlySoftwareKeysEmptiesTheOthers) {
    writeFile(
        "[Software]\nImagetype=1\nisFristStart=0\nNametype=2\nJPGRate=70\nDocRotateAngle="
        "90\nBaseDir=" +
        QFile::encodeName(dir.path()) + "/\nNamePre=DOC\n");
    AppConfig c;
    ASSERT_EQ(ConfigStore::load(c, ini(), fallbacks()), ConfigStore::Ok);
    EXPECT_EQ(c.mainCamera, "");
    EXPECT_EQ(c.subCamera, "");
    EXPECT_EQ(c.mainResWidth, 0);
    EXPECT_EQ(c.subResHeight, 0);
    EXPECT_EQ(c.wmColorR, 0);
    EXPECT_EQ(c.wmOpacity, 0);
    EXPECT_EQ(c.wmFontSize, 0);
    EXPECT_EQ(c.wmContent, "");
    EXPECT_EQ(c.imageType, 1);
    EXPECT_EQ(c.nameType, 2);
    EXPECT_EQ(c.jpgRate, 70);
    EXPECT_EQ(c.namePrefix, "DOC");
    EXPECT_FALSE(c.firstStart);
    // Fields that are never stored keep their defaults.
    EXPECT_EQ(c.productName, "Kestrava");
    EXPECT_EQ(c.pseudoResWidth, 4472);
}

TEST_F(ConfigStoreTest, StoredValuesAndTheirMeaning) {
    // The second QR reader's setting is only read: saving leaves the file's
    // text (or its absence) as it was.
    struct Row {
        const char* text;
        int rotationEntry;
        bool firstStart;
        int qrSecondReader;
        const char* storedQrSecondReader;  // nullptr: not in the file
        bool extendedModeBar;                // "ExtendedModeBar=1" only
    };
    const Row rows[] = {
        {"DocRotateAngle=270\nisFristStart=1\n", 3, true, 0, nullptr, false},
        {"DocRotateAngle=45\nisFristStart=2\nQrSecondReader=1\nExtendedModeBar=1\n", 0, false, 1, "1", true},
        {"DocRotateAngle=abc\nisFristStart=true\nQrSecondReader=0\nExtendedModeBar=yes\n", 0, false, 0, "0",
         false},
        {"DocRotateAngle=90\nisFristStart=0\n", 1, false, 0, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        writeFile(QByteArray("[Software]\nBaseDir=") + QFile::encodeName(dir.path()) + "/\n" +
                  row.text);
        AppConfig c;
        ASSERT_EQ(ConfigStore::load(c, ini(), fallbacks()), ConfigStore::Ok);
        EXPECT_EQ(rotationEntryForAngle(c.docRotateAngle), row.rotationEntry);
        EXPECT_EQ(c.firstStart, row.firstStart);
        EXPECT_EQ(c.qrSecondReader, row.qrSecondReader);
        EXPECT_EQ(c.extendedModeBar, row.extendedModeBar);

        c.qrSecondReader = 1 - c.qrSecondReader;
        ASSERT_EQ(ConfigStore::save(c, ini()), ConfigStore::Ok);
        const QSettings raw(ini(), QSettings::IniFormat);
        EXPECT_EQ(raw.contains("Software/QrSecondReader"), row.storedQrSecondReader != nullptr);
        if (row.storedQrSecondReader != nullptr) {
            EXPECT_EQ(raw.value("Software/QrSecondReader").toString(), row.storedQrSecondReader);
        }
        EXPECT_EQ(raw.value("Software/ExtendedModeBar").toString() == "1", row.extendedModeBar);
    }
    EXPECT_EQ(angleForRotationEntry(3), 270);
    EXPECT_EQ(angleForRotationEntry(7), 0);
}

TEST_F(ConfigStoreTest, OutputFolderFallbacks) {
    const QString missingParent = dir.path() + "/no/such/parent/";
    const QString oneLevel = dir.path() + "/new-output/";
    struct Row {
        const char* name;
        QString configured;
        ConfigStore::OutputFolderFallbacks fallbacks;
        QString expected;
    };
    const auto ok = fallbacks();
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
        if (row.expected != dir.path() + "/p/q/" && row.expected != missingParent) {
            EXPECT_TRUE(QDir(c.baseDir).exists());
        }
    }
}

// Sets HOME for one scope and restores it afterwards.
class ScopedHome {
public:
    explicit ScopedHome(const QString& home)
        : saved_(qgetenv("HOME")), had_(qEnvironmentVariableIsSet("HOME")) {
        qputenv("HOME", QFile::encodeName(home));
    }
    ~ScopedHome() {
        if (had_) {
            qputenv("HOME", saved_);
        } else {
            qunsetenv("HOME");
        }
    }

private:
    QByteArray saved_;
    bool had_;
};

// The output-folder line exactly as the file holds it.
QString storedBaseDirLine(const QString& ini) {
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("BaseDir=")) return QString::fromUtf8(line.trimmed());
    }
    return {};
}

// One program folder with the shipped file, used by two users in turn: each
// gets the OutPut folder in their own home, and saving other settings keeps
// the file's home-relative text.
TEST_F(ConfigStoreTest, ShippedOutputFolderIsInTheHomeOfWhoeverRunsTheProgram) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("program"));
    const QString ini = dir.path() + "/program/Vellora.ini";
    ASSERT_TRUE(QFile::copy(VELLORA_SHIPPED_INI, ini));
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(storedBaseDirLine(ini), "BaseDir=~/OutPut/");

    QTemporaryDir homeA;
    QTemporaryDir homeB;
    for (const QTemporaryDir* home : {&homeA, &homeB}) {
        SCOPED_TRACE(home->path().toStdString());
        ScopedHome user(home->path());
        const QString expected = home->path() + "/OutPut/";
        EXPECT_EQ(AppConfig().baseDir, expected);

        AppConfig c;
        ASSERT_EQ(ConfigStore::load(c, ini, fallbacks()), ConfigStore::Ok);
        EXPECT_EQ(c.baseDir, expected);
        EXPECT_TRUE(QDir(expected).exists());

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
    EXPECT_EQ(ConfigStore::save(c, ini()), ConfigStore::CannotOpen);
}

}  // namespace
