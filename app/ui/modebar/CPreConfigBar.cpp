// CPreConfigBar: the pages of the mode bar, the capture dispatch and the
// mode change. The document mode's own steps are in DocumentMode.cpp, the
// identity-card mode's in IdCardMode.cpp.
#include "CPreConfigBar.h"
#include "LogCategories.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "StyleSheet.h"
#include "Watermark.h"

namespace {

// Ends in a slash because picture() appends the bare file name without adding a separator.
const char kPictures[] = ":/new/prefix1/Res/UI/";

QString picture(const char* name) {
    return QLatin1String(kPictures) + QLatin1String(name);
}

// A tab's picture, drawn white on the accent fill of the selected tab.
QIcon tabIcon(const char* name) {
    const QString path = picture(name);
    QIcon icon(path);
    QString large = path;
    large.insert(large.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    for (const QString& file : {path, large}) {
        QPixmap white(file);
        // A picture that does not exist loads as a null pixmap, which cannot be painted on.
        // Skipping it lets a tab do without its large variant.
        if (white.isNull()) continue;
        QPainter painter(&white);
        // SourceIn keeps the alpha of the pixels already there and replaces their colour, so the
        // fill turns the drawn shape white and leaves transparent areas transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(white.rect(), Qt::white);
        // The painter would otherwise live until the end of the loop body and still be active on
        // the pixmap while its ratio is set and the icon takes it.
        painter.end();
        // With a ratio of 2, a pixmap 32 pixels wide counts as 16 wide in layout terms, so the
        // icon can offer it for the same size on dense screens.
        if (file == large) white.setDevicePixelRatio(2);
        // The tab bar asks for the On state for the selected tab and Off for the others, so the
        // unselected tabs keep the original picture loaded through the constructor.
        icon.addPixmap(white, QIcon::Normal, QIcon::On);
    }
    return icon;
}

// A column of widgets, centred vertically in the page.
QVBoxLayout* column(QHBoxLayout* row) {
    // The stretch added here needs its counterpart from closeColumn() after the last widget.
    // Without it the column's content would be pushed to the bottom instead of being centred.
    auto* layout = new QVBoxLayout;
    layout->setSpacing(8);
    layout->addStretch();
    row->addLayout(layout);
    return layout;
}

void closeColumn(QVBoxLayout* layout) {
    layout->addStretch();
}

// Constructing the layout with the page installs it there, so widgets added to the row or its
// columns become children of the page and are destroyed with it.
QHBoxLayout* pageRow(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(10, 2, 10, 2);
    row->setSpacing(10);
    return row;
}

}  // namespace

CPreConfigBar::CPreConfigBar(const QString& libraryDir, const QString& tempParentDir,
                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CPreConfigBar"));
    // The folder is set up before any page or capture exists, since the modes write their scratch
    // files to the paths held in temp_, for example temp_.bookFront and temp_.bookBack.
    temp_ = TempFolder::setUp(tempParentDir);
    imageProcess_.Load(libraryDir);
    qrProcess_.Load(libraryDir);

    connect(&saver_, &CaptureSaver::saved, this, &CPreConfigBar::HandleSaveThreadSuccess);
    connect(&saver_, &CaptureSaver::failed, this, [this](QString path, QString reason) {
        qCDebug(lcModes) << "Saving failed:" << path << reason;
        emit saveFailed(path, reason);
    });
    connect(&saver_, &CaptureSaver::sendFileNameAndImg, this, &CPreConfigBar::sendFileNameAndImg);
    connect(&worker_, &CaptureWorker::busyChanged, this, &CPreConfigBar::processingChanged);

    pTabWidget = new QTabWidget(this);
    pTabWidget->setObjectName(QStringLiteral("pQTabWidget_Modes"));
    pTabWidget->setTabPosition(QTabWidget::South);
    pTabWidget->setMaximumHeight(300);
    pTabWidget->setIconSize(QSize(16, 16));
    // The tabs must be added in the order of the mode constants: HandleTabWidgetSelected()
    // compares the tab index with DocMode, SheetMode and BookMode and stores it as mode_.
    pTabWidget->addTab(buildDocPage(), tabIcon("TabBar_Doc.png"), tr("Doc"));
    pTabWidget->addTab(buildIDPage(), tabIcon("TabBar_IDCard.png"), tr("Id Card"));
    pTabWidget->addTab(buildSheetPage(), tabIcon("TabBar_Sheet.png"), tr("Sheet"));
    pTabWidget->addTab(buildBookPage(), tabIcon("TabBar_Book.png"), tr("Book"));
    pTabWidget->setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Top_QTabWidget.css")));
    // The sheet colours the strip beside the tabs too.
    pTabWidget->setAttribute(Qt::WA_StyledBackground, true);
    // Connected only after all four pages exist. Adding the first tab already emits
    // currentChanged, and the handler touches the tiles of every page, which would not have been
    // built yet.
    connect(pTabWidget, &QTabWidget::currentChanged, this, &CPreConfigBar::HandleTabWidgetSelected);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pTabWidget);
}

CPreConfigBar::~CPreConfigBar() {
    scratch_.wait();  // nothing is written into the folder while it is removed
    temp_.remove();
}

// The tile is created without a parent; adding it to the page's layout gives it one. The path must
// be set before showPlaceholder(), which returns without a picture while the path is empty.
CImagePreview* CPreConfigBar::makeTile(const char* name, const QString& caption,
                                       const char* pictureName) {
    auto* tile = new CImagePreview;
    tile->setObjectName(QLatin1String(name));
    tile->setCaption(caption);
    tile->setPlaceholder(picture(pictureName));
    tile->showPlaceholder();
    return tile;
}

QCheckBox* CPreConfigBar::makeCheckBox(const char* name, const QString& text, bool checked) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

QPushButton* CPreConfigBar::makeSaveButton(const char* name, const QString& text) {
    auto* button = new QPushButton(QIcon(picture("BtnSave.png")), text);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(96);
    return button;
}

QWidget* CPreConfigBar::buildDocPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pPage_Doc"));
    auto* row = pageRow(page);
    pTile_DocOrigin = makeTile("pTile_DocOrigin", tr("Original"), "Pre_Orgin_S.png");
    pTile_DocCut = makeTile("pTile_DocCut", tr("Auto Cutting"), "Pre_Cut_S.png");
    pTile_DocEnhance = makeTile("pTile_DocEnhance", tr("Optimization"), "Pre_Enhence_S.png");
    pTile_DocGray = makeTile("pTile_DocGray", tr("Gray"), "Pre_Gray_S.png");
    for (CImagePreview* tile : {pTile_DocOrigin, pTile_DocCut, pTile_DocEnhance, pTile_DocGray})
        row->addWidget(tile);
    // Preselects the cut image. setSelected() only restyles the tile; SelectedStatusChanged is
    // emitted by a mouse press, so the handlers connected below react to the user and not to this
    // call.
    pTile_DocCut->setSelected(true);
    connect(pTile_DocOrigin, &CImagePreview::SelectedStatusChanged, this,
            &CPreConfigBar::HandleDocOrginSelectedChanged);
    connect(pTile_DocCut, &CImagePreview::SelectedStatusChanged, this,
            &CPreConfigBar::HandleDocRBSSelectedChanged);
    connect(pTile_DocEnhance, &CImagePreview::SelectedStatusChanged, this,
            &CPreConfigBar::HandleDocEnhenceSelectedChanged);
    connect(pTile_DocGray, &CImagePreview::SelectedStatusChanged, this,
            &CPreConfigBar::HandleDocBWSelectedChanged);

    row->addSpacing(10);
    QVBoxLayout* options = column(row);
    pChk_DocSaveDirectly = makeCheckBox("pChk_DocSaveDirectly", tr("Save Directly"), true);
    pBtn_DocSave = makeSaveButton("pBtn_DocSave", tr("Save"));
    // Matches the checked "Save Directly" box above. The box's handler is connected to clicked,
    // which setChecked() does not emit, so the two starting values have to be kept in agreement by
    // hand.
    pBtn_DocSave->setEnabled(false);
    // Hands-free: a photo is taken by itself once the page holds still.
    pChk_DocAutoCapture = makeCheckBox("pChk_DocAutoCapture", tr("Auto capture"), false);
    options->addWidget(pChk_DocSaveDirectly);
    options->addWidget(pChk_DocAutoCapture);
    options->addWidget(pBtn_DocSave);
    closeColumn(options);
    connect(pChk_DocSaveDirectly, &QCheckBox::clicked, this,
            &CPreConfigBar::HandleCheckBox_DocMode_RememberLastSelect);
    // Connected to pressed, so the save starts when the mouse button goes down. The identity-card
    // and book Save buttons use clicked and wait for the release.
    connect(pBtn_DocSave, &QPushButton::pressed, this, &CPreConfigBar::HandleDocSave);
    row->addStretch();
    return page;
}

QWidget* CPreConfigBar::buildIDPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pPage_IDCard"));
    auto* row = pageRow(page);
    pTile_IDFront = makeTile("pTile_IDFront", tr("Positive"), "Pre_ID_Up_S.png");
    pTile_IDBack = makeTile("pTile_IDBack", tr("Negtive"), "Pre_ID_Down_S.png");
    pTile_IDPortrait = makeTile("pTile_IDPortrait", tr("Person"), "face.png");
    // Hidden explicitly, so showing the page does not bring it up. It appears together with the
    // two portrait boxes below through showPortraitWidgets(), once face matching is switched on.
    pTile_IDPortrait->hide();
    row->addWidget(pTile_IDFront);
    row->addWidget(pTile_IDBack);
    row->addWidget(pTile_IDPortrait);

    QVBoxLayout* turn = column(row);
    pBtn_IDRotate = new QPushButton(QStringLiteral("180\u00B0"));
    pBtn_IDRotate->setObjectName(QStringLiteral("pQbtn_IDMode_Rotate"));
    pBtn_IDRotate->setToolTip(tr("Selected image rotates 180"));
    pBtn_IDExchange = new QPushButton(QStringLiteral("\u21C4"));
    pBtn_IDExchange->setObjectName(QStringLiteral("pQbtn_IDMode_Exchange"));
    pBtn_IDExchange->setToolTip(tr("Exchange"));
    turn->addWidget(pBtn_IDRotate);
    turn->addWidget(pBtn_IDExchange);
    closeColumn(turn);

    row->addSpacing(6);
    QVBoxLayout* options = column(row);
    pChk_IDAutoIdentify =
        makeCheckBox("pChk_IDAutoIdentify", tr("Automatic identification of ID"), false);
    pChk_IDFaceMatch = makeCheckBox("pChk_IDFaceMatch", tr("Matches"), false);
    pChk_IDPortraitOnPage = makeCheckBox("pChk_IDPortraitOnPage", tr("Save with portrait"), true);
    pChk_IDPortraitOnPage->hide();
    pChk_IDFaceImage =
        makeCheckBox("pChk_IDFaceImage", tr("Identity card automatically corrects"), true);
    pChk_IDFaceImage->hide();
    for (QCheckBox* box :
         {pChk_IDAutoIdentify, pChk_IDFaceMatch, pChk_IDPortraitOnPage, pChk_IDFaceImage})
        options->addWidget(box);
    closeColumn(options);

    row->addSpacing(6);
    QVBoxLayout* buttons = column(row);
    pBtn_IDSave = makeSaveButton("pBtn_IDSave", tr("Save"));
    pBtn_IDMerge = makeSaveButton("pBtn_IDMerge", tr("Merge"));
    buttons->addWidget(pBtn_IDSave);
    buttons->addWidget(pBtn_IDMerge);
    closeColumn(buttons);
    row->addStretch();

    connect(pChk_IDFaceMatch, &QCheckBox::clicked, this,
            &CPreConfigBar::HandleCheckBox_IDMode_FaceDetection);
    connect(pBtn_IDSave, &QPushButton::clicked, this, &CPreConfigBar::Handle_ID_Save_Sep);
    connect(pBtn_IDMerge, &QPushButton::clicked, this, &CPreConfigBar::Handle_ID_Save_Merge);
    connect(pBtn_IDRotate, &QPushButton::clicked, this, &CPreConfigBar::Handle_ID_Rotate);
    connect(pBtn_IDExchange, &QPushButton::clicked, this, &CPreConfigBar::Handle_ID_Exchange);
    return page;
}

QWidget* CPreConfigBar::buildSheetPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pPage_Sheet"));
    auto* row = pageRow(page);
    pTile_Sheet = makeTile("pTile_Sheet", tr("Preview"), "Pre_Sheet_S.png");
    row->addWidget(pTile_Sheet);

    QVBoxLayout* options = column(row);
    pChk_SheetOptimize = makeCheckBox("pChk_SheetOptimize", tr("Optimization"), false);
    pChk_SheetNameByCode =
        makeCheckBox("pChk_SheetNameByCode", tr("Name the QR code content"), false);
    pChk_SheetRecordCode =
        makeCheckBox("pChk_SheetRecordCode", tr("Automatically record QR code content"), false);
    for (QCheckBox* box : {pChk_SheetOptimize, pChk_SheetNameByCode, pChk_SheetRecordCode})
        options->addWidget(box);
    closeColumn(options);

    pText_SheetCodes = new QTextEdit;
    pText_SheetCodes->setObjectName(QStringLiteral("pText_SheetCodes"));
    pText_SheetCodes->setPlainText(tr("QR code.. ..."));
    // Shown again once a mode change has emptied the box.
    pText_SheetCodes->setPlaceholderText(tr("QR code.. ..."));
    pText_SheetCodes->setFixedSize(240, 100);
    row->addWidget(pText_SheetCodes, 0, Qt::AlignVCenter);

    QVBoxLayout* buttons = column(row);
    pChk_SheetSaveDirectly = makeCheckBox("pChk_SheetSaveDirectly", tr("SaveDirectly"), true);
    pBtn_SheetSave = makeSaveButton("pBtn_SheetSave", tr("Save"));
    // Disabled to agree with the checked box above; HandleCheckBox_SheetMode_RememberLastSelect()
    // changes it only when the user clicks that box.
    pBtn_SheetSave->setEnabled(false);
    buttons->addWidget(pChk_SheetSaveDirectly);
    buttons->addWidget(pBtn_SheetSave);
    closeColumn(buttons);
    row->addStretch();

    connect(pChk_SheetSaveDirectly, &QCheckBox::clicked, this,
            &CPreConfigBar::HandleCheckBox_SheetMode_RememberLastSelect);
    connect(pBtn_SheetSave, &QPushButton::pressed, this, &CPreConfigBar::SheetMode_Save);
    return page;
}

QWidget* CPreConfigBar::buildBookPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pPage_Book"));
    auto* row = pageRow(page);
    pTile_BookLeft = makeTile("pTile_BookLeft", tr("Pre Page"), "Pre_Book_Fore_S.png");
    pTile_BookRight = makeTile("pTile_BookRight", tr("Next Page"), "Pre_Book_Back_S.png");
    row->addWidget(pTile_BookLeft);
    row->addWidget(pTile_BookRight);

    row->addSpacing(10);
    QVBoxLayout* options = column(row);
    pChk_BookFlatten = makeCheckBox("pChk_BookFlatten", tr("Automatic flattening"), true);
    pChk_BookColor = makeCheckBox("pChk_BookColor", tr("Color"), false);
    pChk_BookMerge = makeCheckBox("pChk_BookMerge", tr("Merge left and right pages"), false);
    for (QCheckBox* box : {pChk_BookFlatten, pChk_BookColor, pChk_BookMerge})
        options->addWidget(box);
    closeColumn(options);

    row->addSpacing(6);
    QVBoxLayout* buttons = column(row);
    // Starts unchecked, unlike its document and sheet counterparts, so the Save button below stays
    // enabled: captured pages wait on the two tiles until it is clicked.
    pChk_BookSaveDirectly = makeCheckBox("pChk_BookSaveDirectly", tr("Save directly"), false);
    pBtn_BookSave = makeSaveButton("pBtn_BookSave", tr("Save"));
    pChk_BookAutoCapture = makeCheckBox("pChk_BookAutoCapture", tr("Auto capture"), false);
    buttons->addWidget(pChk_BookSaveDirectly);
    buttons->addWidget(pChk_BookAutoCapture);
    buttons->addWidget(pBtn_BookSave);
    closeColumn(buttons);
    row->addStretch();

    connect(pChk_BookSaveDirectly, &QCheckBox::clicked, this,
            &CPreConfigBar::HandleCheckBox_BookMode_RememberLastSelect);
    connect(pBtn_BookSave, &QPushButton::clicked, this, &CPreConfigBar::BookMode_BtnSave_Click);
    return page;
}

// Keeps the pointer, not a copy, so the settings must stay alive as long as the bar uses them.
// Null is accepted: the widgets are left as they are and images get no mark.
void CPreConfigBar::SetAppConfig(AppConfig* config) {
    config_ = config;
    if (config != nullptr) {
        // Only the value 1 switches automatic capture on; any other number leaves the box
        // unchecked.
        pChk_DocAutoCapture->setChecked(config->autoCaptureDoc == 1);
        pChk_BookAutoCapture->setChecked(config->autoCaptureBook == 1);
    }
    saver_.setConfig(config);
    // Every image of the capture and named saves carries the configured mark.
    // The writing thread gets its own copy of the settings the mark reads.
    saver_.setMarker([this]() -> ImageStep {
        // config_ is looked at each time the marker is called, not when it is set. Without
        // settings the returned step is empty.
        if (config_ == nullptr) return {};
        return [config = *config_](QImage& image) { ApplyWatermark(image, config); };
    });
    // Without the extended bar, face matching and everything that depends on it is hidden. With
    // it, only the matching box is shown here, because the portrait widgets follow that box
    // through showPortraitWidgets().
    if (config != nullptr && !config->extendedModeBar) {
        pChk_IDFaceMatch->hide();
        pTile_IDPortrait->hide();
        pChk_IDPortraitOnPage->hide();
        pChk_IDFaceImage->hide();
    } else if (config != nullptr) {
        pChk_IDFaceMatch->show();
    }
}

// Drops the bar's reference to the last frame. A worker task that captured the frame holds its own
// shared reference, so its pixels stay valid. The flag tells hasUnsavedResults() that no frame is
// left to save.
void CPreConfigBar::releaseWorkingCopy() {
    working_ = QImage();
    workingReleased_ = true;
}

// Takes ownership of img and deletes it on every path; a null pointer or an empty image ends the
// call without a capture. Frames reach takeFrame() as RGB888, either directly or after conversion.
void CPreConfigBar::HandleTakePhoto(QImage* img) {
    if (img == nullptr || img->isNull()) {
        delete img;
        return;
    }
    // The copy shares the pixel data by reference count, so deleting the caller's object on the
    // next line leaves frame valid.
    const QImage frame = *img;
    delete img;
    if (frame.format() == QImage::Format_RGB888) {
        takeFrame(frame);
        return;
    }
    // Another format is converted on the capture worker; the capture goes on
    // when it is back, in its turn behind the captures before it.
    worker_.run<QImage>([frame] { return frame.convertToFormat(QImage::Format_RGB888); },
                        [this](const QImage& converted) {
                            if (!converted.isNull()) takeFrame(converted);
                        });
}

void CPreConfigBar::takeFrame(const QImage& frame) {
    // The frame is shared, not copied: nobody writes into a captured frame,
    // and a step that changes its image works on a copy of its own (QImage
    // copies on write). The worker reads it through its own shared copy.
    if (!workingReleased_) releaseWorkingCopy();
    working_ = frame;
    workingReleased_ = false;
    // Numbers the captures so that a result arriving later can tell whether it still belongs to
    // the newest one.
    const quint64 serial = ++captureSerial_;

    switch (mode_) {
        case DocMode:
            if (!pChk_DocSaveDirectly->isChecked()) {
                // Not ready while the tiles are being made, so the document does not count as an
                // unsaved result until they have arrived.
                docState_ = StateIdle;
                worker_.run<DocumentTiles>(
                    [this, frame] { return MakeDocumentTiles(imageProcess_, frame); },
                    [this, serial](const DocumentTiles& tiles) {
                        showDocTiles(tiles);
                        // If capture 6 starts while the tiles of capture 5 are still being made,
                        // working_ already holds frame 6. The tiles of 5 are shown, but the state
                        // stays idle until those of 6 arrive, so ready always means that tiles and
                        // frame match.
                        if (serial == captureSerial_) docState_ = StateReady;
                    });
            } else {
                // Saving directly takes the same route as the Save button: the state is set to
                // ready with the new frame in working_, and HandleDocSave() is called. Afterwards
                // the frame is released, if that has not happened yet, and the state goes back to
                // idle.
                docState_ = StateReady;
                HandleDocSave();
                if (!workingReleased_) releaseWorkingCopy();
                docState_ = StateIdle;
            }
            break;
        case IDMode: {
            CardOptions options;
            // The box is read here and passed by value, so the task on the worker does not touch a
            // widget. A null result places no card and leaves the tiles unchanged.
            options.identify = pChk_IDAutoIdentify->isChecked();
            worker_.run<QImage>(
                [this, frame, options] { return MakeCardSide(imageProcess_, frame, options); },
                [this](const QImage& card) {
                    if (!card.isNull()) placeCard(card);
                });
            break;
        }
        case SheetMode:
            captureSheet(serial);
            break;
        case BookMode:
            captureBook(frame);
            // captureBook() has already given its task a shared copy of the frame. The book's Save
            // button works from the tiles and the scratch files, not from working_, so the frame
            // need not be kept.
            releaseWorkingCopy();
            break;
        default:
            break;
    }
}

// Each mode keeps its results differently. Document and sheet need the ready state and a frame
// that was not released. A book needs the ready state and a page on a tile, so it still counts
// when one of two pages could not be copied. A card counts as soon as either side has an image,
// whatever the state.
bool CPreConfigBar::hasUnsavedResults() const {
    const bool doc = docState_ == StateReady && !workingReleased_;
    const bool sheet = sheetState_ == StateReady && !workingReleased_;
    const bool book =
        bookState_ == StateReady && (pTile_BookLeft->hasImage() || pTile_BookRight->hasImage());
    const bool card = pTile_IDFront->hasImage() || pTile_IDBack->hasImage();
    return doc || sheet || book || card;
}

void CPreConfigBar::showPortraitWidgets(bool show) {
    pTile_IDPortrait->setVisible(show);
    pChk_IDPortraitOnPage->setVisible(show);
    pChk_IDFaceImage->setVisible(show);
}

// Clears the results of every mode, not just the one being left, so anything unsaved is gone
// afterwards. Pending work is discarded first, and mode_ keeps its old value until the clearing is
// done, so listeners to Signal_ControlChanged find the bar already empty.
void CPreConfigBar::HandleTabWidgetSelected(int idx) {
    // Tiles of the old mode still being made are not shown.
    worker_.discardPending();
    docState_ = StateIdle;
    sheetState_ = StateIdle;
    bookState_ = StateIdle;
    for (CImagePreview* tile :
         {pTile_DocOrigin, pTile_DocCut, pTile_DocEnhance, pTile_DocGray, pTile_IDFront,
          pTile_IDBack, pTile_IDPortrait, pTile_Sheet, pTile_BookLeft, pTile_BookRight})
        tile->showPlaceholder();
    pText_SheetCodes->clear();
    sheet_ = QImage();
    releaseWorkingCopy();

    // Face matching belongs to the identity-card mode and ends when another one is chosen.
    // setChecked() does not emit clicked, so HandleCheckBox_IDMode_FaceDetection() does not run,
    // and hiding the widgets and sending the signal are done here.
    if ((idx == DocMode || idx == SheetMode || idx == BookMode) && pChk_IDFaceMatch->isChecked()) {
        pChk_IDFaceMatch->setChecked(false);
        showPortraitWidgets(false);
        emit Signal_FaceDetectionStatus(false);
    }
    // An index outside the modes, such as the -1 a tab widget reports when no tab is current,
    // leaves mode_ unchanged; the signal then repeats the previous mode.
    if (idx >= DocMode && idx <= BookMode) mode_ = idx;
    emit Signal_ControlChanged(mode_);
}

// The button is the inverse of the box: with direct saving on, nothing waits for a manual save.
void CPreConfigBar::HandleCheckBox_SheetMode_RememberLastSelect(bool checked) {
    pBtn_SheetSave->setEnabled(!checked);
}

void CPreConfigBar::HandleCheckBox_BookMode_RememberLastSelect(bool checked) {
    pBtn_BookSave->setEnabled(!checked);
}

void CPreConfigBar::HandleCheckBox_IDMode_FaceDetection(bool status) {
    emit Signal_FaceDetectionStatus(status);
    showPortraitWidgets(status);
    // Switching matching off also makes the tile forget its portrait, since showPlaceholder()
    // resets hasImage(); an old face does not come back when matching is switched on again.
    if (!status) pTile_IDPortrait->showPlaceholder();
}

// Announces a file written by saver_ with two signals. copyBookPage() sends outputCopied in place
// of captureWritten but the same Signal_SaveImageToDisk, so a listener to the latter hears of both
// written and copied files.
void CPreConfigBar::HandleSaveThreadSuccess(QString path) {
    emit captureWritten(path);
    emit Signal_SaveImageToDisk(path);
}
