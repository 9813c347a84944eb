// CFaceCompare: loading, resolving and calling the face library.
#include "CFaceCompare.h"

#include <QCoreApplication>
#include <QDebug>

#include "PackedPixels.h"
#include "vellora/library_name.h"

CFaceCompare::~CFaceCompare() {
    Unload();
}

QString CFaceCompare::LibraryPath(const QString& programDir) {
    return programDir + QLatin1Char('/') + QString::fromStdString(vellora::libraryFileName("Vireomix"));
}

int CFaceCompare::Load(const QString& programDir) {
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
    if (ok) *ok = false;
    if (!loaded_ || faceCompare_ == nullptr || first.isNull() || second.isNull()) return 0.0f;
    // The library reads rows of width × 3 bytes with nothing between them.
    const PixelBlock a = packRows(first);
    const PixelBlock b = packRows(second);
    if (!a || !b) return 0.0f;
    if (ok) *ok = true;
    return faceCompare_(a.data.get(), first.width(), first.height(), b.data.get(), second.width(),
                        second.height());
}
