// Language value → translation file table, and the native per-user setting.
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>

namespace Language {

// The rows are tried in turn and the match is case-sensitive: "German" gives "German.qm", while
// "german" runs past the last row and gets "en_us.qm". The caller therefore gets a file name for
// whatever value is stored.
QString translationFile(const QString& value) {
    static const struct {
        const char* value;
        const char* file;
    } kTable[] = {
        {"English", "en_us.qm"},     {"French", "french.qm"},   {"TrdChina", "trd_cn.qm"},
        {"German", "German.qm"},     {"Spanish", "Spanish.qm"}, {"Italian", "Italian.qm"},
        {"Japanese", "Japanese.qm"}, {"Russian", "Russian.qm"}, {"SChina", "zh_cn.qm"},
    };
    for (const auto& row : kTable) {
        if (value == QLatin1String(row.value)) return QLatin1String(row.file);
    }
    return QStringLiteral("en_us.qm");
}

QString storedValue() {
    // Only an organization name is given, so the value belongs to no particular application. Qt
    // looks in the user's settings first and falls back to the system-wide ones when the key is
    // absent there.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrava"));
    return settings.value(QStringLiteral("Language"), QString()).toString();
}

void store(const QString& value) {
    // Format, scope and name must stay the same as in storedValue(), or the value written here
    // would not be read back. The change is written out at the latest when the local object is
    // destroyed.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrava"));
    settings.setValue(QStringLiteral("Language"), value);
}

QString translationPath(const QString& programDir, const QString& value) {
    return programDir + QStringLiteral("/Language/") + translationFile(value);
}

QString qtTranslationName(const QString& value) {
    // English has no row because the toolkit's built-in texts are English already. A language
    // added to the table in translationFile() needs a row here too, or Qt's own dialogs stay
    // English beside the translated program.
    static const struct {
        const char* value;
        const char* locale;
    } kTable[] = {
        {"French", "fr"},  {"TrdChina", "zh_TW"}, {"German", "de"},  {"Spanish", "es"},
        {"Italian", "it"}, {"Japanese", "ja"},    {"Russian", "ru"}, {"SChina", "zh_CN"},
    };
    for (const auto& row : kTable) {
        if (value == QLatin1String(row.value))
            return QStringLiteral("qtbase_") + QLatin1String(row.locale);
    }
    return QString();
}

bool loadQtTranslation(QTranslator& translator, const QString& value, const QString& folder) {
    const QString name = qtTranslationName(value);
    if (name.isEmpty()) return false;
    return translator.load(
        name, folder.isEmpty() ? QLibraryInfo::location(QLibraryInfo::TranslationsPath) : folder);
}

InstalledTranslations::InstalledTranslations(const QString& programDir, const QString& value,
                                             const QString& qtFolder) {
    if (loadQtTranslation(qt_, value, qtFolder)) QCoreApplication::installTranslator(&qt_);
    // The result is not checked: an empty translator changes nothing.
    program_.load(translationPath(programDir, value));
    // Qt asks the translator installed last first, so this call has to follow the one for qt_.
    // Each QTranslator takes itself out of the application when it is destroyed, so no destructor
    // is needed here.
    QCoreApplication::installTranslator(&program_);
}

}  // namespace Language
