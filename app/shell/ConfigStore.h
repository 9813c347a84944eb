// Reading and writing the settings record from and to "Vellora.ini".
#pragma once

#include <QString>

#include "AppConfig.h"

namespace ConfigStore {

// Results of load and save.
enum Result { Ok = 1, CannotOpen = -1, FileMissing = -2 };

// The two folders tried, in this order, when the configured output folder is
// missing and cannot be created.
struct OutputFolderFallbacks {
    QString secondary = AppConfig::fallbackBaseDir();
    QString lastResort = AppConfig::defaultBaseDir();
};

// "Vellora.ini" in the program directory.
QString defaultPath();

// Overwrites the stored fields of config from the file. A key missing from an
// existing file becomes empty or 0, not the default. An output folder stored
// as "~" or "~/..." is taken in the home of the user who runs the program.
// Validates the output folder. Returns Ok, FileMissing (config untouched) or
// CannotOpen.
int load(AppConfig& config, const QString& path = defaultPath(),
         const OutputFolderFallbacks& fallbacks = OutputFolderFallbacks());

// Writes every stored key, the first-start flag last. An output folder that
// the file holds as "~/..." stays so while it names the same folder. Never
// creates the file: FileMissing when it is absent; CannotOpen when it cannot
// be written.
int save(const AppConfig& config, const QString& path = defaultPath());

}  // namespace ConfigStore
