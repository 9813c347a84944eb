#include "NewImageFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ImageNaming.h"

namespace {

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Creates a new file "<target>.part-XXXXXX" beside target (never opens an
// existing one); a target name near the file system's limit is shortened in
// front of ".part-" so that the temporary name fits too. Returns the
// descriptor or -1; tempPath receives the name.
int createTemporary(const QString& target, QString& tempPath, QString& reason) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QFileInfo info(target);
    const QString marker = QStringLiteral(".part-XXXXXX");
    const QString stem = CImageNaming::joinPath(info.path(), FittingStem(info.fileName(), marker));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix +=
                QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        tempPath = stem + QStringLiteral(".part-") + suffix;
        // 0666 so that the finished image gets the usual permissions (umask).
        const int fd = ::open(QFile::encodeName(tempPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            reason = QStringLiteral("cannot create temporary file: ") + lastError();
            return -1;
        }
    }
    reason = QStringLiteral("no free temporary file name");
    return -1;
}

bool writeAll(int fd, const QByteArray& data, QString& reason) {
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = QStringLiteral("write failed: ") + lastError();
            return false;
        }
        if (n == 0) {
            reason = QStringLiteral("write made no progress");
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Gives the temporary file the target's name unless something is already
// there. A hard link fails atomically on an existing name; file systems
// without hard links (FAT on memory sticks) fall back to a rename that
// refuses an existing destination.
bool moveWithoutReplacing(const QString& from, const QString& to, QString& reason) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::link(src.constData(), dst.constData()) == 0) {
        ::unlink(src.constData());
        return true;
    }
    if (errno == EEXIST) {
        reason = QStringLiteral("target already exists");
        return false;
    }
    if (QFile::rename(from, to)) return true;
    reason = QFileInfo::exists(to) ? QStringLiteral("target already exists")
                                   : QStringLiteral("cannot rename temporary file");
    return false;
}

}  // namespace

int WriterQuality(const char* format, int quality) {
    // PNG reads the quality as a compression level (90 stores the pixels
    // almost uncompressed); only JPEG has a quality in the settings' sense.
    const QByteArray name = QByteArray(format).toLower();
    return name == "jpg" || name == "jpeg" ? quality : -1;
}

bool WriteNewImage(const QImage& image, const QString& path, const char* format, int quality,
                   QString* reasonOut) {
    QString scratch;
    QString& reason = reasonOut ? *reasonOut : scratch;
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(WriterQuality(format, quality));
        if (!writer.write(image)) {
            reason = QStringLiteral("encoding as %1 failed: %2")
                         .arg(QLatin1String(format), writer.errorString());
            return false;
        }
    }
    if (data.isEmpty()) {
        reason = QStringLiteral("encoder produced no data");
        return false;
    }

    const QString target = QFileInfo(path).absoluteFilePath();
    QString temp;
    const int fd = createTemporary(target, temp, reason);
    if (fd < 0) return false;
    const QByteArray tempName = QFile::encodeName(temp);
    bool ok = writeAll(fd, data, reason);
    if (ok && ::fsync(fd) != 0) {
        reason = QStringLiteral("flush failed: ") + lastError();
        ok = false;
    }
    if (ok) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_size != data.size()) {
            reason = QStringLiteral("file size does not match the encoded image");
            ok = false;
        }
    }
    if (::close(fd) != 0 && ok) {
        reason = QStringLiteral("close failed: ") + lastError();
        ok = false;
    }
    if (ok) ok = moveWithoutReplacing(temp, target, reason);
    if (!ok) ::unlink(tempName.constData());
    return ok;
}
