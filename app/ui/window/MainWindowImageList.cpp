// MainWindow: the image list of the saved files on the "Image list" tab —
// adding saved files, selecting, opening, deleting, copying to the clipboard,
// printing, the hand-offs to the export dialog and to the OCR program, and
// the list's context menu.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <iterator>

#include "CPreConfigBar.h"
#include "CopyPayload.h"
#include "Dialog_ImagesOutPut.h"
#include "ImageList.h"
#include "HelpLine.h"
#include "ImagePrint.h"
#include "MainWindow.h"
#include "OcrHandOff.h"
#include "SettingsZone.h"

namespace {

// Where a right-click opens the list's menu, as distances from the window's
// edges: the column of the list at the right-hand side.
constexpr int kMenuAreaLeft = 230;   // from the right-hand edge
constexpr int kMenuAreaRight = 10;   // from the right-hand edge
constexpr int kMenuAreaTop = 150;    // from the top
constexpr int kMenuAreaBottom = 70;  // from the bottom

// Output kinds of the export dialog.
constexpr int kExportPdf = 0;
constexpr int kExportWord = 1;

}  // namespace

void MainWindow::buildImageList() {
    QWidget* host = settingsZone_->pQWid_ImageListHost;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    imageList_ = new ImageList(host);
    layout->addWidget(imageList_);

    connect(imageList_->selectAllButton(), &QPushButton::pressed, this,
            &MainWindow::Handle_SelectAllImageItems);
    connect(imageList_->unselectButton(), &QPushButton::pressed, this,
            &MainWindow::Handle_UnSelectAllImageItems);
    connect(imageList_->deleteButton(), &QPushButton::pressed, this,
            &MainWindow::Handle_DeleteSelectedImageItems);
    connect(imageList_->pdfButton(), &QPushButton::pressed, this,
            &MainWindow::Handle_SelectedImageItemsToPdf);
    connect(imageList_->wordButton(), &QPushButton::pressed, this,
            &MainWindow::Handle_SelectedImageItemsToWord);
    connect(imageList_->ocrButton(), &QPushButton::pressed, this,
            &MainWindow::Handle_SelectedImageItemsToOcr);
    connect(imageList_->printButton(), &QPushButton::clicked, this,
            &MainWindow::Handle_SelectedImageItemsPrint);
    connect(imageList_->copyButton(), &QPushButton::clicked, this,
            &MainWindow::Handle_SelectedImageItemsCopy);
    connect(imageList_->list(), &QListWidget::itemDoubleClicked, this,
            &MainWindow::Handle_DoubleClickImageItem);

    connect(this, &MainWindow::imageSaved, this, &MainWindow::addImageListEntry);
    connect(this, &MainWindow::copySelectedImagesRequested, this,
            &MainWindow::Handle_SelectedImageItemsCopy);
}

void MainWindow::buildImageListMenu() {
    imageListMenu_.reset(ImageList::createContextMenu());
    const QList<QAction*> actions = imageListMenu_->actions();
    void (MainWindow::*const handlers[])() = {
        &MainWindow::Handle_SelectedImageItemsCopy,   &MainWindow::Handle_SelectAllImageItems,
        &MainWindow::Handle_SelectedImageItemsToPdf,  &MainWindow::Handle_SelectedImageItemsToWord,
        &MainWindow::Handle_DeleteSelectedImageItems,
    };
    for (int i = 0; i < actions.size() && i < int(std::size(handlers)); ++i) {
        connect(actions[i], &QAction::triggered, this, handlers[i]);
    }
}

void MainWindow::addImageListEntry(const QString& path) {
    imageList_->addEntry(path);
    settingsZone_->pTabWidget->setCurrentWidget(settingsZone_->pTab_ImageList);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->pos();
    const bool inListArea = at.x() > width() - kMenuAreaLeft && at.x() < width() - kMenuAreaRight &&
                            at.y() > kMenuAreaTop && at.y() < height() - kMenuAreaBottom;
    if (!imageListMenu_ || !inListArea ||
        settingsZone_->pTabWidget->currentWidget() != settingsZone_->pTab_ImageList) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    imageListMenu_->popup(event->globalPos());
    event->accept();
}

void MainWindow::Handle_SelectAllImageItems() {
    imageList_->list()->selectAll();
    takePhotoButton_->setFocus();
}

void MainWindow::Handle_UnSelectAllImageItems() {
    imageList_->list()->clearSelection();
}

void MainWindow::Handle_DeleteSelectedImageItems() {
    // No confirmation and no undo; an entry whose file is gone, or cannot be
    // removed, goes all the same.
    for (QListWidgetItem* item : imageList_->selectedEntries()) {
        const QString path = ImageList::pathOf(item);
        if (!QFile::remove(path)) qDebug() << "Fail to delete" << path;
        delete item;
    }
}

void MainWindow::Handle_SelectedImageItemsCopy() {
    const QStringList paths = imageList_->selectedPaths();
    if (paths.isEmpty()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(CopyPayload::clipboardData(paths, CopyPayload::ownContents(clipboard)));
    helpLine_->showConfirmation(tr("Copied %n file(s)", nullptr, paths.size()));
}

void MainWindow::Handle_DoubleClickImageItem(QListWidgetItem* item) {
    const QString path = ImageList::pathOf(item);
    if (path.isEmpty() || !QFileInfo::exists(path)) return;
    if (!environment_.openFile(QUrl::fromLocalFile(path))) qDebug() << "Fail to open" << path;
}

void MainWindow::Handle_SelectedImageItemsToPdf() {
    takePhotoButton_->setFocus();
    openExportDialog(kExportPdf, imageList_->selectedPaths());
}

void MainWindow::Handle_SelectedImageItemsToWord() {
    takePhotoButton_->setFocus();
    openExportDialog(kExportWord, imageList_->selectedPaths());
}

void MainWindow::openExportDialog(int kind, const QStringList& paths) {
    // One dialog per request, kept (hidden when closed) until the program ends.
    auto* dialog = new Dialog_ImagesOutPut(this, config_.baseDir, kind);
    dialog->SetLibraryDir(environment_.programDir);
    const QString temp = modeBar_->tempFolder().folder;
    if (!temp.isEmpty()) dialog->SetTempFolder(temp);
    dialog->SetOpener([open = environment_.openFile](const QString& path) { open(QUrl::fromLocalFile(path)); });
    for (const QString& path : paths) dialog->AddFile(path);
    dialog->show();
}

void MainWindow::Handle_SelectedImageItemsPrint() {
    takePhotoButton_->setFocus();
    const QStringList paths = imageList_->selectedPaths();
    if (paths.isEmpty()) return;
    QPrinter printer(QPrinter::ScreenResolution);
    if (!environment_.setUpPrinter(printer, this)) return;
    if (!ImagePrint::printImages(printer, paths)) {
        qDebug() << "Fail to print" << paths.size() << "images";
        helpLine_->showFailure(tr("Could not print %1"), printer.printerName(), tr("the printer did not start"));
        return;
    }
    helpLine_->showConfirmation(tr("Sent %n page(s) to the printer", nullptr, paths.size()));
}

void MainWindow::Handle_SelectedImageItemsToOcr() {
    takePhotoButton_->setFocus();
    const QStringList originals = imageList_->selectedPaths();
    if (originals.isEmpty()) return;

    // A copy that cannot be made (unreadable picture, no temporary folder,
    // failed write) leaves an empty path: the image is named to the operator
    // and left out of the OCR program's arguments; the others still go.
    const QString folder = modeBar_->tempFolder().folder;
    QStringList copies;
    QStringList failed;
    for (const QString& original : originals) {
        const QString copy = OcrHandOff::writeCopy(original, folder);
        copies << copy;
        qDebug() << OcrHandOff::base64PathText(copy);
        if (copy.isEmpty()) {
            failed << QDir::toNativeSeparators(original);
            log_.Write(LOG_ERROR, "Fail to Create OCR Copy: %s", original.toLocal8Bit().constData());
        }
    }
    if (!failed.isEmpty()) {
        showNotice(tr("These images could not be prepared for text recognition:\n%1").arg(failed.join('\n')));
    }

    qDebug() << "Open Ocr.exe";
    const QString program = OcrHandOff::programPath(environment_.programDir);
    qDebug() << "OCR Path:" << program;
    if (!environment_.startDetached(program, OcrHandOff::arguments(copies, originals))) {
        log_.Write(LOG_ERROR, "Fail to Start OCR Program: %s", program.toLocal8Bit().constData());
        showNotice(tr("The text recognition program could not be started:\n%1").arg(QDir::toNativeSeparators(program)));
    }
}
