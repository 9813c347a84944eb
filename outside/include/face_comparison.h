/* The face library loaded by the secondary-camera panel ("Vireomix"): finds
 * the largest frontal face in each of two camera frames and tells how alike
 * they are. */
#ifndef VELLORA_FACE_COMPARISON_H
#define VELLORA_FACE_COMPARISON_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results at or below zero. Every one of them means "no comparison": the
 * program treats any value <= 0 alike. */
#define VIREOMIX_BAD_ARGUMENT (-1)   /* null pixels, size <= 0 or too large */
#define VIREOMIX_NO_FACE_FIRST (-2)  /* no face found in the first image */
#define VIREOMIX_NO_FACE_SECOND (-3) /* no face found in the second image */
#define VIREOMIX_NOT_READY (-4)      /* the face detector's data files are missing */
#define VIREOMIX_FAILED (-5)         /* out of memory or another internal failure */

/* Largest accepted image: each side at most 16384 pixels, at most 64
 * megapixels. Images whose shorter side is below 24 pixels hold no face. */
#define VIREOMIX_MAX_SIDE 16384
#define VIREOMIX_MAX_PIXELS (64 * 1024 * 1024)

/* ZELK_FaceCompare
 *
 * Compares the largest face of the first image with the largest face of the
 * second. Each image is RGB888 pixel memory, rows of exactly width * 3 bytes
 * one after the other (R, G, B per pixel), as the camera binding holds it.
 * Returns a similarity s in (0, 1]: larger is more alike. The program's
 * score (2 - s) * s exceeds 0.73 (s > 0.48) when both faces are judged to be
 * the same person. Returns one of the codes above (<= 0) when there is
 * nothing to compare. Safe to call from several threads. */
float ZELK_FaceCompare(const unsigned char* first, int32_t firstWidth, int32_t firstHeight,
                       const unsigned char* second, int32_t secondWidth, int32_t secondHeight);

/* ZELK_GetFaces
 *
 * Finds the frontal faces of one image (same pixel layout as above) and
 * writes up to `capacity` boxes, largest first, as four int32_t values each
 * (x, y, width, height in pixels, inside the image) into `boxes`. `boxes` may be
 * null when capacity is 0 (to count the faces only). Returns the number of
 * faces found, which may exceed capacity, or VIREOMIX_BAD_ARGUMENT (also for
 * capacity < 0), VIREOMIX_NOT_READY, VIREOMIX_FAILED. */
int32_t ZELK_GetFaces(const unsigned char* image, int32_t width, int32_t height, int32_t* boxes,
                      int32_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* VELLORA_FACE_COMPARISON_H */
