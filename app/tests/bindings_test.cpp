// The processing bindings against the built libraries (and a misbehaving
// stand-in): loading, packing, the operations and their failure paths.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BookPages.h"
#include "CImageProcess.h"
#include "CQRCodeProcess.h"
#include "PackedPixels.h"
#include "qt_test_support.h"  // PrintTo for Qt strings
#include "scene_photos.h"

namespace {

QString distDir() {
    return QString::fromLocal8Bit(std::getenv("VELLORA_DIST_DIR"));
}

CImageProcess& library() {
    static CImageProcess process;
    static const int loaded = process.Load(distDir());
    EXPECT_EQ(loaded, CImageProcess::Loaded);
    return process;
}

// Column of the darkest run in a row of an RGB888 image.
int darkestColumn(const QImage& image, int y) {
    int best = 0, bestValue = 256;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        const int v = qGray(c);
        if (v < bestValue) best = x, bestValue = v;
    }
    return best;
}

TEST(PackedPixels, PackAndPadRoundTripForOddWidths) {
    for (int width : {1, 2, 3, 4, 5, 7, 801}) {
        SCOPED_TRACE(width);
        QImage image(width, 3, QImage::Format_RGB888);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x % 256, y * 40, (x * 7) % 256));
        PixelBlock packed = packRows(image);
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed.capacity, size_t(width) * 3 * 3);
        // Packed: the second row starts right after width × 3 bytes.
        EXPECT_EQ(packed.data.get()[width * 3 + 1], 40);
        const QImage back = wrapPadded(std::move(packed), width, 3);
        EXPECT_EQ(back, image);
    }
}

TEST(PackedPixels, PadRowsReportsThePaddedSize) {
    std::vector<uint8_t> buffer(4 * 5, 0xEE);
    for (int i = 0; i < 3 * 5; ++i) buffer[i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(PadRows(buffer.data(), 1, 5), 20u);  // 3-byte rows padded to 4
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(buffer[4 * y], 3 * y + 1);
        EXPECT_EQ(buffer[4 * y + 3], 0);  // zero padding
    }
    std::vector<uint8_t> aligned(12 * 2, 7);
    EXPECT_EQ(PadRows(aligned.data(), 4, 2), 24u);
    EXPECT_EQ(aligned, std::vector<uint8_t>(24, 7));
}

TEST(CImageProcess, LoadCodes) {
    QTemporaryDir empty;
    CImageProcess none;
    EXPECT_EQ(none.Load(empty.path()), CImageProcess::LibraryMissing);

    // The image library alone: every image entry point resolves, the book
    // library is reported missing, and document work goes on.
    QTemporaryDir imageOnly;
    ASSERT_TRUE(QFile::copy(distDir() + "/ZELK_ImageProcessingMod.so",
                            imageOnly.filePath("ZELK_ImageProcessingMod.so")));
    CImageProcess partial;
    EXPECT_EQ(partial.Load(imageOnly.path()), CImageProcess::BookLibraryMissing);
    EXPECT_NE(partial.api().setThresholdValue, nullptr);
    EXPECT_EQ(partial.api().getBookCornerPoint, nullptr);
    const ScenePhoto photo = documentPhoto(1200, 900, 700, 500, 8);
    EXPECT_FALSE(partial.CutDocument(photo.image, false).isNull());
    QImage left, right;
    EXPECT_LT(partial.SplitBook(photo.image, true, true, &left, &right), 0);
    EXPECT_TRUE(left.isNull());

    // Loading stops at the first missing entry point; those before it stay usable.
    CImageProcess noCalibrate;
    EXPECT_EQ(noCalibrate.Load(QStringLiteral(FAKE_IMGPROC_PARTIAL_DIR)),
              CImageProcess::MissingCalibrate);
    EXPECT_NE(noCalibrate.api().cutRequestedROI, nullptr);
    EXPECT_EQ(noCalibrate.api().calibrateIDCard, nullptr);
    EXPECT_EQ(noCalibrate.api().multicolorOptimizeImage, nullptr);
    EXPECT_TRUE(noCalibrate.CalibrateCard(photo.image, false).isNull());

    EXPECT_NE(library().api().optimizeBook, nullptr);
}

TEST(CImageProcess, DetectsAndCutsADocumentWithUnalignedRows) {
    // 801 × 3 bytes per row is not a multiple of 4: the library must get packed rows.
    const ScenePhoto photo = documentPhoto(801, 601, 460, 340, 7);
    const CornerQuad quad = library().DetectCorners(photo.image, 0);
    ASSERT_FALSE(isEmptyQuad(quad));
    // Every detected corner lies near one of the drawn corners.
    for (int k = 0; k < 4; ++k) {
        double nearest = 1e9;
        for (const QPointF& p : photo.outline)
            nearest =
                std::min(nearest, std::hypot(p.x() - quad.q[2 * k], p.y() - quad.q[2 * k + 1]));
        EXPECT_LT(nearest, 6.0) << "corner " << k;
    }
    const QImage cut = library().CutDocument(photo.image, false);
    ASSERT_FALSE(cut.isNull());
    EXPECT_EQ(cut.format(), QImage::Format_RGB888);
    EXPECT_NEAR(cut.width(), 460, 8);
    EXPECT_NEAR(cut.height(), 340, 8);
    // The bar down the middle of the sheet stays vertical: no shear.
    const int top = darkestColumn(cut, cut.height() / 8);
    const int bottom = darkestColumn(cut, cut.height() * 7 / 8);
    EXPECT_NEAR(top, cut.width() / 2, 12);
    EXPECT_NEAR(bottom, top, 3);
    // The caller's image is never changed (the library reorders its input).
    EXPECT_EQ(photo.image, documentPhoto(801, 601, 460, 340, 7).image);

    const QImage enhanced = library().CutDocument(photo.image, true);
    ASSERT_FALSE(enhanced.isNull());
    EXPECT_LE(enhanced.width(), cut.width());
}

TEST(CImageProcess, FrameWithoutADocumentGivesNoImage) {
    const QImage empty = uniformPhoto(640, 480, 128);
    EXPECT_TRUE(isEmptyQuad(library().DetectCorners(empty, 0)));
    EXPECT_TRUE(library().CutDocument(empty, false).isNull());
    EXPECT_TRUE(library().CutDocument(empty, true).isNull());
    EXPECT_TRUE(library().CalibrateCard(empty, false).isNull());
    EXPECT_TRUE(library().CutDocument(QImage(), false).isNull());
}

TEST(CImageProcess, CalibratedCardAndComposedPage) {
    const ScenePhoto photo = cardPhoto(1280, 960, 6);
    const QImage card = library().CalibrateCard(photo.image, true);
    ASSERT_FALSE(card.isNull());
    EXPECT_GT(card.width(), card.height());  // landscape
    EXPECT_NEAR(card.width(), 640 - 2, 10);

    QTemporaryDir dir;
    ASSERT_TRUE(card.save(dir.filePath("front.png")));
    ASSERT_TRUE(card.save(dir.filePath("back.png")));
    const QImage page =
        library().ComposeCardPage(dir.filePath("front.png"), dir.filePath("back.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(2200, 3110));
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_TRUE(
        library().ComposeCardPage(dir.filePath("front.png"), dir.filePath("missing.png")).isNull());
}

TEST(CImageProcess, ToGreyUsesTheIntegerFormula) {
    QImage image(3, 1, QImage::Format_RGB888);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(10, 200, 30));
    image.setPixel(2, 0, qRgb(1, 1, 2));
    const QImage grey = CImageProcess::ToGrey(image);
    const int expected[] = {(299 * 255 + 500) / 1000,
                            (299 * 10 + 587 * 200 + 114 * 30 + 500) / 1000,
                            (299 + 587 + 228 + 500) / 1000};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(grey.pixel(x, 0), qRgb(expected[x], expected[x], expected[x])) << x;
    }
}

TEST(CImageProcess, StraightenedCapacityBoundsTheCrop) {
    // A diamond across a wide, low frame straightens into a square far larger
    // than the frame.
    const CornerQuad diamond = {{500, 0, 999, 50, 500, 99, 0, 50}};
    const size_t bytes = CImageProcess::straightenedCapacity(diamond, 1000, 100);
    EXPECT_GE(bytes, size_t(502) * 502 * 3);
    EXPECT_GT(bytes, size_t(1000) * 100 * 3);
    // Degenerate corners fall back to the input size.
    const CornerQuad point = {{5, 5, 5, 5, 5, 5, 5, 5}};
    EXPECT_GE(CImageProcess::straightenedCapacity(point, 640, 480), size_t(640) * 480 * 3);
    // Absurd corners are refused rather than allocated.
    const CornerQuad far = {{-2000000000, 0, 2000000000, 0, 0, 2000000000, 0, -2000000000}};
    EXPECT_EQ(CImageProcess::straightenedCapacity(far, 640, 480), 0u);
}

class StandInLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(process.Load(QStringLiteral(FAKE_IMGPROC_DIR)),
                  CImageProcess::BookLibraryMissing);
    }
    CImageProcess process;
};

TEST_F(StandInLibrary, CropLargerThanTheFrameFitsItsBuffer) {
    // The stand-in writes the whole straightened diamond: 502 × 502 pixels out
    // of a 1000 × 100 frame. Under AddressSanitizer an input-sized buffer
    // would be reported here.
    const QImage cut = process.CutDocument(uniformPhoto(1000, 100, 90), false);
    ASSERT_FALSE(cut.isNull());
    EXPECT_GT(cut.width() * cut.height(), 1000 * 100);
    EXPECT_EQ(cut.pixel(cut.width() - 1, cut.height() - 1), qRgb(200, 200, 200));
}

TEST_F(StandInLibrary, EnhanceFailingAfterACropGivesNoImage) {
    const QImage frame = uniformPhoto(400, 300, 90);
    EXPECT_FALSE(process.CutDocument(frame, false).isNull());
    EXPECT_TRUE(process.CutDocument(frame, true).isNull());
}

TEST(CQRCodeProcess, DecodesUtf8TextIntact) {
    CQRCodeProcess qr;
    ASSERT_EQ(qr.Load(distDir()), 1);
    const QString text = QString::fromUtf8("Grüße aus Zürich – 東京 №5");
    EXPECT_EQ(qr.Decode(qrPhoto(1280, 960, text.toUtf8())), QStringList{text});
    EXPECT_EQ(qr.Decode(uniformPhoto(640, 480, 200)), QStringList{});
    EXPECT_EQ(qr.Decode(QImage()), QStringList{});

    QTemporaryDir empty;
    CQRCodeProcess missing;
    EXPECT_EQ(missing.Load(empty.path()), -1);
    EXPECT_EQ(missing.Decode(qrPhoto(640, 480, "x")), QStringList{});
}

TEST(CQRCodeProcess, SymbolsCarryTypeBytesAndPoint) {
    CQRCodeProcess qr;
    ASSERT_EQ(qr.Load(distDir()), 1);
    const QByteArray bytes("before\0after", 12);
    const std::vector<DecodedSymbol> symbols = qr.DecodeSymbols(qrPhoto(1024, 768, bytes));
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].type, ZELK_QRCODE_TYPE_QR);
    EXPECT_EQ(symbols[0].data, bytes);  // the NUL byte and what follows it kept
    // The reported point is a corner of the code in the middle of the photo.
    EXPECT_GT(symbols[0].x, 1024 / 4);
    EXPECT_LT(symbols[0].x, 1024 * 3 / 4);
    EXPECT_GT(symbols[0].y, 768 / 4);
    EXPECT_LT(symbols[0].y, 768 * 3 / 4);
    // The text list reads up to the first NUL.
    EXPECT_EQ(qr.Decode(qrPhoto(1024, 768, bytes)), QStringList{"before"});
    EXPECT_TRUE(qr.DecodeSymbols(uniformPhoto(640, 480, 200)).empty());
}

// Sheets on which zbar reads only some of the codes: with both readers every
// code is read once (the codes both read count once) and nothing else.
TEST(CQRCodeProcess, BothReadersMergeTheirCodes) {
    const QByteArray first("SHEET-1 upper code"), second("SHEET-2 lower code");
    const auto lowerHalfInverted = [&] {
        // The lower code printed light on dark: zbar misses it.
        QImage image = qrSheetPhoto(1024, 768, {first, second});
        QImage lower = image.copy(0, 384, 1024, 384);
        lower.invertPixels();
        QPainter(&image).drawImage(0, 384, lower);
        return image;
    };
    const auto upperHalfInverted = [&] {
        QImage image = qrSheetPhoto(1024, 768, {first, second});
        QImage upper = image.copy(0, 0, 1024, 384);
        upper.invertPixels();
        QPainter(&image).drawImage(0, 0, upper);
        return image;
    };
    const struct {
        const char* name;
        QImage image;
        QList<QByteArray> texts;  // each read once, in any order
    } rows[] = {
        {"lower code inverted", lowerHalfInverted(), {first, second}},
        {"upper code inverted", upperHalfInverted(), {first, second}},
        {"both codes plain", qrSheetPhoto(1024, 768, {first, second}), {first, second}},
        {"the same code twice", qrSheetPhoto(1024, 768, {first, first}), {first, first}},
    };
    CQRCodeProcess qr;
    ASSERT_EQ(qr.Load(distDir()), 1);
    qr.SetReaders(CQRCodeProcess::ZbarAndZxing);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QList<QByteArray> read;
        for (const DecodedSymbol& symbol : qr.DecodeSymbols(row.image)) read << symbol.data;
        std::sort(read.begin(), read.end());
        QList<QByteArray> expected = row.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read, expected);
    }
}

TEST(CImageProcess, BinariseKeepsTheSizeAndGivesTwoLevels) {
    // 801 × 3 bytes per row is not a multiple of 4.
    const ScenePhoto photo = documentPhoto(801, 601, 460, 340, 7);
    const QImage bw = library().Binarise(photo.image);
    ASSERT_EQ(bw.size(), photo.image.size());
    EXPECT_EQ(bw.format(), QImage::Format_RGB888);
    bool black = false, white = false;
    for (int y = 0; y < bw.height(); ++y)
        for (int x = 0; x < bw.width(); ++x) {
            const QRgb c = bw.pixel(x, y);
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
            (c == qRgb(0, 0, 0) ? black : white) = true;
        }
    EXPECT_TRUE(black && white);
    // Even grey is all white; the caller's image is left as it was.
    const QImage grey = uniformPhoto(333, 50, 128);
    QImage expected(grey.size(), QImage::Format_RGB888);
    expected.fill(Qt::white);
    EXPECT_EQ(library().Binarise(grey), expected);
    EXPECT_EQ(grey, uniformPhoto(333, 50, 128));
    EXPECT_TRUE(library().Binarise(QImage()).isNull());
}

TEST_F(StandInLibrary, FailedBinarisationGivesNoImage) {
    EXPECT_TRUE(process.Binarise(uniformPhoto(100, 100, 90)).isNull());
}

TEST(MergePages, CentresBothPagesOnWhite) {
    QImage left(100, 200, QImage::Format_RGB888);
    left.fill(Qt::black);
    QImage right(80, 150, QImage::Format_RGB888);
    right.fill(Qt::red);
    const QImage merged = MergePages(left, right);
    EXPECT_EQ(merged.size(), QSize(200, 200));
    EXPECT_EQ(merged.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(merged.pixel(100 + 9, 100), qRgb(255, 255, 255));  // (100 - 80) / 2 = 10
    EXPECT_EQ(merged.pixel(100 + 10, 100), qRgb(255, 0, 0));
    EXPECT_EQ(merged.pixel(150, 24), qRgb(255, 255, 255));  // (200 - 150) / 2 = 25
    EXPECT_EQ(merged.pixel(150, 25), qRgb(255, 0, 0));
}

}  // namespace
