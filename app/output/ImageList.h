// The list of the files saved while the program runs: a thumbnail entry per
// file in an icon view, with the buttons that act on the selected entries.
// Each entry's tool tip is its file's path (native separators) and the only
// link from the entry to the file. The window connects the buttons.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

class ImageList : public QWidget {
    Q_OBJECT

public:
    // Thumbnails are scaled into this box; an entry takes this much room.
    static constexpr int kThumbWidth = 90;
    static constexpr int kThumbHeight = 60;
    static constexpr int kEntryHeight = 80;

    explicit ImageList(QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }

    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* unselectButton() const { return unselect_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* pdfButton() const { return pdf_; }
    QPushButton* wordButton() const { return word_; }
    QPushButton* ocrButton() const { return ocr_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* copyButton() const { return copy_; }

    // Appends an entry for the file and scrolls to it. A file that cannot be
    // read still gets its entry, with an empty thumbnail.
    QListWidgetItem* addEntry(const QString& path);

    // The file an entry stands for.
    static QString pathOf(const QListWidgetItem* item);
    // The selected entries and their files, in the order they were selected.
    QList<QListWidgetItem*> selectedEntries() const;
    QStringList selectedPaths() const;

    // The thumbnail of a file: the picture (format read from the content)
    // scaled into 90 x 60 with its proportions kept; null when unreadable.
    static QImage thumbnail(const QString& path);

    // A new menu without parent holding, in this order, "Copy", "Select All",
    // "Output to Pdf", "Output to Word" and "Delect Selectd Items". The caller
    // owns it and connects its actions.
    static QMenu* createContextMenu();

private:
    QListWidget* list_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* unselect_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QPushButton* word_ = nullptr;
    QPushButton* ocr_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* copy_ = nullptr;
};
