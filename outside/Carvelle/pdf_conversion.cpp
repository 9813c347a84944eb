// The PDF conversion: every image is checked before the output is created,
// then written page by page, holding one image at a time.
#include "pdf_conversion.h"

#include <algorithm>
#include <cmath>

#include "atomic_file.h"
#include "conversion_failure.h"
#include "file_bytes.h"
#include "image_decode.h"
#include "image_probe.h"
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

// Cheap checks first, so a list with a missing or foreign file fails before
// anything is written: the file must be readable and either a JPEG to embed
// or a format the decoder knows.
void requireConvertible(const std::string& path) {
    const std::optional<ImageInfo> info = probeImageFile(path);
    if (!info) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    if (!info->embeddableJpeg() && !decoderAvailable(path)) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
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

    for (const std::string& path : paths) requireConvertible(path);

    AtomicFile output(outputPath);
    PdfDocument document(output);
    for (const std::string& path : paths) {
        // Probed again from the bytes actually embedded: the file may have
        // changed since the first look.
        FileBytes bytes = readFileBytes(path);
        const ImageInfo info = probeImage(bytes.data.get(), bytes.size);
        if (info.embeddableJpeg()) {
            const PagePlacement placement =
                fitOnPage(info.width, info.height, shortSide, longSide, kMarginPoints);
            document.addJpegPage(std::move(bytes), placement);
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
