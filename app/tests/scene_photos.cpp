// QPainter drawings of desk scenes.
#include "scene_photos.h"

#include <QPainter>
#include <QTransform>

#include <qrencode.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The result is always RGB888 and filled to the edges, so the drawing functions can paint over it
// without clearing it first.
QImage desk(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(38, 36, 40));
    return image;
}

// Qt applies the last added step to a point first: the centre is moved to the origin, the turn is
// made there, and the point is moved back. As y grows downwards, a positive angle turns clockwise
// on the picture.
QTransform turnAbout(QPointF centre, double angle) {
    return QTransform()
        .translate(centre.x(), centre.y())
        .rotate(angle)
        .translate(-centre.x(), -centre.y());
}

}  // namespace

ScenePhoto documentPhoto(int width, int height, double sheetW, double sheetH, double angle) {
    ScenePhoto photo{desk(width, height), {}};
    const QPointF centre(width / 2.0, height / 2.0);
    const QRectF sheet(centre.x() - sheetW / 2, centre.y() - sheetH / 2, sheetW, sheetH);
    QPainter p(&photo.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(turnAbout(centre, angle));
    p.fillRect(sheet, QColor(246, 245, 240));
    // The lines run from 10% to 90% of the sheet's height, 1/25 of it apart: on a sheet 720 high
    // they are 28.8 pixels apart and 9 high.
    for (double y = sheet.top() + sheetH * 0.1; y < sheet.bottom() - sheetH * 0.1;
         y += sheetH / 25) {
        // Two columns, at 10% to 40% and 60% to 90% of the width, leave the middle free for the
        // bar, which covers 48% to 52%.
        p.fillRect(QRectF(sheet.left() + sheetW * 0.1, y, sheetW * 0.3, sheetH / 80),
                   QColor(90, 90, 90));
        p.fillRect(QRectF(sheet.left() + sheetW * 0.6, y, sheetW * 0.3, sheetH / 80),
                   QColor(90, 90, 90));
    }
    p.fillRect(QRectF(centre.x() - sheetW * 0.02, sheet.top() + sheetH * 0.05, sheetW * 0.04,
                      sheetH * 0.9),
               QColor(70, 70, 75));
    p.end();
    // A polygon made from a rectangle is closed, with its first corner repeated as a fifth point,
    // so only the first four are kept. The order is that of the unturned sheet: after half a turn
    // the first corner is still the sheet's own top-left.
    photo.outline = turnAbout(centre, angle).map(QPolygonF(sheet).mid(0, 4));
    return photo;
}

ScenePhoto cardPhoto(int width, int height, double angle) {
    const double cardW = width * 0.5;
    // Only the frame's width sets the size: a frame 1600 wide gives a card of 800 by about 505,
    // whatever its height.
    const double cardH = cardW * 54.0 / 85.6;
    ScenePhoto photo{desk(width, height), {}};
    const QPointF centre(width / 2.0, height / 2.0);
    const QRectF card(centre.x() - cardW / 2, centre.y() - cardH / 2, cardW, cardH);
    QPainter p(&photo.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(turnAbout(centre, angle));
    p.fillRect(card, QColor(225, 232, 238));
    p.fillRect(
        QRectF(card.left() + cardW * 0.06, card.top() + cardH * 0.2, cardW * 0.28, cardH * 0.6),
        QColor(70, 60, 55));
    // The tops of the lines lie at 22%, 34%, 46%, 58% and 70% of the card's height. They stay
    // right of the photo box, so a card turned by half a turn looks different.
    for (int i = 0; i < 5; ++i) {
        p.fillRect(QRectF(card.left() + cardW * 0.42, card.top() + cardH * (0.22 + i * 0.12),
                          cardW * 0.5, cardH * 0.05),
                   QColor(40, 40, 60));
    }
    p.end();
    photo.outline = turnAbout(centre, angle).map(QPolygonF(card).mid(0, 4));
    return photo;
}

QImage qrPhoto(int width, int height, const QByteArray& text) {
    return qrSheetPhoto(width, height, {text});
}

QImage qrSheetPhoto(int width, int height, const QList<QByteArray>& texts) {
    QImage image = desk(width, height);
    // The codes one above the other, each in a cell of equal height.
    const int count = std::max(1, int(texts.size()));
    // The codes share two thirds of the frame's height: 1200 high with two codes gives 400 for
    // each.
    const int cell = height * 2 / 3 / count;
    std::vector<QRcode*> codes;
    int widest = 0;
    for (const QByteArray& text : texts) {
        // Version 0 lets libqrencode take the smallest symbol that fits. It returns null when it
        // cannot encode the text, for instance when it is empty or too long.
        QRcode* code = QRcode_encodeData(
            text.size(), reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_M);
        if (code == nullptr) {
            // One failed text makes the whole photo a null image; the codes made so far belong to
            // this function and are freed first.
            for (QRcode* c : codes) QRcode_free(c);
            return {};
        }
        codes.push_back(code);
        widest = std::max(widest, code->width);
    }
    // Without a code: a blank sheet of the size one code would take.
    const int modules = (codes.empty() ? 21 : widest) + 8;  // with a four-module quiet zone
    // The size in pixels of one module, the same for all codes. One code 21 modules wide in a 1600
    // × 1200 frame gives 29 modules with the quiet zone, so min(1200 / 58, 800 / 29) = 20. The
    // lower limit of 4 wins over both bounds, so a long stack may outgrow its share of the height.
    const int module =
        std::max(4, std::min(std::min(width, height) / (2 * modules), cell / modules));
    const int side = module * modules;
    const int top = (height - side * count) / 2;
    const int left = (width - side) / 2;
    QPainter p(&image);
    // The paper reaches a quarter of a side beyond the stack of codes all round.
    p.fillRect(QRect(QPoint(left - side / 4, top - side / 4),
                     QSize(side * 3 / 2, side * count + side / 2)),
               QColor(244, 244, 240));
    for (size_t i = 0; i < codes.size(); ++i) {
        const QRcode* code = codes[i];
        // A code narrower than the widest one keeps to the top left of its square; the spare room
        // falls to the right and below.
        const QPoint origin(left, top + int(i) * side);
        for (int y = 0; y < code->width; ++y) {
            for (int x = 0; x < code->width; ++x) {
                // The lowest bit of a module's byte tells dark from light; the other bits hold
                // details of the symbol's structure and must be masked off.
                if (code->data[y * code->width + x] & 1) {
                    p.fillRect(origin.x() + (x + 4) * module, origin.y() + (y + 4) * module, module,
                               module, Qt::black);
                }
            }
        }
    }
    p.end();
    // The codes are freed only now because the painting loop reads their data.
    for (QRcode* c : codes) QRcode_free(c);
    return image;
}

QImage uniformPhoto(int width, int height, int grey) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(grey, grey, grey));
    return image;
}

bool blackAndWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Red and green must be equal, while blue may be up to 11 away on either side: (200,
            // 200, 211) passes and (200, 200, 212) does not. An image without pixels passes too.
            if (qRed(c) != qGreen(c) || std::abs(qBlue(c) - qGreen(c)) > 11) return false;
        }
    return true;
}

bool inColour(const QImage& image) {
    long warm = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            warm += qRed(image.pixel(x, y)) > qGreen(image.pixel(x, y));
    // More than half of the pixels must be warm, and a lead of one level is enough to count. Pure
    // grey never counts, and an image without pixels gives false.
    return warm > long(image.width()) * image.height() / 2;
}
