// Dumarin through the built library: a package unzip finds clean, XML parts
// xmllint accepts, one drawing per page, sections turned for landscape
// pictures, picture extents from the fitting rule, media byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>

#include "conversion_fixtures.h"
#include "document_conversion.h"
#include "document_tools.h"

namespace vellora::testing {
namespace {

// Calls the exported function on pictures written to a temporary folder, then examines the
// finished package from outside with unzip and xmllint. The base fixture loads the library and
// wraps the C call; the parameterised fixtures derive from it and run one test body over a table
// of page shapes or file formats. XPath answers arrive as text, so counts are compared as strings
// and lengths are parsed before the arithmetic. Lengths are worked out in EMU, 914400 to the inch
// and so 36000 to the millimetre.
constexpr int64_t kEmuPerMm = 36000;

// Evaluates an XPath expression on one XML part of the package (namespaces
// matched by local name) and returns xmllint's answer.
std::string xpath(const std::string& docx, const std::string& part, const std::string& expr) {
    std::string part2 = part;
    if (part2[0] == '[') part2 = "\\" + part2;  // unzip reads '[' as a wildcard
    // The backslash is added before shellQuote, so the shell passes it on untouched and it is
    // unzip that reads it as an escape.
    std::string out = runCommand("unzip -p " + shellQuote(docx) + " " + shellQuote(part2) +
                                 " | xmllint --xpath " + shellQuote(expr) + " -")
                          .output;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    // With the trailing newline gone, callers can compare the answer directly with text such as
    // "3"; string() on an attribute that is not there gives an empty answer.
    return out;
}

// In XPath 1.0 a bare name matches only elements in no namespace, so a plain //p would miss the
// document's namespaced paragraphs. Testing local-name() avoids registering prefixes with xmllint.
std::string element(const std::string& name) {
    return "*[local-name()='" + name + "']";
}

class DumarinTest : public ::testing::Test {
protected:
    LoadedLibrary library_{"Dumarin"};
    // Must stay declared after library_: members are initialised in declaration order, and this
    // initialiser calls into library_.
    decltype(&ZELK_Dumarin) convert_ = library_.symbol<decltype(ZELK_Dumarin)>("ZELK_Dumarin");
    TempFolder folder_;

    // Returns what the library returns, the number of pictures or an error code. The table borrows
    // pointers from the strings in paths, which the caller keeps alive for the whole call.
    int32_t convert(const std::vector<std::string>& paths, const std::string& output,
                    int32_t options = 0) {
        std::vector<const char*> table;
        for (const std::string& p : paths) table.push_back(p.c_str());
        return convert_(table.data(), static_cast<int32_t>(table.size()), options, output.c_str());
    }
};

TEST_F(DumarinTest, ThreeImagesMakeACleanPackageWithThreePages) {
    const std::string portrait = folder_.file("portrait.jpg");
    const std::string landscape = folder_.file("landscape.jpg");
    const std::string png = folder_.file("portrait.png");
    // Two upright pictures around one sideways one (400 by 300), so the page orientation has to
    // change and change back within one document.
    writeImage(portrait, noiseImage(240, 320, 3, 1));
    writeImage(landscape, noiseImage(400, 300, 3, 2));
    writeImage(png, noiseImage(150, 200, 3, 3));
    // The program names the file ".doc"; the content is the package anyway.
    const std::string docx = folder_.file("DOC_20261216080000.doc");

    ASSERT_EQ(convert({portrait, landscape, png}, docx), 3);

    // unzip -t unpacks the entries and checks their CRCs, so it catches damaged data as well as a
    // broken directory.
    const CommandResult test = runCommand("unzip -t " + shellQuote(docx));
    EXPECT_EQ(test.exitCode, 0);
    EXPECT_NE(test.output.find("No errors detected"), std::string::npos) << test.output;
    // The comparison depends on order: the XML parts come first, then the media in input order.
    // Numbering runs on across formats, so the PNG is image3 and not image1, and a .jpg input is
    // stored under .jpeg.
    EXPECT_EQ(zipEntries(docx),
              (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                        "word/_rels/document.xml.rels", "word/media/image1.jpeg",
                                        "word/media/image2.jpeg", "word/media/image3.png"}));

    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                             "word/_rels/document.xml.rels"}) {
        SCOPED_TRACE(part);
        std::string escaped = part;
        if (escaped[0] == '[') escaped = "\\" + escaped;
        // The exit code of a pipeline is that of its last command, so this is xmllint's verdict on
        // whether the part is well formed.
        EXPECT_EQ(runCommand("unzip -p " + shellQuote(docx) + " " + shellQuote(escaped) +
                             " | xmllint --noout -")
                      .exitCode,
                  0);
    }

    const std::string doc = "word/document.xml";
    EXPECT_EQ(xpath(docx, doc, "count(//" + element("drawing") + ")"), "3");
    // A page break between pictures: the section ends in the first two
    // paragraphs, each next section starting on a new page.
    const std::string breaks = "//" + element("p") + "/" + element("pPr") + "/" + element("sectPr");
    // Three pages need two breaks: a section ends inside the paragraph of every picture but the
    // last.
    EXPECT_EQ(xpath(docx, doc, "count(" + breaks + ")"), "2");
    EXPECT_EQ(
        xpath(docx, doc,
              "count(" + breaks + "/" + element("type") + "[@*[local-name()='val']='nextPage'])"),
        "2");
    // The last section's properties stand directly under the body instead of in a paragraph, as
    // WordprocessingML requires.
    EXPECT_EQ(xpath(docx, doc, "count(//" + element("body") + "/" + element("sectPr") + ")"), "1");
    // An explicit break on top of the section breaks could add an empty page.
    EXPECT_EQ(xpath(docx, doc, "count(//" + element("br") + ")"), "0");

    // Media byte for byte, reached through the relationship of each drawing.
    const std::vector<std::string> inputs = {portrait, landscape, png};
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i]);
        // XPath positions start at 1.
        const std::string n = std::to_string(i + 1);
        // The parentheses matter: (//blip)[2] is the second blip of the document, while //blip[2]
        // would look for a second blip within one parent and find none here.
        const std::string id = xpath(
            docx, doc, "string((//" + element("blip") + ")[" + n + "]/@*[local-name()='embed'])");
        ASSERT_FALSE(id.empty());
        // Targets are relative to the folder of the part that owns the relationships, which is why
        // "word/" is put in front before the entry is read.
        const std::string target =
            xpath(docx, "word/_rels/document.xml.rels",
                  "string(//" + element("Relationship") + "[@Id='" + id + "']/@Target)");
        ASSERT_FALSE(target.empty());
        const std::string bytes = zipEntry(docx, "word/" + target);
        const std::vector<uint8_t> original = readBytes(inputs[i]);
        EXPECT_EQ(bytes, std::string(original.begin(), original.end()));
    }

    // Every media extension has its content type.
    EXPECT_EQ(xpath(docx, "[Content_Types].xml",
                    "string(//" + element("Default") + "[@Extension='jpeg']/@ContentType)"),
              "image/jpeg");
    EXPECT_EQ(xpath(docx, "[Content_Types].xml",
                    "string(//" + element("Default") + "[@Extension='png']/@ContentType)"),
              "image/png");
}

// One page shape in pixels. The name becomes the test's suffix, so it may hold only letters and
// digits.
struct PageRow {
    const char* name;
    int width;
    int height;
};

class DumarinPageTest : public DumarinTest, public ::testing::WithParamInterface<PageRow> {};

// The section's page and the picture's extent, against the fitting rule
// evaluated here in EMU: A4, a 10 mm margin, the aspect ratio kept.
TEST_P(DumarinPageTest, PictureExtentAndPageFollowTheFittingRule) {
    const PageRow& row = GetParam();
    const std::string input = folder_.file("input.png");
    writeImage(input, solidImage(row.width, row.height, cv::Scalar(0, 0, 255)));
    const std::string docx = folder_.file("out.docx");
    ASSERT_EQ(convert({input}, docx), 1);

    // Strictly wider than high: the 300 by 300 square stays on a portrait page, while 301 by 300
    // turns it.
    const bool landscape = row.width > row.height;
    // The 20 is the 10 mm margin on both sides. A portrait box is 190 by 277 mm, or 6840000 by
    // 9972000 EMU.
    const double boxW = ((landscape ? 297 : 210) - 20) * kEmuPerMm;
    const double boxH = ((landscape ? 210 : 297) - 20) * kEmuPerMm;
    // The tighter side decides. For 1000 by 200 on a landscape page the ratios are 9972 and 34200,
    // so the extent is 9972000 by 1994400. Small pictures are enlarged too: one pixel grows to a
    // square of 190 mm.
    const double scale = std::min(boxW / row.width, boxH / row.height);
    const std::string doc = "word/document.xml";
    const double cx = std::stod(xpath(docx, doc, "string(//" + element("extent") + "/@cx)"));
    const double cy = std::stod(xpath(docx, doc, "string(//" + element("extent") + "/@cy)"));
    // The converter rounds down to whole EMUs, so the extent may lie up to one below the exact
    // value.
    EXPECT_NEAR(cx, row.width * scale, 1.0);
    EXPECT_NEAR(cy, row.height * scale, 1.0);
    // No tolerance here: rounding up by a single EMU could push the picture out of the margin box.
    EXPECT_LE(cx, boxW);
    EXPECT_LE(cy, boxH);

    // Centred down the page: the space before the picture's paragraph puts
    // it halfway into the room the 10 mm top margin leaves.
    const double before = std::stod(
        xpath(docx, doc, "string(//" + element("spacing") + "/@*[local-name()='before'])"));
    // Paragraph spacing is given in twentieths of a point, 635 EMU each, and one such unit is
    // allowed for rounding. The 1000 by 200 picture leaves 6840000 - 1994400 = 4845600 EMU, half
    // of it above, which is about 3815 units.
    EXPECT_NEAR(before * 635, (boxH - row.height * scale) / 2, 635.0);
    const std::string pgMar =
        "//" + element("body") + "/" + element("sectPr") + "/" + element("pgMar");
    // 10 mm is 566.9 twentieths of a point, rounded to 567.
    EXPECT_EQ(xpath(docx, doc, "string(" + pgMar + "/@*[local-name()='top'])"), "567");

    const std::string pgSz =
        "//" + element("body") + "/" + element("sectPr") + "/" + element("pgSz");
    const int pageW = std::stoi(xpath(docx, doc, "string(" + pgSz + "/@*[local-name()='w'])"));
    const int pageH = std::stoi(xpath(docx, doc, "string(" + pgSz + "/@*[local-name()='h'])"));
    // A4 in twentieths of a point: 210 mm is 11906 and 297 mm is 16838. Landscape needs the two
    // swapped as well as the orient attribute checked below.
    EXPECT_EQ(pageW, landscape ? 16838 : 11906);
    EXPECT_EQ(pageH, landscape ? 11906 : 16838);
    EXPECT_EQ(xpath(docx, doc, "string(" + pgSz + "/@*[local-name()='orient'])"),
              landscape ? "landscape" : "");
}

// The shapes cover a fit bound by height, one bound by width, the tie between orientations and
// strong enlargement. A picture of exact A4 shape is bound by width, because equal margins leave a
// box narrower in proportion than the page.
INSTANTIATE_TEST_SUITE_P(Shapes, DumarinPageTest,
                         ::testing::Values(PageRow{"Tall", 100, 1000}, PageRow{"Wide", 1000, 200},
                                           PageRow{"Square", 300, 300},
                                           PageRow{"A4Shaped", 210, 297}, PageRow{"OnePixel", 1, 1},
                                           PageRow{"SlightlyLandscape", 301, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// The input and media extensions are separate because the package uses its own spelling: jpg
// becomes jpeg and tif becomes tiff.
struct MediaRow {
    const char* name;
    const char* extension;  // of the input file
    const char* mediaExtension;
    const char* contentType;
};

class DumarinMediaTest : public DumarinTest, public ::testing::WithParamInterface<MediaRow> {};

// Formats Word shows are stored as they stand; the picture is sized from
// the header.
TEST_P(DumarinMediaTest, StoredByteForByteWithItsContentType) {
    const MediaRow& row = GetParam();
    const std::string input = folder_.file(std::string("input.") + row.extension);
    if (std::string(row.extension) == "gif") {
        writeBytes(input, solidGif(23, 37));
    } else {
        writeImage(input, noiseImage(23, 37, 3, 5));
    }
    const std::string docx = folder_.file("out.docx");
    ASSERT_EQ(convert({input}, docx), 1);
    const std::string media = std::string("word/media/image1.") + row.mediaExtension;
    const std::vector<uint8_t> original = readBytes(input);
    // Compares the unpacked entry, so the test also holds for TIFF, which the converter deflates
    // inside the archive.
    EXPECT_EQ(zipEntry(docx, media), std::string(original.begin(), original.end()));
    EXPECT_EQ(xpath(docx, "[Content_Types].xml",
                    std::string("string(//") + element("Default") + "[@Extension='" +
                        row.mediaExtension + "']/@ContentType)"),
              row.contentType);
    const double cx =
        std::stod(xpath(docx, "word/document.xml", "string(//" + element("extent") + "/@cx)"));
    const double cy =
        std::stod(xpath(docx, "word/document.xml", "string(//" + element("extent") + "/@cy)"));
    // At 23 by 37 the height decides: cy is 9972000 and cx is 6198810.8 rounded down. That shifts
    // the ratio by less than 1e-7, well within the tolerance.
    EXPECT_NEAR(cx / cy, 23.0 / 37.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Formats, DumarinMediaTest,
                         ::testing::Values(MediaRow{"Jpeg", "jpg", "jpeg", "image/jpeg"},
                                           MediaRow{"Png", "png", "png", "image/png"},
                                           MediaRow{"Gif", "gif", "gif", "image/gif"},
                                           MediaRow{"Tiff", "tif", "tiff", "image/tiff"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PngRow {
    const char* name;
    const char* extension;  // of the input file
};

class DumarinPngTest : public DumarinTest, public ::testing::WithParamInterface<PngRow> {};

// A format Word does not show, and BMP (raw pixels), become a PNG with the
// same pixels; the package is smaller than the BMP it was made from.
TEST_P(DumarinPngTest, StoredAsLosslessPng) {
    const PngRow& row = GetParam();
    const std::string input = folder_.file(std::string("input.") + row.extension);
    // A page-like picture: smooth shading under a few lines of dark marks.
    cv::Mat source(300, 200, CV_8UC3);
    // Marks fill three rows out of twenty, broken into dashes by the modulo 11 test. The shade
    // runs from 200 to 224, since x + y is at most 498, so it cannot overflow a byte.
    for (int y = 0; y < source.rows; ++y) {
        for (int x = 0; x < source.cols; ++x) {
            const bool mark = (y % 20) < 3 && (x * 7 + y) % 11 < 6;
            const auto shade = static_cast<uint8_t>(200 + (x + y) / 20);
            source.at<cv::Vec3b>(y, x) =
                mark ? cv::Vec3b(20, 30, 40)
                     : cv::Vec3b(shade, shade, static_cast<uint8_t>(shade - 10));
        }
    }
    writeImage(input, source);
    const std::string docx = folder_.file("out.docx");
    ASSERT_EQ(convert({input}, docx), 1);
    // Media are added after the XML parts, so with a single picture the last entry is its image.
    EXPECT_EQ(zipEntries(docx).back(), "word/media/image1.png");
    EXPECT_EQ(xpath(docx, "[Content_Types].xml",
                    "string(//" + element("Default") + "[@Extension='png']/@ContentType)"),
              "image/png");
    const std::string png = zipEntry(docx, "word/media/image1.png");
    const cv::Mat back =
        cv::imdecode(std::vector<uint8_t>(png.begin(), png.end()), cv::IMREAD_UNCHANGED);
    // Must stop the test on a mismatch, because cv::norm throws when the sizes differ.
    ASSERT_EQ(back.size(), source.size());
    // NORM_INF is the largest difference of any sample, so zero means that all pixels are
    // identical.
    EXPECT_EQ(cv::norm(back, source, cv::NORM_INF), 0.0);
    if (std::string(row.extension) == "bmp") {
        // The BMP holds 200 * 300 * 3 = 180000 bytes of pixels; the package has to stay below that
        // file's size with its XML parts included.
        EXPECT_LT(std::filesystem::file_size(docx), std::filesystem::file_size(input));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DumarinPngTest,
                         ::testing::Values(PngRow{"Ppm", "ppm"}, PngRow{"Bmp", "bmp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DumarinTest, OptionsOtherThanZeroAreRefused) {
    const std::string input = folder_.file("input.jpg");
    writeImage(input, noiseImage(10, 10, 3, 1));
    const std::string docx = folder_.file("out.doc");
    // 0x100 has an empty low byte, so it would slip past a check that looked at that byte alone;
    // -1 covers negative values.
    for (int32_t options : {1, -1, 0x100}) {
        EXPECT_EQ(convert({input}, docx, options), ZELK_CONVERT_BAD_ARGUMENT);
    }
    // The refusal comes before the output is opened, so the folder holds nothing but the input.
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"input.jpg"});
}

TEST_F(DumarinTest, LongListsLongPathsAndUtf8Names) {
    std::string deep = folder_.path();
    // Six folder names of 100 characters give 606 with their slashes, while each name stays within
    // the usual 255 byte limit for one component.
    for (int i = 0; i < 6; ++i) deep += "/" + std::string(100, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    const std::string first = deep + "/图像 ü 'quoted'.jpg";
    ASSERT_GT(first.size(), 600u);
    writeImage(first, noiseImage(8, 6, 3, 1));
    // The same file 600 times: duplicates are not merged, so every occurrence gets its own page
    // and its own media entry.
    const std::vector<std::string> paths(600, first);
    const std::string docx = deep + "/导出 文档.doc";

    ASSERT_EQ(convert(paths, docx), 600);
    EXPECT_EQ(runCommand("unzip -tq " + shellQuote(docx)).exitCode, 0);
    EXPECT_EQ(xpath(docx, "word/document.xml", "count(//" + element("drawing") + ")"), "600");
    // Four XML parts plus one media entry per path.
    EXPECT_EQ(zipEntries(docx).size(), 4u + 600u);
}

}  // namespace
}  // namespace vellora::testing

namespace vellora::testing {
namespace {

// A JPEG libjpeg reads only with a warning (stray bytes before a segment,
// which also hide the size from the header) is stored as the pixels it
// decodes to, losslessly, sized from them.
TEST_F(DumarinTest, JpegWithStrayBytesIsStoredAsItsDecodedPixels) {
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(cv::imencode(".jpg", noiseImage(60, 20, 3, 8), jpeg));
    // After the first segment (SOI, then marker, length and payload).
    const size_t afterFirstSegment = 4 + ((size_t{jpeg[4]} << 8) | jpeg[5]);
    // The segment length counts its own two bytes but not the SOI and the marker, hence the 4:
    // with length bytes 0x00 0x10 the segment ends at 4 + 16 = 20. Neither inserted byte is 0xFF,
    // so they cannot be taken for a marker.
    jpeg.insert(jpeg.begin() + static_cast<long>(afterFirstSegment), {0x00, 0x42});
    const std::string input = folder_.file("stray.jpg");
    writeBytes(input, jpeg);
    const std::string docx = folder_.file("out.docx");

    // OpenCV's own decoding of the damaged file is the reference for the pixels in the package.
    const cv::Mat decoded = cv::imread(input, cv::IMREAD_COLOR);
    ASSERT_FALSE(decoded.empty());

    ASSERT_EQ(convert({input}, docx), 1);
    // The media name follows what is stored, not the input's extension: a .jpg goes in as a PNG
    // here.
    EXPECT_EQ(zipEntries(docx).back(), "word/media/image1.png");
    const std::string png = zipEntry(docx, "word/media/image1.png");
    const cv::Mat back =
        cv::imdecode(std::vector<uint8_t>(png.begin(), png.end()), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(back.size(), decoded.size());
    // Exact equality is fair because PNG loses nothing; a second JPEG encoding would already
    // differ.
    EXPECT_EQ(cv::norm(back, decoded, cv::NORM_INF), 0.0);
    const double cx =
        std::stod(xpath(docx, "word/document.xml", "string(//" + element("extent") + "/@cx)"));
    const double cy =
        std::stod(xpath(docx, "word/document.xml", "string(//" + element("extent") + "/@cy)"));
    // 60 by 20 pixels fill the landscape width: 9972000 by 3324000 EMU, a ratio of exactly 3.
    EXPECT_NEAR(cx / cy, 3.0, 1e-6);
}

}  // namespace
}  // namespace vellora::testing
