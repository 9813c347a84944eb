// The scanning modes' processing of a captured frame.
#include "ModeProcessors.h"

#include <QPainter>
#include <QTransform>

#include "CImageProcess.h"
#include "CQRCodeProcess.h"
#include "FrameOutline.h"

namespace {

// Where the portrait goes on the card page, measured from the page's right
// and bottom edges so that it sits beside the front.
constexpr int kPortraitFromRight = 620;
// The portrait's top edge lies 2440 pixels above the page's bottom edge. With a height of 240 it
// ends 2200 above that edge, and with a width of 320 it leaves 300 pixels free to the right.
constexpr int kPortraitFromBottom = 2440;
constexpr int kPortraitWidth = 320;
constexpr int kPortraitHeight = 240;

// The document cut along the outline the program uses for the frame; null
// when there is none.
QImage cutDocument(CImageProcess& process, const QImage& frame, bool enhance) {
    // The outline is searched anew on each call, and cutCorners are in the pixels of this very
    // frame, so the cut has to take the same image.
    const FrameOutline outline = FindFrameOutline(process, frame, OutlineTarget::Document);
    if (!outline.found()) return {};
    return process.CutDocumentAlong(frame, outline.cutCorners, enhance);
}

}  // namespace

QImage TurnedImage(const QImage& image, int degrees) {
    // C++ keeps the sign of a remainder, so 360 is added before the second one: -90 becomes 270,
    // 450 becomes 90 and -360 becomes 0.
    const int angle = ((degrees % 360) + 360) % 360;
    if (image.isNull() || angle == 0) return image;
    // Exact quarter turns come out exactly H × W, odd sizes included: no edge
    // row or column is added.
    return image.transformed(QTransform().rotate(angle), Qt::FastTransformation);
}

DocumentTiles MakeDocumentTiles(CImageProcess& process, const QImage& frame) {
    DocumentTiles tiles;
    // A 3264 × 2448 frame gives an 816 × 612 tile; the search and both cuts then run on this small
    // image.
    tiles.origin = frame.scaled(frame.width() / 4, frame.height() / 4, Qt::KeepAspectRatio,
                                Qt::FastTransformation);
    // One search serves both cuts. Its corners are in pixels of the quarter-size tile and would
    // not fit the full frame.
    const FrameOutline outline = FindFrameOutline(process, tiles.origin, OutlineTarget::Document);
    if (!outline.found()) return tiles;
    tiles.cut = process.CutDocumentAlong(tiles.origin, outline.cutCorners, false);
    // Grey is derived from the plain cut and stays null with it. The enhanced tile is cut on its
    // own, so it can still succeed when the plain cut failed.
    if (!tiles.cut.isNull()) tiles.grey = CImageProcess::ToGrey(tiles.cut);
    tiles.enhanced = process.CutDocumentAlong(tiles.origin, outline.cutCorners, true);
    return tiles;
}

QImage MakeDocumentImage(CImageProcess& process, const QImage& frame, DocumentImage kind,
                         int angle) {
    QImage result;
    switch (kind) {
        // The original needs no outline, so it is saved even when the frame shows no page.
        case DocumentImage::Original:
            result = frame;
            break;
        case DocumentImage::Cut:
            result = cutDocument(process, frame, false);
            break;
        case DocumentImage::Enhanced:
            result = cutDocument(process, frame, true);
            break;
        case DocumentImage::Grey: {
            const QImage cut = cutDocument(process, frame, false);
            if (!cut.isNull()) result = CImageProcess::ToGrey(cut);
            break;
        }
    }
    // A null result passes through the turn unchanged, so the caller still sees that nothing was
    // cut.
    return TurnedImage(result, angle);
}

QImage MakeCardSide(CImageProcess& process, const QImage& frame, const CardOptions& options) {
    const FrameOutline outline = FindFrameOutline(process, frame, OutlineTarget::Card);
    if (!outline.found()) return {};
    return process.CalibrateCardAlong(frame, outline.cutCorners, options.identify);
}

QImage MakeCardPage(const CImageProcess& process, const CardPageOptions& options) {
    QImage page = process.ComposeCardPage(options.frontPath, options.backPath);
    // Without a portrait the page goes back just as composed; a null page must not reach the
    // painter.
    if (page.isNull() || options.portrait.isNull()) return page;
    QPainter painter(&page);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The whole portrait is stretched into the 320 × 240 rectangle, whatever its own proportions
    // are.
    painter.drawImage(QRect(page.width() - kPortraitFromRight, page.height() - kPortraitFromBottom,
                            kPortraitWidth, kPortraitHeight),
                      options.portrait);
    return page;
}

SheetResult MakeSheet(CImageProcess& process, CQRCodeProcess& reader, const QImage& frame,
                      const SheetOptions& options) {
    SheetResult result;
    result.sheet = cutDocument(process, frame, options.optimise);
    // Without a sheet the codes stay empty and the reader's setting is left as it was.
    if (result.sheet.isNull()) return result;
    // The reader belongs to the caller and may serve many sheets, so the choice is set before each
    // decoding.
    reader.SetReaders(options.secondReader ? CQRCodeProcess::ZbarAndZxing
                                           : CQRCodeProcess::ZbarOnly);
    // The codes are read from the cut sheet, so optimise also changes the image the reader gets.
    result.codes = reader.Decode(result.sheet);
    return result;
}

BookResult MakeBookPages(CImageProcess& process, const QImage& frame, const BookOptions& options) {
    BookResult result;
    const FrameOutline outline = FindFrameOutline(process, frame, OutlineTarget::Book);
    if (!outline.found()) {
        // The library's own failure, which says what to change.
        result.status = outline.libraryStatus;
        return result;
    }
    // The library's page quads go with the untouched frame and the threshold the library computed
    // for it.
    if (!outline.fromSecondFinder()) {
        result.status = process.SplitBookAlong(frame, outline.leftPage, outline.rightPage,
                                               outline.bookThreshold, options.flatten,
                                               options.blackWhite, &result.left, &result.right);
        return result;
    }
    int threshold = 0;
    // The painted frame and its threshold belong together: the threshold is chosen for an image
    // that is black outside the outline. The page quads still fit, as painting moves no pixels.
    const QImage book = BookFrameForSplit(frame, outline.corners, &threshold);
    result.status =
        process.SplitBookAlong(book, outline.leftPage, outline.rightPage, threshold,
                               options.flatten, options.blackWhite, &result.left, &result.right);
    return result;
}
