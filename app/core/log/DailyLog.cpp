// DailyLog: formats the entry, opens the day's file, appends, closes.
#include "DailyLog.h"

#include <QDir>

#include <cstdarg>
#include <cstdio>

DailyLog::DailyLog()
    : folder_(QDir::currentPath() + QStringLiteral("/Log/")),
      clock_([] { return QDateTime::currentDateTime(); }) {}

const char* DailyLog::levelName(int level) {
    switch (level) {
        case LOG_INFO:
            return "LOG_INFO";
        case LOG_WARN:
            return "LOG_WARN";
        case LOG_ERROR:
            return "LOG_ERROR";
        // Any other number is labelled LOG_DEBUG, yet Write still filters by its value: 7 passes a
        // minimum of LOG_ERROR.
        default:
            return "LOG_DEBUG";
    }
}

// Year, month, day order makes the names sort by date: 5 March 2024 gives QOTR20240305.log, while
// stampFor starts that day's entries with 2024-05-03.
QString DailyLog::fileNameFor(const QDateTime& when) {
    return QStringLiteral("QOTR") + when.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

QString DailyLog::stampFor(const QDateTime& when) {
    // Day before month, as the log has always been written.
    return when.toString(QStringLiteral("[yyyy-dd-MM hh:mm:ss.zzz]"));
}

void DailyLog::Write(int level, const char* format, ...) {
    if (!enabled_ || level < minimumLevel_ || format == nullptr) return;

    char message[8192] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    // The clock is read once, so an entry written around midnight gets a stamp of the same day as
    // its file.
    const QDateTime now = clock_();
    QString folder = folder_;
    // The file name is appended directly, so "/tmp/x" without the slash would give
    // "/tmp/xQOTR20240305.log".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) return;

    const QByteArray path = QFile::encodeName(folder + fileNameFor(now));
    // Opened for each entry, so the first one after midnight starts the new day's file.
    std::FILE* file = std::fopen(path.constData(), "a+");
    if (file == nullptr) return;
    std::fprintf(file, "%s [%s] {%s}\n", stampFor(now).toUtf8().constData(), levelName(level),
                 message);
    std::fclose(file);
}
