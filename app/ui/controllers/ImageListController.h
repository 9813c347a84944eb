// The actions of the image list on the "Image list" tab: adding saved files,
// selecting, opening, deleting, copying to the clipboard, printing, the
// hand-offs to the export dialog and to the OCR program, and the list's
// context menu. The window builds the list and hands it over with what the
// actions need of the program around them.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class DailyLog;
class HelpLine;
class ImageList;
class QListWidgetItem;
class QMenu;
class QPrinter;
class QPushButton;
class QWidget;

// What the list is doing: printing lasts as long as the print dialog and the
// job; an export runs in its dialog's worker.
enum class ImageListState { Idle, Printing, Exporting };

class ImageListController : public QObject {
    Q_OBJECT

public:
    struct Services {
        QWidget* window = nullptr;           // owner of the dialogs; its size places the menu area
        QPushButton* focusTarget = nullptr;  // takes the focus back after an action
        HelpLine* helpLine = nullptr;
        DailyLog* log = nullptr;
        QString programDir;  // the converter libraries and the OCR program
        std::function<QString()> outputFolder;
        std::function<QString()> tempFolder;  // the run's temporary folder; empty: none
        std::function<void()> showList;       // brings the list's tab to the front
        std::function<bool()> listShown;      // the list's tab is the current one
        std::function<void(const QString& text)> showNotice;
        std::function<bool(const QUrl& file)> openFile;
        std::function<bool(QPrinter& printer, QWidget* parent)> setUpPrinter;
        std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    };

    ImageListController(ImageList* list, Services services, QObject* parent = nullptr);
    ~ImageListController() override;

    ImageListState state() const;
    ImageList* list() const { return list_; }
    // The context menu; built once by buildMenu(), then reused.
    QMenu* menu() const { return menu_.get(); }
    void buildMenu();
    // Opens the menu when the point (in the window) lies over the list's
    // column while its tab is shown; false leaves the event to the window.
    bool popupMenu(const QPoint& at, const QPoint& globalAt);

public slots:
    void addEntry(const QString& path);
    void selectAll();
    void unselectAll();
    void deleteSelected();
    void copySelected();
    void openEntry(QListWidgetItem* item);
    void exportToPdf();
    void exportToWord();
    void printSelected();
    void handToOcr();

private:
    void openExportDialog(int kind);
    void giveFocusBack();

    ImageList* list_;
    Services services_;
    std::unique_ptr<QMenu> menu_;
    ImageListState state_ = ImageListState::Idle;
};
