// The scanning modes' processing of a captured frame.
#include "ModeProcessors.h"

#include <QPainter>
#include <QTransform>

#include "CImageProcess.h"
#include "CQRCodeProcess.h"

namespace {

// Where the portrait goes on the card page, measured from the page's right
// and bottom edges so that it sits beside the front.
constexpr int kPortraitFromRight = 620;
constexpr int kPortraitFromBottom = 2440;
constexpr int kPortraitWidth = 320;
constexpr int kPortraitHeight = 240;

}  // namespace

QImage TurnedImage(const QImage& image, int degrees) {
    const int angle = ((degrees % 360) + 360) % 360;
    if (image.isNull() || angle == 0) return image;
    // Exact quarter turns come out exactly H × W, odd sizes included: no edge
    // row or column is added.
    return image.transformed(QTransform().rotate(angle), Qt::FastTransformation);
}

DocumentTiles MakeDocumentTiles(const CImageProcess& process, const QImage& frame) {
    DocumentTiles tiles;
    tiles.origin = frame.scaled(frame.width() / 4, frame.height() / 4, Qt::KeepAspectRatio,
                                Qt::FastTransformation);
    tiles.cut = process.CutDocument(tiles.origin, false);
    if (!tiles.cut.isNull()) tiles.grey = CImageProcess::ToGrey(tiles.cut);
    tiles.enhanced = process.CutDocument(tiles.origin, true);
    return tiles;
}

QImage MakeDocumentImage(const CImageProcess& process, const QImage& frame, DocumentImage kind,
                         int angle) {
    QImage result;
    switch (kind) {
    case DocumentImage::Original:
        result = frame;
        break;
    case DocumentImage::Cut:
        result = process.CutDocument(frame, false);
        break;
    case DocumentImage::Enhanced:
        result = process.CutDocument(frame, true);
        break;
    case DocumentImage::Grey: {
        const QImage cut = process.CutDocument(frame, false);
        if (!cut.isNull()) result = CImageProcess::ToGrey(cut);
        break;
    }
    }
    return TurnedImage(result, angle);
}

QImage MakeCardSide(const CImageProcess& process, const QImage& frame, const CardOptions& options) {
    return process.CalibrateCard(frame, options.identify);
}

QImage MakeCardPage(const CImageProcess& process, const CardPageOptions& options) {
    QImage page = process.ComposeCardPage(options.frontPath, options.backPath);
    if (page.isNull() || options.portrait.isNull()) return page;
    QPainter painter(&page);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRect(page.width() - kPortraitFromRight, page.height() - kPortraitFromBottom,
                            kPortraitWidth, kPortraitHeight),
                      options.portrait);
    return page;
}

SheetResult MakeSheet(const CImageProcess& process, CQRCodeProcess& reader, const QImage& frame,
                      const SheetOptions& options) {
    SheetResult result;
    result.sheet = process.CutDocument(frame, options.optimise);
    if (result.sheet.isNull()) return result;
    reader.SetReaders(options.secondReader ? CQRCodeProcess::ZbarAndZxing : CQRCodeProcess::ZbarOnly);
    result.codes = reader.Decode(result.sheet);
    return result;
}

BookResult MakeBookPages(CImageProcess& process, const QImage& frame, const BookOptions& options) {
    BookResult result;
    result.status = process.SplitBook(frame, options.flatten, options.blackWhite, &result.left,
                                      &result.right);
    return result;
}
