// Daily log: file name, line format, switches, folder handling.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DailyLog.h"

namespace {

// Checks the daily log through the files it leaves behind. logAt builds a log with a given folder,
// a clock frozen at this instant and the switch on; each test using it writes entries and reads
// back the folder or QOTR20200415.log, the name this date gives. The frozen clock makes whole
// lines comparable: 15 April appears in a line as 2020-15-04, day before month.
const QDateTime kApril15(QDate(2020, 4, 15), QTime(9, 3, 7, 125));

QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

DailyLog logAt(const QString& folder) {
    DailyLog log;
    log.setFolder(folder);
    log.setClock([] { return kApril15; });
    log.setEnabled(true);
    return log;
}

TEST(DailyLog, LineAndFileNameAtAFixedTime) {
    QTemporaryDir dir;
    DailyLog log = logAt(dir.path() + "/Log/");
    log.Write(LOG_ERROR, "Fail to Find Camera Device!");
    log.Write(LOG_INFO, "value %d of %s", 7, "x");
    EXPECT_EQ(readAll(dir.path() + "/Log/QOTR20200415.log"),
              "[2020-15-04 09:03:07.125] [LOG_ERROR] {Fail to Find Camera Device!}\n"
              "[2020-15-04 09:03:07.125] [LOG_INFO] {value 7 of x}\n");
}

TEST(DailyLog, LevelNames) {
    const struct {
        int level;
        const char* name;
    } rows[] = {{0, "LOG_DEBUG"}, {1, "LOG_INFO"},  {2, "LOG_WARN"},
                {3, "LOG_ERROR"}, {7, "LOG_DEBUG"}, {-1, "LOG_DEBUG"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        QTemporaryDir dir;
        DailyLog log = logAt(dir.path());
        // The minimum goes below the lowest row, so that level -1 reaches the file; levels without
        // a name of their own, here 7 and -1, are written as LOG_DEBUG.
        log.setMinimumLevel(-5);
        log.Write(row.level, "m");
        EXPECT_TRUE(
            readAll(dir.path() + "/QOTR20200415.log").contains(QString(" [") + row.name + "] {m}"));
    }
}

TEST(DailyLog, DisabledOrBelowMinimumWritesNothing) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Log/";
    DailyLog off = logAt(folder);
    off.setEnabled(false);
    off.Write(LOG_ERROR, "nothing");
    EXPECT_FALSE(QDir(folder).exists());

    DailyLog filtered = logAt(folder);
    filtered.setMinimumLevel(LOG_ERROR);
    filtered.Write(LOG_WARN, "dropped");
    // A dropped entry must not even create the folder; it appears with the first line really
    // written.
    EXPECT_FALSE(QDir(folder).exists());
    filtered.Write(LOG_ERROR, "kept");
    EXPECT_EQ(readAll(folder + "QOTR20200415.log").count('\n'), 1);
}

TEST(DailyLog, FolderWithAndWithoutTrailingSlashAndMissingParents) {
    QTemporaryDir dir;
    for (const QString& folder : {dir.path() + "/a/b/c", dir.path() + "/d/"}) {
        SCOPED_TRACE(folder.toStdString());
        DailyLog log = logAt(folder);
        log.Write(LOG_ERROR, "x");
        // Exactly one entry shows that the separator was added where it was missing; otherwise the
        // name would be glued to "c" and land in the parent.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{"QOTR20200415.log"});
    }
}

TEST(DailyLog, LongMessageIsCutAt8191Characters) {
    QTemporaryDir dir;
    DailyLog log = logAt(dir.path());
    const std::string longText(10000, 'x');
    log.Write(LOG_ERROR, "%s", longText.c_str());
    const QString text = readAll(dir.path() + "/QOTR20200415.log");
    // Nothing else in the line contains an x, so the count is the length of the cut message; the
    // closing brace and newline must survive the cut.
    EXPECT_EQ(text.count('x'), 8191);
    EXPECT_TRUE(text.endsWith("x}\n"));
}

TEST(DailyLog, UnwritableFolderIsSilent) {
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DailyLog log = logAt(dir.path() + "/file/Log");
    log.Write(LOG_ERROR, "lost");  // must neither throw nor crash
    EXPECT_FALSE(QFile::exists(dir.path() + "/file/Log"));
}

TEST(DailyLog, DefaultFolderIsTheWorkingDirectoryAtCreation) {
    DailyLog log;
    EXPECT_EQ(log.folder(), QDir::currentPath() + "/Log/");
    EXPECT_FALSE(log.isEnabled());
}

}  // namespace
