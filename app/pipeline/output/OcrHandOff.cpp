#include "OcrHandOff.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include "PictureReader.h"

namespace OcrHandOff {

namespace {

// Names tried for copies made within the same millisecond before giving up.
constexpr int kMaxNameAttempts = 1000;

QImage readPicture(const QString& path) {
    PictureReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// The image as TIFF file bytes; empty when it cannot be encoded.
QByteArray tiffBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return QByteArray();
    QImageWriter writer(&buffer, QByteArrayLiteral("tiff"));
    if (!writer.write(image)) return QByteArray();
    return bytes;
}

// Writes the bytes into a file of that name that did not exist before.
// Returns false when the name is taken (taken = true) or when the file could
// not be created or written completely (taken = false); a file this call
// created but could not finish is removed. Every step is checked on its own
// (the file device forgets an earlier write error), and the file's size last.
bool writeNewFile(const QString& path, const QByteArray& bytes, bool& taken) {
    taken = false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        taken = QFileInfo::exists(path);
        return false;
    }
    bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    written = written && QFileInfo(path).size() == bytes.size();
    if (!written) file.remove();
    return written;
}

}  // namespace

QString programName() {
    return QStringLiteral("Tessmar");
}

QString programPath(const QString& programDir) {
    return programDir + QLatin1Char('/') + programName();
}

QString stampFor(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss_zzz"));
}

QString writeCopy(const QString& source, const QString& folder, const Clock& clock) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return QString();
    const QImage picture = readPicture(source);
    if (picture.isNull()) return QString();
    const QImage reduced = picture.scaled(picture.width() / 4, picture.height() / 4,
                                          Qt::KeepAspectRatio, Qt::FastTransformation);
    if (reduced.isNull()) return QString();
    const QByteArray bytes = tiffBytes(reduced);
    if (bytes.isEmpty()) return QString();

    const QString stem =
        QDir(folder).filePath(stampFor(clock ? clock() : QDateTime::currentDateTime()));
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const QString path = stem +
                             (attempt == 0 ? QString() : QStringLiteral("_%1").arg(attempt)) +
                             QStringLiteral(".tif");
        bool taken = false;
        if (writeNewFile(path, bytes, taken)) return path;
        if (!taken) return QString();
    }
    return QString();
}

QString base64PathText(const QString& path) {
    return QString::fromLatin1(path.toLocal8Bit().toBase64());
}

QString pathFromBase64Text(const QString& text) {
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return QString();
    return QString::fromLocal8Bit(*decoded);
}

QStringList arguments(const QStringList& copies, const QStringList& originals) {
    QStringList args;
    for (int i = 0; i < copies.size(); ++i) {
        if (copies[i].isEmpty()) continue;
        args << base64PathText(copies[i]);
        if (i < originals.size() && !originals[i].isEmpty())
            args << sourceFlag() << base64PathText(originals[i]);
    }
    return args;
}

}  // namespace OcrHandOff
