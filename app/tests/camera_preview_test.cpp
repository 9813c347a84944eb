// The live picture label: scale rule, centring, turning of document corners,
// outline and book guide as drawn offscreen, wheel zoom and mode colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <string>
#include <vector>

#include "CCamLabel.h"
#include "CCameraPreview.h"
#include "qt_test_support.h"

namespace {

// The expected scales, sizes and pixel positions below are worked out for this label size, so
// changing it means recalculating them.
const QSize kLabelSize(800, 600);

// Slot n lands in q[2n] and q[2n + 1], the layout the tests rely on when they read a corner back,
// so slot 2 is q[4], q[5].
CornerQuad quadFromSlots(QPoint s0, QPoint s1, QPoint s2, QPoint s3) {
    return CornerQuad{{s0.x(), s0.y(), s1.x(), s1.y(), s2.x(), s2.y(), s3.x(), s3.y()}};
}

// A frame whose slots 2, 0, 3, 1 go around the rectangle (100, 100)-(700, 500).
CornerQuad rectangleQuad() {
    // Joined in plain slot order 0, 1, 2, 3 these points would form a bow tie instead of a
    // rectangle. That lets the drawing tests notice a label that connects the corners in the wrong
    // order.
    return quadFromSlots(QPoint(700, 100), QPoint(100, 500), QPoint(100, 100), QPoint(700, 500));
}

// Starts from one known colour, so whatever differs from it later was painted by the test or by
// the label.
QImage filledFrame(QSize size, const QColor& color) {
    QImage frame(size, QImage::Format_RGB888);
    frame.fill(color);
    return frame;
}

// The label as it appears on a black screen (no window background).
QImage renderLabel(CCamLabel& label) {
    QImage target(label.size(), QImage::Format_RGB32);
    target.fill(Qt::black);
    // DrawChildren without DrawWindowBackground leaves the black fill in place wherever the label
    // paints nothing. countNotBlack depends on that.
    label.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    return target;
}

// Compares channel by channel, so the tolerance is the largest allowed difference in one channel
// and not a sum over all three. Alpha is ignored.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int countNear(const QImage& image, const QRect& area, const QColor& color, int tolerance) {
    int count = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=. An
    // area of height 1 covers exactly one row. The area has to lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += near(image.pixelColor(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

int countNotBlack(const QImage& image, const QRect& area) {
    // Tolerance 0 makes even the faintest trace of an overlay count as drawn.
    return area.width() * area.height() - countNear(image, area, Qt::black, 0);
}

class CamLabelTest : public ::testing::Test {
protected:
    CamLabelTest() { label.resize(kLabelSize); }
    // Declared before the label because members are constructed in this order, and a QWidget needs
    // an existing QApplication.
    QApplication& app = testApplication();
    CCamLabel label;
};

// --- scale rule and centring ----------------------------------------------

struct ScaleCase {
    // The scale is a divisor, frame pixels per label pixel: 3264 / 5.0 = 652.8, and the shown size
    // drops the fraction, giving 652. A larger scale therefore means a smaller picture.
    QSize frame;
    double scale;
    QSize shown;
};

class ScaleRuleTest : public CamLabelTest, public ::testing::WithParamInterface<ScaleCase> {};

// Checks the same rule at three levels: the bare scale function, the values the label reports
// after setImage, and the pixels that appear when it is rendered.
TEST_P(ScaleRuleTest, ScalesAndCentresThePicture) {
    const ScaleCase c = GetParam();
    EXPECT_DOUBLE_EQ(camlabel::baseScale(c.frame, kLabelSize), c.scale);

    // A white frame with a red square at its centre.
    QImage frame = filledFrame(c.frame, Qt::white);
    {
        QPainter painter(&frame);
        // Grows with the whole part of the scale so that the square survives shrinking. At 5.0 it
        // is 200 frame pixels and 40 on screen; at 1.6 it is 40 frame pixels and 25 on screen,
        // still wide enough to cover the centre pixel.
        const int side = 40 * static_cast<int>(c.scale);
        painter.fillRect(
            QRect(c.frame.width() / 2 - side / 2, c.frame.height() / 2 - side / 2, side, side),
            Qt::red);
    }
    label.setImage(frame);
    EXPECT_DOUBLE_EQ(label.scale(), c.scale);
    // shownSize keeps fractions, while the pixmap has whole pixels, so the fractions are cut off
    // before comparing.
    EXPECT_EQ(QSize(static_cast<int>(label.shownSize().width()),
                    static_cast<int>(label.shownSize().height())),
              c.shown);
    ASSERT_FALSE(label.pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), c.shown);

    const QImage screen = renderLabel(label);
    // Half of what the picture leaves free goes to the left and top: for 652 x 489 that is (800 -
    // 652) / 2 = 74 and (600 - 489) / 2 = 55.
    const QRect picture(QPoint((kLabelSize.width() - c.shown.width()) / 2,
                               (kLabelSize.height() - c.shown.height()) / 2),
                        c.shown);
    const QRect visible = picture.intersected(QRect(QPoint(0, 0), kLabelSize));
    EXPECT_TRUE(
        near(screen.pixelColor(kLabelSize.width() / 2, kLabelSize.height() / 2), Qt::red, 40));
    // Where the picture lands: centred, give or take the odd pixel.
    QRect drawn;
    // Builds the bounding box of everything that is not black. Uniting with the initially null
    // rectangle yields the first pixel's own rectangle, and the frame is white and red, so no part
    // of the picture is missed.
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixelColor(x, y) != QColor(Qt::black)) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    // The size has to match exactly. Only the position has a pixel of play, since a remainder such
    // as 600 - 489 = 111 cannot be split evenly.
    EXPECT_EQ(drawn.size(), visible.size());
    EXPECT_LE(std::abs(drawn.left() - visible.left()), 1);
    EXPECT_LE(std::abs(drawn.top() - visible.top()), 1);
}

// The larger of the two side ratios decides. 1280 x 720 gives 1.6 and 1.2, so 1.6 is used and the
// width fills the label. The bigger frames get a whole number above that ratio: 4.08 becomes 5, 3
// becomes 4, and a ratio of exactly 2 already becomes 3, so 1600 x 1200 is shown at 533 x 400.
INSTANTIATE_TEST_SUITE_P(FramesIn800x600, ScaleRuleTest,
                         ::testing::Values(ScaleCase{QSize(3264, 2448), 5.0, QSize(652, 489)},
                                           // Frames up to twice the label fit into it.
                                           ScaleCase{QSize(1280, 720), 1.6, QSize(800, 450)},
                                           ScaleCase{QSize(1200, 900), 1.5, QSize(800, 600)},
                                           ScaleCase{QSize(640, 480), 1.0, QSize(640, 480)},
                                           ScaleCase{QSize(1600, 1200), 3.0, QSize(533, 400)},
                                           ScaleCase{QSize(2400, 1000), 4.0, QSize(600, 250)}));

// --- turning document corners -------------------------------------------

struct TurnCase {
    // Counted in clockwise quarter turns; the expected point is in the coordinates of the turned
    // picture, whose sides are swapped for 1 and 3.
    int rotation;
    QPoint expected;
};

class CornerTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(CornerTurnTest, MapsIntoTheTurnedPicture) {
    const TurnCase c = GetParam();
    const QSize frame(2000, 1000);
    EXPECT_EQ(camlabel::rotateCornerPoint(QPoint(100, 50), c.rotation, frame), c.expected);

    // Four unrelated points, so that a slot swapped with another or turned differently is noticed.
    // Turning must keep every corner in its slot, because the drawing order is defined by slot
    // number.
    const CornerQuad quad =
        quadFromSlots(QPoint(100, 50), QPoint(1900, 60), QPoint(30, 900), QPoint(1500, 980));
    const CornerQuad turned = camlabel::rotateCornerQuad(quad, c.rotation, frame);
    EXPECT_EQ(QPoint(turned.q[0], turned.q[1]), c.expected);
    for (int slot = 1; slot < 4; ++slot) {
        const QPoint p(quad.q[2 * slot], quad.q[2 * slot + 1]);
        EXPECT_EQ(QPoint(turned.q[2 * slot], turned.q[2 * slot + 1]),
                  camlabel::rotateCornerPoint(p, c.rotation, frame));
    }
}

// With width 2000 and height 1000, (x, y) becomes (1000 - y, x) for one turn, (2000 - x, 1000 - y)
// for two and (y, 2000 - x) for three. For (100, 50) that gives (950, 100), (1900, 950) and (50,
// 1900).
INSTANTIATE_TEST_SUITE_P(QuarterTurns, CornerTurnTest,
                         ::testing::Values(TurnCase{0, QPoint(100, 50)},
                                           TurnCase{1, QPoint(950, 100)},
                                           TurnCase{2, QPoint(1900, 950)},
                                           TurnCase{3, QPoint(50, 1900)}));

struct OutlineCase {
    int mode;
    int rotation;
    bool originalImage;
    QPoint firstCorner;  // (0, 0) with all other corners zero when no outline
};

class OverlayOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

// The original image is signalled by an all-zero quad, which stands for "no outline". Sheet mode
// keeps (100, 50) despite the quarter turn, while document mode moves it to (950, 100).
TEST_P(OverlayOutlineTest, TurnsOnlyDocumentsAndHonoursTheOriginalImage) {
    const OutlineCase c = GetParam();
    const CornerQuad detected =
        quadFromSlots(QPoint(100, 50), QPoint(1900, 60), QPoint(30, 900), QPoint(1500, 980));
    const CornerQuad outline = camlabel::documentOverlayOutline(detected, c.mode, c.rotation,
                                                                QSize(2000, 1000), c.originalImage);
    EXPECT_EQ(QPoint(outline.q[0], outline.q[1]), c.firstCorner);
    EXPECT_EQ(camlabel::quadIsZero(outline), c.originalImage);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OverlayOutlineTest,
    ::testing::Values(OutlineCase{camlabel::DocMode, 1, false, QPoint(950, 100)},
                      OutlineCase{camlabel::DocMode, 0, false, QPoint(100, 50)},
                      OutlineCase{camlabel::SheetMode, 1, false, QPoint(100, 50)},
                      OutlineCase{camlabel::DocMode, 1, true, QPoint(0, 0)},
                      OutlineCase{camlabel::DocMode, 0, true, QPoint(0, 0)}));

// --- drawing --------------------------------------------------------------

class OriginalImageTest : public CamLabelTest, public ::testing::WithParamInterface<bool> {};

// The frame has the label's own size, so the scale is 1.0 and frame coordinates equal screen
// coordinates. The frame is black, which leaves the overlay as the only possible source of colour.
TEST_P(OriginalImageTest, OutlineDrawnOnlyWithoutTheOriginalImage) {
    const bool originalImage = GetParam();
    const QColor accent(40, 164, 255);
    label.setOutlineColor(accent);
    label.setOverlayKind(camlabel::DocumentOverlay);
    label.setOutline(camlabel::documentOverlayOutline(rectangleQuad(), camlabel::DocMode, 0,
                                                      kLabelSize, originalImage));
    label.setImage(filledFrame(kLabelSize, Qt::black));
    ASSERT_FALSE(label.pixmap(Qt::ReturnByValue).isNull());
    const QImage screen = renderLabel(label);

    if (originalImage) {
        EXPECT_EQ(countNotBlack(screen, screen.rect()), 0);
        return;
    }
    // Dashed edges along the rectangle...
    const int topEdge = countNear(screen, QRect(150, 100, 500, 1), accent, 30);
    // Both strips start 50 pixels in from the corners, so the adjoining edges add nothing to the
    // counts.
    const int leftEdge = countNear(screen, QRect(100, 150, 1, 300), accent, 30);
    EXPECT_GT(topEdge, 200);
    EXPECT_LT(topEdge, 500);  // dashed, not solid
    EXPECT_GT(leftEdge, 120);
    // ...and a faint fill over the whole inside (the corners go round, not across).
    QColor fill = accent;
    // Alpha 35 over black leaves about 35/255 of the accent, roughly (5, 22, 35). Letting QPainter
    // blend one pixel gives the reference the same kind of rounding as the label's fill.
    fill.setAlpha(35);
    QImage expectedFill(1, 1, QImage::Format_RGB32);
    expectedFill.fill(Qt::black);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the pixel is read.
    QPainter(&expectedFill).fillRect(0, 0, 1, 1, fill);
    // One point near the middle of each side. If the corners were joined in slot order, the bow
    // tie would still cover (150, 300) and (650, 300) but leave (400, 150) and (400, 450) black.
    for (const QPoint& inside :
         {QPoint(400, 150), QPoint(400, 450), QPoint(150, 300), QPoint(650, 300)}) {
        EXPECT_TRUE(near(screen.pixelColor(inside), expectedFill.pixelColor(0, 0), 3))
            << inside.x() << "," << inside.y();
    }
    // The top edge is at y = 100, so rows 0 to 89 must stay untouched even with some allowance for
    // the pen's width.
    EXPECT_EQ(countNotBlack(screen, QRect(0, 0, 800, 90)), 0);
}

INSTANTIATE_TEST_SUITE_P(Flag, OriginalImageTest, ::testing::Bool());

// The label is handed valid book outlines and must still not draw them; holding outlines and
// painting them are separate matters in this mode.
TEST_F(CamLabelTest, BookModeDrawsOnlyTheCentreGuide) {
    const QColor accent(0, 0, 255);
    label.setOutlineColor(accent);
    label.setOverlayKind(camlabel::BookOverlay);
    label.setBookOutlines(rectangleQuad(), rectangleQuad());
    label.setImage(filledFrame(kLabelSize, Qt::black));
    const QImage screen = renderLabel(label);

    // The guide is looked for at x = 400, half of the label's width. More than 300 of the 600 rows
    // must be blue, which leaves room for a dashed line.
    EXPECT_GT(countNear(screen, QRect(400, 0, 1, 600), accent, 30), 300);
    // Nothing where the book outline lies, nor anywhere off the guide.
    EXPECT_EQ(countNear(screen, QRect(150, 100, 200, 1), accent, 200), 0);
    // These two areas leave out columns 396 to 404, the space allowed for the guide's width and
    // smoothing.
    EXPECT_EQ(countNotBlack(screen, QRect(0, 0, 396, 600)), 0);
    EXPECT_EQ(countNotBlack(screen, QRect(405, 0, 395, 600)), 0);
}

TEST_F(CamLabelTest, TurnedDocumentOutlineLandsOnTheTurnedPicture) {
    // A red mark in the frame, its corner detected at (400, 200); turned a
    // quarter, the outline's corner must be drawn on the mark.
    const QSize frameSize(1600, 800);
    QImage frame = filledFrame(frameSize, Qt::black);
    QPainter(&frame).fillRect(QRect(400, 200, 300, 300), Qt::red);
    const QColor accent(0, 255, 0);
    label.setOutlineColor(accent);
    label.setRotation(1);
    label.setOverlayKind(camlabel::DocumentOverlay);
    // Slots 2, 0, 3, 1 go around the mark, with its corner (400, 200) in slot 2. These are frame
    // coordinates from before the turn; documentOverlayOutline turns them, and the label scales
    // them.
    const CornerQuad detected =
        quadFromSlots(QPoint(700, 200), QPoint(400, 500), QPoint(400, 200), QPoint(700, 500));
    label.setOutline(
        camlabel::documentOverlayOutline(detected, camlabel::DocMode, 1, frameSize, false));
    label.setImage(frame);
    ASSERT_FALSE(label.pixmap(Qt::ReturnByValue).isNull());
    // Turned, the frame is 800 x 1600 and gets scale 3. That gives a width of 266, and a height of
    // 532 keeps the exact 1:2 shape, one less than 1600 / 3 = 533.
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(266, 532));

    const QImage screen = renderLabel(label);
    // The mark turned: frame (x, y) -> picture (800 - y, x), scaled by 1/3.
    const int x0 = (800 - 266) / 2;
    const int y0 = (600 - 533) / 2;
    // Frame rows 200 to 500 become picture columns 300 to 600, and frame columns 400 to 700 become
    // rows 400 to 700. Divided by 3 that is an offset of (100, 133) and a side of 100, so the mark
    // starts at (367, 166) on screen.
    const QRect mark(x0 + (800 - 500) / 3, y0 + 400 / 3, 100, 100);
    // The tolerance must admit the faint fill: green at alpha 35 over red gives about (220, 35,
    // 0).
    EXPECT_TRUE(near(screen.pixelColor(mark.center()), Qt::red, 60));
    // Green dashes along the mark's edges, none beyond its reach.
    EXPECT_GT(countNear(screen, QRect(mark.left() + 10, mark.top(), 80, 1), accent, 80) +
                  countNear(screen, QRect(mark.left() + 10, mark.top() - 1, 80, 1), accent, 80),
              20);
    EXPECT_EQ(countNear(screen, QRect(0, 0, mark.left() - 5, 600), accent, 120), 0);
}

// --- pictures made off the GUI thread ---------------------------------------

// A picture made for the label's view is shown as it is; one made for a view
// the label no longer has (another size, zoom, turn or overlay) is made again,
// so the label shows what it would have made itself.
struct MadeForCase {
    const char* name;
    QSize label;
    double zoomOffset;
    int rotation;
    int overlayKind;
};

// The label under test is set to one quarter turn with the document overlay; each case varies the
// view that the ready-made picture was made for.
class MadeForTest : public CamLabelTest, public ::testing::WithParamInterface<MadeForCase> {};

TEST_P(MadeForTest, ShowsOnlyAPictureMadeForItsView) {
    const MadeForCase c = GetParam();
    QImage frame = filledFrame(QSize(1600, 1200), Qt::black);
    // The rectangle lies off centre and is not square, so a picture turned the other way cannot
    // pass for the right one.
    QPainter(&frame).fillRect(QRect(100, 100, 400, 200), Qt::red);
    label.setRotation(1);
    label.setOverlayKind(camlabel::DocumentOverlay);

    // A second label with the same settings but no ready-made picture supplies the reference, so
    // the test needs no expected pixels of its own.
    CCamLabel own;
    own.resize(kLabelSize);
    own.setRotation(1);
    own.setOverlayKind(camlabel::DocumentOverlay);
    own.setImage(frame);
    const QImage expected = own.pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(expected.isNull());

    const camlabel::View view{c.label, c.zoomOffset, c.rotation, c.overlayKind};
    const QImage made = camlabel::shownPicture(frame, view);
    // The view travels with the picture and can be read back from it, which is how a label can
    // tell whether the picture still fits.
    camlabel::View read;
    ASSERT_TRUE(camlabel::shownView(made, &read));
    EXPECT_TRUE(read == view);
    label.setImage(frame, made);
    const QImage shown = label.pixmap(Qt::ReturnByValue).toImage();
    // Both sides are converted to one format, because QImage comparison should depend on the
    // pixels here and not on how each pixmap stores them.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_DOUBLE_EQ(label.scale(), own.scale());
}

// The names end up in the test names, where GoogleTest accepts only letters, digits and
// underscores and requires them to be unique.
INSTANTIATE_TEST_SUITE_P(
    Views, MadeForTest,
    ::testing::Values(MadeForCase{"same", kLabelSize, 0.0, 1, camlabel::DocumentOverlay},
                      MadeForCase{"smaller", QSize(400, 300), 0.0, 1, camlabel::DocumentOverlay},
                      MadeForCase{"zoomed", kLabelSize, -0.4, 1, camlabel::DocumentOverlay},
                      MadeForCase{"turnedOtherWay", kLabelSize, 0.0, 3, camlabel::DocumentOverlay},
                      MadeForCase{"sheet", kLabelSize, 0.0, 1, camlabel::SheetOverlay}),
    [](const ::testing::TestParamInfo<MadeForCase>& info) { return std::string(info.param.name); });

// --- wheel zoom -----------------------------------------------------------

struct ZoomCase {
    std::vector<int> steps;  // angle deltas, positive away from the user
    double scale;
};

class WheelZoomTest : public CamLabelTest, public ::testing::WithParamInterface<ZoomCase> {};

// Wheel events only change the zoom that the next setImage applies. The scale is a divisor, so
// zooming in lowers it: at 0.8 the 800 pixel wide frame is shown 1000 wide.
TEST_P(WheelZoomTest, ZoomsFromTheNextFrameOnAndStopsAtTheSmallestScale) {
    const ZoomCase c = GetParam();
    const QImage frame = filledFrame(kLabelSize, Qt::gray);
    label.setImage(frame);
    for (int delta : c.steps) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&label, &wheel);
    }
    // Still the scale of the picture already shown, although the wheel events have been handled.
    EXPECT_DOUBLE_EQ(label.scale(), 1.0);
    label.setImage(frame);
    // Steps of 0.2 add up with binary rounding errors, so an exact comparison could fail.
    EXPECT_NEAR(label.scale(), c.scale, 1e-9);
    EXPECT_NEAR(label.shownSize().width(), 800 / c.scale, 1e-6);

    label.resetZoom();
    label.setImage(frame);
    EXPECT_DOUBLE_EQ(label.scale(), 1.0);
}

// A delta of 0 counts as a step towards the user. Ten steps in stop at 0.2, and a single step back
// then gives 0.4 at once: steps beyond the limit are not stored up and need not be undone. The two
// steps out and one in of the last case end at 1.0 + 0.2 + 0.2 - 0.2 = 1.2.
INSTANTIATE_TEST_SUITE_P(
    Steps, WheelZoomTest,
    ::testing::Values(ZoomCase{{120}, 0.8}, ZoomCase{{-120}, 1.2}, ZoomCase{{0}, 1.2},
                      ZoomCase{{120, 120, 120, 120}, 0.2}, ZoomCase{std::vector<int>(10, 120), 0.2},
                      ZoomCase{{120, 120, 120, 120, 120, 120, 120, 120, 120, 120, -120}, 0.4},
                      ZoomCase{{-120, -120, 120}, 1.2}));

// --- modes ---------------------------------------------------------------

struct ModeCase {
    int mode;
    bool known;
    int kind;
    QColor color;
};

class ModeTableTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTableTest, KindAndColour) {
    const ModeCase c = GetParam();
    // Start values that no known mode produces. For modes 4 and -1 they must come back unchanged,
    // showing that a failed lookup does not write its outputs.
    int kind = -1;
    QColor color(1, 2, 3);
    EXPECT_EQ(camlabel::overlayKindForMode(c.mode, &kind), c.known);
    EXPECT_EQ(camlabel::outlineColorForMode(c.mode, &color), c.known);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(color, c.color);
}

// Mode and overlay kind are checked as separate numberings: ID mode gives kind 2, sheet mode kind
// 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTableTest,
    ::testing::Values(ModeCase{camlabel::DocMode, true, 0, QColor(40, 164, 255)},
                      ModeCase{camlabel::IDMode, true, 2, QColor(250, 180, 10)},
                      ModeCase{camlabel::SheetMode, true, 1, QColor(255, 0, 0)},
                      ModeCase{camlabel::BookMode, true, 3, QColor(0, 0, 255)},
                      ModeCase{4, false, -1, QColor(1, 2, 3)},
                      ModeCase{-1, false, -1, QColor(1, 2, 3)}));

// The zoom offset is added to the base scale and the sum is then limited. 1.0 - 5.0 would be
// negative and is raised to the minimum, while 5.0 - 0.5 = 4.5 passes through.
TEST(EffectiveScale, NeverBelowTheSmallestScale) {
    EXPECT_DOUBLE_EQ(camlabel::effectiveScale(QSize(800, 600), kLabelSize, -5.0),
                     camlabel::MinimumScale);
    EXPECT_DOUBLE_EQ(camlabel::effectiveScale(QSize(3264, 2448), kLabelSize, -0.5), 4.5);
}

TEST_F(CamLabelTest, StartsCentredWithTheDocumentColour) {
    EXPECT_EQ(label.alignment(), Qt::AlignCenter);
    EXPECT_EQ(label.font().pointSize(), 16);
    EXPECT_EQ(label.outlineColor(), QColor(40, 164, 255));
    EXPECT_EQ(label.overlayKind(), camlabel::DocumentOverlay);
    EXPECT_TRUE(camlabel::quadIsZero(label.outline()));
}

// --- the preview: detection every third frame ---------------------------

struct PreviewCase {
    // One run of the preview: the settings made before the frames, what the fake detectors answer,
    // and the state expected afterwards.
    int mode;
    int rotation;
    bool originalImage;
    int frames;
    int bookStatus;
    int cornerCalls;       // expected calls of the corner detector...
    int detectMode;        // ...with this detect mode
    int bookCalls;         // expected calls of the book detector
    QPoint outlineCorner;  // slot 0 of the label's outline afterwards
    bool bookOutlines;     // the label holds book outlines afterwards
    int overlayKind;
};

class PreviewTest : public ::testing::TestWithParam<PreviewCase> {
protected:
    // As in CamLabelTest, the application has to exist before the widget below it is constructed.
    QApplication& app = testApplication();
    CCameraPreview preview;
};

TEST_P(PreviewTest, DetectsEveryThirdFrameAndFeedsTheLabel) {
    const PreviewCase c = GetParam();
    const CornerQuad found =
        quadFromSlots(QPoint(100, 50), QPoint(1900, 60), QPoint(30, 900), QPoint(1500, 980));
    // An outline that the detectors never return. Finding (7, 7) in slot 0 at the end proves that
    // nothing replaced it.
    const CornerQuad earlier =
        quadFromSlots(QPoint(7, 7), QPoint(8, 8), QPoint(9, 9), QPoint(6, 6));
    int cornerCalls = 0;
    int bookCalls = 0;
    int detectMode = -1;
    // The lambdas refer to this function's locals and are called on the worker, so a search must
    // have ended before the counters are read and before the test returns. The wait after every
    // frame ensures both.
    preview.setDetectors(
        [&](const QImage&, int mode) {
            ++cornerCalls;
            detectMode = mode;
            return found;
        },
        [&](const QImage&, CornerQuad& outer, CornerQuad& inner) {
            ++bookCalls;
            outer = found;
            inner = found;
            // With -1 the preview must discard the two quads although they have been filled in.
            return c.bookStatus;
        });
    preview.resize(kLabelSize);
    preview.label()->setOutline(earlier);
    preview.UpdateCurrentControlMode(c.mode);
    preview.setRotation(c.rotation);
    if (c.originalImage) {
        preview.originImgModeSlot();
    }
    // Preset to the label's starting colour, because outlineColorForMode leaves the variable alone
    // for the unknown mode 7, where the label is expected to keep that colour.
    QColor modeColor(40, 164, 255);
    camlabel::outlineColorForMode(c.mode, &modeColor);
    EXPECT_EQ(preview.label()->outlineColor(), modeColor);

    const QImage frame = filledFrame(QSize(2000, 1000), Qt::black);
    // A null frame must not advance the count. If it did, the case with two frames would reach
    // three and run the detector, but it expects no call.
    preview.setFrame(QImage());
    for (int i = 0; i < c.frames; ++i) {
        preview.setFrame(frame);
        // The search runs on the preview's worker; its outline is drawn when
        // it is back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.detecting(); }, 5000));
    }
    EXPECT_EQ(cornerCalls, c.cornerCalls);
    EXPECT_EQ(bookCalls, c.bookCalls);
    if (c.cornerCalls > 0) {
        EXPECT_EQ(detectMode, c.detectMode);
    }
    const CornerQuad outline = preview.label()->outline();
    // A successful book search clears the single outline to zero and stores the book pair; a
    // failed one leaves (7, 7) and no pair.
    EXPECT_EQ(QPoint(outline.q[0], outline.q[1]), c.outlineCorner);
    EXPECT_EQ(preview.label()->hasBookOutlines(), c.bookOutlines);
    EXPECT_EQ(preview.label()->overlayKind(), c.overlayKind);
    EXPECT_EQ(preview.label()->rotation(), c.rotation);
    // Every case must show a picture, including those in which no detector ran.
    EXPECT_FALSE(preview.label()->pixmap(Qt::ReturnByValue).isNull());

    // Stopping hides the label and also forgets both kinds of outline, so a later start cannot
    // draw corners from the earlier stream.
    preview.showStopped();
    EXPECT_TRUE(preview.label()->isHidden());
    EXPECT_TRUE(camlabel::quadIsZero(preview.label()->outline()));
    EXPECT_FALSE(preview.label()->hasBookOutlines());
}

// Seven frames give two searches, on the third and the sixth. With the original image shown, the
// corner search still runs but the outline becomes zero. ID mode is the one case here that asks
// for detect mode 1, and its outline stays unturned at rotation 2. The unknown mode 7 calls no
// detector at all.
INSTANTIATE_TEST_SUITE_P(
    Modes, PreviewTest,
    ::testing::Values(
        // mode, rotation, original, frames, book status, corner calls, detect mode, book calls,
        // corner, book, kind
        PreviewCase{camlabel::DocMode, 0, false, 2, 0, 0, 0, 0, QPoint(7, 7), false, 0},
        PreviewCase{camlabel::DocMode, 0, false, 7, 0, 2, 0, 0, QPoint(100, 50), false, 0},
        PreviewCase{camlabel::DocMode, 1, false, 3, 0, 1, 0, 0, QPoint(950, 100), false, 0},
        PreviewCase{camlabel::DocMode, 3, true, 3, 0, 1, 0, 0, QPoint(0, 0), false, 0},
        PreviewCase{camlabel::SheetMode, 1, false, 3, 0, 1, 0, 0, QPoint(100, 50), false, 1},
        PreviewCase{camlabel::IDMode, 2, false, 6, 0, 2, 1, 0, QPoint(100, 50), false, 2},
        PreviewCase{camlabel::BookMode, 0, false, 3, 0, 0, 0, 1, QPoint(0, 0), true, 3},
        PreviewCase{camlabel::BookMode, 0, false, 3, -1, 0, 0, 1, QPoint(7, 7), false, 3},
        PreviewCase{7, 0, false, 6, 0, 0, 0, 0, QPoint(7, 7), false, 0}));

TEST(PreviewState, StartingTextAndNoDevicePicture) {
    // Called for its effect: the application must exist before the preview is constructed.
    testApplication();
    CCameraPreview preview;
    EXPECT_EQ(preview.label()->text(), QStringLiteral("Finding device..."));
    preview.showStartingState(true);
    EXPECT_EQ(preview.label()->text(), QStringLiteral("Opening Device..."));
    preview.showStartingState(false);
    EXPECT_TRUE(preview.label()->text().isEmpty());
    // The flag starts off and is switched by two separate slots, one for each direction, not by a
    // toggle.
    EXPECT_TRUE(preview.originalImage() == false);
    preview.originImgModeSlot();
    EXPECT_TRUE(preview.originalImage());
    preview.notOriginImgModeSlot();
    EXPECT_FALSE(preview.originalImage());
}

}  // namespace
