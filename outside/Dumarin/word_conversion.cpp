// The Word conversion: every picture is sized from its header (decoded only
// when the header does not tell; JPEG files are always decoded once, to know
// whether they can be stored as they stand), then the package is written by
// libzip, which copies the image files into it, or has the reworked JPEGs
// made, when it closes.
#include "word_conversion.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <optional>
#include <set>

#include "atomic_file.h"
#include "conversion_failure.h"
#include "file_bytes.h"
#include "image_decode.h"
#include "image_probe.h"
#include "jpeg_image.h"
#include "page_fit.h"
#include "word_package_xml.h"
#include "zip_output.h"

namespace vellora::outside {
namespace {

constexpr double kA4ShortMillimetres = 210.0;
constexpr double kA4LongMillimetres = 297.0;

// What becomes of a JPEG file before it goes into the package.
enum class Rework {
    None,          // stored as it stands
    TurnUpright,   // clean, with an EXIF orientation: turned losslessly when
                   // its blocks allow, else re-encoded from upright pixels
    ConvertCmyk,   // clean CMYK: converted to RGB and re-encoded (Word shows
                   // CMYK JPEGs wrongly or not at all)
    DecodedPixels  // read only with warnings: the pixels libjpeg made of it,
                   // stored losslessly as PNG
};

// A reworked JPEG, made when libzip reads it while the archive is written,
// so that only one decoded picture is held at a time. Called from C inside
// libzip: nothing thrown gets out.
struct ReworkedJpeg {
    std::string path;
    Rework rework = Rework::None;
    // The upright size the document was laid out for.
    uint32_t width = 0;
    uint32_t height = 0;

    std::vector<uint8_t> bytes;
    bool held = false;  // bytes made and not yet released
    size_t offset = 0;
    std::optional<size_t> size;  // known once made
    int32_t failure = 0;         // the conversion's code when making failed
    zip_error_t error;

    ReworkedJpeg() { zip_error_init(&error); }
    ~ReworkedJpeg() { zip_error_fini(&error); }
    ReworkedJpeg(const ReworkedJpeg&) = delete;
    ReworkedJpeg& operator=(const ReworkedJpeg&) = delete;

    // Makes the bytes unless held; false (the error set) when that fails.
    bool ensureMade() noexcept {
        if (held) return true;
        try {
            make();
            held = true;
            size = bytes.size();
            return true;
        } catch (const ConversionFailure& f) {
            failure = f.code();
        } catch (...) {
            failure = ZELK_CONVERT_WRITE_FAILED;
        }
        bytes = {};
        zip_error_set(&error, ZIP_ER_READ, 0);
        return false;
    }

    void make() {
        const FileBytes file = readFileBytes(path);
        const JpegAssessment jpeg = assessJpeg(file.data.get(), file.size);
        // The file changed since the document was laid out.
        if (jpeg.uprightWidth() != width || jpeg.uprightHeight() != height) {
            failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
        }
        if (rework == Rework::TurnUpright) {
            std::optional<std::vector<uint8_t>> turned =
                turnJpegLosslessly(file.data.get(), file.size, jpeg);
            if (turned) {
                bytes = std::move(*turned);
                return;
            }
        }
        const cv::Mat upright = decodeUprightJpeg(file.data.get(), file.size, jpeg);
        if (rework != Rework::DecodedPixels) {
            bytes = encodeJpeg(upright, kReencodeQuality);
            return;
        }
        try {
            if (!cv::imencode(".png", upright, bytes)) failWith(ZELK_CONVERT_WRITE_FAILED);
        } catch (const cv::Exception&) {
            failWith(ZELK_CONVERT_WRITE_FAILED);
        }
    }
};

zip_int64_t reworkedJpegCallback(void* state, void* data, zip_uint64_t length,
                                 zip_source_cmd_t command) {
    auto& jpeg = *static_cast<ReworkedJpeg*>(state);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_OPEN:
            if (!jpeg.ensureMade()) return -1;
            jpeg.offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const size_t n = std::min<size_t>(length, jpeg.bytes.size() - jpeg.offset);
            if (n > 0) std::memcpy(data, jpeg.bytes.data() + jpeg.offset, n);
            jpeg.offset += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
            jpeg.bytes = {};
            jpeg.held = false;
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &jpeg.error);
            if (st == nullptr) return -1;
            // libzip asks for the size right before it opens the entry; with
            // the size unknown it would give the entry ZIP64 fields, which not
            // every Word reads. So the picture is made here already.
            if (!jpeg.size && !jpeg.ensureMade()) return -1;
            zip_stat_init(st);
            st->size = *jpeg.size;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&jpeg.error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;  // the state belongs to the conversion
        default:
            zip_error_set(&jpeg.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// One picture to store: a file copied byte for byte, PNG bytes made from a
// format Word does not show, or a JPEG reworked while the archive is written.
struct Medium {
    std::string sourcePath;
    std::vector<uint8_t> encoded;
    std::unique_ptr<ReworkedJpeg> reworked;
    ImageFormat format = ImageFormat::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
};

// JPEG files are decoded once here: a file libjpeg cannot read at all is
// refused before anything is written, and the rest is sized upright.
Medium prepareJpeg(const std::string& path) {
    const FileBytes bytes = readFileBytes(path);
    const JpegAssessment jpeg = assessJpeg(bytes.data.get(), bytes.size);
    Medium medium;
    medium.format = ImageFormat::Jpeg;
    medium.width = jpeg.uprightWidth();
    medium.height = jpeg.uprightHeight();
    Rework rework = Rework::None;
    if (!jpeg.clean) {
        rework = Rework::DecodedPixels;
        medium.format = ImageFormat::Png;
    } else if (jpeg.cmyk()) {
        rework = Rework::ConvertCmyk;
    } else if (jpeg.markers.orientation != 1) {
        rework = Rework::TurnUpright;
    }
    if (rework == Rework::None) {
        medium.sourcePath = path;
        return medium;
    }
    medium.reworked = std::make_unique<ReworkedJpeg>();
    medium.reworked->path = path;
    medium.reworked->rework = rework;
    medium.reworked->width = medium.width;
    medium.reworked->height = medium.height;
    return medium;
}

Medium prepareMedium(const std::string& path) {
    const std::optional<ImageInfo> info = probeImageFile(path);
    if (!info) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    requireWithinPictureBound(*info);
    if (info->format == ImageFormat::Jpeg) return prepareJpeg(path);
    Medium medium;
    medium.sourcePath = path;
    medium.format = info->format;
    medium.width = info->width;
    medium.height = info->height;
    // BMP holds raw pixels: stored as they stand they make a document many
    // times the size of the same pixels as PNG.
    const bool storedAsPng =
        info->format == ImageFormat::Unknown || info->format == ImageFormat::Bmp;
    if (!storedAsPng && info->sizeKnown()) return medium;

    // The header did not give the size, or the format is not stored as it
    // stands: decoding tells the size and whether the file is an image at all.
    if (!decoderAvailable(path)) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    const FileBytes bytes = readFileBytes(path);
    const cv::Mat image = decodeImage8(bytes.data.get(), bytes.size);
    medium.width = static_cast<uint32_t>(image.cols);
    medium.height = static_cast<uint32_t>(image.rows);
    if (storedAsPng) {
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

void addReworkedPart(zip_t* archive, const std::string& name, ReworkedJpeg& jpeg) {
    zip_source_t* source = zip_source_function(archive, &reworkedJpegCallback, &jpeg);
    if (source == nullptr) failWith(ZELK_CONVERT_WRITE_FAILED);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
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

// Already compressed formats are stored; TIFF is often raw pixels.
bool worthCompressing(ImageFormat format) {
    return format == ImageFormat::Tiff;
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
        if (media[i].reworked) {
            addReworkedPart(archive.get(), name, *media[i].reworked);
        } else if (media[i].sourcePath.empty()) {
            addPart(archive.get(), name, media[i].encoded.data(), media[i].encoded.size(), false);
        } else {
            addFilePart(archive.get(), name, media[i].sourcePath,
                        worthCompressing(media[i].format));
        }
    }

    if (zip_close(archive.get()) != 0) {
        for (const Medium& medium : media) {
            if (medium.reworked && medium.reworked->failure != 0) {
                failWith(medium.reworked->failure);
            }
        }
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
