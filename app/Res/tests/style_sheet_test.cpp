// The style sheets of the dark look: each one is in the bundle (at the root
// and under the prefix), parses without complaint, and gives the widgets it
// names the intended look when rendered offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include "StyleSheet.h"
#include "VelloraResources.h"
#include "qt_test_support.h"

namespace {

// Bare names; the tests put ":/" or ":/new/prefix1/" in front.
const char* const kSheets[] = {
    "Black_Common.css",           "Black_Title.css",
    "Black_Center_Button.css",    "Black_Center_LabelTip.css",
    "Black_Right_QTabWidget.css", "Black_Center_Common.css",
    "Black_Top_QTabWidget.css",   "Black_ViceWidget.css",
    "Black_Dialog_PDF.css",
};

// The colours the tests search for in rendered pixels: a change of these colours in the sheets has
// to be made here too.
const QColor kAccent(0x28, 0xA4, 0xFF);
const QColor kCloseHover(0xFF, 0x5F, 0x57);
const QColor kIconGrey(0xA9, 0xB1, 0xB9);

// Messages Qt and the loader write while a test runs.
QStringList g_messages;
// Qt takes a plain function pointer as message handler, so the text goes to a global list. The
// message type is ignored, and debug output counts as much as a warning.
void Collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_messages << text;
}

// While an object of this class lives, messages go to g_messages instead of the usual output, and
// the destructor puts the earlier handler back. The list is shared and cleared on construction, so
// captures must not be nested.
class MessageCapture {
public:
    MessageCapture() : previous_(qInstallMessageHandler(Collect)) { g_messages.clear(); }
    ~MessageCapture() { qInstallMessageHandler(previous_); }
    QStringList messages() const { return g_messages; }

private:
    // The handler that was active before, kept so the destructor can restore it.
    QtMessageHandler previous_;
};

// Compares each channel on its own and ignores alpha. With tolerance 10 the accent's green, 0xA4
// or 164, matches 154 to 174.
bool Near(QRgb px, const QColor& c, int tolerance) {
    return qAbs(qRed(px) - c.red()) <= tolerance && qAbs(qGreen(px) - c.green()) <= tolerance &&
           qAbs(qBlue(px) - c.blue()) <= tolerance;
}

// The area is cut to the image first, so a rectangle that reaches outside reads no invalid pixel,
// and one wholly outside gives 0.
int CountNear(const QImage& img, const QRect& area, const QColor& c, int tolerance = 10) {
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Near(img.pixel(x, y), c, tolerance)) ++n;
    return n;
}

// Rendered at scale 1, whatever the screen says.
QImage Render(QWidget& w) {
    // RGB32 drops the alpha channel, so the tests compare plain colours.
    QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1.0);
    return img;
}

// A push button drawn by its style as it is drawn while the pointer is over
// it (grab() does not reproduce the hover state offscreen).
QImage RenderHovered(QPushButton& button) {
    QImage img(button.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents. Black is far from every colour the tests count, so
    // parts the style leaves unpainted add nothing.
    img.fill(Qt::black);
    QPainter painter(&img);
    QStyleOptionButton option;
    // Copies the size, palette and state from the button; the text and the hover flag are then
    // added by hand.
    option.initFrom(&button);
    option.text = button.text();
    option.state |= QStyle::State_MouseOver;
    // The button is passed along as the widget so that the style sheet rules for its object name
    // apply.
    button.style()->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    painter.end();
    return img;
}

// Loads a sheet by its bare name from the root of the bundle.
QString Sheet(const char* name) {
    return LoadStyleSheet(QStringLiteral(":/") + QLatin1String(name));
}

class StyleSheets : public ::testing::Test {
protected:
    // Runs before each test: widgets need an application object, and the sheets need the bundle
    // registered.
    void SetUp() override {
        testApplication();
        VelloraResources::Init();
    }
};

}  // namespace

TEST_F(StyleSheets, EverySheetIsInTheBundleAtBothPlaces) {
    for (const char* name : kSheets) {
        const QString root = Sheet(name);
        const QString prefixed =
            LoadStyleSheet(QStringLiteral(":/new/prefix1/") + QLatin1String(name));
        // A missing sheet loads as empty text, and two empty texts would pass the comparison
        // below; the minimum size rules that out.
        EXPECT_GT(root.size(), 100) << name;
        EXPECT_EQ(root, prefixed) << name;
        EXPECT_TRUE(root.contains(QLatin1Char('{')) && root.contains(QLatin1Char('}'))) << name;
        // Unequal brace counts reveal a sheet that was cut short or has an unclosed rule.
        EXPECT_EQ(root.count(QLatin1Char('{')), root.count(QLatin1Char('}'))) << name;
        // Read as Latin-1: the sheets keep to ASCII so nothing is misread.
        for (const QChar c : root) ASSERT_LT(c.unicode(), 128) << name;
    }
}

TEST_F(StyleSheets, EveryPictureASheetNamesIsInTheBundle) {
    // Captures everything between the brackets. Quotes would be captured too, so a quoted path
    // fails the ":/" check below.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    // Counted so that the test cannot pass just because the pattern matched nothing.
    int pictures = 0;
    for (const char* name : kSheets) {
        auto it = url.globalMatch(Sheet(name));
        while (it.hasNext()) {
            const QString path = it.next().captured(1).trimmed();
            EXPECT_TRUE(path.startsWith(QStringLiteral(":/")))
                << name << ": " << path.toStdString();
            EXPECT_FALSE(QImage(path).isNull()) << name << ": " << path.toStdString();
            ++pictures;
        }
    }
    // The title bar alone names twelve (six buttons, normal and hover).
    EXPECT_GE(pictures, 12);
}

TEST_F(StyleSheets, ThePathsTheProgramUsesResolve) {
    for (const char* path :
         {":/new/prefix1/Black_Common.css", ":/Black_Center_Button.css",
          "://Black_Center_LabelTip.css", ":/Black_Title.css", ":/Black_Right_QTabWidget.css",
          ":/Black_Center_Common.css", ":/Black_Top_QTabWidget.css", ":/Black_Dialog_PDF.css",
          ":/Black_ViceWidget.css"}) {
        // A new capture for each path, so a message from one path cannot count against the next.
        MessageCapture capture;
        EXPECT_FALSE(LoadStyleSheet(QLatin1String(path)).isEmpty()) << path;
        // The loader logs each file it cannot find or open, so silence shows that the path
        // resolved.
        EXPECT_TRUE(capture.messages().isEmpty()) << path;
    }
}

TEST_F(StyleSheets, MissingSheetIsReportedAndEmpty) {
    MessageCapture capture;
    const QString text = LoadStyleSheet(QStringLiteral(":/Black_NoSuchSheet.css"));
    EXPECT_TRUE(text.isEmpty());
    const QStringList messages = capture.messages();
    // Stops here unless there is exactly one message, because the checks below read the first
    // entry.
    ASSERT_EQ(messages.size(), 1);
    // The text is checked in three parts because qDebug() puts quotes around the path and spaces
    // between the items.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("CSS File"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral(":/Black_NoSuchSheet.css")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(" is not found!")))
        << messages[0].toStdString();
}

TEST_F(StyleSheets, TextEndsAtFirstNulAndIsLatin1) {
    // Uses a real file on disk: the loader takes any path QFile accepts, and the bundle's sheets
    // hold no such bytes.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sheet.css"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Holds a NUL in the middle, with a second rule after it that must not come through.
    const char bytes[] = "QLabel { color: #999999; } /* caf\xE9 */\0QLabel { color: red; }";
    // sizeof counts the inner NUL and what follows it, where strlen would stop early; the 1 taken
    // off is the closing NUL of the literal.
    f.write(bytes, sizeof(bytes) - 1);
    // Closing writes out buffered data before the loader opens the same file.
    f.close();

    const QString text = LoadStyleSheet(path);
    EXPECT_EQ(text, QString::fromLatin1("QLabel { color: #999999; } /* caf\xE9 */"));
    // Three characters follow the accented letter, a space, a star and a slash, so it is fourth
    // from the end. As Latin-1, the byte 0xE9 becomes the code point of the same value.
    EXPECT_EQ(text.at(text.size() - 4), QChar(0xE9));
    EXPECT_FALSE(text.contains(QStringLiteral("red")));
}

TEST_F(StyleSheets, EverySheetParses) {
    for (const char* name : kSheets) {
        // Declared before the widgets, so it still collects while they are destroyed.
        MessageCapture capture;
        QWidget root;
        // Gives the root the main window's object name, so rules that select on it are applied as
        // well.
        root.setObjectName(QStringLiteral("MainWindow"));
        auto* layout = new QVBoxLayout(&root);
        layout->addWidget(new QPushButton(QStringLiteral("Push")));
        layout->addWidget(new QLabel(QStringLiteral("Label")));
        layout->addWidget(new QSlider(Qt::Horizontal));
        layout->addWidget(new QComboBox);
        root.setStyleSheet(Sheet(name));
        root.resize(200, 200);
        // The image is not used. Drawing makes Qt apply the sheet to the controls, and Qt reports
        // a sheet it cannot parse as a message containing "parse".
        Render(root);
        for (const QString& m : capture.messages())
            EXPECT_FALSE(m.contains(QStringLiteral("parse"), Qt::CaseInsensitive))
                << name << ": " << m.toStdString();
    }
}

TEST_F(StyleSheets, TakePhotoButtonIsARoundAccentDisc) {
    QWidget parent;
    QPalette palette = parent.palette();
    // Gives the parent a known dark fill, far from the accent, to show through around the disc.
    palette.setColor(QPalette::Window, QColor(0x1F, 0x24, 0x2A));
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(&parent);
    auto* button = new QPushButton(QStringLiteral("Photo"));
    button->setObjectName(QStringLiteral("pBtn_TakePhoto"));
    button->setStyleSheet(Sheet("Black_Center_Button.css"));
    layout->addWidget(button);
    parent.resize(200, 200);
    parent.show();
    // The button gets its final size and place from the layout, so events must run before its
    // geometry is read.
    QApplication::processEvents();

    EXPECT_EQ(button->size(), QSize(80, 80));
    // Seen over the preview: the parent shows through around the disc.
    const QImage img = Render(parent).copy(button->geometry());
    // The pixel positions below assume an 80 by 80 image, so another size ends the test.
    ASSERT_EQ(img.size(), QSize(80, 80));
    // Accent fill inside, rounded off at the corners.
    EXPECT_GT(CountNear(img, QRect(10, 10, 60, 60), kAccent), 1200);
    // A point at half height near the left edge, inside the disc and away from the centred
    // caption.
    EXPECT_TRUE(Near(img.pixel(15, 40), kAccent, 10));
    // The corner points lie about 55 pixels from the centre, well outside a disc of radius 40. The
    // wide tolerance of 40 also rejects a faint tint of the accent.
    for (const QPoint corner : {QPoint(1, 1), QPoint(78, 1), QPoint(1, 78), QPoint(78, 78)})
        EXPECT_FALSE(Near(img.pixel(corner), kAccent, 40)) << corner.x() << "," << corner.y();

    // An unnamed button is not turned into a disc.
    auto* other = new QPushButton(QStringLiteral("Photo"));
    // Same sheet but no object name, so only rules that are not tied to a name may touch this
    // button.
    other->setStyleSheet(Sheet("Black_Center_Button.css"));
    layout->addWidget(other);
    QApplication::processEvents();
    EXPECT_NE(other->maximumSize(), QSize(80, 80));
}

TEST_F(StyleSheets, TitleButtonsShowTheirPicturesAndHoverVariants) {
    QWidget title;
    title.setObjectName(QStringLiteral("pQWidget_Title"));
    auto* layout = new QHBoxLayout(&title);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("pBtn_Close"));
    auto* min = new QPushButton;
    min->setObjectName(QStringLiteral("pBtn_Min"));
    // Pushes the buttons to the right, which leaves the left end bare for the background check at
    // the end.
    layout->addStretch();
    layout->addWidget(min);
    layout->addWidget(close);
    title.setStyleSheet(Sheet("Black_Title.css"));
    title.resize(300, 30);
    title.show();
    QApplication::processEvents();

    EXPECT_EQ(close->size(), QSize(30, 30));
    const QImage normal = Render(*close);
    // Line art covers few pixels and its edges blend with the background, hence the tolerance of
    // 24 and the low count.
    EXPECT_GT(CountNear(normal, normal.rect(), kIconGrey, 24), 4);
    // A wider tolerance makes a check for absence stricter: even a colour roughly like the hover
    // red fails.
    EXPECT_EQ(CountNear(normal, normal.rect(), kCloseHover, 40), 0);

    // The close button has its own hover colour, while the minimise button below turns to the
    // accent.
    const QImage hover = RenderHovered(*close);
    EXPECT_GT(CountNear(hover, hover.rect(), kCloseHover, 24), 4);
    EXPECT_EQ(CountNear(hover, hover.rect(), kIconGrey, 10), 0);

    const QImage minHover = RenderHovered(*min);
    EXPECT_GT(CountNear(minHover, minHover.rect(), kAccent, 24), 4);
    // The title strip is the recessed background.
    const QImage strip = Render(title);
    EXPECT_TRUE(Near(strip.pixel(5, 15), QColor(0x1F, 0x24, 0x2A), 2));
}

TEST_F(StyleSheets, SelectedTabsAreFilledWithTheAccent) {
    // One tab widget to try: its sheet, the object name the rules may select on, and the side its
    // tabs are on.
    struct Case {
        const char* sheet;
        const char* name;
        QTabWidget::TabPosition position;
    };
    for (const Case& c :
         {Case{"Black_Right_QTabWidget.css", "ptabwidget_RightSetZone_Set", QTabWidget::East},
          Case{"Black_Top_QTabWidget.css", "pQTabWidget_Modes", QTabWidget::South}}) {
        QTabWidget tabs;
        tabs.setObjectName(QLatin1String(c.name));
        tabs.setTabPosition(c.position);
        for (const char* label : {"Camera", "Img Set", "Image list"})
            tabs.addTab(new QWidget, QLatin1String(label));
        // Selects the middle tab, so tab 0 serves as the unselected one to compare with.
        tabs.setCurrentIndex(1);
        tabs.setStyleSheet(Sheet(c.sheet));
        tabs.resize(300, 400);
        tabs.show();
        QApplication::processEvents();

        // QTabWidget creates its tab bar itself, so the test finds it by type among the children.
        QTabBar* bar = tabs.findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        const QImage img = Render(*bar);
        const QRect selected = bar->tabRect(1);
        const QRect other = bar->tabRect(0);
        const int area = selected.width() * selected.height();
        // More than half the tab must be accent; the rest leaves room for the label and the
        // borders.
        EXPECT_GT(CountNear(img, selected, kAccent), area / 2) << c.sheet;
        EXPECT_EQ(CountNear(img, other, kAccent), 0) << c.sheet;
        // Four pixels in from the corner, to miss the tab's border and its label.
        EXPECT_TRUE(Near(img.pixel(other.topLeft() + QPoint(4, 4)), QColor(0x1F, 0x24, 0x2A), 2))
            << c.sheet;
    }
}

TEST_F(StyleSheets, CommonControlsUseTheAccent) {
    QWidget root;
    root.setObjectName(QStringLiteral("centralWidget"));
    auto* layout = new QVBoxLayout(&root);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    // The middle of the range puts the handle at about half the width, so one fifth lies on the
    // filled side and nine tenths on the other.
    slider->setValue(50);
    auto* check = new QCheckBox(QStringLiteral("Open Vice Cam"));
    check->setChecked(true);
    auto* unchecked = new QCheckBox(QStringLiteral("Merge Sub Cam"));
    auto* toggle = new QPushButton(QStringLiteral("Date watermark"));
    toggle->setCheckable(true);
    toggle->setChecked(true);
    layout->addWidget(slider);
    layout->addWidget(check);
    layout->addWidget(unchecked);
    layout->addWidget(toggle);
    root.setStyleSheet(Sheet("Black_Common.css"));
    root.resize(240, 200);
    root.show();
    QApplication::processEvents();

    const QImage bg = Render(root);
    // Pixel (2, 2) lies in the layout's margin, where only the root's own background is painted.
    EXPECT_TRUE(Near(bg.pixel(2, 2), QColor(0x26, 0x2B, 0x30), 2));

    // Groove in the accent up to the handle, grey after it.
    const QImage s = Render(*slider);
    const int mid = s.height() / 2;
    EXPECT_TRUE(Near(s.pixel(s.width() / 5, mid), kAccent, 10));
    EXPECT_FALSE(Near(s.pixel(s.width() * 9 / 10, mid), kAccent, 40));

    // Only the leftmost 24 columns are searched, which is where the box is drawn, so the caption
    // does not count.
    EXPECT_GT(CountNear(Render(*check), QRect(0, 0, 24, check->height()), kAccent), 30);
    // The same strip of an unchecked box must hold no accent at all, which proves that the colour
    // marks the checked state.
    EXPECT_EQ(CountNear(Render(*unchecked), QRect(0, 0, 24, unchecked->height()), kAccent), 0);
    const QImage t = Render(*toggle);
    EXPECT_GT(CountNear(t, t.rect(), kAccent), t.width() * t.height() / 2);
}

TEST_F(StyleSheets, MenuHighlightsTheActiveEntryInTheAccent) {
    QWidget root;
    // The sheet is set on the parent only; the menu receives it as a child of root.
    root.setStyleSheet(Sheet("Black_Common.css"));
    QMenu menu(&root);
    menu.setObjectName(QStringLiteral("pQmenu_Languate"));
    for (const char* text : {"English", "Deutsch", "Italiano"})
        menu.addAction(QString::fromUtf8(text));
    // The menu is not shown here, so it is polished and sized by hand. Polishing comes first
    // because the size hint depends on the sheet's fonts and padding.
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    // Marks the second entry as active without a pointer, and the first stays idle for comparison.
    menu.setActiveAction(menu.actions().at(1));
    const QImage img = Render(menu);
    const QRect active = menu.actionGeometry(menu.actions().at(1));
    const QRect idle = menu.actionGeometry(menu.actions().at(0));
    EXPECT_GT(CountNear(img, active, kAccent), active.width() * active.height() / 2);
    EXPECT_EQ(CountNear(img, idle, kAccent), 0);
    // Two pixels in from the corner of the idle entry, clear of its text, the menu's own
    // background must show.
    EXPECT_TRUE(Near(img.pixel(idle.topLeft() + QPoint(2, 2)), QColor(0x1F, 0x24, 0x2A), 2));
}
