// The Word conversion: every picture is sized from its header (decoded only
// when the header does not tell), then the package is written by libzip,
// which copies the image files into it as they stand when it closes.
#include "word_conversion.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <set>

#include "atomic_file.h"
#include "conversion_failure.h"
#include "file_bytes.h"
#include "image_decode.h"
#include "image_probe.h"
#include "page_fit.h"
#include "word_package_xml.h"
#include "zip_output.h"

namespace vellora::outside {
namespace {

constexpr double kA4ShortMillimetres = 210.0;
constexpr double kA4LongMillimetres = 297.0;

// One picture to store: either a file copied byte for byte, or PNG bytes
// made from a format Word does not show.
struct Medium {
    std::string sourcePath;
    std::vector<uint8_t> encoded;
    ImageFormat format = ImageFormat::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
};

Medium prepareMedium(const std::string& path) {
    const std::optional<ImageInfo> info = probeImageFile(path);
    if (!info) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    Medium medium;
    medium.sourcePath = path;
    medium.format = info->format;
    medium.width = info->width;
    medium.height = info->height;
    if (info->format != ImageFormat::Unknown && info->sizeKnown()) return medium;

    // The header did not give the size, or Word cannot show the format:
    // decoding tells the size and whether the file is an image at all.
    if (!decoderAvailable(path)) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    const FileBytes bytes = readFileBytes(path);
    const cv::Mat image = decodeImage8(bytes.data.get(), bytes.size);
    medium.width = static_cast<uint32_t>(image.cols);
    medium.height = static_cast<uint32_t>(image.rows);
    if (info->format == ImageFormat::Unknown) {
        try {
            if (!cv::imencode(".png", image, medium.encoded)) {
                failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
            }
        } catch (const cv::Exception&) {
            failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
        }
        medium.format = ImageFormat::Png;
        medium.sourcePath.clear();
    }
    return medium;
}

WordPicture placePicture(const Medium& medium, size_t index) {
    const PagePlacement placement =
        fitOnPage(medium.width, medium.height, kA4ShortMillimetres * kEmuPerMillimetre,
                  kA4LongMillimetres * kEmuPerMillimetre, kMarginMillimetres * kEmuPerMillimetre);
    WordPicture picture;
    picture.mediaName = "image" + std::to_string(index + 1) + "." + formatExtension(medium.format);
    // Whole EMUs, rounded down so the picture stays inside the margin box.
    picture.width = std::max<int64_t>(1, static_cast<int64_t>(std::floor(placement.width)));
    picture.height = std::max<int64_t>(1, static_cast<int64_t>(std::floor(placement.height)));
    picture.top =
        static_cast<int64_t>(std::floor(placement.y - kMarginMillimetres * kEmuPerMillimetre));
    picture.landscape = placement.landscape;
    return picture;
}

struct ArchiveDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Adds a part; the data must stay alive until the archive is closed.
void addPart(zip_t* archive, const std::string& name, const void* data, size_t size,
             bool compress) {
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    if (source == nullptr) failWith(ZELK_CONVERT_WRITE_FAILED);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
}

void addFilePart(zip_t* archive, const std::string& name, const std::string& path, bool compress) {
    // Read when the archive closes, a buffer at a time.
    zip_source_t* source = zip_source_file(archive, path.c_str(), 0, -1);
    if (source == nullptr) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
}

// Already compressed formats are stored; BMP and TIFF are often raw pixels.
bool worthCompressing(ImageFormat format) {
    return format == ImageFormat::Bmp || format == ImageFormat::Tiff;
}

}  // namespace

int32_t convertImagesToWord(const std::vector<std::string>& paths, const std::string& outputPath) {
    std::vector<Medium> media;
    media.reserve(paths.size());
    for (const std::string& path : paths) media.push_back(prepareMedium(path));

    std::vector<WordPicture> pictures;
    std::set<std::string> extensions;
    for (size_t i = 0; i < media.size(); ++i) {
        pictures.push_back(placePicture(media[i], i));
        extensions.insert(formatExtension(media[i].format));
    }
    const std::string contentTypes = contentTypesXml(extensions);
    const std::string packageRelationships = packageRelationshipsXml();
    const std::string document = documentXml(pictures);
    const std::string documentRelationships = documentRelationshipsXml(pictures);

    AtomicFile file(outputPath);
    ZipOutput output(file);
    zip_source_t* sink = createZipOutputSource(output);
    if (sink == nullptr) failWith(ZELK_CONVERT_WRITE_FAILED);
    zip_error_t openError;
    zip_error_init(&openError);
    std::unique_ptr<zip_t, ArchiveDiscarder> archive(
        zip_open_from_source(sink, ZIP_CREATE | ZIP_TRUNCATE, &openError));
    zip_error_fini(&openError);
    if (!archive) {
        zip_source_free(sink);
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }

    addPart(archive.get(), "[Content_Types].xml", contentTypes.data(), contentTypes.size(), true);
    addPart(archive.get(), "_rels/.rels", packageRelationships.data(), packageRelationships.size(),
            true);
    addPart(archive.get(), "word/document.xml", document.data(), document.size(), true);
    addPart(archive.get(), "word/_rels/document.xml.rels", documentRelationships.data(),
            documentRelationships.size(), true);
    for (size_t i = 0; i < media.size(); ++i) {
        const std::string name = "word/media/" + pictures[i].mediaName;
        if (media[i].sourcePath.empty()) {
            addPart(archive.get(), name, media[i].encoded.data(), media[i].encoded.size(), false);
        } else {
            addFilePart(archive.get(), name, media[i].sourcePath,
                        worthCompressing(media[i].format));
        }
    }

    if (zip_close(archive.get()) != 0) {
        // An image that vanished or shrank since it was probed shows as a
        // read error; anything else is the output's.
        const int error = zip_error_code_zip(zip_get_error(archive.get()));
        const bool inputFault =
            !file.failed() && (error == ZIP_ER_OPEN || error == ZIP_ER_READ ||
                               error == ZIP_ER_NOENT || error == ZIP_ER_CHANGED);
        failWith(inputFault ? ZELK_CONVERT_UNREADABLE_IMAGE : ZELK_CONVERT_WRITE_FAILED);
    }
    archive.release();  // zip_close freed it
    file.commit();
    return static_cast<int32_t>(paths.size());
}

}  // namespace vellora::outside
