/*
 * Reads a whole style sheet file into text; a missing path and one that fails to open log the same
 * message and return the same null QString.
 */
#include "StyleSheet.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>

QString LoadStyleSheet(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        qDebug() << "CSS File" << path << " is not found!";
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "CSS File" << path << " is not found!";
        return QString();
    }
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0) bytes.truncate(nul);
    return QString::fromLatin1(bytes);
}
