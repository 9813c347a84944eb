// The document mode of the mode bar: the four result tiles of a capture, the
// choice of the image Save writes, and the Save itself.
#include <QPushButton>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"

// A null image leaves its tile as it was. The grey image counts only beside a cut, while the
// enhanced one is shown with or without it.
void CPreConfigBar::showDocTiles(const DocumentTiles& tiles) {
    pTile_DocOrigin->setImage(&tiles.origin);
    if (!tiles.cut.isNull()) {
        pTile_DocCut->setImage(&tiles.cut);
        if (!tiles.grey.isNull()) pTile_DocGray->setImage(&tiles.grey);
    }
    if (!tiles.enhanced.isNull()) pTile_DocEnhance->setImage(&tiles.enhanced);
}

void CPreConfigBar::clearDocTiles() {
    for (CImagePreview* tile : {pTile_DocOrigin, pTile_DocCut, pTile_DocEnhance, pTile_DocGray})
        tile->showPlaceholder();
}

// Deselecting leaves no choice at all, whichever kind is passed, and the tiles' marks are not
// touched then.
void CPreConfigBar::selectDocTile(int kind, bool selected) {
    if (!selected) {
        docOutput_ = DocUnselected;
        return;
    }
    docOutput_ = kind;
    // The order must follow DocOriginal = 0 to DocGray = 3, because kind is compared with the
    // index: DocEnhance = 2 marks the third tile and unmarks the other three.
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
        // HandleDocSave() returns early when no result is waiting and then leaves the tiles alone,
        // so they are cleared here as well.
        clearDocTiles();
    }
}

void CPreConfigBar::HandleDocSave() {
    if (docState_ != StateReady || workingReleased_) return;

    // Stays Cut for DocCut and also for DocUnselected, so a Save with no tile chosen still has an
    // image to write.
    DocumentImage kind = DocumentImage::Cut;
    switch (docOutput_) {
        case DocOriginal:
            kind = DocumentImage::Original;
            break;
        case DocEnhance:
            kind = DocumentImage::Enhanced;
            break;
        case DocGray:
            kind = DocumentImage::Grey;
            break;
        default:
            break;
    }
    const int angle = config_ != nullptr ? config_->docRotateAngle : 0;
    // QImage shares its pixels by reference count, so the job's copy stays valid after
    // releaseWorkingCopy() below.
    const QImage frame = working_;
    // The cut at full size runs on the capture worker; the saver names and
    // writes the result when it is back.
    worker_.run<QImage>(
        [this, frame, kind, angle] { return MakeDocumentImage(imageProcess_, frame, kind, angle); },
        [this](const QImage& result) {
            if (!result.isNull()) saver_.SaveCapture(result);
        },
        CaptureWorker::Delivery::Always);
    if (docOutput_ == DocUnselected) pTile_DocCut->setSelected(true);

    // Going idle at once, not when the job is done, makes a second press return at the guard, so
    // one capture is queued for saving once.
    releaseWorkingCopy();
    docState_ = StateIdle;
    clearDocTiles();
}
