/*
 * Maps a device's largest resolution to the enlarged size offered for it, through a fixed table
 * matched on exact width and height, and converts sizes to and from the "width*height" text of the
 * resolution list.
 */
#include "PseudoResolution.h"

namespace PseudoResolution {

bool forLargestResolution(QSize largest, Sizes* sizes) {
    static const struct {
        int width, height;
        int listedWidth, listedHeight;
    } kTable[] = {
        {3264, 2448, 3672, 2856}, {3840, 2880, 4472, 3354}, {4208, 3120, 4640, 3452},
        {4192, 3104, 4640, 3452}, {4640, 3152, 4898, 3676},
    };
    for (const auto& row : kTable) {
        if (largest == QSize(row.width, row.height)) {
            if (sizes) *sizes = {QSize(row.listedWidth, row.listedHeight), largest};
            return true;
        }
    }
    return false;
}

QString text(QSize size) {
    return QString::number(size.width()) + QLatin1Char('*') + QString::number(size.height());
}

bool parse(const QString& text, QSize* size) {
    const int star = text.indexOf(QLatin1Char('*'));
    if (star <= 0) return false;
    bool okWidth = false, okHeight = false;
    const int width = text.left(star).toInt(&okWidth);
    // A second "*" lands in this part and makes toInt fail, so "3672*2856*1" is refused, as is
    // "3672*".
    const int height = text.mid(star + 1).toInt(&okHeight);
    if (!okWidth || !okHeight || width <= 0 || height <= 0) return false;
    if (size) *size = QSize(width, height);
    return true;
}

}  // namespace PseudoResolution
