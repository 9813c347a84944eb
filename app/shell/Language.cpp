// Language value → translation file table, and the native per-user setting.
#include "Language.h"

#include <QSettings>

namespace Language {

// Maps the stored language name to a translation file in the Language folder of the program
// directory. Names must match letter for letter: "French" gives french.qm, while "french" matches
// no row and gives en_us.qm. storedValue and store have to name the same settings scope and key,
// or a saved choice would not be found again.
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
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrava"));
    return settings.value(QStringLiteral("Language"), QString()).toString();
}

void store(const QString& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrava"));
    settings.setValue(QStringLiteral("Language"), value);
}

QString translationPath(const QString& programDir, const QString& value) {
    // An empty value, as read before any choice was stored, leads to en_us.qm.
    return programDir + QStringLiteral("/Language/") + translationFile(value);
}

}  // namespace Language
