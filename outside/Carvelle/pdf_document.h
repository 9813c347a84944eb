// A PDF document written page by page through cairo's PDF surface into an
// AtomicFile: each page holds one image at a given placement.
#pragma once

#include <cairo.h>

#include <opencv2/core.hpp>

#include "atomic_file.h"
#include "file_bytes.h"
#include "page_fit.h"

namespace vellora::outside {

class PdfDocument {
public:
    // Placements are in PDF points. Throws ConversionFailure(write failed).
    explicit PdfDocument(AtomicFile& output);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // A page showing a JPEG through the PDF's DCT filter: its bytes go into the
    // file unchanged. The bytes must pass ImageInfo::embeddableJpeg(), whose
    // marker walk matches cairo's. The placement is that of the upright
    // picture; orientation (EXIF, 1..8) says how the stored one is turned
    // into it on the page.
    void addJpegPage(FileBytes jpeg, const PagePlacement& placement, int orientation = 1);
    // A page showing decoded pixels (grey, BGR or BGRA, 8-bit), stored
    // losslessly (Flate); an alpha channel becomes a soft mask.
    void addPixelPage(const cv::Mat& image, const PagePlacement& placement);

    // Writes the end of the document. Throws ConversionFailure(write failed).
    void finish();

private:
    void showImage(cairo_surface_t* image, uint32_t width, uint32_t height,
                   const PagePlacement& placement, int orientation);
    void check();

    AtomicFile& output_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace vellora::outside
