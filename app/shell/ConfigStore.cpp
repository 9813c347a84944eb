// INI persistence of AppConfig through QSettings.
#include "ConfigStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ConfigStore {
namespace {

// The stored keys in the order they are read. A field is either text or a
// number; the first-start flag is stored as 1 or 0 and written last. A
// read-only key is set by hand in the file and never written by the program,
// so saving leaves it as the user wrote it (or absent).
struct StoredKey {
    const char* key;
    QString AppConfig::*text;
    int AppConfig::*number;
    bool readOnly = false;
};

const StoredKey kKeys[] = {
    {"/Camera/MainCamera", &AppConfig::mainCamera, nullptr},
    {"/Camera/SubCamera", &AppConfig::subCamera, nullptr},
    {"/Camera/MainResWidth", nullptr, &AppConfig::mainResWidth},
    {"/Camera/MainResHeight", nullptr, &AppConfig::mainResHeight},
    {"/Camera/SubResWidth", nullptr, &AppConfig::subResWidth},
    {"/Camera/SubResHeight", nullptr, &AppConfig::subResHeight},
    {"/Camera/MainCompress", nullptr, &AppConfig::mainCompress},
    {"/Camera/SubCompress", nullptr, &AppConfig::subCompress},
    {"/WaterMark/WMType", nullptr, &AppConfig::wmType},
    {"/WaterMark/WMContent", &AppConfig::wmContent, nullptr},
    {"/WaterMark/WMPosition", nullptr, &AppConfig::wmPosition},
    {"/WaterMark/WMColorR", nullptr, &AppConfig::wmColorR},
    {"/WaterMark/WMColorG", nullptr, &AppConfig::wmColorG},
    {"/WaterMark/WMColorB", nullptr, &AppConfig::wmColorB},
    {"/WaterMark/WMOpacity", nullptr, &AppConfig::wmOpacity},
    {"/WaterMark/WMWidth", nullptr, &AppConfig::wmWidth},
    {"/WaterMark/WMHeight", nullptr, &AppConfig::wmHeight},
    {"/WaterMark/WMFontsize", nullptr, &AppConfig::wmFontSize},
    {"/WaterMark/WMImgpath", &AppConfig::wmImgPath, nullptr},
    {"/Software/Imagetype", nullptr, &AppConfig::imageType},
    {"/Software/isFristStart", nullptr, nullptr},
    {"/Software/Nametype", nullptr, &AppConfig::nameType},
    {"/Software/JPGRate", nullptr, &AppConfig::jpgRate},
    {"/Software/DocRotateAngle", nullptr, &AppConfig::docRotateAngle},
    {"/Software/BaseDir", &AppConfig::baseDir, nullptr},
    {"/Software/NamePre", &AppConfig::namePrefix, nullptr},
    {"/Software/QrSecondReader", nullptr, &AppConfig::qrSecondReader, true},
};
const QString kFirstStartKey = QStringLiteral("/Software/isFristStart");

const QString kBaseDirKey = QStringLiteral("/Software/BaseDir");
// Set by hand, never written; absent, the built-in list stays. An unquoted
// text with commas reads as a list of texts.
const QString kViceIdsKey = QStringLiteral("/Camera/ViceIds");
// Set by hand, never written: 1 shows the mode bar's extended controls (the
// face-match box, the portrait tile and its boxes); anything else hides them.
const QString kExtendedModeBarKey = QStringLiteral("/Software/ExtendedModeBar");

// "~" and "~/..." name the home of the user who runs the program, so one
// shipped file gives every user a folder of their own.
bool isHomeRelative(const QString& path) {
    return path == QLatin1String("~") || path.startsWith(QLatin1String("~/"));
}

QString expandHome(const QString& path) {
    if (!isHomeRelative(path)) return path;
    QString home = QDir::homePath();
    if (home.endsWith(QLatin1Char('/'))) home.chop(1);
    return home + path.mid(1);
}

// The text to store for the output folder: the file's home-relative text as
// long as it still names the folder in use, else the folder itself.
QString baseDirToStore(const QSettings& ini, const QString& baseDir) {
    const QString stored = ini.value(kBaseDirKey).toString();
    if (isHomeRelative(stored) && QDir::cleanPath(expandHome(stored)) == QDir::cleanPath(baseDir)) {
        return stored;
    }
    return baseDir;
}

// Creates one folder level; true when it exists afterwards.
bool ensureFolder(const QString& path) {
    if (path.isEmpty()) return false;
    if (QFileInfo(path).isDir()) return true;
    return QDir().mkdir(path);
}

void validateBaseDir(AppConfig& config, const OutputFolderFallbacks& fallbacks) {
    // A folder the operator chose stays chosen even when it cannot be made
    // now (an unplugged drive): saves then say why they fail, and the next
    // write of the settings keeps the operator's value. Only an empty value
    // takes the fallbacks.
    if (!config.baseDir.isEmpty()) {
        ensureFolder(config.baseDir);
        return;
    }
    config.baseDir = fallbacks.secondary;
    if (ensureFolder(config.baseDir)) return;
    config.baseDir = fallbacks.lastResort;
    ensureFolder(config.baseDir);
}

}  // namespace

QString defaultPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Vellora.ini");
}

int load(AppConfig& config, const QString& path, const OutputFolderFallbacks& fallbacks) {
    if (!QFileInfo(path).isFile()) return FileMissing;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError) return CannotOpen;

    for (const StoredKey& k : kKeys) {
        // Missing keys read as empty text, which converts to 0.
        const QVariant value = ini.value(QLatin1String(k.key), QString());
        if (k.text) {
            config.*k.text = value.toString();
        } else if (k.number) {
            config.*k.number = value.toInt();
        } else {
            config.firstStart = value.toInt() == 1;
        }
    }
    const QVariant viceIds = ini.value(kViceIdsKey);
    if (viceIds.isValid()) config.viceIds = viceIds.toStringList().join(QLatin1Char(','));
    config.extendedModeBar = ini.value(kExtendedModeBarKey).toString() == QLatin1String("1");
    config.baseDir = expandHome(config.baseDir);
    validateBaseDir(config, fallbacks);
    return Ok;
}

int save(const AppConfig& config, const QString& path) {
    if (!QFileInfo::exists(path)) return FileMissing;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError) return CannotOpen;

    const QString baseDir = baseDirToStore(ini, config.baseDir);
    for (const StoredKey& k : kKeys) {
        if (k.readOnly) continue;
        if (k.text == &AppConfig::baseDir) {
            ini.setValue(QLatin1String(k.key), baseDir);
        } else if (k.text) {
            ini.setValue(QLatin1String(k.key), config.*k.text);
        } else if (k.number) {
            ini.setValue(QLatin1String(k.key), config.*k.number);
        }
    }
    ini.setValue(kFirstStartKey, config.firstStart ? 1 : 0);

    // A write that did not reach the disk is reported, not passed off as saved.
    ini.sync();
    return ini.status() == QSettings::NoError ? Ok : CannotOpen;
}

}  // namespace ConfigStore
