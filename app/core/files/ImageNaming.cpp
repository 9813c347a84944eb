// Names of saved images and the output-folder check.
#include "ImageNaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include "AppConfig.h"
#include "FreeFileName.h"
#include "WritableFolder.h"

namespace {

const char kDateTimePattern[] = "yyyy_MM_dd_hh_mm_ss";
const char kDatePattern[] = "yyyy_MM_dd";

// First free "<stem>_<n><tail>" (n = 1, 2, ...) in directory.
QString firstFreeSuffixed(const QString& directory, const QString& stem, const QString& tail,
                          const std::function<bool(const QString&)>& taken) {
    // When IMG2024_05_03_10_20_30.jpg is taken, the first name tried here is
    // IMG2024_05_03_10_20_30_1.jpg.
    return FirstFreeName(
        1, std::numeric_limits<int>::max(),
        [&](int n) {
            return CImageNaming::joinPath(directory,
                                          stem + QLatin1Char('_') + QString::number(n) + tail);
        },
        taken);
}

}  // namespace

CImageNaming::CImageNaming() = default;

bool CImageNaming::taken(const QString& path) const {
    if (taken_) return taken_(path);
    return QFileInfo::exists(path);
}

void CImageNaming::setPrefix(const QString& prefix) {
    prefix_ = SafeNamePrefix(prefix);
}

// Goes through setPrefix so that a prefix from the settings is cleaned too. Both counters keep
// their values, so numbering continues after the settings change.
void CImageNaming::takeSettings(const AppConfig& config) {
    setPrefix(config.namePrefix);
    rule_ = ruleForNamingType(config.nameType);
}

QString CImageNaming::stamp(const char* pattern) const {
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    return now.toString(QLatin1String(pattern));
}

// Four digits are a minimum, not a limit: 7 gives 0007, and 12345 stays 12345 instead of being cut
// to an earlier number.
QString CImageNaming::numbered(int value) const {
    return QString::asprintf("%04d", value);
}

// Rule 1 builds one time stamp and adds _1, _2, ... when that name is taken; rules 2 and 3 step
// counter_ until a name is free. With counter_ at 0 and IMG0000.jpg present, rule 2 returns
// IMG0001.jpg and leaves counter_ at 2.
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
            do {
                // Read again on each pass, so a search that runs past midnight continues with the
                // new date. The counter does not restart with a new day.
                const QString date = rule_ == 3 ? stamp(kDatePattern) : QString();
                path = joinPath(directory, prefix_ + date + numbered(counter_) + ext);
                counter_ += step_;
            } while (taken(path));
            return path;
        }
        // Reached by rules outside 1 to 3, which setRule accepts; a fixed word then stands in
        // place of the date or number.
        default: {
            const QString stem = prefix_ + QStringLiteral("Nodefine");
            const QString path = joinPath(directory, stem + ext);
            return taken(path) ? firstFreeSuffixed(directory, stem, ext, isTaken) : path;
        }
    }
}

// Shares counter_ with NextName, so cards and single images draw from one number series. Since a
// returned pair does not move the counter, a second call before either name counts as taken
// returns the same pair under rule 2.
QPair<QString, QString> CImageNaming::NextSidePair(const QString& directory, int imageType) {
    const QString ext = extensionFor(imageType);
    const QString up = QStringLiteral("Up") + ext;
    const QString down = QStringLiteral("Down") + ext;
    // Both sides of one card carry the same name: a name is used only when
    // it is free for the front and for the back.
    const auto pairOf = [&](const QString& stem) {
        return QPair<QString, QString>(joinPath(directory, stem + up),
                                       joinPath(directory, stem + down));
    };
    const auto free = [this](const QPair<QString, QString>& pair) {
        return !taken(pair.first) && !taken(pair.second);
    };
    switch (rule_) {
        case 2:
        case 3:
            // The counter stays at the returned number (as the page counter of
            // the books): the next card finds these files and moves on.
            for (;;) {
                const QString date = rule_ == 3 ? stamp(kDatePattern) : QString();
                const auto pair = pairOf(prefix_ + date + numbered(counter_));
                if (free(pair)) return pair;
                counter_ += step_;
            }
        default: {
            // Rule 1 names a card by the date alone, without prefix.
            const QString stem =
                rule_ == 1 ? stamp(kDateTimePattern) : prefix_ + QStringLiteral("Nodefine");
            // The stamp is read once, so both sides and every suffixed try keep the same time. The
            // suffix goes in front of the side: <stem>_1Up.jpg and <stem>_1Down.jpg.
            auto pair = pairOf(stem);
            for (int n = 1; !free(pair); ++n)
                pair = pairOf(stem + QLatin1Char('_') + QString::number(n));
            return pair;
        }
    }
}

// Ignores rule_: page names carry no date, and their number comes from pageCounter_, apart from
// the other images. If only IMG0000_RIGHT.jpg exists, number 0 is skipped for both pages and the
// pair becomes IMG0001_LEFT.jpg and IMG0001_RIGHT.jpg.
QPair<QString, QString> CImageNaming::NextPagePair(const QString& directory, int imageType) {
    const QString ext = extensionFor(imageType);
    for (;;) {
        const QString name = prefix_ + numbered(pageCounter_);
        const QString left = joinPath(directory, name + QStringLiteral("_LEFT") + ext);
        const QString right = joinPath(directory, name + QStringLiteral("_RIGHT") + ext);
        if (!taken(left) && !taken(right)) return {left, right};
        pageCounter_ += step_;
    }
}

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

// Takes the same type numbers as extensionFor. A type added to one switch needs a case in the
// other, or its extension and its data no longer belong together.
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

QString CImageNaming::joinPath(const QString& directory, const QString& fileName) {
    // An empty directory must not gain a separator: "/name" would point to the file system root.
    if (directory.isEmpty()) return fileName;
    if (directory.endsWith(QLatin1Char('/'))) return directory + fileName;
    return directory + QLatin1Char('/') + fileName;
}

QString FittingStem(const QString& stem, const QString& tail) {
    // Counted in encoded bytes, not characters: the 12-byte tail .part-XXXXXX leaves 243. A tail
    // longer than the limit makes room negative, and the stem comes back empty.
    const int room = kMaxFileNameBytes - QFile::encodeName(tail).size();
    int used = 0;
    int end = 0;
    while (end < stem.size()) {
        // A character outside the basic plane is two UTF-16 units: never
        // split between them.
        const int units = stem.at(end).isHighSurrogate() && end + 1 < stem.size() &&
                                  stem.at(end + 1).isLowSurrogate()
                              ? 2
                              : 1;
        const int bytes = QFile::encodeName(stem.mid(end, units)).size();
        if (used + bytes > room) break;
        used += bytes;
        end += units;
    }
    return stem.left(end);
}

bool IsSafeNamePrefix(const QString& prefix) {
    return !prefix.contains(QLatin1Char('/')) && !prefix.contains(QLatin1Char('\\')) &&
           !prefix.contains(QLatin1String("..")) && !prefix.contains(QChar(0));
}

// A single dot does not trigger cleaning, so "v1.2" passes unchanged, but once another part is
// unsafe SanitizeName replaces single dots too: "a/b.c" becomes "a_b_c".
QString SafeNamePrefix(const QString& prefix) {
    if (IsSafeNamePrefix(prefix)) return prefix;
    QString safe = SanitizeName(prefix);
    safe.replace(QChar(0), QLatin1Char('_'));
    return safe;
}

QString SanitizeName(const QString& text) {
    static const QString forbidden = QStringLiteral("/\\?.*|:<>");
    QString out = text;
    for (QChar& c : out) {
        if (forbidden.contains(c)) c = QLatin1Char('_');
    }
    return out;
}

bool EnsureOutputFolder(const AppConfig& config, QString* reason) {
    QString scratch;
    QString& why = reason ? *reason : scratch;
    if (config.baseDir.isEmpty()) {
        why = QStringLiteral("no output folder is set");
        return false;
    }
    // Without a trailing separator ("~/OutPut/"), so that the parent is the
    // folder above it.
    const QString folder = QDir::cleanPath(config.baseDir);
    QFileInfo info(folder);
    if (!info.exists()) {
        const QFileInfo parent(info.absolutePath());
        if (!parent.isDir()) {
            why = QStringLiteral("the folder that holds it does not exist");
            return false;
        }
        // EEXIST is no failure: another process may have made the folder since the check above. If
        // a plain file took the name, isDir() below refuses it.
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST) {
            why =
                QStringLiteral("cannot create it: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // QFileInfo may keep what it read before mkdir; without this, isDir() could still report
        // the folder as missing.
        info.refresh();
    }
    if (!info.isDir()) {
        why = QStringLiteral("not a folder");
        return false;
    }
    return CanWriteInto(folder, &why);
}
