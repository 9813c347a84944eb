// The export dialog: an ordered list of images that becomes one PDF document
// (mode 0) or one Word document (mode 1) with a single button. The list can be
// extended, reordered, pruned and rotated; the document is proposed in the
// base directory and opened with the desktop's default application when done.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

#include "DailyLog.h"
#include "WindowDrag.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class ExportWorker;

class Dialog_ImagesOutPut : public QDialog {
    Q_OBJECT
public:
    using Opener = std::function<void(const QString& path)>;
    using FileChooser = std::function<QStringList(QWidget* parent, const QString& startDir)>;
    using FolderChooser = std::function<QString(QWidget* parent, const QString& startDir)>;

    // mode: 0 PDF, 1 Word.
    Dialog_ImagesOutPut(QWidget* parent, const QString& baseDir, int mode);
    ~Dialog_ImagesOutPut() override;

    // Lists the file (its cleaned native path) unless it is listed already.
    void AddFile(const QString& path);

    int Mode() const { return mode_; }
    QStringList Files() const { return files_; }
    // Quarter turns to the left the entry's page is given in the document
    // (0 to 3); the file itself is never changed.
    int QuarterTurns(const QString& file) const { return turns_.value(file, 0); }
    QString BaseDir() const { return baseDir_; }
    QString OutputPath() const;
    QString TempFolder() const { return tempFolder_; }
    bool IsConverting() const { return worker_ != nullptr; }
    DailyLog& Log() { return log_; }

    // The folder of the temporary JPEG files of a PDF export (default: the
    // program directory + "/tmp", the program's temporary folder).
    void SetTempFolder(const QString& folder) { tempFolder_ = folder; }
    // The folder of the converter libraries (default: the program directory).
    void SetLibraryDir(const QString& dir) { libraryDir_ = dir; }
    // What opens a finished document (default: the desktop's application).
    void SetOpener(Opener opener) { opener_ = std::move(opener); }
    // The file and folder pickers of Add and change folder (default: the
    // toolkit's dialogs); an empty answer means cancelled.
    void SetFileChooser(FileChooser chooser) { chooseFiles_ = std::move(chooser); }
    void SetFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

    // The proposed document: baseDir + "/PDF_" or "/DOC_" + stamp + ".pdf" or
    // ".docx" (the Word converter writes an Office Open XML package).
    static QString ProposedOutputPath(const QString& baseDir, int mode, const QDateTime& when);

signals:
    // An export has finished; result as the converter returned it (negative:
    // failed). Emitted on the GUI thread after the log entries are written.
    void ExportFinished(int result);

public slots:
    void Handle_BtnAddClick();
    void Handle_BtnRemoveClick();
    void Handle_BtnUpClick();
    void Handle_BtnDownClick();
    void Handle_BtnClearClick();
    void Handle_BtnRotateClick();
    void Handle_BtnChangeDir();
    void Handle_BtnOneKeyoutput();
    void Handle_QListWidgetItemClick(QListWidgetItem* item);
    void Handle_CloseDialog();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void onProgress(int done, int total);
    void onWorkerFinished();

private:
    void buildWidgets();
    void moveEntry(int step);
    void showPreview(const QString& file);
    void setStatus(const QString& text);
    QString freeOutputPath(const QString& wanted) const;

    int mode_;
    QString baseDir_;
    QStringList files_;
    QHash<QString, int> turns_;  // by file; absent: not turned
    QString tempFolder_;
    QString libraryDir_;
    DailyLog log_;
    Opener opener_;
    FileChooser chooseFiles_;
    FolderChooser chooseFolder_;
    ExportWorker* worker_ = nullptr;
    QString runningOutput_;

    WindowDrag drag_;

    QLabel* titleLabel_ = nullptr;
    QLabel* promptLabel_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* rotateButton_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* preview_ = nullptr;
    QLineEdit* outputLine_ = nullptr;
    QPushButton* changeDirButton_ = nullptr;
    QPushButton* oneKeyButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
};
