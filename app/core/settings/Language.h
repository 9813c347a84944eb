// Choice of the translation file from the per-user "Language" value.
#pragma once

#include <QString>
#include <QTranslator>

namespace Language {

// The .qm file for a "Language" value; the comparison is exact and anything
// unknown (including empty) falls back to "en_us.qm".
QString translationFile(const QString& value);

// The "Language" value stored under the per-user "Kestrava" key (native
// settings format); empty when absent.
QString storedValue();
void store(const QString& value);

// <program directory>/Language/<file>.
QString translationPath(const QString& programDir, const QString& value);

// Qt's own translation for the language of a "Language" value ("qtbase_de"
// for "German", ...): the texts of the toolkit's standard buttons and
// dialogs. Empty for English and for values that fall back to it.
QString qtTranslationName(const QString& value);

// Loads Qt's own translation for `value` from Qt's translations folder (or
// from `folder` when given); false when there is none to load.
bool loadQtTranslation(QTranslator& translator, const QString& value,
                       const QString& folder = QString());

// The program's translation and Qt's own for a "Language" value, installed
// in the application for as long as the object lives (the program's is
// asked first). A missing file leaves those texts in English.
class InstalledTranslations {
public:
    InstalledTranslations(const QString& programDir, const QString& value,
                          const QString& qtFolder = QString());
    InstalledTranslations(const InstalledTranslations&) = delete;
    InstalledTranslations& operator=(const InstalledTranslations&) = delete;

private:
    QTranslator qt_;
    QTranslator program_;
};

}  // namespace Language
