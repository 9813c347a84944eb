// Names of saved images and the output-folder check.
#include "ImageNaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "AppConfig.h"

namespace {

// Largest unit first and zero-padded, so that names sort by time. The stamp is only as fine as a
// second, hence the numbered suffix for a second name within it.
const char kDateTimePattern[] = "yyyy_MM_dd_hh_mm_ss";
const char kDatePattern[] = "yyyy_MM_dd";

// First free "<stem>_<n><tail>" (n = 1, 2, ...) in directory.
QString firstFreeSuffixed(const QString& directory, const QString& stem, const QString& tail,
                          const std::function<bool(const QString&)>& taken) {
    // There is no upper limit: the search ends only when the check reports a free path.
    for (int n = 1;; ++n) {
        const QString path =
            CImageNaming::joinPath(directory, stem + QLatin1Char('_') + QString::number(n) + tail);
        if (!taken(path))
            return path;
    }
}

}  // namespace

CImageNaming::CImageNaming() = default;

// An installed check replaces the look at the disk entirely, so it has to cover existing files
// itself as well as names that are merely reserved.
bool CImageNaming::taken(const QString& path) const {
    if (taken_)
        return taken_(path);
    return QFileInfo::exists(path);
}

// Only the prefix and the rule are taken over. The counters stay, so numbering goes on when the
// settings are read again before each capture.
void CImageNaming::takeSettings(const AppConfig& config) {
    prefix_ = config.namePrefix;
    rule_ = ruleForNamingType(config.nameType);
}

QString CImageNaming::stamp(const char* pattern) const {
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    return now.toString(QLatin1String(pattern));
}

// Four digits are a minimum: 7 gives "0007", while 12345 keeps all five.
QString CImageNaming::numbered(int value) const {
    return QString::asprintf("%04d", value);
}

QString CImageNaming::NextName(const QString& directory, int imageType) {
    const QString ext = extensionFor(imageType);
    const auto isTaken = [this](const QString& p) { return taken(p); };
    switch (rule_) {
    case 1: {
        const QString stem = prefix_ + stamp(kDateTimePattern);
        const QString path = joinPath(directory, stem + ext);
        return taken(path) ? firstFreeSuffixed(directory, stem, ext, isTaken) : path;
    }
    case 2:
    case 3: {
        // Every number tried is used up, so the counter ends one step beyond
        // the number in the returned name.
        QString path;
        // With counter_ at 5, step_ 1 and 0005 taken, this returns 0006 and leaves counter_ at 7.
        // It relies on a step_ other than zero to get past a taken name.
        do {
            // The date is read again on each try, so a search running past midnight goes on under
            // the new day.
            const QString date = rule_ == 3 ? stamp(kDatePattern) : QString();
            path = joinPath(directory, prefix_ + date + numbered(counter_) + ext);
            counter_ += step_;
        } while (taken(path));
        return path;
    }
    default: {
        const QString stem = prefix_ + QStringLiteral("Nodefine");
        const QString path = joinPath(directory, stem + ext);
        return taken(path) ? firstFreeSuffixed(directory, stem, ext, isTaken) : path;
    }
    }
}

QString CImageNaming::NextSideName(const QString& directory, const QString& side, int imageType) {
    // The side is part of the tail, so a suffix goes in front of it: stem, "_1", side, extension.
    const QString tail = side + extensionFor(imageType);
    const auto isTaken = [this](const QString& p) { return taken(p); };
    switch (rule_) {
    case 1: {
        const QString stem = stamp(kDateTimePattern);
        const QString path = joinPath(directory, stem + tail);
        return taken(path) ? firstFreeSuffixed(directory, stem, tail, isTaken) : path;
    }
    case 2: {
        // A taken number is consumed together with the one tried after it,
        // so the other side of the card may get the next number.
        QString path = joinPath(directory, prefix_ + numbered(counter_) + tail);
        // With counter_ at 5, step_ 1 and 0005 taken, the first pass tries 0005 again and moves
        // counter_ to 6; the second returns 0006 and leaves it at 7. If 0005 is free at once,
        // counter_ stays at 5.
        while (taken(path)) {
            const QString name = prefix_ + numbered(counter_);
            counter_ += step_;
            path = joinPath(directory, name + tail);
        }
        return path;
    }
    case 3: {
        // The counter stays at the returned number, so that the other side
        // of the card gets the same one.
        for (;;) {
            // The side in the tail keeps the two files apart although they share a number. The
            // number moves on only once this side's name is taken.
            const QString path = joinPath(directory, prefix_ + stamp(kDatePattern) + numbered(counter_) + tail);
            if (!taken(path))
                return path;
            counter_ += step_;
        }
    }
    default: {
        const QString stem = prefix_ + QStringLiteral("Nodefine");
        const QString path = joinPath(directory, stem + tail);
        return taken(path) ? firstFreeSuffixed(directory, stem, tail, isTaken) : path;
    }
    }
}

// Pages count with pageCounter_, apart from the captures' counter_, and the naming rule plays no
// part. The counter stays at the returned number and moves on when either name is found taken, so
// both pages always carry the same number.
QPair<QString, QString> CImageNaming::NextPagePair(const QString& directory, int imageType) {
    const QString ext = extensionFor(imageType);
    for (;;) {
        const QString name = prefix_ + numbered(pageCounter_);
        const QString left = joinPath(directory, name + QStringLiteral("_LEFT") + ext);
        const QString right = joinPath(directory, name + QStringLiteral("_RIGHT") + ext);
        if (!taken(left) && !taken(right))
            return {left, right};
        pageCounter_ += step_;
    }
}

// Any value but 0 and 1, negative ones included, gives rule 3, so takeSettings can only set 1, 2
// or 3.
int CImageNaming::ruleForNamingType(int namingType) {
    switch (namingType) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 3;
    }
}

// Has to agree with writerFormatFor: an unknown type is named ".jpg" here and written as JPG
// there.
QString CImageNaming::extensionFor(int imageType) {
    switch (imageType) {
    case 0:
        return QStringLiteral(".bmp");
    case 1:
        return QStringLiteral(".jpg");
    case 2:
        return QStringLiteral(".png");
    case 3:
        return QStringLiteral(".gif");
    case 4:
        return QStringLiteral(".tif");
    default:
        return QStringLiteral(".jpg");
    }
}

const char* CImageNaming::writerFormatFor(int imageType) {
    switch (imageType) {
    case 0:
        return "BMP";
    case 2:
        return "PNG";
    case 4:
        return "TIF";
    default:  // 1, 3 (".gif" files hold JPEG data) and unknown types
        return "JPG";
    }
}

// An empty directory gives the bare file name, and a trailing slash is not doubled: "/" and
// "a.jpg" give "/a.jpg".
QString CImageNaming::joinPath(const QString& directory, const QString& fileName) {
    if (directory.isEmpty())
        return fileName;
    if (directory.endsWith(QLatin1Char('/')))
        return directory + fileName;
    return directory + QLatin1Char('/') + fileName;
}

QString SanitizeName(const QString& text) {
    // Each character is replaced one for one, so the length stays the same: "a.b/c" becomes
    // "a_b_c". The dot is in the set, so this is for a name without its extension.
    static const QString forbidden = QStringLiteral("/\\?.*|:<>");
    QString out = text;
    for (QChar& c : out) {
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    }
    return out;
}

bool EnsureOutputFolder(const AppConfig& config, QString* reason) {
    QString scratch;
    // Bound to a local string when the caller passes null, so the branches below can write the
    // reason without testing.
    QString& why = reason ? *reason : scratch;
    const QString& folder = config.baseDir;
    if (folder.isEmpty()) {
        why = QStringLiteral("no output folder is set");
        return false;
    }
    QFileInfo info(folder);
    if (!info.exists()) {
        // Only the last level is ever created; a missing parent is reported instead of building
        // the whole path.
        const QFileInfo parent(info.absolutePath());
        if (!parent.isDir()) {
            why = QStringLiteral("the folder that holds it does not exist");
            return false;
        }
        // EEXIST is no failure, as the folder may have appeared since the test above; whether it
        // really is a folder is decided below. The process's umask narrows the 0777.
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST) {
            why = QStringLiteral("cannot create it: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // QFileInfo caches what it read, so without this the new folder would still count as
        // absent below.
        info.refresh();
    }
    if (!info.isDir()) {
        why = QStringLiteral("not a folder");
        return false;
    }
    if (!info.isWritable()) {
        why = QStringLiteral("Permission denied");
        return false;
    }
    return true;
}
