// CFaceCompare: loading, resolving and calling the face library.
#include "CFaceCompare.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstring>
#include <vector>

#include "vellora/library_name.h"

namespace {

// The pixels of an image as rows of width × 3 bytes with nothing between
// them, which is what the library reads.
std::vector<unsigned char> packedRgb(const QImage& image) {
    // Pixels already in R, G, B order are used as they are; any other format is converted first,
    // at the same width and height.
    const QImage rgb = image.format() == QImage::Format_RGB888
                           ? image
                           : image.convertToFormat(QImage::Format_RGB888);
    const std::size_t rowBytes = std::size_t(rgb.width()) * 3;
    std::vector<unsigned char> bytes(rowBytes * std::size_t(rgb.height()));
    // QImage pads each scan line to a multiple of four bytes: a row 5 pixels wide holds 15 bytes
    // of colour in a line of 16. Copying row by row leaves that padding out.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(bytes.data() + rowBytes * std::size_t(y), rgb.constScanLine(y), rowBytes);
    return bytes;
}

}  // namespace

CFaceCompare::~CFaceCompare() {
    Unload();
}

QString CFaceCompare::LibraryPath(const QString& programDir) {
    return programDir + QLatin1Char('/') + QString::fromStdString(vellora::libraryFileName("Vireomix"));
}

int CFaceCompare::Load(const QString& programDir) {
    // A repeated Load starts from nothing: the old pointers are dropped before the library they
    // point into is replaced.
    Unload();
    const QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    library_.setFileName(LibraryPath(dir));
    if (!library_.load()) {
        qDebug() << "Can not load" << library_.fileName() << library_.errorString();
        return LibraryMissing;
    }
    faceCompare_ = reinterpret_cast<FaceCompareFn>(library_.resolve("ZELK_FaceCompare"));
    if (faceCompare_ == nullptr) {
        qDebug("%s", "Can not load API ZELK_FaceCompare!\n\r");
        return MissingExport;
    }
    getFaces_ = reinterpret_cast<GetFacesFn>(library_.resolve("ZELK_GetFaces"));
    if (getFaces_ == nullptr) {
        qDebug("%s", "Can not load API ZELK_GetFaces!\n\r");
        // Both pointers are null after a failed resolve. The library itself stays loaded until the
        // next Unload or Load.
        faceCompare_ = nullptr;
        return MissingExport;
    }
    loaded_ = true;
    return Loaded;
}

void CFaceCompare::Unload() {
    loaded_ = false;
    faceCompare_ = nullptr;
    getFaces_ = nullptr;
    if (library_.isLoaded()) library_.unload();
}

float CFaceCompare::Compare(const QImage& first, const QImage& second, bool* ok) const {
    // The result 0.0f alone does not say whether a comparison took place; ok does, and turns true
    // only when the library is about to be called.
    if (ok) *ok = false;
    if (!loaded_ || faceCompare_ == nullptr || first.isNull() || second.isNull()) return 0.0f;
    std::vector<unsigned char> a = packedRgb(first);
    std::vector<unsigned char> b = packedRgb(second);
    if (a.empty() || b.empty()) return 0.0f;
    if (ok) *ok = true;
    return faceCompare_(a.data(), first.width(), first.height(), b.data(), second.width(),
                        second.height());
}
