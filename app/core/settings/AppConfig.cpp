// Defaults of the settings record that depend on the platform.
#include "AppConfig.h"

#include <QDir>
#include <QStandardPaths>

QString AppConfig::defaultBaseDir() {
    return QDir::homePath() + QStringLiteral("/OutPut/");
}

QString AppConfig::fallbackBaseDir() {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // With no pictures location known, the result equals defaultBaseDir().
    if (pictures.isEmpty()) pictures = QDir::homePath();
    return pictures + QStringLiteral("/OutPut/");
}

// Only exact matches count: 360 and -90 both give entry 0.
int rotationEntryForAngle(int degrees) {
    switch (degrees) {
        case 90:
            return 1;
        case 180:
            return 2;
        case 270:
            return 3;
        default:
            return 0;
    }
}

int angleForRotationEntry(int entry) {
    // Undoes rotationEntryForAngle for its four angles: entry 2 gives 180, while -1 or 4 gives 0.
    return entry >= 0 && entry <= 3 ? entry * 90 : 0;
}
