// Watermarks of saved images.
#include "Watermark.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include "AppConfig.h"
#include "PictureReader.h"

namespace {

// The painter cannot draw on 1-bit and indexed images; those are widened to
// RGB888 (ARGB32 when they carry transparency) before anything is drawn.
void makePaintable(QImage& image) {
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8:
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                  : QImage::Format_RGB888);
            break;
        default:
            break;
    }
}

void drawText(QImage& image, const AppConfig& config) {
    const QString text = watermarkText(config, QDateTime::currentDateTime());
    const int flags = watermarkTextAlignment(config.wmPosition);
    const int opacity = qBound(0, config.wmOpacity, 100);
    if (text.isEmpty() || flags == 0 || opacity == 0) return;

    makePaintable(image);
    QPainter painter(&image);
    QFont font(QStringLiteral("Microsoft YaHei"));
    // A size of 0 (or a bad value from a hand-edited settings file) keeps the
    // font's own size; QFont would refuse it with a warning anyway.
    if (config.wmFontSize > 0) font.setPixelSize(config.wmFontSize);
    painter.setFont(font);
    painter.setOpacity(opacity / 100.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QColor(qBound(0, config.wmColorR, 255), qBound(0, config.wmColorG, 255),
                          qBound(0, config.wmColorB, 255), 255));
    painter.drawText(image.rect(), flags, text);
}

void drawPicture(QImage& image, const AppConfig& config) {
    const QSize size(config.wmWidth, config.wmHeight);
    if (config.wmImgPath.isEmpty() || size.width() <= 0 || size.height() <= 0) return;
    // Read anew for every image, so a changed file is picked up at once.
    PictureReader reader(config.wmImgPath);
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull()) return;

    makePaintable(image);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(pictureRect(image.size(), size, config.wmPosition), picture, picture.rect());
}

}  // namespace

QString watermarkText(const AppConfig& config, const QDateTime& now) {
    switch (config.wmType) {
        case WatermarkDateTime:
            return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        case WatermarkText:
            return config.wmContent;
        default:
            return QString();
    }
}

int watermarkTextAlignment(int position) {
    switch (position) {
        case 0:
            return Qt::AlignRight | Qt::AlignBottom;
        case 1:
            return Qt::AlignLeft | Qt::AlignTop;
        // Left edge, vertically centred. Qt::AlignCenter here would also set the
        // horizontal centre flag, which wins over AlignLeft and centres the text.
        case 2:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case 3:
            return Qt::AlignLeft | Qt::AlignBottom;
        case 4:
            return Qt::AlignHCenter | Qt::AlignTop;
        case 5:
            return Qt::AlignCenter;
        case 6:
            return Qt::AlignHCenter | Qt::AlignBottom;
        case 7:
            return Qt::AlignRight | Qt::AlignTop;
        case 8:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return 0;
    }
}

QRect pictureRect(QSize image, QSize picture, int position) {
    const int w = image.width(), h = image.height();
    const int W = picture.width(), H = picture.height();
    // A picture wider or taller than the image starts at the left or top edge.
    const int right = W <= w ? w - W : 0;
    const int hCentre = W <= w ? (w - W) / 2 : 0;
    const int bottom = H < h ? h - H : 0;
    const int vCentre = H < h ? (h - H) / 2 : 0;

    int x = 0, y = 0;
    switch (position) {
        case 0:
            x = right;
            y = bottom;
            break;
        case 1:
            x = 0;
            y = 0;
            break;
        case 2:
            x = 0;
            y = vCentre;
            break;
        case 3:
            x = 0;
            y = bottom;
            break;
        case 4:
            x = hCentre;
            y = 0;
            break;
        case 5:
            x = hCentre;
            y = vCentre;
            break;
        case 6:
            x = hCentre;
            y = bottom;
            break;
        case 7:
            x = right;
            y = 0;
            break;
        case 8:
            x = right;
            y = vCentre;
            break;
        default:
            break;
    }
    return QRect(x, y, W, H);
}

void ApplyWatermark(QImage& image, const AppConfig& config) {
    if (image.isNull()) return;
    switch (config.wmType) {
        case WatermarkDateTime:
        case WatermarkText:
            drawText(image, config);
            break;
        case WatermarkPicture:
            drawPicture(image, config);
            break;
        default:  // none, and anything unknown
            break;
    }
}
