/* ZELK_QRCode: the flat C interface of the barcode reader. A camera frame goes
 * in as packed R, G, B pixels; every symbol zbar finds comes back as a record. */
#ifndef ZELK_QRCODE_H
#define ZELK_QRCODE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A frame handed to the decoder. Read only; the pixels are never changed.
 *   data    3 bytes per pixel in R, G, B order, rows packed (stride width * 3),
 *           top row first; width * height * 3 bytes must be readable.
 *   width   columns
 *   height  rows
 * On a 64-bit platform data takes 8 bytes and the record is 16 bytes long. */
typedef struct QrImage {
    unsigned char* data;
    int32_t width;
    int32_t height;
} QrImage;

/* Capacity of one record's text and the most records one call writes. */
#define ZELK_QRCODE_TEXT_CAPACITY 1024
#define ZELK_QRCODE_MAX_SYMBOLS 32

/* zbar's type code of a QR code, as it appears in symbolType. */
#define ZELK_QRCODE_TYPE_QR 64

/* One decoded symbol (1040 bytes).
 *   text        the symbol's data bytes exactly as zbar returns them, zero-filled
 *               after the end; a text of 1024 bytes or more fills the whole field
 *               and has no terminating zero (binary data may contain zero bytes:
 *               use textLength)
 *   textLength  number of decoded bytes; only the first 1024 are stored
 *   x, y        location point number i of the symbol at position i of the
 *               result list; -1, -1 when the symbol has fewer points
 *   symbolType  zbar's symbol type code (64 for a QR code) */
typedef struct QrSymbol {
    char text[ZELK_QRCODE_TEXT_CAPACITY];
    int32_t textLength;
    int32_t x;
    int32_t y;
    int32_t symbolType;
} QrSymbol;

/* The record layouts are part of the contract. */
#if defined(__cplusplus)
static_assert(offsetof(QrImage, width) == sizeof(unsigned char*), "QrImage.width offset");
static_assert(offsetof(QrImage, height) == sizeof(unsigned char*) + 4, "QrImage.height offset");
static_assert(sizeof(QrImage) == sizeof(unsigned char*) + 8, "QrImage size");
static_assert(offsetof(QrSymbol, textLength) == 1024, "QrSymbol.textLength offset");
static_assert(offsetof(QrSymbol, x) == 1028, "QrSymbol.x offset");
static_assert(offsetof(QrSymbol, y) == 1032, "QrSymbol.y offset");
static_assert(offsetof(QrSymbol, symbolType) == 1036, "QrSymbol.symbolType offset");
static_assert(sizeof(QrSymbol) == 1040, "QrSymbol size");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(offsetof(QrImage, width) == sizeof(unsigned char*), "QrImage.width offset");
_Static_assert(offsetof(QrImage, height) == sizeof(unsigned char*) + 4, "QrImage.height offset");
_Static_assert(sizeof(QrImage) == sizeof(unsigned char*) + 8, "QrImage size");
_Static_assert(offsetof(QrSymbol, textLength) == 1024, "QrSymbol.textLength offset");
_Static_assert(offsetof(QrSymbol, x) == 1028, "QrSymbol.x offset");
_Static_assert(offsetof(QrSymbol, y) == 1032, "QrSymbol.y offset");
_Static_assert(offsetof(QrSymbol, symbolType) == 1036, "QrSymbol.symbolType offset");
_Static_assert(sizeof(QrSymbol) == 1040, "QrSymbol size");
#endif

/* Decodes every barcode zbar finds in the frame (zbar's default configuration,
 * so every symbology zbar enables by default). The frame is converted to 8-bit
 * grey in a buffer of the library's own.
 *   img  the frame
 *   out  room for at least max records
 *   max  capacity of out in records
 * Writes the first min(n, max, 32) records of out (nothing when max <= 0) and
 * leaves the rest of out untouched. Returns:
 *   n > 0  n symbols found (all of them counted, also those not written)
 *   0      no symbol found; out untouched
 *   -1     img or out is null; a negative width or height; a frame of more than
 *          2^31 - 1 bytes (width * height * 3); or no memory for the grey copy
 *   -2     the frame is empty: data is null, or width or height is 0
 * Keeps no state between calls: each call has its own zbar scanner, grey image
 * and result table, so calls from several threads may overlap. */
int32_t ZELK_QRCode_Decoding(const QrImage* img, QrSymbol* out, int32_t max);

/* Present for callers that resolve it; encodes nothing and returns 1. */
int32_t ZELK_QRCode_Encoding(void);

#ifdef __cplusplus
}
#endif

#endif /* ZELK_QRCODE_H */
