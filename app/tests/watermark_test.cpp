// Watermarks: where the date, text and picture land, their colour and
// opacity, the placement of pictures, and the cases that leave the image as
// it was.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <climits>
#include <cstdlib>
#include <vector>

#include "AppConfig.h"
#include "Watermark.h"
#include "qt_test_support.h"

namespace {

// Draws watermarks on plain light images with ApplyWatermark() and finds out what happened by
// comparing pixels before and after. The usual path is a blank image from lightImage(), a copy to
// draw on, a configuration, and then changedBox() for the place and single pixels for the colour.
// The kind is chosen by wmType: 1 is the date, 2 the text, 3 a picture, and the other values tried
// draw nothing. The helpers watermarkText() and pictureRect() are also checked directly, without
// drawing.
const QColor kPaper(235, 235, 235);

QImage lightImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(kPaper);
    return img;
}

// The picture fields stay at their defaults, so a picture test has to fill them in itself. The
// default font size of 40 is what the date test's height limit is based on.
AppConfig textConfig(int type, int position, QColor colour, int opacity, int fontSize = 40) {
    AppConfig c;
    c.wmType = type;
    c.wmContent = QStringLiteral("Tolvan");
    c.wmPosition = position;
    c.wmColorR = colour.red();
    c.wmColorG = colour.green();
    c.wmColorB = colour.blue();
    c.wmOpacity = opacity;
    c.wmFontSize = fontSize;
    return c;
}

// Bounding box of the pixels that differ between two images of one size.
QRect changedBox(const QImage& before, const QImage& after) {
    // The start values are inverted so that the first differing pixel sets all four edges. If
    // nothing differs x1 stays -1 and a null rectangle is returned, which callers test with
    // isNull().
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// A 20 x 20 picture: green with a red 2 x 2 block in its top-left corner, so
// the corner shows where the picture was anchored.
QString writePicture(const QTemporaryDir& dir) {
    QImage pic(20, 20, QImage::Format_ARGB32);
    pic.fill(Qt::green);
    QPainter p(&pic);
    p.fillRect(0, 0, 2, 2, Qt::red);
    // The painter has to be finished before the image it draws on is saved.
    p.end();
    const QString path = dir.filePath(QStringLiteral("mark.png"));
    EXPECT_TRUE(pic.save(path));
    return path;
}

TEST(WatermarkTest, DateSitsBottomRightInTheConfiguredColour) {
    // Drawing text needs a Qt GUI application for its fonts; the tests that only compute a string
    // or a rectangle do without.
    testApplication();
    const QImage before = lightImage(1000, 700);
    QImage img = before;
    ApplyWatermark(img, textConfig(1, 0, QColor(255, 0, 0), 100));

    ASSERT_EQ(img.format(), QImage::Format_RGB888);
    const QRect box = changedBox(before, img);
    ASSERT_FALSE(box.isNull());
    // Anchored at the bottom-right corner, a single line, nowhere else.
    EXPECT_GE(box.right(), 990);
    EXPECT_GE(box.bottom(), 680);
    EXPECT_GE(box.left(), 500);
    // Two font heights, 700 - 80 = 620, leave room for one line but not for a date wrapped onto a
    // second.
    EXPECT_GE(box.top(), 700 - 2 * 40);

    // Edge pixels are blends of paper and colour and so are lighter than the colour itself. The
    // darkest pixel is therefore a fully covered one and must be exactly red.
    QColor darkest = kPaper;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.lightness() < darkest.lightness()) darkest = c;
        }
    EXPECT_EQ(darkest, QColor(255, 0, 0));
}

TEST(WatermarkTest, TextPositions) {
    testApplication();
    enum H { Left, HMid, Right };
    enum V { Top, VMid, Bottom };
    struct Case {
        int position;
        H h;
        V v;
    };
    // Position 0 is the bottom right corner; 1 to 8 run down the columns from the top left, so 8
    // ends at the middle of the right side.
    const std::vector<Case> cases = {
        {0, Right, Bottom}, {1, Left, Top},    {2, Left, VMid}, {3, Left, Bottom}, {4, HMid, Top},
        {5, HMid, VMid},    {6, HMid, Bottom}, {7, Right, Top}, {8, Right, VMid},
    };
    const int w = 900, h = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const QImage before = lightImage(w, h);
        QImage img = before;
        ApplyWatermark(img, textConfig(2, c.position, QColor(0, 0, 0), 100));
        const QRect box = changedBox(before, img);
        ASSERT_FALSE(box.isNull());
        // Text narrower than a third of the image can meet only one of the three horizontal
        // checks, so a wrong column is noticed.
        ASSERT_LT(box.width(), w / 3);
        switch (c.h) {
            case Left:
                EXPECT_LT(box.left(), 10);
                break;
            case HMid:
                EXPECT_NEAR(box.center().x(), w / 2, 10);
                break;
            case Right:
                EXPECT_GT(box.right(), w - 10);
                break;
        }
        switch (c.v) {
            case Top:
                EXPECT_LT(box.top(), 15);
                break;
            case VMid:
                EXPECT_NEAR(box.center().y(), h / 2, 10);
                break;
            case Bottom:
                EXPECT_GT(box.bottom(), h - 15);
                break;
        }
    }
}

TEST(WatermarkTest, TextOpacity) {
    testApplication();
    const QColor colour(0, 128, 255);
    // Fully covered glyph pixels: the colour itself at 100 %, halfway between
    // paper and colour at 50 %.
    struct Case {
        int opacity;
        int red;  // red of the pixel farthest from the paper
    };
    // At 50 % the red value lies halfway between the paper's 235 and the colour's 0, which is
    // 117.5 and rounds to 118.
    for (const Case& c : std::vector<Case>{{100, 0}, {50, 118}}) {
        SCOPED_TRACE(c.opacity);
        const QImage before = lightImage(600, 300);
        QImage img = before;
        // The large font makes strokes wide enough to contain fully covered pixels, which the
        // minimum below depends on.
        ApplyWatermark(img, textConfig(2, 5, colour, c.opacity, 60));
        ASSERT_EQ(img.format(), QImage::Format_RGB888);
        ASSERT_FALSE(changedBox(before, img).isNull());
        int minRed = 255;
        bool exact = false;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                // The colour has no red, so the lowest red value belongs to the pixel with the
                // most colour on it.
                minRed = std::min(minRed, p.red());
                exact = exact || p == colour;
            }
        EXPECT_NEAR(minRed, c.red, 2);
        // At 50 % no pixel may have the pure colour; at 100 % at least one must.
        EXPECT_EQ(exact, c.opacity == 100);
    }
}

TEST(WatermarkTest, FontSizeZeroKeepsTheDefaultSize) {
    testApplication();
    const QImage blank = lightImage(600, 200);
    QImage img = blank;
    ApplyWatermark(img, textConfig(2, 1, QColor(0, 0, 0), 100, 0));

    // The same text is drawn directly with a font that has no size set. Position 1 corresponds to
    // left and top, and the two images must match pixel for pixel.
    QImage expected = blank;
    QPainter p(&expected);
    p.setFont(QFont(QStringLiteral("Microsoft YaHei")));
    p.setPen(Qt::black);
    p.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Tolvan"));
    p.end();

    // If the text drew nothing, both images would be blank and the comparison would prove nothing.
    ASSERT_NE(expected, blank);
    EXPECT_TRUE(img == expected);
}

TEST(WatermarkTest, WatermarkTextOfTheKinds) {
    struct Case {
        int type;
        QString text;
    };
    // Single-digit parts show that month, day, minute and second are padded with a zero.
    const QDateTime at(QDate(2026, 3, 4), QTime(21, 5, 7));
    for (const Case& c : std::vector<Case>{{1, QStringLiteral("2026-03-04 21:05:07")},
                                           {2, QStringLiteral("Tolvan")},
                                           {0, QString()},
                                           {3, QString()}}) {
        // The content is not set here, so the expected "Tolvan" is the default of AppConfig.
        AppConfig config;
        config.wmType = c.type;
        EXPECT_EQ(watermarkText(config, at), c.text) << c.type;
    }
}

TEST(WatermarkTest, PictureRectangles) {
    struct Case {
        QSize image, picture;
        int position;
        QPoint at;
    };
    const QSize big(1000, 800), small(100, 100), huge(800, 800), wide(800, 100);
    const QSize vga(640, 480);
    // Right and bottom positions are the image size less the picture size, as in 1000 - 100 = 900,
    // and middle ones half of that. Negative results become 0: 640 - 800 gives x = 0, while y is
    // still worked out as 480 - 100 = 380. Unknown positions such as 9 and -1 give the top left
    // corner.
    const std::vector<Case> cases = {
        {big, small, 0, {900, 700}},
        {big, small, 1, {0, 0}},
        {big, small, 2, {0, 350}},
        {big, small, 3, {0, 700}},
        {big, small, 4, {450, 0}},
        {big, small, 5, {450, 350}},
        {big, small, 6, {450, 700}},
        {big, small, 7, {900, 0}},
        {big, small, 8, {900, 350}},
        {big, small, 9, {0, 0}},
        {big, small, -1, {0, 0}},
        // Odd remainders are dropped.
        {QSize(1001, 801), small, 5, {450, 350}},
        // Larger than the image: from the left or top edge, whatever the position.
        {vga, huge, 0, {0, 0}},
        {vga, huge, 3, {0, 0}},
        {vga, huge, 5, {0, 0}},
        {vga, huge, 7, {0, 0}},
        {vga, huge, 8, {0, 0}},
        // Only too wide, or exactly as tall as the image.
        {vga, wide, 0, {0, 380}},
        {vga, wide, 8, {0, 190}},
        {vga, wide, 6, {0, 380}},
        {vga, QSize(100, 480), 0, {540, 0}},
        {vga, QSize(640, 100), 7, {0, 0}},
    };
    // The rectangle keeps the picture's full size even where it sticks out of the image; clipping
    // is left to the drawing.
    for (const Case& c : cases)
        EXPECT_EQ(pictureRect(c.image, c.picture, c.position), QRect(c.at, c.picture))
            << c.image.width() << "x" << c.image.height() << " picture " << c.picture.width() << "x"
            << c.picture.height() << " position " << c.position;
}

TEST(WatermarkTest, PictureCentred) {
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppConfig config;
    config.wmType = 3;
    config.wmImgPath = writePicture(dir);
    config.wmPosition = 5;
    // The 20 × 20 picture is enlarged five times, so its red block covers 10 × 10 pixels from
    // (450, 350). That puts (452, 352) in the red and (500, 400) in the green.
    config.wmWidth = 100;
    config.wmHeight = 100;
    config.wmOpacity = 30;  // pictures are always drawn opaque

    const QImage before = lightImage(1000, 800);
    QImage img = before;
    ApplyWatermark(img, config);
    ASSERT_EQ(img.format(), QImage::Format_RGB888);
    EXPECT_EQ(changedBox(before, img), QRect(450, 350, 100, 100));
    EXPECT_EQ(img.pixelColor(452, 352), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(500, 400), QColor(Qt::green));
}

TEST(WatermarkTest, PictureLargerThanTheImageIsClippedAtTheOrigin) {
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppConfig config;
    config.wmType = 3;
    config.wmImgPath = writePicture(dir);
    // Right aligned, the picture would start at 640 - 800 = -160 and the red block would be cut
    // off; it has to start at 0 instead.
    config.wmPosition = 7;
    config.wmWidth = 800;
    config.wmHeight = 800;

    QImage img = lightImage(640, 480);
    ApplyWatermark(img, config);
    ASSERT_EQ(img.format(), QImage::Format_RGB888);
    // The red corner block, scaled 40 times, starts at (0, 0).
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));
    // The red block ends at 2 * 40 = 80. Points 10 pixels to either side of that edge are not
    // affected by smoothing during scaling.
    EXPECT_EQ(img.pixelColor(70, 70), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(90, 90), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(639, 479), QColor(Qt::green));
}

TEST(WatermarkTest, NothingToDrawLeavesTheImageAsItWas) {
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = writePicture(dir);
    const QString notAnImage = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile f(notAnImage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    struct Case {
        const char* what;
        int type;
        QString content;
        int position;
        int opacity;
        QString path;
        int width;
    };
    // Each row has one reason to draw nothing. Position 9 stops a text, whereas pictureRect()
    // places a picture with that position at the top left.
    const std::vector<Case> cases = {
        {"none", 0, "Tolvan", 0, 100, picture, 100},
        {"type 4", 4, "Tolvan", 0, 100, picture, 100},
        {"unknown type", 17, "Tolvan", 0, 100, picture, 100},
        {"empty text", 2, "", 0, 100, picture, 100},
        {"opacity 0, text", 2, "Tolvan", 0, 0, picture, 100},
        {"opacity 0, date", 1, "", 0, 0, picture, 100},
        {"text, unknown position", 2, "Tolvan", 9, 100, picture, 100},
        {"missing picture", 3, "", 0, 100, dir.filePath(QStringLiteral("absent.png")), 100},
        {"no picture path", 3, "", 0, 100, QString(), 100},
        {"unreadable picture", 3, "", 0, 100, notAnImage, 100},
        {"picture width 0", 3, "", 0, 100, picture, 0},
    };
    for (const Case& c : cases) {
        AppConfig config = textConfig(c.type, c.position, QColor(0, 0, 0), c.opacity);
        config.wmContent = c.content;
        config.wmImgPath = c.path;
        config.wmWidth = c.width;
        // Fixed for all rows, so in the last one the width of 0 alone is what prevents the
        // drawing.
        config.wmHeight = 100;
        const QImage before = lightImage(400, 300);
        QImage img = before;
        ApplyWatermark(img, config);
        // The format is checked separately because an early return must not leave the image
        // converted to a drawing format.
        EXPECT_EQ(img.format(), QImage::Format_RGB888) << c.what;
        EXPECT_TRUE(img == before) << c.what;
    }
}

}  // namespace
