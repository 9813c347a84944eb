// The daily record of QR-code texts.
#include "QrRecord.h"
#include "LogCategories.h"

#include <QDebug>
#include <QFile>

#include "ImageNaming.h"

// The day comes before the month: 5 March 2024 gives QRCode2024-05-03.txt, so the names do not
// sort by date.
QString QrRecordPath(const QString& directory, const QDate& day) {
    return CImageNaming::joinPath(directory, QStringLiteral("QRCode") +
                                                 day.toString(QStringLiteral("yyyy-dd-MM")) +
                                                 QStringLiteral(".txt"));
}

bool AppendQrRecord(const QString& directory, const QString& text, const QDateTime& when) {
    // The file is picked from the same moment as the stamp in the line, so a record made near
    // midnight lands in the file of its own day.
    QFile file(QrRecordPath(directory, when.date()));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text)) {
        qCDebug(lcSaving) << "QR record not written:" << file.fileName() << file.errorString();
        return false;
    }
    const QString line = QLatin1Char('[') + when.toString(QStringLiteral("yyyy-dd-MM hh:mm:ss")) +
                         QStringLiteral("]  [") + text + QStringLiteral("]\n");
    const QByteArray bytes = line.toUtf8();
    // write() may merely fill QFile's buffer, so flush() is needed for a full disk to show up in
    // the result.
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    if (!ok) qCDebug(lcSaving) << "QR record not written:" << file.fileName() << file.errorString();
    file.close();
    return ok;
}
