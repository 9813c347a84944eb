/*
 * Puts one picture into a corner of another, pixel for pixel, and derives the name for a separate
 * copy. The paste checks sizes and corner first, brings both images to three bytes a pixel, then
 * copies rows to the computed offset. No state is kept between calls.
 */
#include "PictureInPicture.h"
#include "LogCategories.h"

#include <QDebug>

#include <cstring>

namespace PictureInPicture {

QString viceFileName(const QString& fileName) {
    if (fileName.size() < 4) return QString();
    QString name = fileName;
    // For example, "photo.jpg" becomes "photo_vice.jpg".
    name.insert(name.size() - 4, QStringLiteral("_vice"));
    return name;
}

QPoint cornerOffset(const QSize& image, const QSize& frame, int corner) {
    const int right = image.width() - frame.width();
    const int bottom = image.height() - frame.height();
    switch (corner) {
        case RightUp:
            return QPoint(right, 0);
        case LeftDown:
            return QPoint(0, bottom);
        case RightDown:
            return QPoint(right, bottom);
        default:
            return QPoint(0, 0);
    }
}

bool paste(QImage& image, const QImage& frame, int corner) {
    // These checks come before any change to the image and keep the offsets from going negative,
    // which the raw copy below relies on.
    if (image.isNull() || frame.isNull() || corner < LeftUp || corner > RightDown) return false;
    if (frame.width() > image.width() || frame.height() > image.height()) return false;
    if (image.format() != QImage::Format_RGB888)
        image = image.convertToFormat(QImage::Format_RGB888);
    const QImage rgb = frame.format() == QImage::Format_RGB888
                           ? frame
                           : frame.convertToFormat(QImage::Format_RGB888);
    const QPoint at = cornerOffset(image.size(), rgb.size(), corner);
    qCDebug(lcSaving) << "x = " << at.x();
    qCDebug(lcSaving) << "y = " << at.y();
    const std::size_t rowBytes = std::size_t(rgb.width()) * 3;
    // Copied row by row because lines are padded: 101 pixels fill 303 bytes of a 304-byte line.
    for (int r = 0; r < rgb.height(); ++r)
        std::memcpy(image.scanLine(at.y() + r) + std::size_t(at.x()) * 3, rgb.constScanLine(r),
                    rowBytes);
    return true;
}

}  // namespace PictureInPicture
