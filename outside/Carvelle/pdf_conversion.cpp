// The PDF conversion: every image is checked before the output is created,
// then written page by page, holding one image at a time.
#include "pdf_conversion.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "atomic_file.h"
#include "conversion_failure.h"
#include "file_bytes.h"
#include "image_decode.h"
#include "image_probe.h"
#include "jpeg_image.h"
#include "page_fit.h"
#include "pdf_document.h"

namespace vellora::outside {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMarginPoints = kMarginMillimetres / 25.4 * kPointsPerInch;
// Readers need not accept pages beyond 14400 units a side.
constexpr double kLargestPageInches = 200.0;

bool validPageSide(double inches) {
    return std::isfinite(inches) && inches * kPointsPerInch > 2 * kMarginPoints + 1.0 &&
           inches <= kLargestPageInches;
}

// A file's identity after it was read: while it stays the same, what was
// learnt from its bytes still holds.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

std::optional<FileIdentity> identify(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

bool sameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    return a && b && a->device == b->device && a->inode == b->inode && a->size == b->size &&
           a->modified.tv_sec == b->modified.tv_sec && a->modified.tv_nsec == b->modified.tv_nsec;
}

// What the first look at a JPEG found: its assessment (a whole decode) and
// the file it came from, so that the page need not decode it again.
struct CheckedJpeg {
    JpegAssessment assessment;
    std::optional<FileIdentity> identity;
};

// Checks first, so a list with a missing, foreign or undecodable file fails
// before anything is written: the file must be readable and either a JPEG
// that decodes (at least with warnings) or a format the decoder knows.
std::optional<CheckedJpeg> requireConvertible(const std::string& path) {
    const std::optional<ImageInfo> info = probeImageFile(path);
    if (!info) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    requireWithinPictureBound(*info);
    if (info->format == ImageFormat::Jpeg) {
        const FileBytes bytes = readFileBytes(path);
        return CheckedJpeg{assessJpeg(bytes.data.get(), bytes.size), identify(path)};
    }
    if (!decoderAvailable(path)) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    return std::nullopt;
}

FileBytes copyToFileBytes(const std::vector<uint8_t>& data) {
    FileBytes bytes;
    bytes.data.reset(static_cast<uint8_t*>(std::malloc(data.size())));
    if (!bytes.data) throw std::bad_alloc();
    std::memcpy(bytes.data.get(), data.data(), data.size());
    bytes.size = data.size();
    return bytes;
}

// A JPEG page, shown as viewers show the file. A clean RGB or grey JPEG goes
// in byte for byte, its EXIF orientation applied by turning it on the page. A
// clean CMYK one is converted to RGB (no reader applies the Adobe inversion
// by itself) and re-encoded. Everything else - a file libjpeg read only with
// warnings, where missing data came out grey, or a JPEG kind the DCT filter
// does not take - is stored as the pixels it decodes to, losslessly.
void addJpegPage(PdfDocument& document, FileBytes bytes, const ImageInfo& info,
                 const JpegAssessment& jpeg, double shortSide, double longSide) {
    const PagePlacement placement =
        fitOnPage(jpeg.uprightWidth(), jpeg.uprightHeight(), shortSide, longSide, kMarginPoints);
    if (jpeg.clean && !jpeg.cmyk() && info.embeddableJpeg()) {
        document.addJpegPage(std::move(bytes), placement, jpeg.markers.orientation);
        return;
    }
    const cv::Mat upright = decodeUprightJpeg(bytes.data.get(), bytes.size, jpeg);
    bytes = {};
    if (jpeg.clean && jpeg.cmyk()) {
        document.addJpegPage(copyToFileBytes(encodeJpeg(upright, kReencodeQuality)), placement);
    } else {
        document.addPixelPage(upright, placement);
    }
}

}  // namespace

int32_t convertImagesToPdf(const std::vector<std::string>& paths, double pageWidthInches,
                           double pageHeightInches, const std::string& outputPath) {
    if (!validPageSide(pageWidthInches) || !validPageSide(pageHeightInches)) {
        failWith(ZELK_CONVERT_BAD_ARGUMENT);
    }
    const double shortSide = std::min(pageWidthInches, pageHeightInches) * kPointsPerInch;
    const double longSide = std::max(pageWidthInches, pageHeightInches) * kPointsPerInch;

    std::vector<std::optional<CheckedJpeg>> checked;
    checked.reserve(paths.size());
    for (const std::string& path : paths) checked.push_back(requireConvertible(path));

    AtomicFile output(outputPath);
    PdfDocument document(output);
    for (size_t i = 0; i < paths.size(); ++i) {
        // Probed again from the bytes actually embedded: the file may have
        // changed since the first look; a JPEG is decoded again only then.
        FileBytes bytes = readFileBytes(paths[i]);
        const ImageInfo info = probeImage(bytes.data.get(), bytes.size);
        requireWithinPictureBound(info);
        if (info.format == ImageFormat::Jpeg) {
            const JpegAssessment jpeg =
                checked[i] && sameFile(checked[i]->identity, identify(paths[i]))
                    ? checked[i]->assessment
                    : assessJpeg(bytes.data.get(), bytes.size);
            addJpegPage(document, std::move(bytes), info, jpeg, shortSide, longSide);
            continue;
        }
        cv::Mat image = decodeImage8(bytes.data.get(), bytes.size);
        bytes = {};
        const PagePlacement placement =
            fitOnPage(static_cast<uint32_t>(image.cols), static_cast<uint32_t>(image.rows),
                      shortSide, longSide, kMarginPoints);
        document.addPixelPage(image, placement);
    }
    document.finish();
    output.commit();
    return static_cast<int32_t>(paths.size());
}

}  // namespace vellora::outside
