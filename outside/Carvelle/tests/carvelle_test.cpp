// Carvelle through the built library: pages, sizes and orientation as
// pdfinfo sees them, JPEG data embedded byte for byte, other images stored
// losslessly, placement on the rendered page, long lists and long paths.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "conversion_fixtures.h"
#include "document_conversion.h"
#include "document_tools.h"

namespace vellora::testing {
namespace {

// Writes generated pictures to a temporary folder, calls ZELK_ConvertPDF through the loaded
// library and then judges the PDF from outside, by listing, extracting or rendering its contents
// with command-line PDF tools. The fixture holds the library, the function pointer and the folder
// for one test; the parameterised suites derive from it and add a table row. Expected page sizes
// follow from the two constants here, 595.44 and 841.68 points, which must stay in step with the
// inches that convertA4 passes.
constexpr double kA4WidthPoints = 8.27 * 72;
constexpr double kA4HeightPoints = 11.69 * 72;

class CarvelleTest : public ::testing::Test {
protected:
    // Declared before convert_ because members are initialised in order and the symbol is looked
    // up in this library; destruction runs in reverse, so the library outlives the pointer.
    LoadedLibrary library_{"Carvelle"};
    decltype(&ZELK_ConvertPDF) convert_ =
        library_.symbol<decltype(ZELK_ConvertPDF)>("ZELK_ConvertPDF");
    TempFolder folder_;

    int32_t convertA4(const std::vector<std::string>& paths, const std::string& output) {
        std::vector<const char*> table;
        // The table borrows the strings' own buffers, so paths must stay unchanged until the call
        // returns.
        for (const std::string& p : paths) table.push_back(p.c_str());
        return convert_(table.data(), static_cast<int32_t>(table.size()), 8.27, 11.69,
                        output.c_str());
    }
};

TEST_F(CarvelleTest, ThreeImagesMakeThreeA4PagesWithTheJpegsEmbedded) {
    const std::string portrait = folder_.file("portrait.jpg");
    const std::string landscape = folder_.file("landscape.jpg");
    const std::string png = folder_.file("portrait.png");
    writeImage(portrait, noiseImage(240, 320, 3, 1));
    writeImage(landscape, noiseImage(400, 300, 3, 2));
    writeImage(png, noiseImage(150, 200, 3, 3));
    const std::string pdf = folder_.file("PDF_20261216080000.pdf");

    ASSERT_EQ(convertA4({portrait, landscape, png}, pdf), 3);

    const std::vector<PdfPage> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 3u);
    // Only the 400 x 300 picture is wider than tall, so only its page has the sides swapped:
    // 841.68 wide and 595.44 high.
    const bool landscapePage[] = {false, true, false};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].paper, "A4");
        EXPECT_NEAR(pages[i].width, landscapePage[i] ? kA4HeightPoints : kA4WidthPoints, 0.01);
        EXPECT_NEAR(pages[i].height, landscapePage[i] ? kA4WidthPoints : kA4HeightPoints, 0.01);
    }

    const std::vector<PdfImage> images = pdfImages(pdf);
    ASSERT_EQ(images.size(), 3u);
    const struct {
        // pdfimages reports "jpeg" for data kept behind the DCT filter and "image" for losslessly
        // stored pixels, so this column tells which of the two page methods was taken.
        int width, height;
        const char* encoding;
    } expected[] = {{240, 320, "jpeg"}, {400, 300, "jpeg"}, {150, 200, "image"}};
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images[i].page, static_cast<int>(i) + 1);
        EXPECT_EQ(images[i].width, expected[i].width);
        EXPECT_EQ(images[i].height, expected[i].height);
        EXPECT_EQ(images[i].encoding, expected[i].encoding);
    }
    // The folder must hold exactly the inputs and the PDF, so a temporary file left behind by the
    // atomic output would fail here.
    EXPECT_EQ(folder_.entries(),
              (std::vector<std::string>{"PDF_20261216080000.pdf", "landscape.jpg", "portrait.jpg",
                                        "portrait.png"}));
}

// JPEG files of every kind a PDF reader takes through its DCT filter and
// shows as viewers do come out of the document exactly as they went in.
// (CMYK files are not among them: no reader applies the Adobe inversion.)
TEST_F(CarvelleTest, JpegFilesAreEmbeddedByteForByte) {
    std::vector<std::string> paths;
    auto add = [&](const std::string& name, const cv::Mat& image, std::vector<int> params) {
        paths.push_back(folder_.file(name));
        writeImage(paths.back(), image, params);
    };
    // The sizes are mostly not multiples of the 8-pixel JPEG block, down to a single pixel, so the
    // recorded size has to come from the JPEG header and not from whole blocks.
    add("baseline.jpg", noiseImage(37, 23, 3, 4), {cv::IMWRITE_JPEG_QUALITY, 95});
    add("progressive.jpg", noiseImage(64, 48, 3, 5), {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    add("grey.jpg", noiseImage(31, 45, 1, 6), {});
    add("one-pixel.jpg", noiseImage(1, 1, 3, 7), {});
    const std::string pdf = folder_.file("out.pdf");

    ASSERT_EQ(convertA4(paths, pdf), static_cast<int32_t>(paths.size()));

    const std::vector<PdfImage> images = pdfImages(pdf);
    ASSERT_EQ(images.size(), paths.size());
    // In the order of the add calls; the third file has one channel and must stay grey instead of
    // being widened to RGB.
    const char* colours[] = {"rgb", "rgb", "gray", "rgb"};
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].encoding, "jpeg") << paths[i];
        EXPECT_EQ(images[i].color, colours[i]) << paths[i];
    }
    const std::string prefix = folder_.file("extracted");
    // With -j, pdfimages writes DCT streams out as .jpg files without decoding them, which is what
    // makes a byte comparison with the inputs possible.
    ASSERT_EQ(runCommand("pdfimages -j " + shellQuote(pdf) + " " + shellQuote(prefix)).exitCode, 0);
    for (size_t i = 0; i < paths.size(); ++i) {
        char name[32];
        // pdfimages numbers its files from zero across the document; with one image a page,
        // paths[2] comes back as extracted-002.jpg.
        std::snprintf(name, sizeof name, "-%03zu.jpg", i);
        ASSERT_TRUE(exists(prefix + name)) << paths[i];
        EXPECT_EQ(readBytes(prefix + name), readBytes(paths[i])) << paths[i];
    }
}

struct LosslessRow {
    const char* name;
    const char* extension;
    int width;
    int height;
    int channels;
};

class CarvelleLosslessTest : public CarvelleTest,
                             public ::testing::WithParamInterface<LosslessRow> {};

// Pixels of non-JPEG images survive unchanged (noise shows any resampling or
// lossy coding).
TEST_P(CarvelleLosslessTest, PixelsComeBackUnchanged) {
    const LosslessRow& row = GetParam();
    const std::string input = folder_.file(std::string("input.") + row.extension);
    cv::Mat source = noiseImage(row.width, row.height, row.channels, 11);
    // Noise in the alpha plane would make the picture translucent, and premultiplying loses
    // colour: 37 at alpha 100 is stored as (37 * 100 + 127) / 255 = 15, which scales back to about
    // 38. Alpha 255 throughout makes addPixelPage choose the opaque RGB24 surface, where colours
    // are copied unchanged.
    if (row.channels == 4) {
        std::vector<cv::Mat> planes;
        cv::split(source, planes);
        planes[3].setTo(255);
        cv::merge(planes, source);
    }
    writeImage(input, source);
    const std::string pdf = folder_.file("out.pdf");
    ASSERT_EQ(convertA4({input}, pdf), 1);

    const std::string prefix = folder_.file("extracted");
    ASSERT_EQ(runCommand("pdfimages -png " + shellQuote(pdf) + " " + shellQuote(prefix)).exitCode,
              0);
    // Both sides are read as three-channel colour, so a grey row is widened alike in each and the
    // opaque alpha row is compared by its colours alone.
    const cv::Mat back = cv::imread(prefix + "-000.png", cv::IMREAD_COLOR);
    ASSERT_FALSE(back.empty());
    const cv::Mat decodedSource = cv::imread(input, cv::IMREAD_COLOR);
    ASSERT_FALSE(decodedSource.empty());
    ASSERT_EQ(back.size(), decodedSource.size());
    // The infinity norm is the largest difference of any channel of any pixel, so zero means that
    // the pictures are identical.
    EXPECT_EQ(cv::norm(back, decodedSource, cv::NORM_INF), 0.0);
}

// The row names become the test names, so they have to be unique and limited to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, CarvelleLosslessTest,
                         ::testing::Values(LosslessRow{"PngColour", "png", 37, 23, 3},
                                           LosslessRow{"PngGrey", "png", 29, 41, 1},
                                           LosslessRow{"PngOpaqueAlpha", "png", 30, 20, 4},
                                           LosslessRow{"Bmp", "bmp", 33, 17, 3},
                                           LosslessRow{"Tiff", "tiff", 17, 33, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarvelleTest, TranslucentPixelsGetASoftMask) {
    // Here the alpha noise is kept: a single value below 255 is enough for hasTranslucentPixel to
    // select the ARGB32 surface.
    cv::Mat image = noiseImage(40, 30, 4, 12);
    const std::string input = folder_.file("alpha.png");
    writeImage(input, image);
    const std::string pdf = folder_.file("out.pdf");
    ASSERT_EQ(convertA4({input}, pdf), 1);
    const std::vector<PdfImage> images = pdfImages(pdf);
    // One page yields two entries, the colour image and its mask, and both must have the full size
    // of the picture.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].type, "image");
    EXPECT_EQ(images[1].type, "smask");
    for (const PdfImage& i : images) {
        EXPECT_EQ(i.width, 40);
        EXPECT_EQ(i.height, 30);
    }
}

struct PlacementRow {
    const char* name;
    int width;
    int height;
    const char* extension;
};

class CarvellePlacementTest : public CarvelleTest,
                              public ::testing::WithParamInterface<PlacementRow> {};

// Renders the page and finds the dark image on it: it must fill the 10 mm
// margin box on one axis, keep its shape and sit in the middle.
TEST_P(CarvellePlacementTest, ImageFillsTheMarginBoxCentred) {
    const PlacementRow& row = GetParam();
    const std::string input = folder_.file(std::string("input.") + row.extension);
    // A flat grey of 40 stands out clearly from the white paper, so the picture's outline can be
    // found by a simple threshold.
    writeImage(input, solidImage(row.width, row.height, cv::Scalar(40, 40, 40)));
    const std::string pdf = folder_.file("out.pdf");
    ASSERT_EQ(convertA4({input}, pdf), 1);
    constexpr int kDpi = 50;
    const std::string prefix = folder_.file("page");
    // -singlefile makes pdftoppm write page.png without a page number in the name.
    ASSERT_EQ(runCommand("pdftoppm -r " + std::to_string(kDpi) + " -png -singlefile " +
                         shellQuote(pdf) + " " + shellQuote(prefix))
                  .exitCode,
              0);
    const cv::Mat page = cv::imread(prefix + ".png", cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(page.empty());

    // Expected placement, in pixels, from the page size in inches.
    const bool landscape = row.width > row.height;
    // The page turns only for a picture strictly wider than tall, so the square row is expected on
    // a portrait page.
    const double pageW = (landscape ? 11.69 : 8.27) * kDpi;
    const double pageH = (landscape ? 8.27 : 11.69) * kDpi;
    const double margin = 10.0 / 25.4 * kDpi;
    // The tighter axis sets the scale. For the 1000 x 200 row the page is 584.5 x 413.5 pixels
    // with margins of 19.7, giving min(545.1 / 1000, 374.1 / 200) = 0.545, so the picture is 545.1
    // x 109.0 and starts at (19.7, 152.2).
    const double scale =
        std::min((pageW - 2 * margin) / row.width, (pageH - 2 * margin) / row.height);
    const double w = row.width * scale;
    const double h = row.height * scale;
    // The rendered page has whole pixels while 584.5 and 413.5 are fractions, hence the tolerance
    // of one.
    EXPECT_NEAR(page.cols, pageW, 1.0);
    EXPECT_NEAR(page.rows, pageH, 1.0);

    cv::Mat dark;
    // The inverted threshold turns values up to 128 into 255 and the paper into 0, because
    // boundingRect encloses the non-zero pixels.
    cv::threshold(page, dark, 128, 255, cv::THRESH_BINARY_INV);
    const cv::Rect box = cv::boundingRect(dark);
    // Pixels (1 mm): the image's edges are smoothed over a pixel on each side.
    constexpr double kTolerance = 2.0;
    EXPECT_NEAR(box.width, w, kTolerance);
    EXPECT_NEAR(box.height, h, kTolerance);
    EXPECT_NEAR(box.x, (pageW - w) / 2, kTolerance);
    EXPECT_NEAR(box.y, (pageH - h) / 2, kTolerance);
}

// The rows cover both limits: the tall JPEG is bound by the box height, the wide one and the
// A4-shaped one by its width (374.1 / 210 = 1.78 against 545.1 / 297 = 1.84). The 40 x 30 row
// shows that small pictures are enlarged to fill the box.
INSTANTIATE_TEST_SUITE_P(Shapes, CarvellePlacementTest,
                         ::testing::Values(PlacementRow{"TallJpeg", 100, 1000, "jpg"},
                                           PlacementRow{"WideJpeg", 1000, 200, "jpg"},
                                           PlacementRow{"SquarePng", 300, 300, "png"},
                                           PlacementRow{"A4ShapedPng", 210, 297, "png"},
                                           PlacementRow{"SmallLandscapeJpeg", 40, 30, "jpg"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarvelleTest, PageSizeComesFromTheArguments) {
    const std::string portrait = folder_.file("p.jpg");
    const std::string landscape = folder_.file("l.jpg");
    writeImage(portrait, noiseImage(30, 40, 3, 1));
    writeImage(landscape, noiseImage(40, 30, 3, 1));
    const char* table[] = {portrait.c_str(), landscape.c_str()};
    struct Row {
        double width, height;
        double shortPoints, longPoints;
    };
    // Letter, and A4 given the other way round: the image still decides.
    const Row rows[] = {{8.5, 11.0, 612, 792}, {11.69, 8.27, kA4WidthPoints, kA4HeightPoints}};
    for (const Row& row : rows) {
        // The width in the name gives each row its own PDF, so the second pass cannot read the
        // result of the first.
        const std::string pdf = folder_.file(std::to_string(row.width) + ".pdf");
        ASSERT_EQ(convert_(table, 2, row.width, row.height, pdf.c_str()), 2);
        const std::vector<PdfPage> pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_NEAR(pages[0].width, row.shortPoints, 0.01);
        EXPECT_NEAR(pages[0].height, row.longPoints, 0.01);
        EXPECT_NEAR(pages[1].width, row.longPoints, 0.01);
        EXPECT_NEAR(pages[1].height, row.shortPoints, 0.01);
    }
}

TEST_F(CarvelleTest, PageSizesThatCannotHoldTheMarginsAreBadArguments) {
    const std::string input = folder_.file("p.jpg");
    writeImage(input, noiseImage(30, 40, 3, 1));
    const char* table[] = {input.c_str()};
    const std::string pdf = folder_.file("out.pdf");
    // Each row breaks one side only. Zero, negative, NaN and infinite sides fail outright; 0.78
    // inches is 56.16 points, just under the two 10 mm margins plus one point (57.69); 201 and
    // 1e300 exceed the 200-inch limit.
    const double rows[][2] = {{0, 11.69},   {8.27, 0},        {-8.27, 11.69},
                              {NAN, 11.69}, {8.27, INFINITY}, {0.78, 11.69},
                              {8.27, 0.5},  {201, 11.69},     {8.27, 1e300}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row[0]) + " x " + std::to_string(row[1]));
        EXPECT_EQ(convert_(table, 1, row[0], row[1], pdf.c_str()), ZELK_CONVERT_BAD_ARGUMENT);
        // The sides are checked before the output is opened, so a refused call must leave no PDF.
        EXPECT_FALSE(exists(pdf));
    }
}

// More than 512 entries, a path far longer than 511 bytes and names outside
// ASCII: no table limit applies.
TEST_F(CarvelleTest, LongListsLongPathsAndUtf8Names) {
    std::string deep = folder_.path();
    // Six nested folders of 100 characters add 606 bytes to the path, while each name stays below
    // the usual limit of 255 bytes for a single one.
    for (int i = 0; i < 6; ++i) deep += "/" + std::string(100, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    const std::string first = deep + "/图像 ü 'quoted'.jpg";
    const std::string second = folder_.file("second.png");
    ASSERT_GT(first.size(), 600u);
    writeImage(first, noiseImage(8, 6, 3, 1));
    writeImage(second, noiseImage(6, 8, 3, 2));
    std::vector<std::string> paths;
    // The same two files are named 300 times each, and a repeated path still gets its own page.
    // Even entries are the 8 x 6 picture and odd ones the 6 x 8, so page 0 is landscape and page
    // 599 portrait.
    for (int i = 0; i < 600; ++i) paths.push_back(i % 2 == 0 ? first : second);
    const std::string pdf = deep + "/导出 文档.pdf";

    ASSERT_EQ(convertA4(paths, pdf), 600);
    const std::vector<PdfPage> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 600u);
    EXPECT_GT(pages[0].width, pages[0].height);
    EXPECT_LT(pages[599].width, pages[599].height);
}

}  // namespace
}  // namespace vellora::testing

namespace vellora::testing {
namespace {

// A JPEG whose markers a strict reader cannot follow (stray bytes before a
// segment, which libjpeg skips with a warning) is decoded and stored
// losslessly rather than embedded as it stands.
TEST_F(CarvelleTest, JpegWithStrayBytesIsDecodedInstead) {
    const cv::Mat source = noiseImage(45, 30, 3, 8);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(cv::imencode(".jpg", source, jpeg));
    // After the first segment (SOI, then marker, length and payload).
    const size_t afterFirstSegment = 4 + ((size_t{jpeg[4]} << 8) | jpeg[5]);
    // Neither byte is 0xFF, so what follows the segment is no marker and a reader has to skip
    // ahead to find the next one.
    jpeg.insert(jpeg.begin() + static_cast<long>(afterFirstSegment), {0x00, 0x42});
    const std::string input = folder_.file("stray.jpg");
    writeBytes(input, jpeg);
    // The reference is the decoded damaged file, not the source picture, because JPEG coding has
    // already changed the pixels; the PDF must add no further loss.
    const cv::Mat decoded = cv::imread(input, cv::IMREAD_COLOR);
    ASSERT_FALSE(decoded.empty());
    const std::string pdf = folder_.file("out.pdf");

    ASSERT_EQ(convertA4({input}, pdf), 1);
    const std::vector<PdfImage> images = pdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    // Confirms the route through decoded pixels; an embedded file would be listed as "jpeg".
    EXPECT_EQ(images[0].encoding, "image");
    const std::string prefix = folder_.file("extracted");
    ASSERT_EQ(runCommand("pdfimages -png " + shellQuote(pdf) + " " + shellQuote(prefix)).exitCode,
              0);
    const cv::Mat back = cv::imread(prefix + "-000.png", cv::IMREAD_COLOR);
    ASSERT_EQ(back.size(), decoded.size());
    EXPECT_EQ(cv::norm(back, decoded, cv::NORM_INF), 0.0);
}

}  // namespace
}  // namespace vellora::testing
