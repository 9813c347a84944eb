/* ZELK_ImageProcessingMod: the flat C interface of the image-processing library
 * (document corners, perspective crop, identity cards, binarisation, pages). */
#ifndef ZELK_IMAGEPROCESSINGMOD_H
#define ZELK_IMAGEPROCESSINGMOD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define ZELK_IMGPROC_CALL __cdecl
#else
#define ZELK_IMGPROC_CALL
#endif

/*
 * Conventions shared by every function below.
 *
 * Input image: the first three arguments (data, width, height). data points to
 * width x height pixels of 3 bytes, rows packed at a stride of exactly
 * width x 3 bytes, top row first. Pixels arrive in R, G, B order. Functions that
 * work in colour exchange the first and third byte of every pixel IN PLACE in
 * the caller's buffer before working (the buffer is left in B, G, R order); each
 * function below says whether it does.
 *
 * Status codes (int16_t):
 *    1  success
 *    2  success, corners taken from the fallback rectangle
 *    0  function-specific (no crop applied, nothing found)
 *   -1  invalid input (null data, zero or negative width or height, an image
 *       that cannot be created, an unreadable image file) or an internal
 *       image-processing error; the output record is then left untouched
 *   -2  nothing usable detected
 *   -3  null output record (or an output record whose data pointer is null)
 */

/* The two records below are shared with ZELK_BookProcessingDll.h, which has
 * the same layout; whichever header comes first defines them. */
#ifndef ZELK_SHARED_RECORDS_DEFINED
#define ZELK_SHARED_RECORDS_DEFINED
/* Caller-owned output record. The library copies width x height x 3 bytes into
 * data (packed rows, top row first, R, G, B order unless a function says
 * otherwise), then sets width and height. It never allocates, resizes or frees
 * data and cannot know its capacity: the caller sizes it for the largest result
 * the call can produce. */
typedef struct ImageBuffer {
    uint8_t* data;
    int32_t width;
    int32_t height;
} ImageBuffer;

/* Four corner points: slot k is (q[2k], q[2k+1]) = (x, y) in input pixels,
 * truncated toward zero. Detectors write the corners so that going around the
 * quadrilateral visits slot 2, slot 0, slot 3, slot 1. Consumers accept any
 * assignment of the points to slots. All eight values 0 means "no corners". */
typedef struct CornerQuad {
    int32_t q[8];
} CornerQuad;
#endif /* ZELK_SHARED_RECORDS_DEFINED */

/* White page used by the compositions: 2200 columns x 3110 rows. */
#define ZELK_PAGE_CANVAS_WIDTH 2200
#define ZELK_PAGE_CANVAS_HEIGHT 3110

#ifdef __cplusplus
static_assert(sizeof(CornerQuad) == 32, "CornerQuad is eight 32-bit integers");
static_assert(sizeof(ImageBuffer) == sizeof(uint8_t*) + 8, "ImageBuffer is {data, width, height}");
#else
_Static_assert(sizeof(CornerQuad) == 32, "CornerQuad is eight 32-bit integers");
_Static_assert(sizeof(ImageBuffer) == sizeof(uint8_t*) + 8, "ImageBuffer is {data, width, height}");
#endif

/* ---- Document corners, multi-document detection, perspective crop ---- */

/* Finds the four corners of the one bright document on a darker background.
 * Reads the input only. detectMode 1, 33, 34, 36, 37 or 38 ignores regions that
 * touch a 3-pixel band along the image border; any other value keeps them but
 * ignores straight edges within 7 pixels of the border.
 * *out is zeroed on entry, before any check, and written only on success: on
 * every failure it is all zero.
 * Returns 1 corners from the edge lines, 2 corners from the minimum-area
 * rectangle of the region, -2 nothing usable, -1 invalid input or an internal
 * error, -3 out is null. */
int16_t ZELK_IMGPROC_CALL ZELK_GetRectCornerPoint(uint8_t* data, int32_t width, int32_t height,
                                                  CornerQuad* out, int32_t detectMode);

/* Finds several documents side by side. quads is an array of maxCount pointers
 * to caller-owned records; record i is first filled with the value i in all
 * eight fields, then the documents' corners are written from record 0 upwards
 * in contour order (a document whose fallback rectangle is too small uses up a
 * record that keeps its fill pattern). Regions outside [minArea, maxArea] or
 * within 3 pixels of the border are ignored. Reads the input only. The records
 * are left untouched when the input or the records are refused (-1, -3) and
 * keep their fill pattern after an internal error.
 * Returns 1 at least one record used, 0 none used (maxCount <= 0), -2 no usable
 * region, -1 invalid input or an internal error, -3 quads (or one of its
 * maxCount entries) null. */
int16_t ZELK_IMGPROC_CALL ZELK_GetMoreRectPoint(uint8_t* data, int32_t width, int32_t height,
                                                CornerQuad** quads, int32_t maxCount,
                                                int32_t minArea, int32_t maxArea);

/* Cuts the quadrilateral corners out of the image and straightens it into an
 * upright rectangle whose sides are the document's edge lengths. cleanBorder 1
 * paints dark blobs reaching the border of the result light grey. Margins
 * left, top, right, bottom are cut off the straightened image. Leaves the
 * caller's input in B, G, R order. Writes *out (R, G, B).
 * Returns 1 straightened and trimmed; 0 written untrimmed (a negative margin, or
 * margins that leave no rectangle: the whole straightened image; or all-zero
 * corners: the whole input); -1 invalid input (null data, zero or negative
 * sizes, null corners), an unusable quadrilateral (two corners 2^30 pixels or
 * more apart, or a straightened size that cannot be created: refused before
 * the input is touched) or an internal error; -3 out (or out->data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_CutRequestedROI(uint8_t* data, int32_t width, int32_t height,
                                               ImageBuffer* out, CornerQuad* corners, int32_t left,
                                               int32_t top, int32_t right, int32_t bottom,
                                               int32_t cleanBorder);

/* ---- Identity cards ---- */

/* Straightens an identity card along its corners; orient 1 also turns it to
 * landscape, whitens border blobs and turns it upright. Margins left, top,
 * right, bottom are trimmed off the card. Leaves the caller's input in B, G, R
 * order. Writes *out (R, G, B).
 * Returns 1 trimmed; 0 written untrimmed (a negative margin, or margins that
 * leave no rectangle: the whole card; or all-zero corners: the whole input);
 * -1 invalid input (null data, zero or negative sizes, null corners), an
 * unusable quadrilateral (the same rule as ZELK_CutRequestedROI: refused
 * before the input is touched) or an internal error; -3 out (or out->data)
 * null. */
int16_t ZELK_IMGPROC_CALL ZELK_CalibrateIDCard(uint8_t* data, int32_t width, int32_t height,
                                               ImageBuffer* out, CornerQuad* corners, int32_t left,
                                               int32_t top, int32_t right, int32_t bottom,
                                               int32_t orient);

/* Composes front and back of a card on a white 2200 x 3110 page, side by side
 * or (vertical) one above the other. Leaves both inputs in B, G, R order (the
 * front is exchanged before the back is checked).
 * Returns 1, -1 invalid input (either image) or an internal error, -3 out (or
 * out->data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_SynthesisIDCard(uint8_t* frontData, int32_t frontWidth,
                                               int32_t frontHeight, uint8_t* backData,
                                               int32_t backWidth, int32_t backHeight,
                                               ImageBuffer* out, int32_t vertical);

/* As ZELK_SynthesisIDCard with both sides read from image files.
 * Returns 1, -1 a path null or empty, a file that could not be read, or an
 * internal error, -3 out (or out->data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_SynthesisIDCardFromPath(const char* frontPath, const char* backPath,
                                                       ImageBuffer* out, int32_t vertical);

/* ---- Binarisation and colour optimisation ---- */

/* Binarises the page. Leaves the caller's input in B, G, R order.
 * Returns 1, -1 invalid input or an internal error, -3 out (or out->data)
 * null. */
int16_t ZELK_IMGPROC_CALL ZELK_ThresholdImage(uint8_t* data, int32_t width, int32_t height,
                                              ImageBuffer* out);

/* Stores the four process-wide threshold settings (values outside 0..255 are
 * replaced by their defaults). Returns 1. */
int16_t ZELK_IMGPROC_CALL ZELK_SetThresholdValue(int32_t first, int32_t second, int32_t third,
                                                 int32_t fourth);

/* Flat-field colour optimisation with margins cut off (margins all below 3
 * become 3). Leaves the caller's input in B, G, R order.
 * Returns 1 trimmed, 0 untrimmed (a negative margin, or margins that leave no
 * rectangle), -1 invalid input or an internal error, -3 out (or out->data)
 * null. */
int16_t ZELK_IMGPROC_CALL ZELK_MulticolorOptimizeImage(uint8_t* data, int32_t width, int32_t height,
                                                       ImageBuffer* out, int32_t left, int32_t top,
                                                       int32_t right, int32_t bottom);

/* Turns, rescales and optionally places the image on a white page. Leaves the
 * caller's input in B, G, R order.
 * Returns 1; -1 invalid input, a rescale (newWidth x newHeight, both positive)
 * too large to create (refused before the input is touched) or an internal
 * error; -3 out (or out->data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_ResetImageStyle(uint8_t* data, int32_t width, int32_t height,
                                               ImageBuffer* out, int32_t rotation, int32_t newWidth,
                                               int32_t newHeight, int32_t style);

/* ---- Colour models and version ---- */

/* Converts the image from the colour model named by model to B, G, R:
 * 21 R,G,B; 22 HSV; 23 YCrCb; 24 HLS; 25 R,G,B,A read as three channels;
 * 26 YUV; any other value a plain copy. Reads the input as it is and leaves it
 * unchanged. Writes *out in B, G, R order.
 * Returns 1, -1 invalid input or an internal error, -3 out (or out->data)
 * null. */
int16_t ZELK_IMGPROC_CALL ZELK_CurrentColorModel2BGR(uint8_t* data, int32_t width, int32_t height,
                                                     ImageBuffer* out, int32_t model);

/* The library's version: 0.9. */
float ZELK_IMGPROC_CALL ZELK_GetVersionInformation(void);

/* ---- Household-register pages ---- */

/* Returns the input with its first and third byte exchanged (the caller's input
 * is left exchanged too). Returns 1, -1 invalid input or an internal error,
 * -3 out (or out->data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_GetHouseholderPage(uint8_t* data, int32_t width, int32_t height,
                                                  ImageBuffer* out);

/* As ZELK_GetHouseholderPage, writing the same bytes into out1 and out2.
 * Returns 1, -1 invalid input or an internal error, -3 out1 or out2 (or its
 * data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_GetMemberPage(uint8_t* data, int32_t width, int32_t height,
                                             ImageBuffer* out1, ImageBuffer* out2);

/* Reads both files and writes a blank white 2200 x 3110 page.
 * Returns 1, -1 a path null or empty, a file that could not be read, or an
 * internal error, -3 out (or out->data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_SynthesisHMPageFromPath(const char* path1, const char* path2,
                                                       ImageBuffer* out);

/* ---- Legacy book functions ---- */

/* Legacy outline of an open book: the two pages' corners. Both (non-null)
 * records are set to zero on entry, before any check, and written only on
 * success: on every failure they are all zero. Reads the input only.
 * Returns 1 corners found, -2 no page, -9 page edges too short or a page side
 * under 150 pixels, -1 invalid input or an internal error, -3 a record null. */
int16_t ZELK_IMGPROC_CALL ZELK_GetBookCornerPoint(uint8_t* data, int32_t width, int32_t height,
                                                  CornerQuad* first, CornerQuad* second);

/* Legacy page split: cuts the left and right page out along the two quads.
 * Leaves the caller's input in B, G, R order. The left page is written before
 * the right one is cut, so a -2 for the right page leaves the left one written.
 * Returns 1 both pages written, -1 invalid input or an internal error, -2 the
 * x values of a quad sum to 0, the gutter is horizontal, or a page has no
 * usable size, no contour or an empty paper extent, -3 a pointer argument (or
 * an output's data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_GetSplitBook(uint8_t* data, int32_t width, int32_t height,
                                            ImageBuffer* leftOut, ImageBuffer* rightOut,
                                            CornerQuad* leftQuad, CornerQuad* rightQuad);

/* Legacy page flattening (flatten 1) and enhancement (enhance 1 flat-field
 * colour, 2 hand removal and contrast). Leaves the caller's input in B, G, R
 * order. Returns 1, -1 invalid input or an internal error, -3 out (or
 * out->data) null. */
int16_t ZELK_IMGPROC_CALL ZELK_OptimizeBook(uint8_t* data, int32_t width, int32_t height,
                                            ImageBuffer* out, int32_t flatten, int32_t enhance);

#ifdef __cplusplus
}
#endif

#endif /* ZELK_IMAGEPROCESSINGMOD_H */
