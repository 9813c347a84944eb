// Choice of the translation file from the per-user "Language" value.
#pragma once

#include <QString>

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

}  // namespace Language
