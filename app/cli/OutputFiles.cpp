// Collision-free output naming and exclusive file creation.
#include "OutputFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <limits>

#include "FreeFileName.h"

// Picks unused output names and creates image files under them. writeNewImage encodes the picture
// in memory first, so an encoding failure leaves nothing on disk, and then asks freeOutputPath for
// a name. Looking up a name and creating the file are separate steps, so the writer asks again
// when the name was taken in between.
QString freeOutputPath(const QString& dir, const QString& name, const QString& ext) {
    const QString base = QDir(dir).filePath(name);
    return FirstFreeName(
        0, std::numeric_limits<int>::max(),
        [&](int n) {
            return n == 0 ? base + QLatin1Char('.') + ext
                          : base + QStringLiteral("-%1.").arg(n) + ext;
        },
        [](const QString& path) { return QFileInfo::exists(path); });
}

// The suffix is lowercased before the look-up, so "photo.JPG" yields "jpg". An input without a
// suffix yields "png".
QString outputExtensionFor(const QString& inputPath) {
    const QString ext = QFileInfo(inputPath).suffix().toLower();
    if (!ext.isEmpty() && QImageWriter::supportedImageFormats().contains(ext.toLatin1())) {
        return ext;
    }
    return QStringLiteral("png");
}

bool writeNewImage(const QImage& image, const QString& dir, const QString& name, const QString& ext,
                   QString* written, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The value -1 leaves the quality to Qt's default for the format.
    if (!image.save(&buffer, ext.toLatin1().constData(), ext == QLatin1String("jpg") ? 95 : -1)) {
        *error = QStringLiteral("cannot encode the image as %1").arg(ext);
        return false;
    }
    // A name taken between the look-up and the creation is skipped, never
    // replaced: NewOnly fails on an existing file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = freeOutputPath(dir, name, ext);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only a name that was just taken is worth another attempt; other causes, such as a
            // missing folder, are reported at once.
            if (QFileInfo::exists(path)) continue;
            *error = QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
            return false;
        }
        // QFile buffers its writes, so a full disk may show only at the flush. The message is
        // taken before close and remove, which can reset it.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            file.close();
            file.remove();
            return false;
        }
        file.close();
        *written = path;
        return true;
    }
    *error = QStringLiteral("no free name for %1 in %2").arg(name, dir);
    return false;
}
