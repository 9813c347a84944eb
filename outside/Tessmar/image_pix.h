// Images for Tesseract: files read with Qt's image readers (JPEG, PNG, TIFF,
// ...) and handed over as Leptonica pictures.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

struct Pix;

namespace tessmar {

struct PixDeleter {
    void operator()(Pix* pix) const;
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// Reads an image file; on failure returns a null image and says why.
// EXIF orientation is not applied: the searchable PDF embeds JPEG files as
// they are, so the text must be found on the picture as stored.
QImage readImage(const QString& path, QString* error);

// 8-bit grey picture of `image` (what the recognition reads); null for a
// null image or when memory runs out.
PixPtr greyPix(const QImage& image);
// 32-bit colour picture of `image` (what the PDF shows for files it cannot
// embed as they are).
PixPtr colourPix(const QImage& image);

}  // namespace tessmar
