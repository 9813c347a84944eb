// JPEG photos in both documents, through the built libraries: pictures with
// an EXIF orientation stand as every viewer shows them, Adobe CMYK files keep
// their colours, damaged files go in as the pixels they decode to, and files
// that do not decode at all are refused.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <regex>

#include "conversion_fixtures.h"
#include "document_conversion.h"
#include "document_tools.h"
#include "jpeg_fixtures.h"

namespace vellora::testing {
namespace {

// What a reader of the document gets for its one picture.
struct Outcome {
    bool landscapePage = false;
    // The picture as shown: the rendered page cut to the picture (PDF), or
    // the stored medium decoded (Word, which shows it as it stands).
    cv::Mat shown;
    // The picture's width / height on the page.
    double shownAspect = 0;
    // How it is stored: "jpeg" (DCT data) or "lossless"; its components and
    // pixel size, and the decoded stored pixels.
    std::string storage;
    int components = 0;
    cv::Size storedSize;
    cv::Mat stored;
    // Word: a reader applying the medium's EXIF orientation shows the same
    // (no orientation left to turn the picture a second time).
    bool sameWithExifApplied = true;
    // Word: every local header of the package is plain zip (no ZIP64 fields,
    // which not every Word reads).
    bool plainZip = true;
};

// Walks the local file headers: version needed at most 2.0, no extra field.
bool onlyPlainZipHeaders(const std::vector<uint8_t>& zip) {
    size_t headers = 0;
    for (size_t i = 0; i + 30 <= zip.size(); ++i) {
        if (zip[i] != 'P' || zip[i + 1] != 'K' || zip[i + 2] != 3 || zip[i + 3] != 4) continue;
        const int versionNeeded = zip[i + 4] | (zip[i + 5] << 8);
        const int extraLength = zip[i + 28] | (zip[i + 29] << 8);
        if (versionNeeded > 20 || extraLength != 0) return false;
        ++headers;
    }
    return headers > 0;
}

cv::Mat pictureOnPage(const cv::Mat& page) {
    cv::Mat notWhite;
    cv::inRange(page, cv::Scalar(235, 235, 235), cv::Scalar(255, 255, 255), notWhite);
    cv::bitwise_not(notWhite, notWhite);
    const cv::Rect box = cv::boundingRect(notWhite);
    if (box.area() == 0) return {};
    // One pixel in from each edge: the edges are blended with the paper.
    return page(box + cv::Point(1, 1) - cv::Size(2, 2)).clone();
}

Outcome readPdf(const std::string& pdf, const TempFolder& folder) {
    Outcome o;
    const std::vector<PdfPage> pages = pdfPages(pdf);
    const std::vector<PdfImage> images = pdfImages(pdf);
    if (pages.size() != 1 || images.size() != 1) return o;
    o.landscapePage = pages[0].width > pages[0].height;
    o.storage = images[0].encoding == "jpeg" ? "jpeg" : "lossless";
    o.components = images[0].components;
    o.storedSize = cv::Size(images[0].width, images[0].height);

    const std::string page = folder.file("page");
    runCommand("pdftoppm -r 40 -png -singlefile " + shellQuote(pdf) + " " + shellQuote(page));
    o.shown = pictureOnPage(cv::imread(page + ".png", cv::IMREAD_COLOR));
    if (!o.shown.empty()) o.shownAspect = static_cast<double>(o.shown.cols) / o.shown.rows;

    const std::string extracted = folder.file("extracted");
    runCommand("pdfimages -png " + shellQuote(pdf) + " " + shellQuote(extracted));
    o.stored = cv::imread(extracted + "-000.png", cv::IMREAD_COLOR);
    return o;
}

Outcome readDocx(const std::string& docx) {
    Outcome o;
    const std::string document = zipEntry(docx, "word/document.xml");
    o.landscapePage = document.find("w:orient=\"landscape\"") != std::string::npos;
    std::smatch extent;
    if (std::regex_search(document, extent, std::regex("<wp:extent cx=\"(\\d+)\" cy=\"(\\d+)\""))) {
        o.shownAspect = std::stod(extent[1]) / std::stod(extent[2]);
    }
    std::string mediaName;
    for (const std::string& entry : zipEntries(docx)) {
        if (entry.rfind("word/media/", 0) == 0) mediaName = entry;
    }
    const std::string medium = zipEntry(docx, mediaName);
    const std::vector<uint8_t> bytes(medium.begin(), medium.end());
    if (mediaName.size() > 5 && mediaName.substr(mediaName.size() - 5) == ".jpeg") {
        o.storage = "jpeg";
        o.components = frameComponents(medium);
    } else if (mediaName.size() > 4 && mediaName.substr(mediaName.size() - 4) == ".png") {
        o.storage = "lossless";
        o.components = 3;
    }
    // Word shows the medium as it stands: read it without any EXIF turn, and
    // see whether a reader that does apply EXIF sees the same.
    o.shown = cv::imdecode(bytes, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    const cv::Mat turnedByExif = cv::imdecode(bytes, cv::IMREAD_COLOR);
    o.sameWithExifApplied = !o.shown.empty() && turnedByExif.size() == o.shown.size() &&
                            cv::norm(turnedByExif, o.shown, cv::NORM_INF) == 0;
    o.stored = o.shown;
    o.storedSize = o.shown.size();
    o.plainZip = onlyPlainZipHeaders(readBytes(docx));
    return o;
}

// Runs one converter on one JPEG and reads back what a reader gets.
class JpegDocumentTest : public ::testing::Test {
protected:
    void use(const std::string& library) {
        pdf_ = library == "Carvelle";
        converter_ = pdf_ ? pdfConverter(carvelle_) : wordConverter(dumarin_);
    }

    // result_ holds the converter's result; the outcome is empty unless 1.
    Outcome convertOne(const std::vector<uint8_t>& jpeg) {
        // Fresh names per call: an existing output is never replaced.
        const std::string name = std::to_string(++calls_);
        const std::string input = folder_.file(name + ".jpg");
        writeBytes(input, jpeg);
        output_ = folder_.file(name + (pdf_ ? ".pdf" : ".docx"));
        result_ = converter_.convert({input}, output_);
        if (result_ != 1) return {};
        return pdf_ ? readPdf(output_, folder_) : readDocx(output_);
    }

    LoadedLibrary carvelle_{"Carvelle"};
    LoadedLibrary dumarin_{"Dumarin"};
    Converter converter_;
    TempFolder folder_;
    bool pdf_ = false;
    int calls_ = 0;
    std::string output_;
    int32_t result_ = 0;
};

class JpegPicturesTest : public JpegDocumentTest,
                         public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override { use(GetParam()); }
};

struct OrientationRow {
    const char* name;
    int orientation;
    bool bigEndian;
    int width;  // of the upright picture
    int height;
    bool asLong = false;
};

class JpegOrientationTest
    : public JpegDocumentTest,
      public ::testing::WithParamInterface<std::tuple<std::string, OrientationRow>> {
protected:
    void SetUp() override { use(std::get<0>(GetParam())); }
};

// A camera stores the sensor's rows and says in EXIF how to turn them; the
// picture on the page must stand as viewers show it, the page turned to the
// upright shape. Sizes of whole blocks and odd sizes, both byte orders.
TEST_P(JpegOrientationTest, PictureStandsAsViewersShowIt) {
    const OrientationRow& row = std::get<1>(GetParam());
    const cv::Mat upright = quadrantPicture(row.width, row.height);
    const cv::Mat stored = storedForOrientation(upright, row.orientation);
    const Outcome o = convertOne(withExifBlock(
        encodeJpeg(stored), orientationTiff(row.orientation, row.bigEndian, row.asLong)));
    ASSERT_EQ(result_, 1);

    std::string why;
    EXPECT_TRUE(showsQuadrants(o.shown, 40, why)) << why;
    EXPECT_TRUE(o.sameWithExifApplied);
    EXPECT_TRUE(o.plainZip);
    EXPECT_EQ(o.landscapePage, row.width > row.height);
    EXPECT_NEAR(o.shownAspect, static_cast<double>(row.width) / row.height, 0.05);
    EXPECT_EQ(o.storage, "jpeg");
    if (pdf_) {
        // The file's own DCT data, turned on the page rather than re-encoded.
        EXPECT_EQ(o.storedSize, stored.size());
    } else {
        EXPECT_EQ(o.storedSize, upright.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothLibraries, JpegOrientationTest,
    ::testing::Combine(
        ::testing::Values("Carvelle", "Dumarin"),
        ::testing::Values(OrientationRow{"Upright", 1, false, 64, 48},
                          OrientationRow{"Mirrored", 2, false, 64, 48},
                          OrientationRow{"UpsideDown", 3, true, 64, 48},
                          OrientationRow{"MirroredUpsideDown", 4, false, 64, 48},
                          OrientationRow{"Transposed", 5, false, 64, 48},
                          OrientationRow{"TurnedClockwise", 6, false, 64, 48},
                          OrientationRow{"TurnedClockwiseBigEndian", 6, true, 48, 64},
                          OrientationRow{"Transversed", 7, true, 64, 48},
                          OrientationRow{"TurnedCounterClockwise", 8, false, 48, 64},
                          OrientationRow{"TurnedClockwiseAsLong", 6, true, 48, 64, true},
                          OrientationRow{"UpsideDownAsLong", 3, false, 64, 48, true},
                          OrientationRow{"TurnedClockwiseOddSize", 6, false, 70, 38},
                          OrientationRow{"TransversedOddSize", 7, false, 38, 70})),
    [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

// EXIF blocks that are cut short, point outside themselves or hold no valid
// orientation: read safely, the picture left as stored. (Lenient readers
// may still turn a stored file for some of these; no reading is common to
// all of them.)
TEST_P(JpegPicturesTest, BrokenExifBlocksLeaveThePictureAsStored) {
    const std::vector<uint8_t> plain = encodeJpeg(quadrantPicture(64, 48));
    std::vector<uint8_t> valid = orientationTiff(6, false);
    auto edited = [&valid](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> t = valid;
        std::copy(bytes.begin(), bytes.end(), t.begin() + static_cast<long>(at));
        return t;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> tiff;
    } rows[] = {
        {"no byte order", edited(0, {'X', 'X'})},
        {"wrong magic", edited(2, {43, 0})},
        {"IFD past the end", edited(4, {0xF0, 0xFF, 0, 0})},
        {"IFD inside the header", edited(4, {2, 0, 0, 0})},
        {"more entries than bytes",
         [&] {
             std::vector<uint8_t> t = edited(8, {0xFF, 0xFF});
             t.resize(10 + 12 + 6);  // the orientation entry half there
             return t;
         }()},
        {"orientation as ASCII", edited(10 + 12 + 2, {2, 0})},
        {"orientation as RATIONAL", edited(10 + 12 + 2, {5, 0})},
        {"orientation count 0", edited(10 + 12 + 4, {0, 0, 0, 0})},
        {"orientation count 3", edited(10 + 12 + 4, {3, 0, 0, 0})},
        {"orientation 0", edited(10 + 12 + 8, {0, 0})},
        {"orientation 9", edited(10 + 12 + 8, {9, 0})},
        {"cut inside the entry", std::vector<uint8_t>(valid.begin(), valid.begin() + 30)},
        {"cut inside the header", std::vector<uint8_t>(valid.begin(), valid.begin() + 5)},
        {"empty", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome o = convertOne(withExifBlock(plain, row.tiff));
        ASSERT_EQ(result_, 1);
        std::string why;
        EXPECT_TRUE(showsQuadrants(o.shown, 40, why)) << why;
        EXPECT_TRUE(o.landscapePage);
    }
}

// Adobe CMYK files store inverted values; shown without that in mind,
// magenta turns green and white black. Both documents get RGB pictures with
// the colours viewers show, whatever the EXIF orientation.
TEST_P(JpegPicturesTest, AdobeCmykKeepsItsColours) {
    for (const int orientation : {1, 6}) {
        SCOPED_TRACE(orientation);
        const cv::Mat upright = quadrantPicture(64, 48);
        std::vector<uint8_t> jpeg = adobeCmykJpeg(storedForOrientation(upright, orientation));
        if (orientation != 1) jpeg = withExifBlock(jpeg, orientationTiff(orientation, true));
        const Outcome o = convertOne(jpeg);
        ASSERT_EQ(result_, 1);
        std::string why;
        EXPECT_TRUE(showsQuadrants(o.shown, 40, why)) << why;
        EXPECT_TRUE(o.sameWithExifApplied);
        EXPECT_TRUE(o.plainZip);
        EXPECT_TRUE(o.landscapePage);
        EXPECT_EQ(o.storage, "jpeg");
        EXPECT_EQ(o.components, 3);
    }
}

// A sampling layout TurboJPEG cannot name is still a clean JPEG: the PDF
// takes it as it stands, Word too, and a turned one is turned (re-encoded,
// since its blocks cannot be moved as they are).
TEST_P(JpegPicturesTest, UnusualSamplingIsAnOrdinaryJpeg) {
    for (const int orientation : {1, 8}) {
        SCOPED_TRACE(orientation);
        const cv::Mat upright = quadrantPicture(64, 48);
        std::vector<uint8_t> jpeg = unusualSamplingJpeg(storedForOrientation(upright, orientation));
        if (orientation != 1) jpeg = withExifBlock(jpeg, orientationTiff(orientation, false));
        const Outcome o = convertOne(jpeg);
        ASSERT_EQ(result_, 1);
        std::string why;
        EXPECT_TRUE(showsQuadrants(o.shown, 40, why)) << why;
        EXPECT_TRUE(o.sameWithExifApplied);
        EXPECT_TRUE(o.landscapePage);
        EXPECT_EQ(o.storage, "jpeg");
        if (pdf_ || orientation == 1) {
            if (pdf_) {
                const std::string prefix = folder_.file("as-embedded");
                runCommand("pdfimages -j " + shellQuote(output_) + " " + shellQuote(prefix));
                EXPECT_EQ(readBytes(prefix + "-000.jpg"), jpeg);
            } else {
                const std::string medium = zipEntry(output_, "word/media/image1.jpeg");
                EXPECT_EQ(std::vector<uint8_t>(medium.begin(), medium.end()), jpeg);
            }
        }
    }
}

struct DamageRow {
    const char* name;
    bool progressive;
    int orientation;
    double keptScan;  // share of the entropy-coded data kept
};

class JpegDamageTest : public JpegDocumentTest,
                       public ::testing::WithParamInterface<std::tuple<std::string, DamageRow>> {
protected:
    void SetUp() override { use(std::get<0>(GetParam())); }
};

// A file cut short decodes with a warning and grey where data is missing.
// Readers differ on such DCT data (some drop the picture), so the document
// holds the decoded pixels themselves, losslessly - upright.
TEST_P(JpegDamageTest, CutFileGoesInAsItsDecodedPixels) {
    const DamageRow& row = std::get<1>(GetParam());
    const cv::Mat stored = storedForOrientation(noiseImage(80, 56, 3, 3), row.orientation);
    std::vector<uint8_t> jpeg =
        encodeJpeg(stored, 90, {cv::IMWRITE_JPEG_PROGRESSIVE, row.progressive ? 1 : 0});
    if (row.orientation != 1) jpeg = withExifBlock(jpeg, orientationTiff(row.orientation, false));
    const size_t scan = scanDataStart(jpeg);
    ASSERT_GT(scan, 0u);
    jpeg.resize(scan + static_cast<size_t>((jpeg.size() - scan) * row.keptScan));
    // libjpeg's reading of the cut file (grey where data is missing), upright.
    const cv::Mat decoded = uprightFromStored(decodeLeniently(jpeg), row.orientation);
    ASSERT_FALSE(decoded.empty());

    const Outcome o = convertOne(jpeg);
    ASSERT_EQ(result_, 1);
    EXPECT_EQ(o.storage, "lossless");
    ASSERT_EQ(o.stored.size(), decoded.size());
    EXPECT_EQ(cv::norm(o.stored, decoded, cv::NORM_INF), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    BothLibraries, JpegDamageTest,
    ::testing::Combine(::testing::Values("Carvelle", "Dumarin"),
                       ::testing::Values(DamageRow{"BaselineHalf", false, 1, 0.5},
                                         DamageRow{"ProgressiveHalf", true, 1, 0.5},
                                         DamageRow{"BaselineNoEnd", false, 1, 0.98},
                                         DamageRow{"TurnedBaselineHalf", false, 6, 0.5})),
    [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

// Files libjpeg cannot decode at all are refused before anything is written.
TEST_P(JpegPicturesTest, UndecodableJpegIsRefused) {
    const std::vector<uint8_t> good = encodeJpeg(quadrantPicture(64, 48));
    const size_t scan = scanDataStart(good);
    ASSERT_GT(scan, 0u);
    std::vector<uint8_t> badTable = good;
    // The first DHT's counts: 16 codes of every length, more than it holds.
    for (size_t i = 2; i + 4 < badTable.size(); ++i) {
        if (badTable[i] == 0xFF && badTable[i + 1] == 0xC4) {
            std::fill(badTable.begin() + static_cast<long>(i + 5),
                      badTable.begin() + static_cast<long>(i + 21), 0xFF);
            break;
        }
    }
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"cut before the scan", std::vector<uint8_t>(good.begin(), good.begin() + scan - 20)},
        {"cut inside the tables", std::vector<uint8_t>(good.begin(), good.begin() + 200)},
        {"broken Huffman table", badTable},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        convertOne(row.bytes);
        EXPECT_EQ(result_, ZELK_CONVERT_UNREADABLE_IMAGE);
        EXPECT_FALSE(exists(output_));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, JpegPicturesTest, ::testing::Values("Carvelle", "Dumarin"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vellora::testing
