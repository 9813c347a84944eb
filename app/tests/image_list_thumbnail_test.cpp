// The image list's thumbnails, on the list widget alone: they arrive from the
// worker on their own entries, entries removed before their thumbnail came
// stay removed, unreadable files keep an empty thumbnail, and big pictures
// are decoded straight at the small size.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "ImageList.h"
#include "qt_test_support.h"
#include "window_test_fixture.h"

namespace {

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        ASSERT_TRUE(dir_.isValid());
        images_ = std::make_unique<ImageList>();
        list_ = images_->list();
    }

    QString picture(const QString& name, QSize size, const QColor& colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(image.save(path)) << name.toStdString();
        return path;
    }

    bool settled() {
        return waitFor([&] { return images_->pendingThumbnails() == 0; }, 30000);
    }

    // The entry's thumbnail, null without one.
    static QImage thumbnailOf(const QListWidgetItem* item) {
        const QList<QSize> sizes = item->icon().availableSizes();
        if (sizes.size() != 1) return QImage();
        return item->icon().pixmap(sizes[0]).toImage();
    }

    QTemporaryDir dir_;
    std::unique_ptr<ImageList> images_;
    QListWidget* list_ = nullptr;
};

QColor colourOf(int i) {
    return QColor::fromHsv((i * 37) % 360, 255, 80 + (i * 53) % 176);
}

}  // namespace

TEST_F(ThumbnailTest, ManyThumbnailsArriveEachOnItsOwnEntry) {
    QSignalSpy settledSignal(images_.get(), &ImageList::thumbnailsSettled);
    const struct {
        QSize picture;
        QSize thumb;
    } shapes[] = {
        {QSize(800, 600), QSize(80, 60)},
        {QSize(300, 600), QSize(30, 60)},
        {QSize(900, 300), QSize(90, 30)},
        {QSize(45, 30), QSize(90, 60)},  // small pictures are enlarged, as before
    };
    const int count = 40;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const char* suffix = i % 2 ? ".png" : ".jpg";
        paths << picture(QString("p%1%2").arg(i).arg(suffix), shapes[i % 4].picture, colourOf(i));
        images_->addEntry(paths.last());
    }
    ASSERT_EQ(list_->count(), count);
    ASSERT_TRUE(settled());
    EXPECT_GE(settledSignal.count(), 1);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const QListWidgetItem* item = list_->item(i);
        EXPECT_EQ(ImageList::pathOf(item), paths[i]);
        const QImage thumb = thumbnailOf(item);
        ASSERT_EQ(thumb.size(), shapes[i % 4].thumb);
        const QColor centre = thumb.pixelColor(thumb.rect().center());
        EXPECT_LE(distance(centre, colourOf(i)), 24) << centre.name().toStdString();
    }
}

// Results reach the list only after control returns to the event loop, so
// whatever is removed here is removed before its thumbnail arrives. Entries
// of unreadable files sit where the removed ones were: a late thumbnail
// landing on the wrong entry shows there.
TEST_F(ThumbnailTest, EntriesRemovedOrClearedBeforeTheirThumbnailArrivesGetNothing) {
    const QString broken = dir_.filePath("broken.jpg");
    ASSERT_TRUE(writeBytes(broken, "not a picture"));
    for (int i = 0; i < 8; ++i)
        images_->addEntry(picture(QString("old%1.jpg").arg(i), QSize(1200, 900), Qt::red));
    delete list_->item(3);
    delete list_->item(0);
    std::unique_ptr<QListWidgetItem> taken(list_->takeItem(2));
    ASSERT_TRUE(taken);
    images_->addEntry(broken);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(taken->icon().isNull());
    ASSERT_EQ(list_->count(), 6);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QImage thumb = thumbnailOf(list_->item(i));
        ASSERT_EQ(thumb.size(), QSize(80, 60));
        EXPECT_LE(distance(thumb.pixelColor(40, 30), Qt::red), 24);
    }
    EXPECT_TRUE(list_->item(5)->icon().isNull());

    // Cleared while every thumbnail is on its way; new entries take the rows.
    list_->clear();
    for (int i = 0; i < 8; ++i)
        images_->addEntry(picture(QString("next%1.jpg").arg(i), QSize(1200, 900), Qt::red));
    list_->clear();
    for (int i = 0; i < 4; ++i) {
        images_->addEntry(i % 2 ? picture(QString("new%1.png").arg(i), QSize(60, 40), colourOf(i))
                                : broken);
    }
    ASSERT_TRUE(settled());
    ASSERT_EQ(list_->count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) {
            EXPECT_TRUE(list_->item(i)->icon().isNull());
            continue;
        }
        const QImage thumb = thumbnailOf(list_->item(i));
        ASSERT_EQ(thumb.size(), QSize(90, 60));
        EXPECT_LE(distance(thumb.pixelColor(45, 30), colourOf(i)), 12);
    }
}

// A ".gif" file is read through a "...gif.jpg" copy beside it. The list may
// go while such reads are queued: the one under way is finished and its copy
// removed, the rest are dropped, and nothing is delivered to the list.
TEST_F(ThumbnailTest, TheListCanGoWhileThumbnailsAreOnTheirWay) {
    QStringList gifs;
    for (int i = 0; i < 20; ++i) {
        const QString png = picture(QString("p%1.png").arg(i), QSize(800, 600), Qt::green);
        gifs << QString("p%1.gif").arg(i);
        ASSERT_TRUE(QFile::rename(png, dir_.filePath(gifs.last())));
        images_->addEntry(dir_.filePath(gifs.last()));
    }
    images_.reset();
    gifs.sort();
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files, QDir::Name), gifs);
    // Events still queued for the list are dropped with it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST_F(ThumbnailTest, UnreadableOrDamagedFilesKeepAnEmptyThumbnail) {
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QPainter(&photo).drawEllipse(100, 100, 300, 200);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "JPG", 90));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"text.jpg", "not a picture"},
        {"empty.png", ""},
        {"cut.jpg", jpeg.left(jpeg.size() / 2)},
        {"header only.jpg", jpeg.left(200)},
    };
    QStringList paths;
    for (const auto& file : files) {
        paths << dir_.filePath(file.name);
        ASSERT_TRUE(writeBytes(paths.last(), file.bytes)) << file.name;
        images_->addEntry(paths.last());
    }
    paths << dir_.filePath("missing.jpg");
    images_->addEntry(paths.last());
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.jpg"));
    paths << dir_.filePath("folder.jpg");
    images_->addEntry(paths.last());
    // A good picture after them still gets its thumbnail.
    paths << picture("good.jpg", QSize(640, 480), Qt::darkGreen);
    images_->addEntry(paths.last());

    ASSERT_TRUE(settled());
    ASSERT_EQ(list_->count(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        EXPECT_EQ(ImageList::pathOf(list_->item(i)), paths[i]);
        EXPECT_EQ(list_->item(i)->icon().isNull(), i != paths.size() - 1);
    }
}

// One-pixel stripes of black and white: a picture decoded at the small size
// averages them to grey, where decoding it whole and picking every n-th pixel
// (the fast scaling of a decoded picture) would give black or white.
TEST_F(ThumbnailTest, BigPicturesAreDecodedAtTheThumbnailSize) {
    const struct {
        const char* name;
        QSize size;
        QSize thumb;
    } rows[] = {
        {"landscape.jpg", QSize(1600, 1200), QSize(80, 60)},
        {"portrait.jpg", QSize(1200, 1600), QSize(45, 60)},
        {"landscape.png", QSize(1600, 1200), QSize(80, 60)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QImage stripes(row.size, QImage::Format_Grayscale8);
        for (int y = 0; y < stripes.height(); ++y) {
            uchar* line = stripes.scanLine(y);
            for (int x = 0; x < stripes.width(); ++x) line[x] = x % 2 ? 255 : 0;
        }
        const QString path = dir_.filePath(row.name);
        ASSERT_TRUE(stripes.save(path, nullptr, 100));
        ASSERT_EQ(ImageList::thumbnailSize(row.size), row.thumb);

        const QImage thumb = ImageList::thumbnail(path);
        ASSERT_EQ(thumb.size(), row.thumb);
        const int grey = qGray(thumb.pixel(thumb.rect().center()));
        EXPECT_GT(grey, 80);
        EXPECT_LT(grey, 175);
    }
}

// An entry waiting for its thumbnail is laid out as it will be with it: the
// caption under the thumbnail box does not move when the picture arrives.
TEST_F(ThumbnailTest, TheCaptionKeepsItsPlaceWhenTheThumbnailArrives) {
    images_->resize(300, 400);
    list_->setFocusPolicy(Qt::NoFocus);  // no focus frame around the caption
    images_->show();
    QListWidgetItem* item = images_->addEntry(picture("caption.png", QSize(60, 40), Qt::darkBlue));
    list_->doItemsLayout();
    const QRect rect = list_->visualItemRect(item);
    ASSERT_EQ(rect.height(), ImageList::kEntryHeight);
    const QRect caption(rect.left(), rect.bottom() - 15, rect.width(), 16);
    const QImage waiting = list_->viewport()->grab(caption).toImage();
    ASSERT_TRUE(item->icon().isNull());
    ASSERT_TRUE(settled());
    ASSERT_FALSE(item->icon().isNull());
    const QImage arrived = list_->viewport()->grab(caption).toImage();

    EXPECT_EQ(waiting, arrived);
    // The caption is drawn there.
    const QRgb background = arrived.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < arrived.height() && !drawn; ++y) {
        for (int x = 0; x < arrived.width() && !drawn; ++x)
            drawn = arrived.pixel(x, y) != background;
    }
    EXPECT_TRUE(drawn);
}
