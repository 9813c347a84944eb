// The book mode of the mode bar: an open book under the camera becomes a left
// and a right page, saved at once as a pair (or side by side on one image),
// or kept in the temporary folder and shown on the two page tiles until Save.
#include <QCheckBox>
#include <QDebug>
#include <QFile>

#include "AppConfig.h"
#include "BookPages.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "ImageNaming.h"
#include "LogCategories.h"
#include "SaveThread.h"

namespace {

// How often the Save button tries to copy each page.
constexpr int kLeftPageTries = 4;
constexpr int kRightPageTries = 3;

}  // namespace

void CPreConfigBar::captureBook(const QImage& frame) {
    const bool direct = pChk_BookSaveDirectly->isChecked();
    if (direct) {
        pTile_BookLeft->showPlaceholder();
        pTile_BookRight->showPlaceholder();
        bookState_ = StateReady;
    } else {
        bookState_ = StateIdle;
    }
    BookOptions options;
    options.flatten = pChk_BookFlatten->isChecked();
    options.blackWhite = !pChk_BookColor->isChecked();
    worker_.run<BookResult>(
        [this, frame, options] { return MakeBookPages(imageProcess_, frame, options); },
        [this, direct](const BookResult& pages) { showBook(pages, direct); },
        direct ? CaptureWorker::Delivery::Always : CaptureWorker::Delivery::UnlessDiscarded);
}

void CPreConfigBar::showBook(const BookResult& pages, bool direct) {
    if (!pages.ok()) {
        bookState_ = StateIdle;
        return;
    }
    if (direct) {
        if (!pChk_BookMerge->isChecked()) {
            qCDebug(lcModes) << "Save Left And Right";
            // Pages are not watermarked and get the writer's default quality.
            saver_.SavePagePair(pages.left, pages.right);
        } else {
            qCDebug(lcModes) << "Combine Left And Right";
            saver_.SaveCapture(MergePages(pages.left, pages.right));
        }
        bookState_ = StateIdle;
    } else {
        writeIntermediate(pages.left, temp_.bookFront);
        writeIntermediate(pages.right, temp_.bookBack);
        pTile_BookLeft->setImage(&pages.left);
        pTile_BookRight->setImage(&pages.right);
        bookState_ = StateReady;
    }
}

bool CPreConfigBar::copyBookPage(CImagePreview* tile, const QString& source, const QString& path,
                                 int tries) {
    if (!tile->hasImage()) return false;
    // The page's file as it was written at capture. QFile::copy never
    // replaces an existing file; a page that cannot be copied stays on its
    // tile and is named with the reason.
    QString reason;
    bool copied = false;
    for (int attempt = 0; attempt < tries && !copied; ++attempt)
        copied = saver_.CopyOutput(source, path, &reason);
    if (!copied) {
        qCDebug(lcModes) << "Book page not copied to" << path << reason;
        emit saveFailed(path, reason);
        return false;
    }
    qCDebug(lcModes) << path;
    emit outputCopied(path);
    emit Signal_SaveImageToDisk(path);
    tile->showPlaceholder();
    return true;
}

void CPreConfigBar::BookMode_BtnSave_Click() {
    if (bookState_ != StateReady) return;
    scratch_.wait();  // the pages' scratch files are complete
    for (CImagePreview* tile : {pTile_BookLeft, pTile_BookRight})
        if (!tile->hasImage()) tile->setSelected(true);
    if (config_ == nullptr || !outputFolderReady()) return;  // the pages wait for another try

    if (pTile_BookLeft->hasImage() && pTile_BookRight->hasImage() && pChk_BookMerge->isChecked()) {
        if (saver_.SaveCapture(MergePages(QImage(temp_.bookFront), QImage(temp_.bookBack)))
                .isEmpty())
            return;
        pTile_BookLeft->showPlaceholder();
        pTile_BookRight->showPlaceholder();
    } else {
        // The prefix the namer holds now: the Save button does not read the
        // settings again.
        const QPair<QString, QString> paths =
            saver_.naming().NextPagePair(config_->baseDir, config_->imageType);
        copyBookPage(pTile_BookLeft, temp_.bookFront, paths.first, kLeftPageTries);
        copyBookPage(pTile_BookRight, temp_.bookBack, paths.second, kRightPageTries);
        // A page left on its tile can be saved again with the next press.
        if (pTile_BookLeft->hasImage() || pTile_BookRight->hasImage()) return;
    }
    bookState_ = StateIdle;
}
