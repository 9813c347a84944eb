// libFuzzer target for Tessmar's reading of a picture file and its turning
// into the recogniser's pixels: any bytes give a picture or a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <unistd.h>

#include "image_pix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("tessmar-image-fuzz-%1").arg(::getpid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QString error;
    const QImage image = tessmar::readImage(path, &error);
    if (image.isNull() == error.isEmpty()) std::abort();
    if (!image.isNull()) {
        if (!tessmar::greyPix(image) || !tessmar::colourPix(image)) std::abort();
    }
    return 0;
}
