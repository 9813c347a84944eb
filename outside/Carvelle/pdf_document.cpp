// The PDF document written through cairo, one image per page.
#include "pdf_document.h"

#include <cairo-pdf.h>

#include <cstring>
#include <memory>

#include <opencv2/imgproc.hpp>

#include "conversion_failure.h"

namespace vellora::outside {
namespace {

cairo_status_t writeToOutput(void* closure, const unsigned char* data, unsigned int length) {
    auto* output = static_cast<AtomicFile*>(closure);
    return output->write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

struct SurfaceReleaser {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceReleaser>;

// cairo's image surfaces are limited to 32767 pixels a side; an image that
// cannot become a surface cannot go into the document.
SurfaceHandle createImageSurface(cairo_format_t format, uint32_t width, uint32_t height) {
    if (width > 32767 || height > 32767) failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    SurfaceHandle image(
        cairo_image_surface_create(format, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
    return image;
}

bool hasTranslucentPixel(const cv::Mat& bgra) {
    double minAlpha = 255;
    cv::Mat alpha;
    cv::extractChannel(bgra, alpha, 3);
    cv::minMaxLoc(alpha, &minAlpha);
    return minAlpha < 255;
}

// cairo's pixels are native-endian 32-bit words 0xAARRGGBB (0xFF alpha for
// RGB24); ARGB32 wants the colour premultiplied by alpha, rounded to nearest.
void copyPixels(const cv::Mat& bgra, bool premultiply, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < bgra.rows; ++y) {
        const uint8_t* src = bgra.ptr<uint8_t>(y);
        uint8_t* dst = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < bgra.cols; ++x, src += 4, dst += 4) {
            uint32_t pixel;
            if (premultiply) {
                const uint32_t a = src[3];
                auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
                pixel = (a << 24) | (mul(src[2]) << 16) | (mul(src[1]) << 8) | mul(src[0]);
            } else {
                pixel = 0xFF000000u | (uint32_t{src[2]} << 16) | (uint32_t{src[1]} << 8) | src[0];
            }
            std::memcpy(dst, &pixel, sizeof pixel);
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Maps the stored image (width x height surface units) onto the placement
// rectangle of the upright picture. In unit coordinates (s, t) of the stored
// image, the upright picture's (p, q) are, per EXIF orientation:
//   1 (s, t)  2 (1-s, t)  3 (1-s, 1-t)  4 (s, 1-t)
//   5 (t, s)  6 (1-t, s)  7 (1-t, 1-s)  8 (t, 1-s)
cairo_matrix_t uprightOnPage(int orientation, uint32_t width, uint32_t height,
                             const PagePlacement& placement) {
    struct Turn {
        double ps, pt, p0, qs, qt, q0;  // p = ps*s + pt*t + p0, q likewise
    };
    static const Turn kTurns[] = {
        {1, 0, 0, 0, 1, 0}, {-1, 0, 1, 0, 1, 0}, {-1, 0, 1, 0, -1, 1}, {1, 0, 0, 0, -1, 1},
        {0, 1, 0, 1, 0, 0}, {0, -1, 1, 1, 0, 0}, {0, -1, 1, -1, 0, 1}, {0, 1, 0, -1, 0, 1},
    };
    const Turn& t = kTurns[orientation >= 1 && orientation <= 8 ? orientation - 1 : 0];
    const double w = placement.width;
    const double h = placement.height;
    cairo_matrix_t m;
    cairo_matrix_init(&m, w * t.ps / width, h * t.qs / width, w * t.pt / height, h * t.qt / height,
                      placement.x + w * t.p0, placement.y + h * t.q0);
    return m;
}

}  // namespace

PdfDocument::PdfDocument(AtomicFile& output) : output_(output) {
    // The first page's real size is set before it is drawn.
    surface_ = cairo_pdf_surface_create_for_stream(&writeToOutput, &output_, 595.0, 842.0);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Carvelle");
    cr_ = cairo_create(surface_);
    check();
}

PdfDocument::~PdfDocument() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void PdfDocument::check() {
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
}

void PdfDocument::addJpegPage(FileBytes jpeg, const PagePlacement& placement, int orientation) {
    // cairo writes attached JPEG data as the image, mapped onto the source
    // surface's extent, and never reads that surface's pixels. A 1 x 1
    // surface therefore carries the JPEG at its own size: a full-size one
    // would only cost memory, and a copy of it whenever cairo snapshots the
    // source while recording the page.
    SurfaceHandle image = createImageSurface(CAIRO_FORMAT_RGB24, 1, 1);
    unsigned char* data = jpeg.data.get();
    if (cairo_surface_set_mime_data(image.get(), CAIRO_MIME_TYPE_JPEG, data, jpeg.size, &std::free,
                                    data) != CAIRO_STATUS_SUCCESS) {
        failWith(ZELK_CONVERT_WRITE_FAILED);
    }
    jpeg.data.release();  // now owned by the surface
    showImage(image.get(), 1, 1, placement, orientation);
}

void PdfDocument::addPixelPage(const cv::Mat& image, const PagePlacement& placement) {
    cv::Mat bgra;
    switch (image.channels()) {
        case 1:
            cv::cvtColor(image, bgra, cv::COLOR_GRAY2BGRA);
            break;
        case 3:
            cv::cvtColor(image, bgra, cv::COLOR_BGR2BGRA);
            break;
        case 4:
            bgra = image;
            break;
        default:
            failWith(ZELK_CONVERT_UNREADABLE_IMAGE);
    }
    const bool translucent = image.channels() == 4 && hasTranslucentPixel(bgra);
    const auto width = static_cast<uint32_t>(bgra.cols);
    const auto height = static_cast<uint32_t>(bgra.rows);
    SurfaceHandle surface =
        createImageSurface(translucent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    copyPixels(bgra, translucent, surface.get());
    bgra.release();
    showImage(surface.get(), width, height, placement, 1);
}

void PdfDocument::showImage(cairo_surface_t* image, uint32_t width, uint32_t height,
                            const PagePlacement& placement, int orientation) {
    cairo_pdf_surface_set_size(surface_, placement.pageWidth, placement.pageHeight);
    cairo_save(cr_);
    const cairo_matrix_t toPage = uprightOnPage(orientation, width, height, placement);
    cairo_transform(cr_, &toPage);
    cairo_set_source_surface(cr_, image, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    // The page, and with it the image, is written out here; cairo then drops
    // its reference, so only one image is held at a time.
    cairo_show_page(cr_);
    check();
}

void PdfDocument::finish() {
    cairo_surface_finish(surface_);
    check();
    if (output_.failed()) failWith(ZELK_CONVERT_WRITE_FAILED);
}

}  // namespace vellora::outside
