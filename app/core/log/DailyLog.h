// Per-day log file writer: one "[yyyy-dd-MM hh:mm:ss.zzz] [LEVEL] {message}"
// line per entry, switched off by default.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

enum LogLevel { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARN = 2, LOG_ERROR = 3 };

class DailyLog {
public:
    using Clock = std::function<QDateTime()>;

    // The folder is the current working directory + "/Log/" at this moment.
    DailyLog();

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setMinimumLevel(int level) { minimumLevel_ = level; }
    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }
    // Replaces the local clock (tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // printf-style entry; the message is cut at 8191 characters. Failures to
    // open the file are silent.
    void Write(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    static const char* levelName(int level);
    static QString fileNameFor(const QDateTime& when);
    static QString stampFor(const QDateTime& when);

private:
    bool enabled_ = false;
    int minimumLevel_ = 0;
    QString folder_;
    Clock clock_;
};
