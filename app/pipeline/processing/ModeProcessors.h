// What the scanning modes make of a captured frame: plain functions on
// images and an options record copied from the mode's boxes at capture
// time. No widgets, no settings object and no files: they run on the
// capture worker, and the mode bar shows or saves what they return. The
// document, card, sheet and book are cut along the outline FindFrameOutline
// chooses for the frame.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class CImageProcess;
class CQRCodeProcess;

// The image turned clockwise by degrees; quarter turns give exactly the
// swapped size, 0 (or a null image) gives the image itself.
QImage TurnedImage(const QImage& image, int degrees);

// Document mode: the four tiles, made from the frame at a quarter of its
// size. A tile whose processing failed is a null image.
struct DocumentTiles {
    QImage origin;
    QImage cut;
    QImage enhanced;
    QImage grey;
};
DocumentTiles MakeDocumentTiles(CImageProcess& process, const QImage& frame);

// Which image a document save writes: the frame itself, the cut page, the
// colour-optimised cut page or the grey cut page.
enum class DocumentImage { Original, Cut, Enhanced, Grey };
// The saved document at full size, turned by the settings' angle; null when
// nothing was found.
QImage MakeDocumentImage(CImageProcess& process, const QImage& frame, DocumentImage kind,
                         int angle);

// ID-card mode: one side of the card, straightened and trimmed; with
// identify also turned landscape and upright. Null when no card was found.
struct CardOptions {
    bool identify = false;
};
QImage MakeCardSide(CImageProcess& process, const QImage& frame, const CardOptions& options);

// ID-card mode: both sides on one page, front above back, read from the
// sides' image files (the sides wait in files between capture and save). A
// portrait, when given, is pasted beside the front. Null when a side's file
// cannot be read.
struct CardPageOptions {
    QString frontPath;
    QString backPath;
    QImage portrait;
};
QImage MakeCardPage(const CImageProcess& process, const CardPageOptions& options);

// Sheet mode: the cut (optionally optimised) sheet and the text of its QR
// codes, one per entry in the reader's order.
struct SheetOptions {
    bool optimise = false;
    bool secondReader = false;
};
struct SheetResult {
    QImage sheet;
    QStringList codes;
};
SheetResult MakeSheet(CImageProcess& process, CQRCodeProcess& reader, const QImage& frame,
                      const SheetOptions& options);

// Book mode: the left and right page of an open book.
struct BookOptions {
    bool flatten = false;
    bool blackWhite = false;
};
struct BookResult {
    int status = -1;  // the split's status, > 0 success
    QImage left;
    QImage right;
    bool ok() const { return status > 0 && !left.isNull() && !right.isNull(); }
};
BookResult MakeBookPages(CImageProcess& process, const QImage& frame, const BookOptions& options);
