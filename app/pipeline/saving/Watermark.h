// Watermarks of saved images: the date and time, a fixed text or a small
// picture, painted into the image at one of nine positions.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

struct AppConfig;

// Watermark kinds as stored in the settings (any other value draws nothing).
enum WatermarkType {
    WatermarkNone = 0,
    WatermarkDateTime = 1,
    WatermarkText = 2,
    WatermarkPicture = 3,
};

// Paints the configured watermark into the image in place. A null image, type
// 0 or an unknown type, an empty text, an opacity of 0 and a picture that
// cannot be read all leave the image untouched. An RGB888 image stays RGB888;
// images the painter cannot draw on (1-bit, indexed) become RGB888.
void ApplyWatermark(QImage& image, const AppConfig& config);

// The text of the text kinds: the watermark text for type 2, the date and
// time `now` as "yyyy-MM-dd hh:mm:ss" for type 1, empty otherwise.
QString watermarkText(const AppConfig& config, const QDateTime& now);

// Qt alignment flags of a text watermark at a position 0..8; 0 (draw nothing)
// for any other position.
int watermarkTextAlignment(int position);

// Where a picture scaled to `picture` is drawn on an image of size `image` at
// a position 0..8 (any other position: the top-left corner). A picture larger
// than the image starts at the image's edge and is clipped.
QRect pictureRect(QSize image, QSize picture, int position);
