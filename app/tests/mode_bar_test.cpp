// The mode bar and its result tiles (offscreen), with the built processing
// libraries of the program directory and an output folder in a temporary
// folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "VelloraResources.h"
#include "qt_test_support.h"
#include "scene_photos.h"
#include "wait_for.h"

namespace {

// Three bytes per pixel without alpha, the format in which the tests compare images.
QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// Converting first makes every pixel three bytes, so equal red, green and blue can be read
// straight from the line. Rows are fetched with constScanLine because QImage pads them to four
// bytes. It stops at the first coloured pixel, and an image without pixels counts as grey.
bool isGrey(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            if (line[3 * x] != line[3 * x + 1] || line[3 * x] != line[3 * x + 2]) return false;
    }
    return true;
}

// For a 1600 x 1200 frame this passes 880 and 720, well below the frame size; the save test relies
// on that when it expects the cut to be smaller than the frame.
QImage page(int w, int h) {
    return documentPhoto(w, h, w * 0.55, h * 0.6, 7).image;
}

// --- Result tile ------------------------------------------------------------

TEST(ImagePreview, SizesFontAndStyles) {
    // Qt widgets can be created only once a QApplication exists, so this call comes before the
    // tile.
    testApplication();
    CImagePreview tile;
    EXPECT_EQ(tile.size(), QSize(94, 120));
    // Equal minimum and maximum sizes mean that a layout cannot stretch the tile; the picture
    // label is held the same way.
    EXPECT_EQ(tile.minimumSize(), tile.maximumSize());
    EXPECT_EQ(tile.pictureLabel()->size(), QSize(80, 100));
    EXPECT_EQ(tile.pictureLabel()->minimumSize(), tile.pictureLabel()->maximumSize());
    EXPECT_EQ(tile.captionLabel()->minimumSize(), QSize(80, 20));
    EXPECT_EQ(tile.captionLabel()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(tile.captionLabel()->font().family(), QStringLiteral("Microsoft YaHei"));
    EXPECT_FALSE(tile.isSelected());
    EXPECT_FALSE(tile.hasImage());
    EXPECT_TRUE(tile.isClickable());
    EXPECT_TRUE(tile.styleSheet().contains(
        "border:1px solid #999999;border-radius:1px;background-color:#262B30;"));

    struct Case {
        bool selected;
        const char* tile;
        const char* caption;
    };
    // Selected first, then unselected. The border after deselecting is #888888, while a tile that
    // has not been selected yet has #999999, so the order of the cases and of the check above
    // matters.
    for (const Case& c :
         {Case{true, "border:1px solid #28A4FF;border-radius:1px;background-color:#262B30;",
               "background-color:#28A4FF;color:white"},
          Case{false, "border:1px solid #888888;border-radius:1px;background-color:#262B30;",
               "background-color:#262B30;color:#999999"}}) {
        tile.setSelected(c.selected);
        EXPECT_EQ(tile.isSelected(), c.selected);
        EXPECT_TRUE(tile.styleSheet().contains(QLatin1String(c.tile)))
            << tile.styleSheet().toStdString();
        EXPECT_EQ(tile.captionLabel()->styleSheet(), QLatin1String(c.caption));
    }
}

TEST(ImagePreview, OnlyTheTileDrawsTheFrame) {
    testApplication();
    // Selected before it is first shown, as the mode bar's cut tile is.
    QWidget host;
    // The host owns the tile and deletes it, so the reference stays valid until the end of the
    // test.
    auto& tile = *new CImagePreview(&host);
    tile.setSelected(true);
    host.show();
    QApplication::processEvents();
    const QImage shot = tile.grab().toImage();
    const QColor accent(0x28, 0xA4, 0xFF);
    // The tile is 94 px wide, so columns 0 and 93 are its outermost ones, sampled at half of its
    // 120 px height.
    EXPECT_EQ(QColor(shot.pixel(0, 60)), accent);
    EXPECT_EQ(QColor(shot.pixel(93, 60)), accent);
    // The picture label's own edge is inside the frame and has no border.
    const QRect picture = tile.pictureLabel()->geometry();
    // A style sheet rule without a selector also reaches child widgets. These two points would
    // show the accent colour if the tile's border rule applied to the label as well.
    EXPECT_NE(QColor(shot.pixel(picture.left(), picture.center().y())), accent);
    EXPECT_NE(QColor(shot.pixel(picture.center().x(), picture.top())), accent);
    // The caption is filled with the accent.
    const QRect caption = tile.captionLabel()->geometry();
    // Two pixels in from the left edge, to read the fill and not the centred text.
    EXPECT_EQ(QColor(shot.pixel(caption.left() + 2, caption.center().y())), accent);
}

TEST(ImagePreview, PressTogglesAndReportsDoubleClickDoesNot) {
    testApplication();
    CImagePreview tile;
    QSignalSpy spy(&tile, &CImagePreview::SelectedStatusChanged);
    QTest::mouseClick(&tile, Qt::LeftButton);
    QTest::mouseClick(&tile, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy[0][0].toBool());
    EXPECT_FALSE(spy[1][0].toBool());
    EXPECT_FALSE(tile.isSelected());

    // The double-click event is sent by itself, without a press before it, so only its own effect
    // is seen: no signal and no change of selection.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(40, 40), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&tile, &dbl);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(tile.isSelected());

    // Once clicks are switched off, a press neither toggles the tile nor reports anything, so the
    // signal count stays at 2.
    tile.setClickable(false);
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(tile.isSelected());
}

TEST(ImagePreview, ImagesPlaceholderAndHalfTurn) {
    testApplication();
    // Makes the embedded pictures available; the placeholder further down is loaded from a
    // resource path.
    VelloraResources::Init();
    CImagePreview tile;
    EXPECT_EQ(tile.setImage(nullptr), -1);
    EXPECT_FALSE(tile.hasImage());

    // Left half red, right half blue, in a wide frame: stretched, not fitted.
    QImage frame = solid(400, 120, Qt::red);
    for (int y = 0; y < 120; ++y)
        for (int x = 200; x < 400; ++x) frame.setPixelColor(x, y, Qt::blue);
    tile.rotateHalfTurn();  // no image yet: nothing happens
    EXPECT_FALSE(tile.hasImage());
    ASSERT_EQ(tile.setImage(&frame), 1);
    EXPECT_TRUE(tile.hasImage());
    // Fitting 400 x 120 with its proportions kept would give 80 x 24. The full 80 x 100 shows
    // stretching, with the red half in columns 0 to 39 and the blue half in the rest.
    ASSERT_EQ(tile.image()->size(), QSize(80, 100));
    EXPECT_EQ(tile.image()->format(), QImage::Format_RGB888);
    EXPECT_EQ(tile.image()->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(tile.image()->pixelColor(79, 99), QColor(Qt::blue));
    ASSERT_FALSE(tile.pictureLabel()->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(tile.pictureLabel()->pixmap(Qt::ReturnByValue).size(), QSize(80, 100));

    tile.rotateHalfTurn();
    EXPECT_EQ(tile.image()->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(tile.image()->pixelColor(79, 99), QColor(Qt::red));
    // The label must show the turned picture too, not just the stored image.
    EXPECT_EQ(tile.pictureLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0),
              QColor(Qt::blue));

    const QString placeholder = QStringLiteral(":/new/prefix1/Res/UI/Pre_Cut_S.png");
    tile.setPlaceholder(placeholder);
    // Showing the placeholder drops the image, so a tile with only a placeholder reports that it
    // has none.
    tile.showPlaceholder();
    EXPECT_FALSE(tile.hasImage());
    // Both sides are converted to the same format, so the comparison covers colours and not the
    // pixel layout of the loaded file.
    EXPECT_EQ(tile.pictureLabel()
                  ->pixmap(Qt::ReturnByValue)
                  .toImage()
                  .convertToFormat(QImage::Format_RGB888),
              QPixmap(placeholder).toImage().convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(tile.pictureLabel()->alignment(), Qt::AlignTop | Qt::AlignHCenter);
}

// --- Mode bar ---------------------------------------------------------------

class ModeBar : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        VelloraResources::Init();
        ASSERT_TRUE(temp_.isValid());
        fresh();
    }

    // A new bar writing into a new, empty output folder.
    void fresh() {
        // The spy goes before the bar it watches, and the bar goes before config_ is overwritten,
        // because the bar works through a pointer to config_.
        saved_.reset();
        bar_.reset();
        // The counter gives each call its own folder (out1, out2 and so on), so files from an
        // earlier round cannot be counted in a later one.
        outDir_ = temp_.filePath(QStringLiteral("out%1").arg(++round_));
        ASSERT_TRUE(QDir().mkpath(outDir_));
        config_ = AppConfig();
        config_.baseDir = outDir_ + QLatin1Char('/');
        config_.imageType = 0;  // BMP: written pixels can be compared exactly
        config_.extendedModeBar = true;
        bar_ = std::make_unique<CPreConfigBar>(QStringLiteral(VELLORA_DIST_DIR),
                                               temp_.filePath("program"));
        // The bar keeps this pointer: tests change config_ afterwards, for example the rotation
        // angle, and expect the next capture to follow.
        bar_->SetAppConfig(&config_);
        saved_ = std::make_unique<QSignalSpy>(bar_.get(), &CPreConfigBar::Signal_SaveImageToDisk);
    }

    // The capture is processed on the mode bar's worker; its result is back
    // when nothing is pending.
    void capture(const QImage& frame) {
        // The bar takes over the pointer it is given, so it gets a heap copy and the caller's
        // frame stays usable for computing the expected result.
        bar_->HandleTakePhoto(new QImage(frame));
        settle();
    }
    void settle() {
        // A timeout is recorded as a failure but does not end the test.
        EXPECT_TRUE(waitFor([&] { return bar_->processingPending() == 0; }));
    }

    // Files in the output folder once every write has finished.
    QStringList written() {
        // Both counters must be zero at the same moment, since a finished capture can itself start
        // a write.
        EXPECT_TRUE(waitFor(
            [&] { return bar_->processingPending() == 0 && bar_->saver().pendingWrites() == 0; }));
        // qWait keeps the event loop running, so signals still queued are delivered before the
        // folder is listed and before callers look at saved_->count().
        QTest::qWait(20);
        return QDir(outDir_).entryList(QDir::Files);
    }

    // Counts from 1: waitForSaved(2) reads the second signal, at index 1. The picture is loaded
    // back from the path in the signal, so the file itself is tested. It waits for at least that
    // many saves, so tests that must rule out extra ones also compare the exact count. On a
    // timeout it returns a null image.
    QImage waitForSaved(int count) {
        EXPECT_TRUE(waitFor([&] { return saved_->count() >= count; }));
        if (saved_->count() < count) return {};
        return QImage(saved_->at(count - 1).at(0).toString())
            .convertToFormat(QImage::Format_RGB888);
    }

    void setSaveDirectly(bool on) {
        // click() is used because setChecked() does not emit clicked(). It is skipped when the box
        // already has the wanted state, as it would toggle it away.
        if (bar_->pChk_DocSaveDirectly->isChecked() != on) bar_->pChk_DocSaveDirectly->click();
        ASSERT_EQ(bar_->pChk_DocSaveDirectly->isChecked(), on);
    }

    // Several tests compare these tiles with lists by index, so the order original, cut, enhanced,
    // grey must stay.
    QList<CImagePreview*> docTiles() const {
        return {bar_->pTile_DocOrigin, bar_->pTile_DocCut, bar_->pTile_DocEnhance,
                bar_->pTile_DocGray};
    }

    // Members are destroyed in reverse order: the spy, then the bar, then the settings the bar
    // points to, and this folder last, after its users are gone.
    QTemporaryDir temp_;
    int round_ = 0;
    QString outDir_;
    AppConfig config_;
    std::unique_ptr<CPreConfigBar> bar_;
    std::unique_ptr<QSignalSpy> saved_;
};

TEST_F(ModeBar, TabsInModeOrderBelowThePages) {
    QTabWidget* tabs = bar_->findChild<QTabWidget*>(QStringLiteral("pQTabWidget_Modes"));
    ASSERT_EQ(tabs, bar_->pTabWidget);
    ASSERT_EQ(tabs->count(), 4);
    const QStringList texts{"Doc", "Id Card", "Sheet", "Book"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->tabText(i), texts[i]);
        // Blue on the dark bar, white on the accent fill of the selected tab.
        const QImage normal = tabs->tabIcon(i).pixmap(16, QIcon::Normal, QIcon::Off).toImage();
        const QImage selected = tabs->tabIcon(i).pixmap(16, QIcon::Normal, QIcon::On).toImage();
        ASSERT_FALSE(normal.isNull()) << i;
        EXPECT_FALSE(normal == selected) << i;
        for (int y = 0; y < selected.height(); ++y)
            for (int x = 0; x < selected.width(); ++x)
                if (qAlpha(selected.pixel(x, y)) == 255) {
                    ASSERT_EQ(selected.pixel(x, y), 0xFFFFFFFFu) << i;
                }
    }
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
    EXPECT_EQ(tabs->maximumHeight(), 300);
    EXPECT_TRUE(tabs->styleSheet().contains(QStringLiteral("QTabBar::tab:selected")));
    EXPECT_EQ(bar_->controlMode(), DocMode);
    EXPECT_EQ(bar_->docOutputKind(), CPreConfigBar::DocCut);
    EXPECT_TRUE(bar_->pTile_DocCut->isSelected());
    EXPECT_FALSE(bar_->pTile_DocOrigin->isSelected());
    // The run's own temporary folder, under the parent it was given.
    const QString folder = bar_->tempFolder().folder;
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // absolutePath() gives the parent, so this checks that the bar made its own folder below
    // "program" and does not use "program" itself.
    EXPECT_EQ(QFileInfo(folder).absolutePath(),
              QFileInfo(temp_.filePath("program")).absoluteFilePath());
}

TEST_F(ModeBar, InitialControls) {
    // The bar is not shown in this test, so isVisible() would be false for every widget.
    // isHidden() tells whether a widget was hidden explicitly and is therefore what the table
    // records.
    struct Box {
        const char* name;
        const char* text;
        bool checked;
        bool hidden;
    };
    // Texts such as "Save Directly", "SaveDirectly" and "Negtive" are the source strings by which
    // translations are found. Correcting a spelling in the code without the translation files
    // would lose its translation.
    for (const Box& b :
         {Box{"pChk_DocSaveDirectly", "Save Directly", true, false},
          Box{"pChk_IDFaceMatch", "Matches", false, false},
          Box{"pChk_IDPortraitOnPage", "Save with portrait", true, true},
          Box{"pChk_IDFaceImage", "Identity card automatically corrects", true, true},
          Box{"pChk_IDAutoIdentify", "Automatic identification of ID", false, false},
          Box{"pChk_SheetOptimize", "Optimization", false, false},
          Box{"pChk_SheetNameByCode", "Name the QR code content", false, false},
          Box{"pChk_SheetRecordCode", "Automatically record QR code content", false, false},
          Box{"pChk_SheetSaveDirectly", "SaveDirectly", true, false},
          Box{"pChk_BookFlatten", "Automatic flattening", true, false},
          Box{"pChk_BookColor", "Color", false, false},
          Box{"pChk_BookSaveDirectly", "Save directly", false, false},
          Box{"pChk_BookMerge", "Merge left and right pages", false, false}}) {
        auto* box = bar_->findChild<QCheckBox*>(QLatin1String(b.name));
        ASSERT_NE(box, nullptr) << b.name;
        EXPECT_EQ(box->text(), QLatin1String(b.text)) << b.name;
        EXPECT_EQ(box->isChecked(), b.checked) << b.name;
        EXPECT_EQ(box->isHidden(), b.hidden) << b.name;
    }
    struct Button {
        const char* name;
        const char* text;
        bool enabled;
    };
    // The Doc and Sheet buttons start disabled because their save-directly boxes start ticked; the
    // Book box starts clear, so its button is enabled.
    for (const Button& b :
         {Button{"pBtn_DocSave", "Save", false}, Button{"pBtn_IDSave", "Save", true},
          Button{"pBtn_IDMerge", "Merge", true}, Button{"pBtn_SheetSave", "Save", false},
          Button{"pBtn_BookSave", "Save", true}}) {
        auto* button = bar_->findChild<QPushButton*>(QLatin1String(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QLatin1String(b.text)) << b.name;
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.name;
        EXPECT_FALSE(button->icon().isNull()) << b.name;
    }
    struct Tile {
        const char* name;
        const char* caption;
        bool hidden;
    };
    for (const Tile& t :
         {Tile{"pTile_DocOrigin", "Original", false}, Tile{"pTile_DocCut", "Auto Cutting", false},
          Tile{"pTile_DocEnhance", "Optimization", false}, Tile{"pTile_DocGray", "Gray", false},
          Tile{"pTile_IDFront", "Positive", false}, Tile{"pTile_IDBack", "Negtive", false},
          Tile{"pTile_IDPortrait", "Person", true}, Tile{"pTile_Sheet", "Preview", false},
          Tile{"pTile_BookLeft", "Pre Page", false}, Tile{"pTile_BookRight", "Next Page", false}}) {
        auto* tile = bar_->findChild<CImagePreview*>(QLatin1String(t.name));
        ASSERT_NE(tile, nullptr) << t.name;
        EXPECT_EQ(tile->captionLabel()->text(), QLatin1String(t.caption)) << t.name;
        EXPECT_EQ(tile->isHidden(), t.hidden) << t.name;
        // Each tile shows some picture before the first capture, its placeholder, although it
        // holds no image yet.
        EXPECT_FALSE(tile->pictureLabel()->pixmap(Qt::ReturnByValue).isNull()) << t.name;
    }
    auto* rotate = bar_->findChild<QPushButton*>(QStringLiteral("pQbtn_IDMode_Rotate"));
    auto* exchange = bar_->findChild<QPushButton*>(QStringLiteral("pQbtn_IDMode_Exchange"));
    ASSERT_TRUE(rotate && exchange);
    EXPECT_EQ(rotate->toolTip(), QStringLiteral("Selected image rotates 180"));
    EXPECT_EQ(exchange->toolTip(), QStringLiteral("Exchange"));
    EXPECT_EQ(bar_->pText_SheetCodes->toPlainText(), QStringLiteral("QR code.. ..."));
}

TEST_F(ModeBar, PlainModeBarHidesTheFaceWidgets) {
    bar_->pChk_IDFaceMatch->click();  // all four visible
    ASSERT_FALSE(bar_->pTile_IDPortrait->isHidden());
    // A changed copy of the settings is handed over, leaving config_ as it was for the bar to
    // return to.
    AppConfig plain = config_;
    plain.extendedModeBar = false;
    bar_->SetAppConfig(&plain);
    for (QWidget* w :
         std::initializer_list<QWidget*>{bar_->pChk_IDFaceMatch, bar_->pTile_IDPortrait,
                                         bar_->pChk_IDPortraitOnPage, bar_->pChk_IDFaceImage})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(bar_->pChk_IDAutoIdentify->isHidden());
    // The bar keeps the pointer it is given, so it is set back to the fixture's settings before
    // the local copy goes out of scope.
    bar_->SetAppConfig(&config_);
}

TEST_F(ModeBar, EveryPageFitsTheBarRow) {
    EXPECT_LE(bar_->minimumSizeHint().width(), 900);
    EXPECT_LE(bar_->minimumSizeHint().height(), 160);
    bar_->resize(900, 160);
    bar_->show();
    for (int i = 0; i < 4; ++i) {
        bar_->pTabWidget->setCurrentIndex(i);
        // Switching the tab only schedules the layout; the geometry read below is settled once the
        // events have been handled.
        QApplication::processEvents();
        QWidget* pageWidget = bar_->pTabWidget->currentWidget();
        // Direct children only, because geometry() is relative to the parent and could not be
        // compared with the page's rectangle for deeper widgets.
        for (QWidget* child :
             pageWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Layouts leave hidden widgets out, so their geometry says nothing about fitting.
            if (child->isHidden()) continue;
            EXPECT_TRUE(pageWidget->rect().contains(child->geometry()))
                << pageWidget->objectName().toStdString() << " "
                << child->objectName().toStdString();
        }
    }
}

TEST_F(ModeBar, SaveDirectlyWritesOneCutPerCapture) {
    const QImage frame = page(1600, 1200);
    capture(frame);
    const QImage out = waitForSaved(1);
    ASSERT_FALSE(out.isNull());
    EXPECT_LT(out.width(), frame.width());
    EXPECT_LT(out.height(), frame.height());
    // The expected picture comes from calling the cutting step directly on the same frame. With no
    // rotation set and BMP output, the file must match it pixel for pixel.
    EXPECT_TRUE(
        out ==
        bar_->imageProcess().CutDocument(frame, false).convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(written().size(), 1);
    // Checked after written() has waited for all work to end, so a second save from the same
    // capture would be seen.
    EXPECT_EQ(saved_->count(), 1);
    for (CImagePreview* tile : docTiles()) EXPECT_FALSE(tile->hasImage());
    EXPECT_FALSE(bar_->holdsWorkingCopy());
    EXPECT_EQ(bar_->docState(), CPreConfigBar::StateIdle);

    // No picture, no write.
    bar_->HandleTakePhoto(nullptr);
    // A null pointer and an empty image are both accepted without a write, and the file count
    // stays at 1.
    bar_->HandleTakePhoto(new QImage);
    EXPECT_EQ(written().size(), 1);
}

TEST_F(ModeBar, WithoutSaveDirectlyTheTilesWaitForSave) {
    setSaveDirectly(false);
    EXPECT_TRUE(bar_->pBtn_DocSave->isEnabled());
    capture(page(1600, 1200));
    for (CImagePreview* tile : docTiles())
        EXPECT_TRUE(tile->hasImage()) << tile->objectName().toStdString();
    EXPECT_TRUE(bar_->holdsWorkingCopy());
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(isGrey(*bar_->pTile_DocGray->image()));
    EXPECT_FALSE(isGrey(*bar_->pTile_DocOrigin->image()));

    // Saving consumes the waiting result and empties the tiles, so the second click below has
    // nothing to save and the counts stay at 1.
    bar_->pBtn_DocSave->click();
    ASSERT_FALSE(waitForSaved(1).isNull());
    for (CImagePreview* tile : docTiles()) EXPECT_FALSE(tile->hasImage());
    bar_->pBtn_DocSave->click();
    EXPECT_EQ(written().size(), 1);
    EXPECT_EQ(saved_->count(), 1);

    // Ticking the box saves what is waiting at once.
    capture(page(1600, 1200));
    bar_->pChk_DocSaveDirectly->click();
    EXPECT_FALSE(bar_->pBtn_DocSave->isEnabled());
    // The second save of the test, so the count passed is 2 although it is the first one from
    // ticking the box.
    ASSERT_FALSE(waitForSaved(2).isNull());
    for (CImagePreview* tile : docTiles()) EXPECT_FALSE(tile->hasImage());
    EXPECT_EQ(written().size(), 2);
}

TEST_F(ModeBar, TheChosenTileDecidesWhatIsSaved) {
    struct Case {
        // A pointer to member and not to a tile, because fresh() replaces the bar for each case
        // and a stored tile pointer would be left dangling.
        CImagePreview* CPreConfigBar::*tile;  // clicked once; null keeps the start choice
        int kind;
        int angle;
        QSize frame;
    };
    const QImage small = page(1600, 1200);
    const QImage large = page(3264, 2448);
    // The last case clicks the cut tile, which is selected from the start. The kind becomes
    // DocUnselected, yet the plain cut is still saved and the tile is still shown as selected.
    for (const Case& c :
         {Case{&CPreConfigBar::pTile_DocOrigin, CPreConfigBar::DocOriginal, 0, {1600, 1200}},
          Case{&CPreConfigBar::pTile_DocOrigin, CPreConfigBar::DocOriginal, 90, {3264, 2448}},
          Case{nullptr, CPreConfigBar::DocCut, 270, {1600, 1200}},
          Case{&CPreConfigBar::pTile_DocEnhance, CPreConfigBar::DocEnhance, 0, {1600, 1200}},
          Case{&CPreConfigBar::pTile_DocGray, CPreConfigBar::DocGray, 0, {1600, 1200}},
          Case{&CPreConfigBar::pTile_DocCut, CPreConfigBar::DocUnselected, 0, {1600, 1200}}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " angle " << c.angle);
        fresh();
        config_.docRotateAngle = c.angle;
        const QImage& frame = c.frame.width() == 1600 ? small : large;
        if (c.tile) QTest::mouseClick(bar_.get()->*c.tile, Qt::LeftButton);
        ASSERT_EQ(bar_->docOutputKind(), c.kind);

        QImage expected;
        // The default branch serves both DocCut and DocUnselected, as both save the plain cut.
        switch (c.kind) {
            case CPreConfigBar::DocOriginal:
                expected = frame;
                break;
            case CPreConfigBar::DocEnhance:
                expected = bar_->imageProcess().CutDocument(frame, true);
                break;
            case CPreConfigBar::DocGray:
                expected = CImageProcess::ToGrey(bar_->imageProcess().CutDocument(frame, false));
                break;
            default:
                expected = bar_->imageProcess().CutDocument(frame, false);
                break;
        }
        ASSERT_FALSE(expected.isNull());
        // The turn is applied after cutting and after any greying, so the page is searched for in
        // the frame as it was taken.
        expected = CPreConfigBar::turned(expected, c.angle).convertToFormat(QImage::Format_RGB888);

        capture(frame);
        const QImage out = waitForSaved(1);
        EXPECT_EQ(out.size(), expected.size());
        EXPECT_TRUE(out == expected);
        if (c.angle == 90) {
            EXPECT_EQ(out.size(), QSize(2448, 3264));
        }
        if (c.kind == CPreConfigBar::DocGray) {
            EXPECT_TRUE(isGrey(out));
        }
        if (c.kind == CPreConfigBar::DocUnselected) {
            EXPECT_TRUE(bar_->pTile_DocCut->isSelected());
            EXPECT_EQ(bar_->docOutputKind(), CPreConfigBar::DocUnselected);
        }
        EXPECT_EQ(written().size(), 1);
    }
}

TEST_F(ModeBar, ClickingATileMakesItTheOnlySelectedOne) {
    QSignalSpy origin(bar_.get(), &CPreConfigBar::originImgWidgetCliked);
    QSignalSpy other(bar_.get(), &CPreConfigBar::notOriginImgModeSignal);
    QTest::mouseClick(bar_->pTile_DocGray, Qt::LeftButton);
    EXPECT_EQ(bar_->docOutputKind(), CPreConfigBar::DocGray);
    QTest::mouseClick(bar_->pTile_DocOrigin, Qt::LeftButton);
    EXPECT_EQ(bar_->docOutputKind(), CPreConfigBar::DocOriginal);
    // In the order of docTiles(): only the original is selected, although the grey tile was
    // selected by the click before.
    const QList<bool> want{true, false, false, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(docTiles()[i]->isSelected(), want[i]) << i;
    // One click on each kind of tile gives one signal of each kind; neither click may emit both.
    EXPECT_EQ(origin.count(), 1);
    EXPECT_EQ(other.count(), 1);
}

TEST_F(ModeBar, EmptyDeskInGreyWritesNothing) {
    QTest::mouseClick(bar_->pTile_DocGray, Qt::LeftButton);
    // A frame of one even tone has no page to cut. The grey output is made from the cut, so there
    // is nothing to save.
    capture(uniformPhoto(1600, 1200, 60));
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(saved_->count(), 0);
    EXPECT_FALSE(bar_->holdsWorkingCopy());

    // Without Save Directly only the original tile gets a picture.
    setSaveDirectly(false);
    capture(uniformPhoto(1600, 1200, 60));
    const QList<bool> filled{true, false, false, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(docTiles()[i]->hasImage(), filled[i]) << i;
    // The original is waiting in its tile, but grey is still the chosen output and could not be
    // made, so Save must not fall back to writing the original.
    bar_->pBtn_DocSave->click();
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(ModeBar, QuarterTurnsGiveExactlyTheSwappedSize) {
    // Unequal sides and one red corner pixel make every turn recognisable. Turning 90 degrees
    // clockwise sends (x, y) to (4 - y, x), so (0, 0) lands on (4, 0); 270 sends it to (0, 6), and
    // -90 must give the same as 270.
    QImage image = solid(7, 5, Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    struct Case {
        int angle;
        QSize size;
        QPoint red;
    };
    for (const Case& c :
         {Case{90, {5, 7}, {4, 0}}, Case{270, {5, 7}, {0, 6}}, Case{-90, {5, 7}, {0, 6}},
          Case{180, {7, 5}, {6, 4}}, Case{0, {7, 5}, {0, 0}}}) {
        const QImage out = CPreConfigBar::turned(image, c.angle);
        ASSERT_EQ(out.size(), c.size) << c.angle;
        EXPECT_EQ(out.pixelColor(c.red), QColor(Qt::red)) << c.angle;
    }
}

TEST_F(ModeBar, ChangingTheModeDropsTheWaitingResult) {
    QSignalSpy changed(bar_.get(), &CPreConfigBar::Signal_ControlChanged);
    setSaveDirectly(false);
    capture(page(1600, 1200));
    ASSERT_TRUE(bar_->pTile_DocCut->hasImage());
    // Placed here so that the check after the mode change can show that the text was cleared.
    bar_->pText_SheetCodes->setPlainText(QStringLiteral("code"));

    // Mode values double as tab indexes, so a mode can be passed directly to setCurrentIndex().
    bar_->pTabWidget->setCurrentIndex(BookMode);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), int(BookMode));
    EXPECT_EQ(bar_->controlMode(), BookMode);
    EXPECT_FALSE(bar_->holdsWorkingCopy());
    EXPECT_TRUE(bar_->pText_SheetCodes->toPlainText().isEmpty());
    for (CImagePreview* tile : docTiles()) EXPECT_FALSE(tile->hasImage());

    bar_->pTabWidget->setCurrentIndex(DocMode);
    EXPECT_EQ(changed.last()[0].toInt(), int(DocMode));
    // Back in Doc mode there is nothing left to save, so returning to the tab does not revive the
    // dropped result.
    bar_->pBtn_DocSave->click();
    EXPECT_TRUE(written().isEmpty());

    // A capture in another mode leaves no waiting document result.
    bar_->pTabWidget->setCurrentIndex(IDMode);
    capture(page(800, 600));
    bar_->pTabWidget->setCurrentIndex(DocMode);
    bar_->pBtn_DocSave->click();
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(ModeBar, LeavingIdCardModeEndsTheFaceMatch) {
    struct Case {
        int from;
        int to;
        bool reportsOff;
    };
    // The last case switches the face match on while in Doc mode and then enters ID card mode:
    // only leaving that mode ends it, so the box stays ticked and no second signal comes.
    for (const Case& c : {Case{IDMode, DocMode, true}, Case{IDMode, SheetMode, true},
                          Case{IDMode, BookMode, true}, Case{DocMode, IDMode, false}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        fresh();
        bar_->pTabWidget->setCurrentIndex(c.from);
        // Created after the starting tab is set, so signals from that switch are not counted.
        QSignalSpy face(bar_.get(), &CPreConfigBar::Signal_FaceDetectionStatus);
        bar_->pChk_IDFaceMatch->click();
        ASSERT_EQ(face.count(), 1);
        EXPECT_TRUE(face[0][0].toBool());
        EXPECT_FALSE(bar_->pTile_IDPortrait->isHidden());
        EXPECT_FALSE(bar_->pChk_IDPortraitOnPage->isHidden());
        EXPECT_FALSE(bar_->pChk_IDFaceImage->isHidden());

        bar_->pTabWidget->setCurrentIndex(c.to);
        // One signal from ticking the box, plus one more with false when leaving ID card mode.
        EXPECT_EQ(face.count(), c.reportsOff ? 2 : 1);
        if (c.reportsOff) {
            EXPECT_FALSE(face.last()[0].toBool());
        }
        EXPECT_EQ(bar_->pChk_IDFaceMatch->isChecked(), !c.reportsOff);
        EXPECT_EQ(bar_->pTile_IDPortrait->isHidden(), c.reportsOff);
        EXPECT_EQ(bar_->pChk_IDPortraitOnPage->isHidden(), c.reportsOff);
    }
}

TEST_F(ModeBar, SaveDirectlyBoxesSwitchTheirSaveButtons) {
    struct Case {
        QCheckBox* CPreConfigBar::*box;
        QPushButton* CPreConfigBar::*button;
    };
    for (const Case& c :
         {Case{&CPreConfigBar::pChk_DocSaveDirectly, &CPreConfigBar::pBtn_DocSave},
          Case{&CPreConfigBar::pChk_SheetSaveDirectly, &CPreConfigBar::pBtn_SheetSave},
          Case{&CPreConfigBar::pChk_BookSaveDirectly, &CPreConfigBar::pBtn_BookSave}}) {
        // The raw pointer is needed because std::unique_ptr has no ->* operator.
        QCheckBox* box = bar_.get()->*c.box;
        QPushButton* button = bar_.get()->*c.button;
        // Two clicks bring each box through both states and back to where it began, whichever
        // state that was.
        for (int i = 0; i < 2; ++i) {
            box->click();
            EXPECT_EQ(button->isEnabled(), !box->isChecked()) << box->objectName().toStdString();
        }
    }
}

}  // namespace
