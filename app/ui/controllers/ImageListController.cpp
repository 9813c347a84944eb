// The texts keep the window's translation context, where they are translated.
#include "ImageListController.h"
#include "LogCategories.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

#include <iterator>

#include "CopyPayload.h"
#include "DailyLog.h"
#include "Dialog_ImagesOutPut.h"
#include "HelpLine.h"
#include "ImageList.h"
#include "ImagePrint.h"
#include "OcrHandOff.h"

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

// The buttons are wired here, the menu only in buildMenu(). The function members of services are
// called without a check, so the window must fill in those its actions reach.
ImageListController::ImageListController(ImageList* list, Services services, QObject* parent)
    : QObject(parent), list_(list), services_(std::move(services)) {
    connect(list_->selectAllButton(), &QPushButton::pressed, this, &ImageListController::selectAll);
    connect(list_->unselectButton(), &QPushButton::pressed, this,
            &ImageListController::unselectAll);
    connect(list_->deleteButton(), &QPushButton::pressed, this,
            &ImageListController::deleteSelected);
    connect(list_->pdfButton(), &QPushButton::pressed, this, &ImageListController::exportToPdf);
    connect(list_->wordButton(), &QPushButton::pressed, this, &ImageListController::exportToWord);
    connect(list_->ocrButton(), &QPushButton::pressed, this, &ImageListController::handToOcr);
    // These two act on the release of the button, the ones above already on the press.
    connect(list_->printButton(), &QPushButton::clicked, this, &ImageListController::printSelected);
    connect(list_->copyButton(), &QPushButton::clicked, this, &ImageListController::copySelected);
    connect(list_->list(), &QListWidget::itemDoubleClicked, this, &ImageListController::openEntry);
}

// Defined here, where QMenu is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete the menu.
ImageListController::~ImageListController() = default;

// Only printing is kept in state_. An export is found by asking the dialogs, so no end of an
// export has to be reported back here.
ImageListState ImageListController::state() const {
    if (state_ != ImageListState::Idle) return state_;
    // The export dialogs are the window's children, kept until it goes.
    for (const Dialog_ImagesOutPut* dialog :
         services_.window->findChildren<Dialog_ImagesOutPut*>()) {
        if (dialog->IsConverting()) return ImageListState::Exporting;
    }
    return ImageListState::Idle;
}

void ImageListController::buildMenu() {
    // The controller owns the menu; a second call deletes the old one together with its actions
    // and their connections.
    menu_.reset(ImageList::createContextMenu());
    const QList<QAction*> actions = menu_->actions();
    // Matched to the menu's actions by position alone: the order here must follow that of
    // createContextMenu(), where a separator would count as an action too. Actions past the fifth
    // stay unconnected.
    void (ImageListController::*const handlers[])() = {
        &ImageListController::copySelected,   &ImageListController::selectAll,
        &ImageListController::exportToPdf,    &ImageListController::exportToWord,
        &ImageListController::deleteSelected,
    };
    for (int i = 0; i < actions.size() && i < int(std::size(handlers)); ++i) {
        connect(actions[i], &QAction::triggered, this, handlers[i]);
    }
}

bool ImageListController::popupMenu(const QPoint& at, const QPoint& globalAt) {
    const QWidget* window = services_.window;
    // The borders themselves are outside. In a window of 1000 by 700 the menu opens for x from 771
    // to 989 and y from 151 to 629.
    const bool inListArea = at.x() > window->width() - kMenuAreaLeft &&
                            at.x() < window->width() - kMenuAreaRight && at.y() > kMenuAreaTop &&
                            at.y() < window->height() - kMenuAreaBottom;
    if (!menu_ || !inListArea || !services_.listShown()) return false;
    // popup() returns at once; the chosen action arrives later through its triggered signal.
    menu_->popup(globalAt);
    return true;
}

void ImageListController::giveFocusBack() {
    services_.focusTarget->setFocus();
}

void ImageListController::addEntry(const QString& path) {
    list_->addEntry(path);
    services_.showList();
}

void ImageListController::selectAll() {
    list_->list()->selectAll();
    giveFocusBack();
}

void ImageListController::unselectAll() {
    list_->list()->clearSelection();
}

void ImageListController::deleteSelected() {
    // No confirmation and no undo; an entry whose file is gone, or cannot be
    // removed, goes all the same.
    for (QListWidgetItem* item : list_->selectedEntries()) {
        // The path is read before the item is deleted below.
        const QString path = ImageList::pathOf(item);
        if (!QFile::remove(path)) qCDebug(lcWindow) << "Fail to delete" << path;
        // Deleting a QListWidgetItem also takes it out of its list widget, so no separate removal
        // is needed.
        delete item;
    }
}

void ImageListController::copySelected() {
    const QStringList paths = list_->selectedPaths();
    // With nothing selected the clipboard keeps what it holds.
    if (paths.isEmpty()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The present contents are read while the argument is built, before setMimeData() replaces
    // them. The clipboard takes ownership of the new data.
    clipboard->setMimeData(CopyPayload::clipboardData(paths, CopyPayload::ownContents(clipboard)));
    services_.helpLine->showConfirmation(
        QCoreApplication::translate("MainWindow", "Copied %n file(s)", nullptr, paths.size()));
}

void ImageListController::openEntry(QListWidgetItem* item) {
    const QString path = ImageList::pathOf(item);
    // An entry whose file has gone since it was listed is passed over without a message.
    if (path.isEmpty() || !QFileInfo::exists(path)) return;
    if (!services_.openFile(QUrl::fromLocalFile(path))) qCDebug(lcWindow) << "Fail to open" << path;
}

void ImageListController::exportToPdf() {
    giveFocusBack();
    openExportDialog(kExportPdf);
}

void ImageListController::exportToWord() {
    giveFocusBack();
    openExportDialog(kExportWord);
}

// Works on the selection at the time of the request; later changes in the list do not reach the
// dialog. With nothing selected the dialog still opens, without files.
void ImageListController::openExportDialog(int kind) {
    // One dialog per request, kept (hidden when closed) until the program ends.
    auto* dialog = new Dialog_ImagesOutPut(services_.window, services_.outputFolder(), kind);
    dialog->SetLibraryDir(services_.programDir);
    const QString temp = services_.tempFolder();
    // Without a temporary folder the dialog keeps its own default.
    if (!temp.isEmpty()) dialog->SetTempFolder(temp);
    // The function is copied into the lambda, not reached through this controller: the dialog
    // belongs to the window and may outlive the controller.
    dialog->SetOpener(
        [open = services_.openFile](const QString& path) { open(QUrl::fromLocalFile(path)); });
    for (const QString& path : list_->selectedPaths()) dialog->AddFile(path);
    // Shown without blocking, so several dialogs can be open at once; state() looks through all of
    // them.
    dialog->show();
}

void ImageListController::printSelected() {
    giveFocusBack();
    // The print dialog runs its own event loop: a second request meanwhile
    // is not started on top of the first.
    if (state_ == ImageListState::Printing) return;
    // Taken before the print dialog opens, so the job and the count reported later come from the
    // same selection.
    const QStringList paths = list_->selectedPaths();
    if (paths.isEmpty()) return;
    // Set before the dialog's event loop starts and taken back before any of the returns below, so
    // that a cancelled or failed job does not block the next one.
    state_ = ImageListState::Printing;
    QPrinter printer(QPrinter::ScreenResolution);
    const bool accepted = services_.setUpPrinter(printer, services_.window);
    // A cancelled dialog skips the printing, which leaves printed false as well; accepted is
    // therefore tested first below, and cancelling is not reported as a failure.
    const bool printed = accepted && ImagePrint::printImages(printer, paths);
    state_ = ImageListState::Idle;
    if (!accepted) return;
    if (!printed) {
        qCDebug(lcWindow) << "Fail to print" << paths.size() << "images";
        services_.helpLine->showFailure(
            QCoreApplication::translate("MainWindow", "Could not print %1"), printer.printerName(),
            QCoreApplication::translate("MainWindow", "the printer did not start"));
        return;
    }
    services_.helpLine->showConfirmation(QCoreApplication::translate(
        "MainWindow", "Sent %n page(s) to the printer", nullptr, paths.size()));
}

void ImageListController::handToOcr() {
    giveFocusBack();
    // Read once, so that copies and originals describe the same images in the same order.
    const QStringList originals = list_->selectedPaths();
    if (originals.isEmpty()) return;

    // A copy that cannot be made (unreadable picture, no temporary folder,
    // failed write) leaves an empty path: the image is named to the operator
    // and left out of the OCR program's arguments; the others still go.
    const QString folder = services_.tempFolder();
    QStringList copies;
    QStringList failed;
    for (const QString& original : originals) {
        const QString copy = OcrHandOff::writeCopy(original, folder);
        // Added even when empty, to keep both lists in step: if the second of three images fails,
        // copies holds a path, an empty string and a path, and each index still belongs to its
        // original.
        copies << copy;
        qCDebug(lcWindow) << OcrHandOff::base64PathText(copy);
        if (copy.isEmpty()) {
            failed << QDir::toNativeSeparators(original);
            services_.log->Write(LOG_ERROR, "Fail to Create OCR Copy: %s",
                                 original.toLocal8Bit().constData());
        }
    }
    // One notice after the loop names all failed images, instead of one for each.
    if (!failed.isEmpty()) {
        services_.showNotice(
            QCoreApplication::translate(
                "MainWindow", "These images could not be prepared for text recognition:\n%1")
                .arg(failed.join('\n')));
    }

    qCDebug(lcWindow) << "Open Ocr.exe";
    const QString program = OcrHandOff::programPath(services_.programDir);
    qCDebug(lcWindow) << "OCR Path:" << program;
    // The program runs on its own: only a failed start is noticed here, not what becomes of the
    // recognition.
    if (!services_.startDetached(program, OcrHandOff::arguments(copies, originals))) {
        services_.log->Write(LOG_ERROR, "Fail to Start OCR Program: %s",
                             program.toLocal8Bit().constData());
        services_.showNotice(
            QCoreApplication::translate("MainWindow",
                                        "The text recognition program could not be started:\n%1")
                .arg(QDir::toNativeSeparators(program)));
    }
}
