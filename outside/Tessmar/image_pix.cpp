/*
 * Reads a picture file into a QImage and copies a QImage's pixels into a Leptonica Pix, 8 bits
 * grey or 32 bits colour. Both copies first convert to a format with a known byte layout, so the
 * loops need not care how the file stored its pixels. The Pix belongs to the returned PixPtr.
 */
#include "image_pix.h"

#include <allheaders.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

#include "PictureReader.h"

namespace tessmar {

// pixDestroy wants the address of the pointer and sets it to null; here that is only the local
// parameter.
void PixDeleter::operator()(Pix* pix) const {
    if (pix) pixDestroy(&pix);
}

QImage readImage(const QString& path, QString* error) {
    // The caller may pass a null error; the null image alone then tells of the failure.
    auto fail = [&](const QString& message) {
        if (error) *error = message;
        return QImage();
    };
    const QFileInfo info(path);
    if (!info.exists()) {
        return fail(QCoreApplication::translate("tessmar::Image", "%1 does not exist").arg(path));
    }
    if (!info.isFile() || !info.isReadable()) {
        return fail(QCoreApplication::translate("tessmar::Image", "%1 cannot be read").arg(path));
    }
    // A picture declaring more pixels than the bound is refused before it is
    // decoded; a damaged JPEG is recognised as far as it goes.
    PictureReader reader(path);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        return fail(QCoreApplication::translate("tessmar::Image", "%1: %2")
                        .arg(path, reader.errorString()));
    }
    return image;
}

PixPtr greyPix(const QImage& image) {
    if (image.isNull()) return nullptr;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull()) return nullptr;
    PixPtr pix(pixCreate(grey.width(), grey.height(), 8));
    if (!pix) return nullptr;
    l_uint32* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        // Rows are wpl 32-bit words apart, padding included: a grey row of 5 pixels takes 2 words.
        // The cast keeps the offset from being computed in int.
        l_uint32* line = data + static_cast<size_t>(y) * wpl;
        // Leptonica keeps the first pixel in the highest byte of each word, so on a little-endian
        // machine copying the row with memcpy would mix up the pixels.
        for (int x = 0; x < grey.width(); ++x) SET_DATA_BYTE(line, x, row[x]);
    }
    return pix;
}

PixPtr colourPix(const QImage& image) {
    if (image.isNull()) return nullptr;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) return nullptr;
    PixPtr pix(pixCreate(rgb.width(), rgb.height(), 32));
    if (!pix) return nullptr;
    l_uint32* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        l_uint32* line = data + static_cast<size_t>(y) * wpl;
        for (int x = 0; x < rgb.width(); ++x) {
            l_uint32 value = 0;
            // RGB888 holds red, green and blue in three successive bytes; the macro packs them
            // into one word in Leptonica's order.
            composeRGBPixel(row[3 * x], row[3 * x + 1], row[3 * x + 2], &value);
            line[x] = value;
        }
    }
    return pix;
}

}  // namespace tessmar
