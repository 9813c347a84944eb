// Photos a document camera would take, drawn with QPainter for the tests of the
// bindings and of vellora-scan.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QString>

struct ScenePhoto {
    QImage image;       // RGB888
    QPolygonF outline;  // the document's corners as drawn, clockwise from top-left
};

// A white sheet (sheetW × sheetH before turning) turned by angle degrees about
// the frame centre on a dark desk, with grey text lines and a dark vertical
// bar down the middle of the sheet.
ScenePhoto documentPhoto(int width, int height, double sheetW, double sheetH, double angle);

// A light identity card with a dark photo box and text on a dark desk.
ScenePhoto cardPhoto(int width, int height, double angle);

// A sheet of paper on the desk carrying one QR code of the UTF-8 bytes of text.
QImage qrPhoto(int width, int height, const QByteArray& text);
// A sheet carrying the codes of texts one above the other, in that order; a
// blank sheet when texts is empty.
QImage qrSheetPhoto(int width, int height, const QList<QByteArray>& texts);

// The same grey everywhere.
QImage uniformPhoto(int width, int height, int grey);

// Checks of book pages as the book library makes them from these photos.
// Grey pixels only, up to the small blue lift of the library's black and white.
bool blackAndWhite(const QImage& image);
// The drawn paper is warm: in colour most pixels have more red than green.
bool inColour(const QImage& image);
