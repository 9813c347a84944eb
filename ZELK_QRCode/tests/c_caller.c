/* A caller written in C: builds the records from the C header alone and
 * reads the first result, so the header's layout is what C code sees. */
#include <string.h>

#include "ZELK_QRCode.h"

typedef int32_t (*DecodingFn)(const QrImage*, QrSymbol*, int32_t);

int32_t decodeFirstTextFromC(DecodingFn decoding, unsigned char* rgb, int32_t width, int32_t height,
                             char* text, size_t capacity, int32_t* symbolType) {
    QrImage image;
    QrSymbol records[2];
    int32_t found;
    size_t length;
    image.data = rgb;
    image.width = width;
    image.height = height;
    memset(records, 0, sizeof records);
    found = decoding(&image, records, 2);
    if (found <= 0 || capacity == 0) return found;
    length = (size_t)records[0].textLength;
    if (length > ZELK_QRCODE_TEXT_CAPACITY) length = ZELK_QRCODE_TEXT_CAPACITY;
    if (length >= capacity) length = capacity - 1;
    memcpy(text, records[0].text, length);
    text[length] = '\0';
    *symbolType = records[0].symbolType;
    return found;
}
