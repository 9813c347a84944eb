/* ZELK_BookProcessingDll: the flat C interface of the book-processing library
 * (open-book outline, page split, page flattening). */
#ifndef ZELK_BOOKPROCESSINGDLL_H
#define ZELK_BOOKPROCESSINGDLL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Conventions shared by the three functions below.
 *
 * Input image: the first three arguments (data, width, height). data points to
 * width x height pixels of 3 bytes in R, G, B order, rows packed at a stride of
 * exactly width x 3 bytes, top row first. Images larger than 2^31 - 1 bytes are
 * refused as invalid input.
 *
 * Results are int16_t status codes; each function lists its own. Any internal
 * image-processing failure is reported as -1 and leaves the outputs as the
 * function documents for a failure.
 *
 * Calls into one loaded copy of the library must not overlap
 * (ZELK_OptimizeBook keeps a page-side toggle per loaded copy, and each copy
 * keeps its working images from call to call: after a call on a large frame
 * the copy holds memory of the order of ten bytes per frame pixel until it is
 * unloaded).
 */

/* The records below are shared with ZELK_ImageProcessingMod.h and have the same
 * layout there; whichever header comes first defines them. */
#if !defined(ZELK_IMAGEPROCESSINGMOD_H) && !defined(ZELK_SHARED_RECORDS_DEFINED)
#define ZELK_SHARED_RECORDS_DEFINED

/* Caller-owned output record. The library copies width x height x 3 bytes into
 * data (packed rows, top row first, R, G, B order), then sets width and height.
 * It never allocates, resizes or frees data and cannot know its capacity. */
typedef struct ImageBuffer {
    uint8_t* data;
    int32_t width;
    int32_t height;
} ImageBuffer;

/* Four corner points: slot k is (q[2k], q[2k+1]) = (x, y) in input pixels. */
typedef struct CornerQuad {
    int32_t q[8];
} CornerQuad;
#endif

/* Book detection parameters.
 *   v[0] (out): grey threshold of the page mask; pass it to ZELK_GetSplitBook
 *               and ZELK_OptimizeBook.
 *   v[1] (in):  gutter mode. 1 = the gutter is the image's centre column and
 *               the two pages are bridged there; any other value = the gutter
 *               is found from the curvature of the page edges. */
typedef struct BookParams {
    int32_t v[2];
} BookParams;

/* A caller that also includes ZELK_ImageProcessingMod.h (whose legacy book
 * functions carry the same names) defines ZELK_BOOKPROCESSINGDLL_NO_PROTOTYPES
 * and resolves the exports at run time through the pointer types below. */
typedef int16_t (*ZELK_GetBookCornerPoint_fn)(unsigned char* data, int32_t width, int32_t height,
                                              CornerQuad* leftPage, CornerQuad* rightPage,
                                              BookParams* params);
typedef int16_t (*ZELK_GetSplitBook_fn)(unsigned char* data, int32_t width, int32_t height,
                                        ImageBuffer* leftOut, ImageBuffer* rightOut,
                                        CornerQuad* leftQuad, CornerQuad* rightQuad,
                                        int32_t threshold);
typedef int16_t (*ZELK_OptimizeBook_fn)(unsigned char* data, int32_t width, int32_t height,
                                        ImageBuffer* out, int32_t threshold, int32_t blackWhite);

#ifndef ZELK_BOOKPROCESSINGDLL_NO_PROTOTYPES

/*
 * Finds the open book in a camera frame and writes one quad per page.
 * The caller's input is only read.
 *
 *   slot | leftPage                 | rightPage
 *   0    | outer bottom corner      | bottom end of the gutter
 *   1    | top end of the gutter    | outer top corner
 *   2    | outer top corner         | top end of the gutter
 *   3    | bottom end of the gutter | outer bottom corner
 *
 * Returns
 *    1  both quads written
 *   -1  data null, width or height not positive, image too large, gutter
 *       mode 1 and the centre column is not crossed by the traced top or
 *       bottom edge, or an internal failure (such as running out of memory)
 *   -2  the binarised frame contains no outline
 *   -3  leftPage, rightPage or params null
 *   -7  a page blob reaches into the top or bottom 5 rows
 *   -9  a traced page edge has fewer than 1000 points (always so for frames
 *       narrower than 1001 pixels) or a page side is shorter than 150 pixels
 * When the arguments are refused (-1 for data, width or height; -3) nothing
 * is written. Otherwise both quads are zeroed on entry and stay zero on every
 * failure, an internal one included; params->v[0] holds the threshold once it
 * has been computed.
 */
int16_t ZELK_GetBookCornerPoint(unsigned char* data, int32_t width, int32_t height,
                                CornerQuad* leftPage, CornerQuad* rightPage, BookParams* params);

/*
 * Cuts both pages out of the frame as upright images, using the quads and the
 * threshold of ZELK_GetBookCornerPoint. The caller's input is only read.
 * Each page is warped from the rectangle between the gutter (leftQuad slots 1
 * and 3) and the parallel through the page's outer corner nearer to it, then
 * trimmed at the top and bottom to the extent of the paper.
 *
 * Each output's data must hold D x D x 3 bytes, D = ceil(sqrt(width^2 +
 * height^2)): no page is larger than the frame's diagonal in either dimension.
 *
 * Returns
 *    1  both pages written
 *   -1  data null, width or height not positive, image too large, or an
 *       internal failure (such as running out of memory; the left page may
 *       already be written when it happens for the right page)
 *   -3  leftOut, rightOut, leftQuad or rightQuad null, or an output whose data
 *       is null
 *   -2  the x values of either quad sum to 0, the gutter is horizontal, or a
 *       page rectangle is degenerate or larger than the frame's diagonal
 *   -8  a page's paper extent is empty after trimming (the left page is
 *       already written when this happens for the right page)
 * Nothing is written on -1 for bad arguments, -3 and -2.
 */
int16_t ZELK_GetSplitBook(unsigned char* data, int32_t width, int32_t height, ImageBuffer* leftOut,
                          ImageBuffer* rightOut, CornerQuad* leftQuad, CornerQuad* rightQuad,
                          int32_t threshold);

/*
 * Flattens one page of ZELK_GetSplitBook: straightens its curved top and
 * bottom edges, trims 5 rows at the top and bottom and 10 columns on the
 * gutter side, paints out fingers at the outer edge, optionally renders an
 * evenly lit black-and-white page (blackWhite = 1), and scales the page to
 * trunc(0.71 x rows) columns.
 *
 * The input is converted to B, G, R IN PLACE in the caller's buffer: pass a
 * copy. Calls alternate between a left page (first call after loading) and a
 * right page; calls refused with -1 or -3 do not advance the alternation.
 *
 * out receives (height - 10) rows of trunc(0.71 x (height - 10)) columns, R, G,
 * B; its data must hold that many pixels x 3 bytes.
 *
 * Returns
 *    1  page written
 *   -1  data null, width < 11, height < 12, the result too large, or an
 *       internal failure (such as running out of memory; the input may then
 *       already be in B, G, R order, out's size is not set and the
 *       alternation does not advance)
 *   -3  out null or out->data null
 * Refused arguments (-1 for data or sizes, -3) leave the input, out and the
 * alternation as they were.
 */
int16_t ZELK_OptimizeBook(unsigned char* data, int32_t width, int32_t height, ImageBuffer* out,
                          int32_t threshold, int32_t blackWhite);

#endif /* ZELK_BOOKPROCESSINGDLL_NO_PROTOTYPES */

#ifdef __cplusplus
}
#endif

#endif /* ZELK_BOOKPROCESSINGDLL_H */
