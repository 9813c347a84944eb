// The document mode of the mode bar: the four result tiles of a capture, the
// choice of the image Save writes, and the Save itself.
#include <QPushButton>
#include <QTransform>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"

// The previews are worked out on a copy with a quarter of the width and height (4000 x 3000
// becomes 1000 x 750), so the cuts handle a sixteenth of the pixels. These images only go to the
// tiles; HandleDocSave() cuts again from working_.
void CPreConfigBar::fillDocTiles(const QImage& frame) {
    const QImage scaled =
        frame.scaled(frame.width() / 4, frame.height() / 4, Qt::KeepAspectRatio, Qt::FastTransformation);
    pTile_DocOrigin->setImage(&scaled);
    const QImage cut = imageProcess_.CutDocument(scaled, false);
    // Grey is made from the cut, so when nothing could be cut both tiles keep what they showed
    // before.
    if (!cut.isNull()) {
        pTile_DocCut->setImage(&cut);
        const QImage grey = CImageProcess::ToGrey(cut);
        if (!grey.isNull()) pTile_DocGray->setImage(&grey);
    }
    const QImage enhanced = imageProcess_.CutDocument(scaled, true);
    if (!enhanced.isNull()) pTile_DocEnhance->setImage(&enhanced);
}

void CPreConfigBar::clearDocTiles() {
    for (CImagePreview* tile : {pTile_DocOrigin, pTile_DocCut, pTile_DocEnhance, pTile_DocGray})
        tile->showPlaceholder();
}

// The kind is compared with a position in the array below, so the array must follow the numeric
// order of the Doc constants. Deselecting drops the choice whichever tile reports it, and
// HandleDocSave() then falls back to the plain cut.
void CPreConfigBar::selectDocTile(int kind, bool selected) {
    if (!selected) {
        docOutput_ = DocUnselected;
        return;
    }
    docOutput_ = kind;
    CImagePreview* const tiles[] = {pTile_DocOrigin, pTile_DocCut, pTile_DocEnhance, pTile_DocGray};
    for (int i = 0; i < 4; ++i) tiles[i]->setSelected(i == kind);
}

void CPreConfigBar::HandleDocOrginSelectedChanged(bool selected) {
    emit originImgWidgetCliked();
    selectDocTile(DocOriginal, selected);
}

void CPreConfigBar::HandleDocRBSSelectedChanged(bool selected) {
    emit notOriginImgModeSignal();
    selectDocTile(DocCut, selected);
}

void CPreConfigBar::HandleDocEnhenceSelectedChanged(bool selected) {
    emit notOriginImgModeSignal();
    selectDocTile(DocEnhance, selected);
}

void CPreConfigBar::HandleDocBWSelectedChanged(bool selected) {
    emit notOriginImgModeSignal();
    selectDocTile(DocGray, selected);
}

void CPreConfigBar::HandleCheckBox_DocMode_RememberLastSelect(bool checked) {
    pBtn_DocSave->setEnabled(!checked);
    if (checked) {
        HandleDocSave();
        // HandleDocSave() returns before its own clearing when no capture is waiting, so the tiles
        // are cleared here as well.
        clearDocTiles();
    }
}

QImage CPreConfigBar::turned(const QImage& image, int degrees) {
    // The remainder keeps the sign of the angle, hence the added 360: -90 gives 270, 450 gives 90,
    // and 720 gives 0, which hands the image back as it is.
    const int angle = ((degrees % 360) + 360) % 360;
    if (image.isNull() || angle == 0) return image;
    // Exact quarter turns come out exactly H × W, odd sizes included: no edge
    // row or column is added.
    return image.transformed(QTransform().rotate(angle), Qt::FastTransformation);
}

// Builds the chosen result afresh from working_, turns it by the configured angle and passes it to
// saver_. The capture is used up even when the cut gives nothing: no file is written, yet the
// working copy is released and the state goes idle, so another call does nothing until the state
// is ready again.
void CPreConfigBar::HandleDocSave() {
    if (docState_ != StateReady || workingReleased_) return;

    QImage result;
    switch (docOutput_) {
    case DocOriginal:
        result = working_;
        break;
    case DocCut:
    case DocUnselected:
        result = imageProcess_.CutDocument(working_, false);
        break;
    case DocEnhance:
        result = imageProcess_.CutDocument(working_, true);
        break;
    case DocGray: {
        const QImage cut = imageProcess_.CutDocument(working_, false);
        if (!cut.isNull()) result = CImageProcess::ToGrey(cut);
        break;
    }
    default:
        break;
    }
    if (!result.isNull()) {
        const int angle = config_ != nullptr ? config_->docRotateAngle : 0;
        saver_.SaveCapture(turned(result, angle));
    }
    // Without a choice the save used the cut, so that tile is marked to match.
    if (docOutput_ == DocUnselected) pTile_DocCut->setSelected(true);

    releaseWorkingCopy();
    docState_ = StateIdle;
    clearDocTiles();
}
