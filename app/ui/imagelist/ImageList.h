// The list of the files saved while the program runs: a thumbnail entry per
// file in an icon view, with the buttons that act on the selected entries.
// Each entry keeps its file's path under PathRole (its tool tip shows the
// same path with native separators). Thumbnails are decoded at their small
// size on a worker thread; an entry stays without a picture until its
// thumbnail arrives, and for good when the file cannot be read. The window
// connects the buttons.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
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

    // The item data role holding an entry's file path ("/" separators).
    static constexpr int PathRole = Qt::UserRole + 1;

    explicit ImageList(QWidget* parent = nullptr);
    // Waits for the thumbnail being decoded; those not started are dropped.
    ~ImageList() override;

    QListWidget* list() const { return list_; }

    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* unselectButton() const { return unselect_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* pdfButton() const { return pdf_; }
    QPushButton* wordButton() const { return word_; }
    QPushButton* ocrButton() const { return ocr_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* copyButton() const { return copy_; }

    // Appends an entry for the file, scrolls to it and asks for its
    // thumbnail. A file that cannot be read still gets its entry, which keeps
    // an empty thumbnail.
    QListWidgetItem* addEntry(const QString& path);

    // Thumbnails asked for and not yet arrived, counting those of entries
    // removed in the meantime.
    int pendingThumbnails() const { return pendingThumbnails_; }

    // The file an entry stands for, from its PathRole.
    static QString pathOf(const QListWidgetItem* item);
    // The selected entries and their files, in the order they were selected.
    QList<QListWidgetItem*> selectedEntries() const;
    QStringList selectedPaths() const;

    // The thumbnail of a file: the picture (format read from the content)
    // decoded straight at its size inside 90 x 60, proportions kept; null
    // when the file cannot be read or is damaged. Safe on any thread.
    static QImage thumbnail(const QString& path);
    // The size of the thumbnail of a picture of this stored size.
    static QSize thumbnailSize(const QSize& picture);

    // A new menu without parent holding, in this order, "Copy", "Select All",
    // "Output to Pdf", "Output to Word" and "Delect Selectd Items". The caller
    // owns it and connects its actions.
    static QMenu* createContextMenu();

signals:
    // Every thumbnail asked for has arrived (or been dropped with its entry).
    void thumbnailsSettled();

private:
    void requestThumbnail(QListWidgetItem* item, const QString& path);

    QListWidget* list_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* unselect_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QPushButton* word_ = nullptr;
    QPushButton* ocr_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* copy_ = nullptr;

    // One worker decodes the thumbnails in the order the entries came.
    QThreadPool thumbnailPool_;
    int pendingThumbnails_ = 0;
};
