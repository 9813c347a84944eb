#include "ImageList.h"
#include "LogCategories.h"

#include <QAction>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "PictureReader.h"
#include "StyleSheet.h"

namespace {

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    // Two share a row of the narrow zone: the column decides the width, a
    // longer translation is cut rather than widening the zone.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setToolTip(text);
    return button;
}

// The picture decoded at its thumbnail size: the reader scales while it
// decodes (a JPEG is decoded at a fraction of its size), so a camera picture
// of many megapixels is never held whole. Null for an unreadable or damaged
// file.
QImage readThumbnail(const QString& path) {
    PictureReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize stored = reader.size();
    if (!stored.isEmpty()) reader.setScaledSize(ImageList::thumbnailSize(stored));
    QImage image = reader.read();
    if (image.isNull() || reader.problem() != PictureReader::NoProblem) return QImage();
    // A reader that could not tell the size before decoding gives the whole
    // picture.
    if (stored.isEmpty()) {
        image = image.scaled(ImageList::thumbnailSize(image.size()), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    }
    return image;
}

// Lays out an entry without a thumbnail as if it had one, with a blank
// picture of the thumbnail box: the caption stays where it will be once the
// thumbnail has arrived instead of jumping down.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->features & QStyleOptionViewItem::HasDecoration) return;
        static const QIcon blank = [] {
            QPixmap pixmap(ImageList::kThumbWidth, ImageList::kThumbHeight);
            pixmap.fill(Qt::transparent);
            return QIcon(pixmap);
        }();
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = blank;
    }
};

}  // namespace

ImageList::ImageList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pQWid_ImageList"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("pQListWidget_ImageList"));
    list_->setViewMode(QListView::IconMode);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setDragEnabled(false);
    list_->setDragDropMode(QAbstractItemView::NoDragDrop);
    list_->setAcceptDrops(false);
    // Icon mode lets entries be moved about by default; they stay in order.
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setWrapping(true);
    list_->setFlow(QListView::LeftToRight);
    list_->setIconSize(QSize(kThumbWidth, kThumbHeight));
    list_->setSpacing(5);
    list_->setItemDelegate(new EntryDelegate(list_));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    selectAll_ = makeButton(tr("Select All"), "pQbtn_ImageItemsSelectAll", this);
    unselect_ = makeButton(tr("UnSelect"), "pQbtn_ImageItemsUnSelectAll", this);
    delete_ = makeButton(tr("Delect Selectd Items"), "pQbtn_ImageItemsDelete", this);
    pdf_ = makeButton(tr("Output to Pdf"), "pQbtn_ImageItemsPdf", this);
    word_ = makeButton(tr("Output to Word"), "pQbtn_ImageItemsWord", this);
    ocr_ = makeButton(tr("OCR"), "pQbtn_ImageItemsOcr", this);
    print_ = makeButton(tr("Print"), "pQbtn_ImageItemsPrint", this);
    copy_ = makeButton(tr("Copy"), "pQbtn_ImageItemsCopy", this);

    // Under the list: selection, clipboard and printer, the two exports two
    // by two; OCR and, last, the one that destroys files across the width.
    auto* buttons = new QGridLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setHorizontalSpacing(6);
    buttons->setVerticalSpacing(6);
    QPushButton* const pairs[3][2] = {{selectAll_, unselect_}, {copy_, print_}, {pdf_, word_}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            buttons->addWidget(pairs[row][column], row, column);
    }
    buttons->addWidget(ocr_, 3, 0, 1, 2);
    buttons->addWidget(delete_, 4, 0, 1, 2);
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_ImageList.css")));

    thumbnailPool_.setMaxThreadCount(1);
}

ImageList::~ImageList() {
    thumbnailPool_.clear();
    thumbnailPool_.waitForDone();
}

QSize ImageList::thumbnailSize(const QSize& picture) {
    if (picture.isEmpty()) return QSize();
    return picture.scaled(kThumbWidth, kThumbHeight, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage ImageList::thumbnail(const QString& path) {
    // A ".gif" file may hold another format under that name; it is read from
    // a copy with a ".jpg" name beside it, removed again at once. When the
    // copy cannot be made (a file of that name exists, the folder is read
    // only) the file is read in place: the format comes from the content.
    QString source = path;
    QString copy;
    if (path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        const QString candidate = path.left(path.size() - 4) + QStringLiteral("gif.jpg");
        if (!QFileInfo::exists(candidate) && QFile::copy(path, candidate)) {
            copy = candidate;
            source = candidate;
        }
    }
    const QImage image = readThumbnail(source);
    if (!copy.isEmpty() && !QFile::remove(copy)) qCDebug(lcImageList) << "Fail to remove" << copy;
    return image;
}

QListWidgetItem* ImageList::addEntry(const QString& path) {
    auto* item = new QListWidgetItem(QFileInfo(path).fileName());
    item->setData(PathRole, path);
    item->setForeground(QColor(220, 220, 220));
    item->setSizeHint(QSize(kThumbWidth, kEntryHeight));
    item->setToolTip(QDir::toNativeSeparators(path));
    list_->addItem(item);
    list_->setAutoScroll(true);
    list_->scrollToBottom();
    list_->setAcceptDrops(false);
    requestThumbnail(item, path);
    return item;
}

void ImageList::requestThumbnail(QListWidgetItem* item, const QString& path) {
    // The entry is found again by a persistent index, which follows it while
    // other entries come and go and turns invalid when it is removed or the
    // list is cleared: a late thumbnail then lands nowhere.
    const QPersistentModelIndex entry(list_->model()->index(list_->row(item), 0));
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, entry, path] {
        const QImage thumb = watcher->result();
        watcher->deleteLater();
        --pendingThumbnails_;
        if (thumb.isNull()) qCDebug(lcImageList) << "Fail to read the thumbnail of" << path;
        if (!thumb.isNull() && entry.isValid() && entry.data(PathRole).toString() == path) {
            list_->item(entry.row())->setIcon(QIcon(QPixmap::fromImage(thumb)));
        }
        if (pendingThumbnails_ == 0) emit thumbnailsSettled();
    });
    ++pendingThumbnails_;
    watcher->setFuture(QtConcurrent::run(&thumbnailPool_, &ImageList::thumbnail, path));
}

QString ImageList::pathOf(const QListWidgetItem* item) {
    return item ? item->data(PathRole).toString() : QString();
}

QList<QListWidgetItem*> ImageList::selectedEntries() const {
    return list_->selectedItems();
}

QStringList ImageList::selectedPaths() const {
    QStringList paths;
    for (const QListWidgetItem* item : selectedEntries()) paths << pathOf(item);
    return paths;
}

QMenu* ImageList::createContextMenu() {
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("pMenu_ImageList"));
    const struct {
        QString text;
        const char* name;
    } entries[] = {
        {tr("Copy"), "pAct_ImageItemsCopy"},
        {tr("Select All"), "pAct_ImageItemsSelectAll"},
        {tr("Output to Pdf"), "pAct_ImageItemsPdf"},
        {tr("Output to Word"), "pAct_ImageItemsWord"},
        {tr("Delect Selectd Items"), "pAct_ImageItemsDelete"},
    };
    for (const auto& entry : entries) {
        QAction* action = menu->addAction(entry.text);
        action->setObjectName(QLatin1String(entry.name));
    }
    return menu;
}
