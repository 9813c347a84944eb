// The book mode of the mode bar: an open book under the camera becomes a left
// and a right page, saved at once as a pair (or side by side on one image),
// or kept in the temporary folder and shown on the two page tiles until Save.
#include <QBuffer>
#include <QByteArray>
#include <QCheckBox>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryFile>

#include <cerrno>

#include <unistd.h>

#include "AppConfig.h"
#include "BookPages.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "ImageNaming.h"
#include "SaveThread.h"

namespace {

// How often the Save button tries to copy each page.
constexpr int kLeftPageTries = 4;
constexpr int kRightPageTries = 3;

// Writes image to path as a new file, never over an existing one. The file is
// complete before it appears under its name: it is written under a temporary
// name beside the target and then linked to it (hard links fail on an
// existing name; where the file system has none, a rename that refuses an
// existing target). The writer's default quality; the reason of a failure
// goes to the debug output.
bool writeNewImage(const QImage& image, const QString& path, const char* format) {
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(image)) {
            qDebug() << "Book page not saved" << path << writer.errorString();
            return false;
        }
    }
    const QString target = QFileInfo(path).absoluteFilePath();
    QTemporaryFile temp(target + QStringLiteral(".part-XXXXXX"));
    if (!temp.open() || temp.write(data) != data.size() || !temp.flush() || ::fsync(temp.handle()) != 0) {
        qDebug() << "Book page not saved" << path << temp.errorString();
        return false;
    }
    const QString tempPath = temp.fileName();
    if (::link(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) == 0)
        return true;  // the temporary name goes with temp
    if (errno != EEXIST) {
        temp.close();
        if (QFile::rename(tempPath, target)) return true;
    }
    qDebug() << "Book page not saved" << path << "(the name is taken or cannot be given)";
    return false;
}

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
    if (config_ == nullptr) return;
    QString reason;
    if (!EnsureOutputFolder(*config_, &reason)) {
        emit saveFailed(config_->baseDir, reason);
        return;
    }
    CImageNaming& naming = saver_.naming();
    naming.takeSettings(*config_);
    const QPair<QString, QString> paths = naming.NextPagePair(config_->baseDir, config_->imageType);
    qDebug() << paths.first;
    qDebug() << paths.second;

    // Pages are not watermarked. A page that could not be written is not
    // reported; the pair's number is used again by the next capture only if
    // neither page exists.
    const char* format = CImageNaming::writerFormatFor(config_->imageType);
    if (writeNewImage(left, paths.first, format)) emit Signal_SaveImageToDisk(paths.first);
    if (writeNewImage(right, paths.second, format)) emit Signal_SaveImageToDisk(paths.second);
}

bool CPreConfigBar::copyBookPage(CImagePreview* tile, const QString& source, const QString& path, int tries) {
    if (!tile->hasImage()) return false;
    // The page's file as it was written at capture. QFile::copy never
    // replaces an existing file; a page that cannot be copied stays on its
    // tile.
    bool copied = false;
    for (int attempt = 0; attempt < tries && !copied; ++attempt) copied = QFile::copy(source, path);
    if (!copied) {
        qDebug() << "Book page not copied to" << path;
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

    if (pTile_BookLeft->hasImage() && pTile_BookRight->hasImage() && pChk_BookMerge->isChecked()) {
        saver_.SaveCapture(MergePages(QImage(temp_.bookFront), QImage(temp_.bookBack)));
        pTile_BookLeft->showPlaceholder();
        pTile_BookRight->showPlaceholder();
    } else if (config_ != nullptr) {
        // The prefix the namer holds now: the Save button does not read the
        // settings again.
        const QPair<QString, QString> paths =
            saver_.naming().NextPagePair(config_->baseDir, config_->imageType);
        copyBookPage(pTile_BookLeft, temp_.bookFront, paths.first, kLeftPageTries);
        copyBookPage(pTile_BookRight, temp_.bookBack, paths.second, kRightPageTries);
    }
    bookState_ = StateIdle;
}
