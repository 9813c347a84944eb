// The compiled-in picture bundle: every path the program loads is present,
// at 1x and 2x, drawn (not empty) and with the expected size.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include "VelloraResources.h"

namespace {

// One entry of the table below: the size is that of the 1x picture, and the "@2x" file must be
// exactly twice as wide and high, so 24 by 24 expects 48 by 48.
struct Picture {
    const char* path;  // without ".png"
    int width;
    int height;
};

const Picture kPictures[] = {
    {":/new/prefix1/Res/Title/Logo", 24, 24},
    {":/new/prefix1/Res/Title/Title_Min", 24, 24},
    {":/new/prefix1/Res/Title/Title_Max", 24, 24},
    {":/new/prefix1/Res/Title/Title_Restore", 24, 24},
    {":/new/prefix1/Res/Title/Title_Close", 24, 24},
    {":/new/prefix1/Res/Title/Title_Language", 24, 24},
    {":/new/prefix1/Res/Title/Title_About", 24, 24},
    {":/new/prefix1/Res/Title/Title_Min_Hover", 24, 24},
    {":/new/prefix1/Res/Title/Title_Close_Hover", 24, 24},
    {":/new/prefix1/Res/Vellora", 128, 128},
    {":/new/prefix1/Res/UI/TabBar_CamSet_W", 24, 24},
    {":/new/prefix1/Res/UI/TabBar_ImageSet_W", 24, 24},
    {":/new/prefix1/Res/UI/TabBar_Imagelist_W", 24, 24},
    {":/new/prefix1/Res/UI/TabBar_Doc", 24, 24},
    {":/new/prefix1/Res/UI/TabBar_IDCard", 24, 24},
    {":/new/prefix1/Res/UI/TabBar_Sheet", 24, 24},
    {":/new/prefix1/Res/UI/TabBar_Book", 24, 24},
    {":/new/prefix1/Res/UI/NoDevice", 240, 180},
    {":/new/prefix1/Res/UI/help", 16, 16},
    {":/new/prefix1/Res/UI/help_on", 16, 16},
    {":/new/prefix1/Res/UI/Help1", 1100, 700},
    {":/new/prefix1/Res/UI/Help2", 1100, 700},
    {":/new/prefix1/Res/UI/Help3", 1100, 700},
    {":/new/prefix1/Res/UI/Pre_Orgin_S", 80, 100},
    {":/new/prefix1/Res/UI/Pre_Cut_S", 80, 100},
    {":/new/prefix1/Res/UI/Pre_Enhence_S", 80, 100},
    {":/new/prefix1/Res/UI/Pre_Gray_S", 80, 100},
    {":/new/prefix1/Res/UI/Pre_ID_Up_S", 80, 100},
    {":/new/prefix1/Res/UI/Pre_ID_Down_S", 80, 100},
    {":/new/prefix1/Res/UI/Pre_Sheet_S", 80, 100},
    {":/new/prefix1/Res/UI/Pre_Book_Fore_S", 80, 100},
    {":/new/prefix1/Res/UI/Pre_Book_Back_S", 80, 100},
    {":/new/prefix1/Res/UI/face", 80, 100},
    {":/new/prefix1/Res/UI/gallery", 64, 64},
    {":/new/prefix1/Res/UI/BtnSave", 20, 20},
    {":/new/prefix1/ICO/Waitting", 64, 64},
    {":/new/prefix1/Res/UI/Arrow_Down", 10, 10},
    {":/new/prefix1/Res/UI/Arrow_Down_Hover", 10, 10},
    {":/new/prefix1/Res/UI/Arrow_Up", 10, 10},
    {":/new/prefix1/Res/UI/Arrow_Up_Hover", 10, 10},
    {":/new/prefix1/Res/UI/Check", 12, 12},
};

// Counts pixels with alpha above 128, so the faint half of an antialiased edge is left out. A null
// image has no rows and gives 0.
int OpaquePixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128) ++n;
    return n;
}

}  // namespace

TEST(Resources, EveryPictureAtBothScales) {
    // Init() registers the bundle only on its first call, so each test can call it and still run
    // alone or in another order.
    VelloraResources::Init();
    for (const Picture& p : kPictures) {
        const QString base = QString::fromLatin1(p.path);
        const QImage one(base + ".png");
        const QImage two(base + "@2x.png");
        // A picture that fails to load ends the whole test here, because the size and pixel checks
        // below need a real image.
        ASSERT_FALSE(one.isNull()) << p.path;
        ASSERT_FALSE(two.isNull()) << p.path << "@2x";
        EXPECT_EQ(one.size(), QSize(p.width, p.height)) << p.path;
        EXPECT_EQ(two.size(), QSize(2 * p.width, 2 * p.height)) << p.path;
        EXPECT_TRUE(one.hasAlphaChannel()) << p.path;
        // Something is drawn, and it scales: the 2x picture covers about four
        // times as many pixels.
        const int a = OpaquePixels(one);
        const int b = OpaquePixels(two);
        EXPECT_GT(a, 0) << p.path;
        // The bounds are wide around the factor of four because thin lines round differently at
        // each scale: with 100 opaque pixels at 1x, 201 to 599 pass at 2x.
        EXPECT_GT(b, 2 * a) << p.path;
        EXPECT_LT(b, 6 * a) << p.path;
    }
}

TEST(Resources, TitleIconsAreLineArtOnTransparency) {
    VelloraResources::Init();
    for (const char* name : {"Min", "Max", "Restore", "Close", "Language", "About"}) {
        // "Min" gives Title_Min.png and Title_Min_Hover.png. This also covers the hover pictures
        // that the table above does not list.
        const QString base = QString(":/new/prefix1/Res/Title/Title_%1").arg(name);
        const QImage normal(base + ".png");
        const QImage hover(base + "_Hover.png");
        ASSERT_FALSE(normal.isNull()) << name;
        ASSERT_FALSE(hover.isNull()) << name;
        // The first and last pixels of a 24 by 24 icon must be fully transparent, so an icon with
        // a filled background fails.
        EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0) << name;
        EXPECT_EQ(qAlpha(normal.pixel(23, 23)), 0) << name;
        // Same drawing, other colour.
        EXPECT_EQ(OpaquePixels(normal), OpaquePixels(hover)) << name;
        // Together with the equal pixel count above, this requires the hover file to differ in
        // content while covering as much area.
        EXPECT_NE(normal, hover) << name;
    }
}

TEST(Resources, WindowIconHoldsAllSizes) {
    // QCoreApplication keeps a reference to argc and uses argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char arg0[] = "resources_test";
    char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    VelloraResources::Init();
    QImageReader reader(":/new/prefix1/Res/ZEKS.ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    QList<int> sizes;
    // The reader starts on the first image, so it is read before the first jump; the loop ends
    // when there is no next image.
    do {
        const QImage img = reader.read();
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), img.height());
        // The icon must fill more than half of its square: at 16 by 16 that is over 128 opaque
        // pixels.
        EXPECT_GT(OpaquePixels(img), img.width() * img.height() / 2);
        sizes << img.width();
    } while (reader.jumpToNextImage());
    // The list is compared in file order, so a missing, extra or reordered size fails.
    EXPECT_EQ(sizes, (QList<int>{16, 20, 24, 32, 48, 64, 128, 256}));
}
