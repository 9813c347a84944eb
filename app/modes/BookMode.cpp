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
#include "NewImageFile.h"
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

    QImage left;
    QImage right;
    const int status =
        imageProcess_.SplitBook(frame, pChk_BookFlatten->isChecked(), !pChk_BookColor->isChecked(), &left, &right);
    if (status <= 0 || left.isNull() || right.isNull()) {
        bookState_ = StateIdle;
        return;
    }

    if (direct) {
        if (!pChk_BookMerge->isChecked()) {
            qDebug() << "Save Left And Right";
            SaveLeftRight(left, right);
        } else {
            qDebug() << "Combine Left And Right";
            saver_.SaveCapture(MergePages(left, right));
        }
        bookState_ = StateIdle;
    } else {
        writeIntermediate(left, temp_.bookFront);
        writeIntermediate(right, temp_.bookBack);
        pTile_BookLeft->setImage(&left);
        pTile_BookRight->setImage(&right);
        bookState_ = StateReady;
    }
}

void CPreConfigBar::SaveLeftRight(const QImage& left, const QImage& right) {
    if (config_ == nullptr || !outputFolderReady()) return;
    CImageNaming& naming = saver_.naming();
    naming.takeSettings(*config_);
    const QPair<QString, QString> paths = naming.NextPagePair(config_->baseDir, config_->imageType);
    qDebug() << paths.first;
    qDebug() << paths.second;

    // Pages are not watermarked and get the writer's default quality. The
    // pair's number is used again by the next capture only if neither page
    // exists.
    const char* format = CImageNaming::writerFormatFor(config_->imageType);
    for (const auto& page : {qMakePair(&left, paths.first), qMakePair(&right, paths.second)}) {
        QString reason;
        if (WriteNewImage(*page.first, page.second, format, -1, &reason)) {
            emit Signal_SaveImageToDisk(page.second);
        } else {
            qDebug() << "Book page not saved" << page.second << reason;
            emit saveFailed(page.second, reason);
        }
    }
}

bool CPreConfigBar::copyBookPage(CImagePreview* tile, const QString& source, const QString& path, int tries) {
    if (!tile->hasImage()) return false;
    // The page's file as it was written at capture. QFile::copy never
    // replaces an existing file; a page that cannot be copied stays on its
    // tile and is named with the reason.
    QFile file(source);
    bool copied = false;
    for (int attempt = 0; attempt < tries && !copied; ++attempt) copied = file.copy(path);
    if (!copied) {
        qDebug() << "Book page not copied to" << path << file.errorString();
        emit saveFailed(path, file.errorString());
        return false;
    }
    qDebug() << path;
    emit Signal_SaveImageToDisk(path);
    tile->showPlaceholder();
    return true;
}

void CPreConfigBar::BookMode_BtnSave_Click() {
    if (bookState_ != StateReady) return;
    for (CImagePreview* tile : {pTile_BookLeft, pTile_BookRight})
        if (!tile->hasImage()) tile->setSelected(true);
    if (config_ == nullptr || !outputFolderReady()) return;  // the pages wait for another try

    if (pTile_BookLeft->hasImage() && pTile_BookRight->hasImage() && pChk_BookMerge->isChecked()) {
        if (saver_.SaveCapture(MergePages(QImage(temp_.bookFront), QImage(temp_.bookBack))).isEmpty()) return;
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
