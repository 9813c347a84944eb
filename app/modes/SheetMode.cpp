// The sheet mode of the mode bar: a capture is cut out like a document, its
// QR codes are read into the text box, and the sheet is kept at once or when
// Save is pressed. The text box (possibly edited by then) names the file and
// goes into the day's QR record.
#include <QCheckBox>
#include <QDebug>
#include <QTextEdit>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "ImageNaming.h"
#include "QrRecord.h"

namespace {

// A file name from the QR text: the unsafe characters replaced, and the line
// breaks between several codes (and other control characters) too, so that
// every file system accepts the name.
QString nameFromCodes(const QString& text) {
    QString name = SanitizeName(text.trimmed());
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('_');
    return name;
}

}  // namespace

void CPreConfigBar::captureSheet() {
    pText_SheetCodes->clear();
    pTile_Sheet->showPlaceholder();
    sheetState_ = StateIdle;
    if (workingReleased_ || working_.isNull()) return;

    const QImage result = imageProcess_.CutDocument(working_, pChk_SheetOptimize->isChecked());
    if (result.isNull()) {
        // No sheet in the picture: nothing to show, read or keep.
        releaseWorkingCopy();
        return;
    }
    // One paragraph per code, in the decoder's order, taken as plain text
    // (a code may well hold something that looks like markup). The settings
    // may add zxing beside zbar, whose codes are merged.
    qrProcess_.SetReaders(config_ != nullptr && config_->qrSecondReader == 1
                              ? CQRCodeProcess::ZbarAndZxing
                              : CQRCodeProcess::ZbarOnly);
    pText_SheetCodes->setPlainText(qrProcess_.Decode(result).join(QLatin1Char('\n')));

    if (pChk_SheetSaveDirectly->isChecked()) {
        keepSheet(result, pText_SheetCodes->toPlainText());
        sheetState_ = StateIdle;
        releaseWorkingCopy();
    } else {
        pTile_Sheet->setImage(&result);
        sheetState_ = StateReady;
    }
}

void CPreConfigBar::keepSheet(const QImage& result, const QString& text) {
    if (config_ == nullptr) return;
    if (pChk_SheetRecordCode->isChecked()) {
        // The record lies beside the images, so the folder is made ready first.
        if (EnsureOutputFolder(*config_)) AppendQrRecord(config_->baseDir, text);
    }
    const QString name = nameFromCodes(text);
    if (!name.isEmpty() && pChk_SheetNameByCode->isChecked()) {
        qDebug() << name;
        saver_.SaveNamed(result, name);
    } else {
        saver_.SaveCapture(result);
    }
}

void CPreConfigBar::SheetMode_Save() {
    if (sheetState_ != StateReady || workingReleased_) return;
    const QImage result = imageProcess_.CutDocument(working_, pChk_SheetOptimize->isChecked());
    if (!result.isNull()) keepSheet(result, pText_SheetCodes->toPlainText());
    releaseWorkingCopy();
    sheetState_ = StateIdle;
    pTile_Sheet->showPlaceholder();
    pText_SheetCodes->clear();
}
