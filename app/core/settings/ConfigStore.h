// Reading and writing the settings record from and to "Vellora.ini".
#pragma once

#include <QString>
#include <QStringList>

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

// What a load found wrong with the file, for the log and the operator.
struct LoadReport {
    // One line per key that was missing, unreadable or out of range, naming
    // the value used instead.
    QStringList problems;
    // Where a file that held no settings at all was moved to; empty when the
    // file was a settings file.
    QString setAsidePath;
};

// "Vellora.ini" in the program directory.
QString defaultPath();

// Overwrites the stored fields of config from the file. A key that is
// missing or not readable takes the shipped default; a number outside its
// range is clamped or reset; each is one line of report->problems. A file
// that holds none of the settings (garbage, another program's file) is moved
// aside to "<path>.bad-<yyyyMMdd-hhmmss>", never deleted, and a new file with
// the defaults takes its place. An output folder stored as "~" or "~/..." is
// taken in the home of the user who runs the program. Validates the output
// folder. Returns Ok, FileMissing (config untouched) or CannotOpen (also when
// a foreign file could not be moved aside: the defaults are used and the file
// stays as it was).
int load(AppConfig& config, const QString& path = defaultPath(),
         const OutputFolderFallbacks& fallbacks = OutputFolderFallbacks(),
         LoadReport* report = nullptr);

// Writes every stored key, the first-start flag last. An output folder that
// the file holds as "~/..." stays so while it names the same folder. Never
// creates the file: FileMissing when it is absent; CannotOpen when it cannot
// be written or holds something other than settings (it is left untouched).
int save(const AppConfig& config, const QString& path = defaultPath());

}  // namespace ConfigStore
