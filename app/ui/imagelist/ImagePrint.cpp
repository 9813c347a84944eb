#include "ImagePrint.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "PictureReader.h"

namespace ImagePrint {

bool printImages(QPrinter& printer, const QStringList& paths) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The viewport of a fresh painter is the printable area; every image is
    // fitted against all of it, whatever the page before it showed.
    const QRect printable = painter.viewport();
    for (int i = 0; i < paths.size(); ++i) {
        PictureReader reader(paths[i]);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        if (!image.isNull()) {
            const QSize fitted = image.size().scaled(printable.size(), Qt::KeepAspectRatio);
            // Image pixels map onto the fitted rectangle at the area's corner.
            painter.setViewport(QRect(printable.topLeft(), fitted));
            painter.setWindow(image.rect());
            painter.drawImage(0, 0, image);
        }
        if (i + 1 < paths.size()) printer.newPage();
    }
    return painter.end();
}

}  // namespace ImagePrint
