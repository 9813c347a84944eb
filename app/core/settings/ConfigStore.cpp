// INI persistence of AppConfig through QSettings.
#include "ConfigStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <limits>

#include "ImageNaming.h"

namespace ConfigStore {
namespace {

// Which numbers a key accepts, and what becomes of another one: clamped into
// [minimum, maximum], replaced by the shipped default, or replaced by the
// value the program already treats it as (so that mending the file changes
// nothing the operator sees).
struct Range {
    enum Fix { Clamp, Default, Value };
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
    // Accepted values are minimum + k * step.
    int step = 1;
    Fix fix = Clamp;
    int value = 0;
};

constexpr Range clampTo(int minimum, int maximum) {
    return {minimum, maximum, 1, Range::Clamp, 0};
}
constexpr Range orDefault(int minimum, int maximum) {
    return {minimum, maximum, 1, Range::Default, 0};
}
constexpr Range orValue(int value, int minimum, int maximum, int step = 1) {
    return {minimum, maximum, step, Range::Value, value};
}

// The stored keys in the order they are read. A field is either text or a
// number; the first-start flag is stored as 1 or 0 and written last. A
// read-only key is set by hand in the file and never written by the program,
// so saving leaves it as the user wrote it (or absent, which is no fault).
struct StoredKey {
    const char* key;
    QString AppConfig::*text;
    int AppConfig::*number;
    Range range = Range();
    bool readOnly = false;
    // Text that is read but not accepted takes the default.
    bool (*acceptsText)(const QString&) = nullptr;
};

const StoredKey kKeys[] = {
    {"/Camera/MainCamera", &AppConfig::mainCamera, nullptr},
    {"/Camera/SubCamera", &AppConfig::subCamera, nullptr},
    {"/Camera/MainResWidth", nullptr, &AppConfig::mainResWidth, orDefault(1, 16384)},
    {"/Camera/MainResHeight", nullptr, &AppConfig::mainResHeight, orDefault(1, 16384)},
    {"/Camera/SubResWidth", nullptr, &AppConfig::subResWidth, orDefault(1, 16384)},
    {"/Camera/SubResHeight", nullptr, &AppConfig::subResHeight, orDefault(1, 16384)},
    {"/Camera/MainCompress", nullptr, &AppConfig::mainCompress, clampTo(0, 100)},
    {"/Camera/SubCompress", nullptr, &AppConfig::subCompress, clampTo(0, 100)},
    // None, date and time, text, picture.
    {"/WaterMark/WMType", nullptr, &AppConfig::wmType, orDefault(0, 3)},
    {"/WaterMark/WMContent", &AppConfig::wmContent, nullptr},
    // The nine entries of the position list.
    {"/WaterMark/WMPosition", nullptr, &AppConfig::wmPosition, orDefault(0, 8)},
    {"/WaterMark/WMColorR", nullptr, &AppConfig::wmColorR, clampTo(0, 255)},
    {"/WaterMark/WMColorG", nullptr, &AppConfig::wmColorG, clampTo(0, 255)},
    {"/WaterMark/WMColorB", nullptr, &AppConfig::wmColorB, clampTo(0, 255)},
    // The ranges of the opacity slider and the size and font spin boxes.
    {"/WaterMark/WMOpacity", nullptr, &AppConfig::wmOpacity, clampTo(0, 100)},
    {"/WaterMark/WMWidth", nullptr, &AppConfig::wmWidth, clampTo(0, 800)},
    {"/WaterMark/WMHeight", nullptr, &AppConfig::wmHeight, clampTo(0, 800)},
    {"/WaterMark/WMFontsize", nullptr, &AppConfig::wmFontSize, clampTo(0, 200)},
    {"/WaterMark/WMImgpath", &AppConfig::wmImgPath, nullptr},
    // The namer saves an unknown image type as JPG and an unknown naming
    // type by date and number.
    {"/Software/Imagetype", nullptr, &AppConfig::imageType, orValue(1, 0, 4)},
    {"/Software/isFristStart", nullptr, nullptr},
    {"/Software/Nametype", nullptr, &AppConfig::nameType, orValue(2, 0, 2)},
    {"/Software/JPGRate", nullptr, &AppConfig::jpgRate, clampTo(0, 100)},
    // Any angle but the four of the list selects its first entry.
    {"/Software/DocRotateAngle", nullptr, &AppConfig::docRotateAngle, orValue(0, 0, 270, 90)},
    {"/Software/BaseDir", &AppConfig::baseDir, nullptr},
    {"/Software/NamePre", &AppConfig::namePrefix, nullptr, Range(), false, &IsSafeNamePrefix},
    // Check boxes: anything but 0 or 1 leaves hands-free capture off.
    {"/Software/AutoCaptureDoc", nullptr, &AppConfig::autoCaptureDoc, orDefault(0, 1)},
    {"/Software/AutoCaptureBook", nullptr, &AppConfig::autoCaptureBook, orDefault(0, 1)},
    // Shorter than 0.2 s takes pages still being laid down; longer than 5 s
    // is no longer hands-free.
    {"/Software/AutoCaptureSettleMs", nullptr, &AppConfig::autoCaptureSettleMs, clampTo(200, 5000)},
    {"/Software/QrSecondReader", nullptr, &AppConfig::qrSecondReader, Range(), true},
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

// The shipped default of a stored field.
QString defaultText(const StoredKey& k) {
    const AppConfig defaults;
    return defaults.*k.text;
}
int defaultNumber(const StoredKey& k) {
    const AppConfig defaults;
    return defaults.*k.number;
}

// Any of the program's keys, including those only ever set by hand.
bool holdsStoredKey(const QSettings& ini) {
    for (const StoredKey& k : kKeys) {
        if (ini.contains(QLatin1String(k.key))) return true;
    }
    return ini.contains(kViceIdsKey) || ini.contains(kExtendedModeBarKey);
}

// Nothing but white space (or nothing at all).
bool isBlankFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 kLongest = 64 * 1024;
    if (file.size() > kLongest) return false;
    return file.read(kLongest).trimmed().isEmpty();
}

// Something other than settings: none of the program's keys, and more than
// white space. An empty file is an empty settings file.
bool isForeign(const QSettings& ini, const QString& path) {
    return !holdsStoredKey(ini) && !isBlankFile(path);
}

// The text of a value as the file holds it, for the log.
QString shownValue(const QVariant& value) {
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QString rangeText(const Range& range) {
    QString text = QStringLiteral("%1..%2").arg(range.minimum).arg(range.maximum);
    if (range.step > 1) text += QStringLiteral(" in steps of %1").arg(range.step);
    return text;
}

bool inRange(const Range& range, int n) {
    if (n < range.minimum || n > range.maximum) return false;
    return range.step <= 1 || (n - range.minimum) % range.step == 0;
}

int fixedNumber(const StoredKey& k, int n) {
    switch (k.range.fix) {
        case Range::Clamp:
            return qBound(k.range.minimum, n, k.range.maximum);
        case Range::Default:
            return defaultNumber(k);
        case Range::Value:
            break;
    }
    return k.range.value;
}

// The stored keys into config, each checked; what was wrong goes to problems.
void readKeys(const QSettings& ini, AppConfig& config, QStringList& problems) {
    for (const StoredKey& k : kKeys) {
        const QString name = QLatin1String(k.key);
        const bool firstStart = !k.text && !k.number;
        if (!ini.contains(name)) {
            if (k.readOnly) continue;
            if (firstStart) {
                config.firstStart = AppConfig().firstStart;
                problems << QStringLiteral("Settings: %1 is missing; the default %2 is used")
                                .arg(name)
                                .arg(config.firstStart ? 1 : 0);
            } else if (k.text) {
                config.*k.text = defaultText(k);
                problems << QStringLiteral("Settings: %1 is missing; the default \"%2\" is used")
                                .arg(name, config.*k.text);
            } else {
                config.*k.number = defaultNumber(k);
                problems << QStringLiteral("Settings: %1 is missing; the default %2 is used")
                                .arg(name)
                                .arg(config.*k.number);
            }
            continue;
        }
        const QVariant value = ini.value(name);
        // A text with an unquoted comma reads as a list, "@..." as another
        // type: neither is a value the program wrote. (Values this process
        // wrote itself come back with their own type, an int for a number.)
        const bool isText =
            value.userType() != QMetaType::QStringList && value.canConvert<QString>();
        if (firstStart) {
            config.firstStart = isText && value.toString().toInt() == 1;
        } else if (k.text) {
            const QString text = value.toString();
            if (isText && (!k.acceptsText || k.acceptsText(text))) {
                config.*k.text = text;
            } else {
                config.*k.text = defaultText(k);
                problems << QStringLiteral(
                                "Settings: %1=%2 cannot be used; the default \"%3\" is used")
                                .arg(name, shownValue(value), config.*k.text);
            }
        } else {
            bool ok = false;
            const int n = isText ? value.toString().trimmed().toInt(&ok) : 0;
            if (!ok) {
                config.*k.number = defaultNumber(k);
                problems << QStringLiteral(
                                "Settings: %1=%2 is not a number; the default %3 is used")
                                .arg(name, shownValue(value))
                                .arg(config.*k.number);
            } else if (!inRange(k.range, n)) {
                config.*k.number = fixedNumber(k, n);
                problems << QStringLiteral("Settings: %1=%2 is outside %3; %4 is used")
                                .arg(name)
                                .arg(n)
                                .arg(rangeText(k.range))
                                .arg(config.*k.number);
            } else {
                config.*k.number = n;
            }
        }
    }
}

// Every stored field back to its shipped default.
void useDefaults(AppConfig& config) {
    const AppConfig defaults;
    for (const StoredKey& k : kKeys) {
        if (k.text) {
            config.*k.text = defaults.*k.text;
        } else if (k.number) {
            config.*k.number = defaults.*k.number;
        }
    }
    config.firstStart = defaults.firstStart;
    config.viceIds = defaults.viceIds;
    config.extendedModeBar = defaults.extendedModeBar;
}

// A free name beside path for a file that is moved aside.
QString setAsideName(const QString& path) {
    const QString base = path + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
        candidate = base + QLatin1Char('-') + QString::number(n);
    }
    return candidate;
}

// The shipped output folder, as the shipped file holds it.
const QString kShippedBaseDir = QStringLiteral("~/OutPut/");

// Moves a file that holds no settings aside and puts a file with the
// defaults in its place, so that the operator's next changes are kept.
bool setAside(const QString& path, LoadReport& report) {
    const QString target = setAsideName(path);
    if (!QFile::rename(path, target)) {
        report.problems << QStringLiteral(
                               "Settings: %1 holds no settings and cannot be moved aside; the "
                               "defaults are used")
                               .arg(path);
        return false;
    }
    report.setAsidePath = target;
    report.problems
        << QStringLiteral(
               "Settings: %1 holds no settings; it is kept as %2 and the defaults are used")
               .arg(path, target);
    QFile fresh(path);
    if (!fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    fresh.close();
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(kBaseDirKey, kShippedBaseDir);
    }
    AppConfig defaults;
    defaults.baseDir = expandHome(kShippedBaseDir);
    save(defaults, path);
    return true;
}

}  // namespace

QString defaultPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Vellora.ini");
}

int load(AppConfig& config, const QString& path, const OutputFolderFallbacks& fallbacks,
         LoadReport* report) {
    if (!QFileInfo(path).isFile()) return FileMissing;
    LoadReport scratch;
    LoadReport& found = report ? *report : scratch;
    found = LoadReport();

    bool foreign = false;
    {
        QSettings ini(path, QSettings::IniFormat);
        if (ini.status() == QSettings::AccessError) return CannotOpen;
        foreign = isForeign(ini, path);
        if (!foreign) {
            readKeys(ini, config, found.problems);
            if (ini.status() == QSettings::FormatError) {
                found.problems
                    << QStringLiteral(
                           "Settings: %1 has lines that are not settings; they are ignored")
                           .arg(path);
            }
            const QVariant viceIds = ini.value(kViceIdsKey);
            if (viceIds.isValid()) config.viceIds = viceIds.toStringList().join(QLatin1Char(','));
            config.extendedModeBar =
                ini.value(kExtendedModeBarKey).toString() == QLatin1String("1");
        }
    }
    int result = Ok;
    if (foreign) {
        useDefaults(config);
        if (!setAside(path, found)) result = CannotOpen;
    }
    config.baseDir = expandHome(config.baseDir);
    validateBaseDir(config, fallbacks);
    return result;
}

int save(const AppConfig& config, const QString& path) {
    if (!QFileInfo::exists(path)) return FileMissing;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError) return CannotOpen;
    // Writing would replace whatever the file holds by the settings.
    if (isForeign(ini, path)) return CannotOpen;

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
