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
#include "LogCategories.h"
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

void CPreConfigBar::captureSheet(quint64 serial) {
    pText_SheetCodes->clear();
    pTile_Sheet->showPlaceholder();
    sheet_ = QImage();
    sheetState_ = StateIdle;
    if (workingReleased_ || working_.isNull()) return;

    // Cut and read on the capture worker. The settings may add zxing beside
    // zbar, whose codes are merged.
    SheetOptions options;
    options.optimise = pChk_SheetOptimize->isChecked();
    options.secondReader = config_ != nullptr && config_->qrSecondReader == 1;
    const bool direct = pChk_SheetSaveDirectly->isChecked();
    const QImage frame = working_;
    worker_.run<SheetResult>(
        [this, frame, options] { return MakeSheet(imageProcess_, qrProcess_, frame, options); },
        [this, serial, direct](const SheetResult& result) { showSheet(result, serial, direct); },
        direct ? CaptureWorker::Delivery::Always : CaptureWorker::Delivery::UnlessDiscarded);
}

void CPreConfigBar::showSheet(const SheetResult& result, quint64 serial, bool direct) {
    const bool newest = serial == captureSerial_;
    if (result.sheet.isNull()) {
        // No sheet in the picture: nothing to show, read or keep.
        if (newest) releaseWorkingCopy();
        return;
    }
    // One paragraph per code, in the decoder's order, taken as plain text
    // (a code may well hold something that looks like markup).
    pText_SheetCodes->setPlainText(result.codes.join(QLatin1Char('\n')));

    if (direct) {
        keepSheet(result.sheet, pText_SheetCodes->toPlainText());
        sheetState_ = StateIdle;
        if (newest) releaseWorkingCopy();
    } else {
        pTile_Sheet->setImage(&result.sheet);
        sheet_ = result.sheet;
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
        qCDebug(lcModes) << name;
        saver_.SaveNamed(result, name);
    } else {
        saver_.SaveCapture(result);
    }
}

void CPreConfigBar::SheetMode_Save() {
    if (sheetState_ != StateReady || workingReleased_) return;
    // The sheet made at capture, with the text box as it reads now.
    if (!sheet_.isNull()) keepSheet(sheet_, pText_SheetCodes->toPlainText());
    sheet_ = QImage();
    releaseWorkingCopy();
    sheetState_ = StateIdle;
    pTile_Sheet->showPlaceholder();
    pText_SheetCodes->clear();
}
