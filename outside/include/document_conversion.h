/* The PDF and Word converters loaded by the export dialog: "Carvelle" writes
 * a PDF document, "Dumarin" a Word document, one image per page. */
#ifndef VELLORA_DOCUMENT_CONVERSION_H
#define VELLORA_DOCUMENT_CONVERSION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of both entry points. A positive result is the number of pages
 * written; every failure leaves no output file behind (an existing file at
 * the output path keeps its contents). */
#define ZELK_CONVERT_BAD_ARGUMENT (-1)     /* null or empty list, null/empty path, bad option */
#define ZELK_CONVERT_OFFICE_MISSING (-2)   /* reserved: never returned by this implementation */
#define ZELK_CONVERT_UNREADABLE_IMAGE (-3) /* an image cannot be opened, recognised or decoded */
#define ZELK_CONVERT_WRITE_FAILED (-4)     /* the output cannot be created, written or renamed */

/* Carvelle: ZELK_ConvertPDF
 *
 * Writes a PDF document with one page per image, in list order.
 *   paths             array of `count` UTF-8 file paths (no length limits)
 *   count             number of paths, > 0
 *   pageWidthInches,
 *   pageHeightInches  the page size; the program passes 8.27 x 11.69 (A4).
 *                     Portrait and square images get a portrait page (the
 *                     shorter side across), landscape images a landscape one.
 *                     Each side must exceed the two 10 mm margins and be at
 *                     most 200 inches.
 *   outputPath        UTF-8 path of the PDF file; written under a temporary
 *                     name in the same folder and renamed when complete; an
 *                     existing file of that name is never replaced (-4).
 * Every image is scaled to fit inside a 10 mm margin, keeping its aspect
 * ratio, and centred; a JPEG stands as viewers show it, its EXIF orientation
 * applied. Baseline, extended and progressive 8-bit grey or RGB JPEG files
 * that decode without a warning are embedded byte for byte (no re-encoding;
 * turned on the page when their EXIF orientation says so). CMYK JPEG files
 * are converted to RGB (inverted values when they carry the Adobe marker) and
 * re-encoded at quality 95. JPEG files libjpeg reads only with warnings (cut
 * short, corrupt data: the missing part comes out grey) are stored as the
 * pixels they decode to, losslessly, as are other images OpenCV decodes (PNG,
 * BMP, TIFF, WebP, other JPEG kinds ...), at 8 bits per sample, an alpha
 * channel as a soft mask. A JPEG libjpeg cannot decode at all, and a GIF
 * file (not decoded), count as unreadable. All images are checked (JPEG
 * files decoded) before the output file is created.
 * Returns count, or ZELK_CONVERT_BAD_ARGUMENT, ZELK_CONVERT_UNREADABLE_IMAGE,
 * ZELK_CONVERT_WRITE_FAILED. */
int32_t ZELK_ConvertPDF(const char* const* paths, int32_t count, double pageWidthInches,
                        double pageHeightInches, const char* outputPath);

/* Dumarin: ZELK_Dumarin
 *
 * Writes a Word document (an Office Open XML .docx package, whatever the
 * extension of outputPath) with one image per A4 page, in list order; same
 * fitting rule and page orientation as ZELK_ConvertPDF, each page being a
 * section of its own. PNG, GIF and TIFF files are stored in the package
 * byte for byte, sized from their headers (decoded only when a header does
 * not tell); BMP files and any other image OpenCV decodes are stored as
 * lossless PNG (default compression).
 * JPEG files are decoded once: grey or RGB ones that decode without a warning
 * are stored byte for byte; with an EXIF orientation they are turned upright,
 * losslessly when made of whole blocks (orientation rewritten to 1), else
 * re-encoded at quality 95; CMYK ones are converted to RGB (as for
 * ZELK_ConvertPDF) and re-encoded at quality 95; ones read only with warnings
 * are stored as the pixels they decode to, as a lossless PNG; ones that do
 * not decode at all are unreadable.
 *   paths, count  as for ZELK_ConvertPDF
 *   options       must be 0 (no options are defined)
 *   outputPath    as for ZELK_ConvertPDF
 * Returns count, or ZELK_CONVERT_BAD_ARGUMENT, ZELK_CONVERT_UNREADABLE_IMAGE,
 * ZELK_CONVERT_WRITE_FAILED. Never returns ZELK_CONVERT_OFFICE_MISSING. */
int32_t ZELK_Dumarin(const char* const* paths, int32_t count, int32_t options,
                     const char* outputPath);

#ifdef __cplusplus
}
#endif

#endif /* VELLORA_DOCUMENT_CONVERSION_H */
