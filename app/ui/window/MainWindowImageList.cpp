// MainWindow: the image list of the saved files on the "Image list" tab. The
// window lays the list out; its actions are the ImageListController's.
#include <QContextMenuEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "CPreConfigBar.h"
#include "ImageList.h"
#include "MainWindow.h"
#include "SettingsZone.h"

// Builds the saved-files list into its tab and connects it to an ImageListController, which
// carries out the actions; the window supplies the surroundings as a set of services.
// TakePhotoFinish feeds the list through imageSaved, and the copy key reaches it through
// copySelectedImagesRequested. The slots further down pass menu and button commands straight on.
// The capture button, help line and mode bar must exist before this runs, as the controller works
// with them.
void MainWindow::buildImageList() {
    QWidget* host = settingsZone_->pQWid_ImageListHost;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    imageList_ = new ImageList(host);
    layout->addWidget(imageList_);

    ImageListController::Services services;
    services.window = this;
    services.focusTarget = takePhotoButton_;
    services.helpLine = helpLine_;
    services.log = &log_;
    services.programDir = environment_.programDir;
    // Folders are given as functions, not as text, so a folder changed in the settings holds for
    // the next action without building the controller anew.
    services.outputFolder = [this] { return config_.baseDir; };
    services.tempFolder = [this] { return modeBar_->tempFolder().folder; };
    services.showList = [this] {
        settingsZone_->pTabWidget->setCurrentWidget(settingsZone_->pTab_ImageList);
    };
    // Compares with the tab now in front, so the answer is right also after the user has switched
    // tabs.
    services.listShown = [this] {
        return settingsZone_->pTabWidget->currentWidget() == settingsZone_->pTab_ImageList;
    };
    services.showNotice = [this](const QString& text) { showNotice(text); };
    services.openFile = environment_.openFile;
    services.setUpPrinter = environment_.setUpPrinter;
    services.startDetached = environment_.startDetached;
    imageListController_ = new ImageListController(imageList_, std::move(services), this);

    connect(this, &MainWindow::imageSaved, imageListController_, &ImageListController::addEntry);
    connect(this, &MainWindow::copySelectedImagesRequested, imageListController_,
            &ImageListController::copySelected);
}

// The window's position finds what lies under the pointer, the global one places the menu. If the
// controller shows none, the event gets the default handling.
void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!imageListController_->popupMenu(event->pos(), event->globalPos())) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    event->accept();
}

void MainWindow::Handle_SelectAllImageItems() {
    imageListController_->selectAll();
}
void MainWindow::Handle_UnSelectAllImageItems() {
    imageListController_->unselectAll();
}
void MainWindow::Handle_DeleteSelectedImageItems() {
    imageListController_->deleteSelected();
}
void MainWindow::Handle_SelectedImageItemsCopy() {
    imageListController_->copySelected();
}
void MainWindow::Handle_DoubleClickImageItem(QListWidgetItem* item) {
    imageListController_->openEntry(item);
}
void MainWindow::Handle_SelectedImageItemsToPdf() {
    imageListController_->exportToPdf();
}
void MainWindow::Handle_SelectedImageItemsToWord() {
    imageListController_->exportToWord();
}
void MainWindow::Handle_SelectedImageItemsPrint() {
    imageListController_->printSelected();
}
void MainWindow::Handle_SelectedImageItemsToOcr() {
    imageListController_->handToOcr();
}
