// The daily record of QR-code texts: one text file per day in the output
// folder, to which every kept sheet appends one time-stamped record.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// <directory>/QRCode<yyyy-dd-MM>.txt (year, day, month) for the given day.
QString QrRecordPath(const QString& directory, const QDate& day);

// Appends "[<yyyy-dd-MM hh:mm:ss>]  [<text>]" and a line end to the day's
// record file in directory, written as UTF-8; the file is created when
// missing and never truncated. Returns false (and logs it) when the file
// cannot be opened or written.
bool AppendQrRecord(const QString& directory, const QString& text,
                    const QDateTime& when = QDateTime::currentDateTime());
