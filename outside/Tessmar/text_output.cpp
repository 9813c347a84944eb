/*
 * Writes text as UTF-8 in two ways: under the first free name in a folder, or over a path the
 * caller has chosen. Both report failure through the return value and, if the caller passed one,
 * the error string.
 */
#include "text_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tessmar {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("tessmar::TextOutput", text);
}
}  // namespace

QString writeNewTextFile(const QString& folder, const QString& baseName, const QString& text,
                         QString* error) {
    const QDir dir(folder);
    const QByteArray bytes = text.toUtf8();
    const QString base = baseName.isEmpty() ? QStringLiteral("page") : baseName;
    for (int n = 0; n < 100000; ++n) {
        // With scan.txt and scan_1.txt present, base "scan" gets as far as n = 2 and scan_2.txt.
        const QString name =
            n == 0 ? base + QStringLiteral(".txt") : QStringLiteral("%1_%2.txt").arg(base).arg(n);
        const QString path = dir.filePath(name);
        QFile file(path);
        // NewOnly: created here or not at all, even when another process
        // makes the same name at the same moment.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only a taken name is worth another try; a missing folder, for example, would fail
            // for every number.
            if (file.exists()) continue;
            if (error) *error = tr("cannot write %1: %2").arg(path, file.errorString());
            return QString();
        }
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            if (error) *error = tr("cannot write %1: %2").arg(path, file.errorString());
            // NewOnly made this file here, so removing the partial text cannot delete anybody
            // else's.
            file.remove();
            return QString();
        }
        return path;
    }
    if (error) *error = tr("no free file name for %1 in %2").arg(base, folder);
    return QString();
}

bool saveTextFile(const QString& path, const QString& text, QString* error) {
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file until commit(), so a failure before that leaves the old
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = tr("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace tessmar
