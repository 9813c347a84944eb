// The identity-card mode of the mode bar: front and back of a card captured
// one after the other, kept in the temporary folder between capture and Save,
// turned or swapped on request, and saved as two files or on one page.
#include <QCheckBox>
#include <QDebug>
#include <QFile>

#include <memory>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "ImageNaming.h"
#include "LogCategories.h"
#include "SaveThread.h"

namespace {

// Copies source over destination. Both are the program's own scratch files,
// so the old destination is removed first; a missing source leaves the
// destination alone.
bool replaceCopy(const QString& source, const QString& destination) {
    if (!QFile::exists(source)) return false;
    QFile::remove(destination);
    return QFile::copy(source, destination);
}

}  // namespace

void CPreConfigBar::writeIntermediate(const QImage& image, const QString& path) {
    const AppConfig defaults;
    const AppConfig& config = config_ != nullptr ? *config_ : defaults;
    scratch_.write(image, path, config.imageType, config.jpgRate);
}

void CPreConfigBar::placeCard(const QImage& card) {
    // Which side the card becomes and what is selected afterwards: a selected
    // tile takes the capture; otherwise the front, unless only the front is
    // filled. After the front the back is offered next while it is empty.
    const bool frontSelected = pTile_IDFront->isSelected();
    const bool backSelected = pTile_IDBack->isSelected();
    const bool frontFilled = pTile_IDFront->hasImage();
    const bool backFilled = pTile_IDBack->hasImage();
    bool toFront = true;
    bool offerFront = false;
    bool selectFront = false;
    bool selectBack = true;
    if (frontSelected != backSelected) {
        toFront = frontSelected;
        offerFront = frontSelected;
        selectFront = frontSelected ? false : !frontFilled;
        selectBack = frontSelected ? !backFilled : false;
    } else if (frontFilled && !backFilled) {
        toFront = false;
        selectFront = frontSelected;
        selectBack = false;
    } else if (!frontFilled && backFilled) {
        offerFront = true;
        selectBack = backSelected;
    }

    if (toFront) {
        pTile_IDFront->setImage(&card);
        writeIntermediate(card, temp_.cardFront);
        if (offerFront) {
            // Receivers look at the image during the call only.
            const auto offered = std::make_unique<QImage>(card);
            emit Signal_IDMode_GetMainQImage(offered.get());
        }
    } else {
        pTile_IDBack->setImage(&card);
        writeIntermediate(card, temp_.cardBack);
    }
    pTile_IDFront->setSelected(selectFront);
    pTile_IDBack->setSelected(selectBack);
}

bool CPreConfigBar::outputFolderReady() {
    QString reason;
    if (EnsureOutputFolder(*config_, &reason)) return true;
    qCDebug(lcModes) << "Output folder not usable:" << config_->baseDir << reason;
    emit saveFailed(config_->baseDir, reason);
    return false;
}

bool CPreConfigBar::saveCardSide(CImagePreview* tile, const QString& source, const QString& path) {
    if (!tile->hasImage()) return false;
    // The side's file as it was written at capture; never over an existing
    // file. A side that cannot be copied stays on its tile and is named.
    QString reason;
    if (!saver_.CopyOutput(source, path, &reason)) {
        qCDebug(lcModes) << "Card side not copied to" << path << reason;
        emit saveFailed(path, reason);
        return false;
    }
    qCDebug(lcModes) << path;
    emit outputCopied(path);
    emit Signal_SaveImageToDisk(path);
    tile->showPlaceholder();
    return true;
}

void CPreConfigBar::Handle_ID_Save_Sep() {
    if (!pTile_IDFront->hasImage() && !pTile_IDBack->hasImage()) return;
    scratch_.wait();  // the sides' scratch files are complete
    if (config_ == nullptr || !outputFolderReady()) return;
    pTile_IDPortrait->showPlaceholder();
    // One number for both sides of the card.
    const QPair<QString, QString> paths =
        saver_.naming().NextSidePair(config_->baseDir, config_->imageType);
    saveCardSide(pTile_IDFront, temp_.cardFront, paths.first);
    saveCardSide(pTile_IDBack, temp_.cardBack, paths.second);
}

void CPreConfigBar::Handle_ID_Save_Merge() {
    if (!pTile_IDFront->hasImage() || !pTile_IDBack->hasImage()) return;
    scratch_.wait();  // the sides' and the portrait's scratch files are complete

    CardPageOptions options;
    options.frontPath = temp_.cardFront;
    options.backPath = temp_.cardBack;
    // A portrait file that does not load leaves the page without it.
    if (pTile_IDPortrait->hasImage() && pChk_IDPortraitOnPage->isChecked())
        options.portrait = QImage(temp_.cardFace);
    const QImage page = MakeCardPage(imageProcess_, options);
    if (!page.isNull()) {
        // An output folder that cannot take the page (reported by the
        // saver) keeps the card on the tiles for another try.
        if (saver_.SaveCapture(page).isEmpty()) return;
    }
    for (CImagePreview* tile : {pTile_IDFront, pTile_IDBack, pTile_IDPortrait})
        tile->showPlaceholder();
}

void CPreConfigBar::Handle_ID_Rotate() {
    if (!pTile_IDFront->hasImage() && !pTile_IDBack->hasImage()) return;
    scratch_.wait();  // each side is read back from its scratch file
    const struct {
        CImagePreview* tile;
        const QString& path;
    } sides[] = {{pTile_IDFront, temp_.cardFront}, {pTile_IDBack, temp_.cardBack}};
    for (const auto& side : sides) {
        // An empty tile's file is left over from an earlier card.
        if (!side.tile->isSelected() || !side.tile->hasImage()) continue;
        side.tile->rotateHalfTurn();
        const QImage card(side.path);
        if (card.isNull()) continue;
        writeIntermediate(card.mirrored(true, true), side.path);
    }
}

void CPreConfigBar::Handle_ID_Exchange() {
    scratch_.wait();  // the sides' scratch files are copied
    const bool frontFilled = pTile_IDFront->hasImage();
    const bool backFilled = pTile_IDBack->hasImage();
    if (frontFilled && backFilled) {
        const QImage front = pTile_IDFront->image()->copy();
        pTile_IDFront->setImage(pTile_IDBack->image());
        pTile_IDBack->setImage(&front);
        pTile_IDFront->setSelected(true);
        pTile_IDBack->setSelected(true);
        // Stop at the first failed copy so that no side is overwritten
        // before it is safe in the scratch file.
        if (replaceCopy(temp_.cardBack, temp_.exchange) &&
            replaceCopy(temp_.cardFront, temp_.cardBack))
            replaceCopy(temp_.exchange, temp_.cardFront);
    } else if (frontFilled || backFilled) {
        CImagePreview* from = frontFilled ? pTile_IDFront : pTile_IDBack;
        CImagePreview* to = frontFilled ? pTile_IDBack : pTile_IDFront;
        to->setImage(from->image());
        from->showPlaceholder();
        from->setSelected(true);
        to->setSelected(false);
        if (frontFilled)
            replaceCopy(temp_.cardFront, temp_.cardBack);
        else
            replaceCopy(temp_.cardBack, temp_.cardFront);
    }
}

void CPreConfigBar::Handle_IDMode_UpdateFaceImg(QImage* img) {
    // The image stays the sender's.
    if (img == nullptr || img->isNull() || !pChk_IDFaceImage->isChecked()) return;
    writeIntermediate(*img, temp_.cardFace);
    pTile_IDPortrait->setImage(img);
}
