// CPreConfigBar: the mode bar above the live preview. One tab per scanning
// mode (document, identity card, sheet, book) with the result tiles of the
// last capture and the options and Save buttons of that mode.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "CImageProcess.h"
#include "CQRCodeProcess.h"
#include "CaptureSaver.h"
#include "CaptureWorker.h"
#include "ControlMode.h"
#include "ModeProcessors.h"
#include "ScratchWriter.h"
#include "TempFolder.h"

struct AppConfig;
class CImagePreview;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QTextEdit;

class CPreConfigBar : public QWidget {
    Q_OBJECT

public:
    // Which document image Save writes.
    enum DocOutputKind {
        DocOriginal = 0,
        DocCut = 1,
        DocEnhance = 2,
        DocGray = 3,
        DocUnselected = 4
    };
    // Steps of a mode between a capture and its Save: 0 nothing waiting,
    // 2 a result waiting.
    enum { StateIdle = 0, StateReady = 2 };

    // libraryDir: where the processing libraries are loaded from;
    // tempParentDir: where the run's private temporary folder is made (empty:
    // the system's temporary location); the folder goes with the bar.
    CPreConfigBar(const QString& libraryDir, const QString& tempParentDir,
                  QWidget* parent = nullptr);
    ~CPreConfigBar() override;

    void SetAppConfig(AppConfig* config);
    AppConfig* appConfig() const { return config_; }

    int controlMode() const { return mode_; }
    int docOutputKind() const { return docOutput_; }
    int docState() const { return docState_; }
    int sheetState() const { return sheetState_; }
    int bookState() const { return bookState_; }
    bool holdsWorkingCopy() const { return !workingReleased_; }
    // Results shown on tiles and not saved yet (document, card sides, sheet
    // or book pages waiting for Save).
    bool hasUnsavedResults() const;
    const QImage& workingCopy() const { return working_; }
    CaptureSaver& saver() { return saver_; }
    CImageProcess& imageProcess() { return imageProcess_; }
    CQRCodeProcess& qrProcess() { return qrProcess_; }
    // The scratch files, once every pending write to them has finished.
    const TempFolder& tempFolder() const {
        scratch_.wait();
        return temp_;
    }
    // Captures and saves handed to the capture worker whose result has not
    // come back yet.
    int processingPending() const { return worker_.pending(); }

    // The image turned clockwise by degrees (the settings' document angle);
    // quarter turns give exactly the swapped size.
    static QImage turned(const QImage& image, int degrees) { return TurnedImage(image, degrees); }

    QTabWidget* pTabWidget = nullptr;

    // Document
    CImagePreview* pTile_DocOrigin = nullptr;
    CImagePreview* pTile_DocCut = nullptr;
    CImagePreview* pTile_DocEnhance = nullptr;
    CImagePreview* pTile_DocGray = nullptr;
    QPushButton* pBtn_DocSave = nullptr;
    QCheckBox* pChk_DocSaveDirectly = nullptr;
    QCheckBox* pChk_DocAutoCapture = nullptr;

    // Identity card
    CImagePreview* pTile_IDFront = nullptr;
    CImagePreview* pTile_IDBack = nullptr;
    CImagePreview* pTile_IDPortrait = nullptr;
    QCheckBox* pChk_IDFaceMatch = nullptr;
    QPushButton* pBtn_IDSave = nullptr;
    QPushButton* pBtn_IDMerge = nullptr;
    QCheckBox* pChk_IDPortraitOnPage = nullptr;
    QPushButton* pBtn_IDRotate = nullptr;
    QPushButton* pBtn_IDExchange = nullptr;
    QCheckBox* pChk_IDFaceImage = nullptr;  // "Identity card automatically corrects"
    QCheckBox* pChk_IDAutoIdentify = nullptr;

    // Sheet
    CImagePreview* pTile_Sheet = nullptr;
    QCheckBox* pChk_SheetOptimize = nullptr;
    QCheckBox* pChk_SheetNameByCode = nullptr;
    QCheckBox* pChk_SheetRecordCode = nullptr;
    QTextEdit* pText_SheetCodes = nullptr;
    QPushButton* pBtn_SheetSave = nullptr;
    QCheckBox* pChk_SheetSaveDirectly = nullptr;

    // Book
    CImagePreview* pTile_BookLeft = nullptr;
    CImagePreview* pTile_BookRight = nullptr;
    QCheckBox* pChk_BookFlatten = nullptr;
    QCheckBox* pChk_BookColor = nullptr;
    QPushButton* pBtn_BookSave = nullptr;
    QCheckBox* pChk_BookSaveDirectly = nullptr;
    QCheckBox* pChk_BookMerge = nullptr;
    QCheckBox* pChk_BookAutoCapture = nullptr;

signals:
    void Signal_SaveImageToDisk(QString Imagepath);
    // Just before Signal_SaveImageToDisk: a file the saver wrote (its steps
    // done), or one copied from a capture's working copy.
    void captureWritten(QString path);
    void outputCopied(QString path);
    void Signal_ControlChanged(int newCtrlMode);
    void Signal_Retake();
    void Signal_FaceDetectionStatus(bool status);
    void Signal_IDMode_GetMainQImage(QImage* img);
    void originImgWidgetCliked();
    void notOriginImgModeSignal();
    void sendFileNameAndImg(QString, QImage*);
    // A capture could not be written to this path, for this reason; no file
    // was made.
    void saveFailed(QString path, QString reason);
    // A capture or save is being processed (true) or all are done (false).
    void processingChanged(bool busy);

public slots:
    // Takes ownership of img.
    void HandleTakePhoto(QImage* img);
    void HandleTabWidgetSelected(int idx);
    void HandleCheckBox_DocMode_RememberLastSelect(bool checked);
    void HandleDocOrginSelectedChanged(bool selected);
    void HandleDocRBSSelectedChanged(bool selected);
    void HandleDocEnhenceSelectedChanged(bool selected);
    void HandleDocBWSelectedChanged(bool selected);
    void HandleDocSave();
    void HandleCheckBox_SheetMode_RememberLastSelect(bool checked);
    void HandleCheckBox_BookMode_RememberLastSelect(bool checked);
    void SheetMode_Save();
    void BookMode_BtnSave_Click();
    void HandleCheckBox_IDMode_FaceDetection(bool status);
    void HandleSaveThreadSuccess(QString path);
    void Handle_ID_Save_Merge();
    void Handle_ID_Save_Sep();
    void Handle_ID_Exchange();
    void Handle_ID_Rotate();
    void Handle_IDMode_UpdateFaceImg(QImage* img);

private:
    QWidget* buildDocPage();
    QWidget* buildIDPage();
    QWidget* buildSheetPage();
    QWidget* buildBookPage();
    CImagePreview* makeTile(const char* name, const QString& caption, const char* picture);
    QCheckBox* makeCheckBox(const char* name, const QString& text, bool checked);
    QPushButton* makeSaveButton(const char* name, const QString& text);

    void releaseWorkingCopy();
    // The capture of an RGB888 frame in the current mode.
    void takeFrame(const QImage& frame);
    // The output folder is ready for a save; otherwise saveFailed() names it
    // with the reason. config_ must be set.
    bool outputFolderReady();
    void showPortraitWidgets(bool show);
    // Document mode
    void showDocTiles(const DocumentTiles& tiles);
    void clearDocTiles();
    void selectDocTile(int kind, bool selected);
    // Identity-card mode
    void placeCard(const QImage& card);
    // Queues a scratch file's write (see scratch_); readers wait first.
    void writeIntermediate(const QImage& image, const QString& path);
    bool saveCardSide(CImagePreview* tile, const QString& source, const QString& path);
    // Sheet mode
    void captureSheet(quint64 serial);
    void showSheet(const SheetResult& result, quint64 serial, bool direct);
    void keepSheet(const QImage& result, const QString& text);
    // Book mode
    void captureBook(const QImage& frame);
    void showBook(const BookResult& pages, bool direct);
    bool copyBookPage(CImagePreview* tile, const QString& source, const QString& path, int tries);

    int mode_ = DocMode;
    int docOutput_ = DocCut;
    QImage working_;
    bool workingReleased_ = true;
    int docState_ = StateIdle;
    int sheetState_ = StateIdle;
    int bookState_ = StateIdle;

    // Captures handed in so far; a result only changes the working copy when
    // it is the newest capture's.
    quint64 captureSerial_ = 0;
    QImage sheet_;  // the sheet on the tile, written by Save

    TempFolder temp_;
    // Writes the scratch files off the GUI thread; destroyed before the
    // folder is removed, after its pending writes.
    ScratchWriter scratch_;
    AppConfig* config_ = nullptr;
    CImageProcess imageProcess_;
    CQRCodeProcess qrProcess_;
    CaptureSaver saver_;
    // Last: it is destroyed first and waits for its running job, which uses
    // the members above.
    CaptureWorker worker_;
};
