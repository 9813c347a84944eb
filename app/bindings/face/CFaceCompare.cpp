// CFaceCompare: loading, resolving and calling the face library.
#include "CFaceCompare.h"

#include <QCoreApplication>
#include <QDebug>

#include "LibrarySymbol.h"
#include "LogCategories.h"
#include "PackedPixels.h"
#include "vellora/library_name.h"

CFaceCompare::~CFaceCompare() {
    Unload();
}

QString CFaceCompare::LibraryPath(const QString& programDir) {
    return programDir + QLatin1Char('/') +
           QString::fromStdString(vellora::libraryFileName("Vireomix"));
}

int CFaceCompare::Load(const QString& programDir) {
    // Dropping the earlier library first means a failed reload leaves nothing loaded and no old
    // function pointer in use.
    Unload();
    const QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    library_.setFileName(LibraryPath(dir));
    if (!library_.load()) {
        qCDebug(lcFace) << "Can not load" << library_.fileName() << library_.errorString();
        return LibraryMissing;
    }
    if (!ResolveSymbol(library_, "ZELK_FaceCompare", faceCompare_, lcFace())) return MissingExport;
    if (!ResolveSymbol(library_, "ZELK_GetFaces", getFaces_, lcFace())) {
        // Neither entry point is kept without the other. The library itself stays in memory until
        // Unload runs.
        faceCompare_ = nullptr;
        return MissingExport;
    }
    loaded_ = true;
    return Loaded;
}

void CFaceCompare::Unload() {
    loaded_ = false;
    // Both pointers lead into the library's code, so they are cleared before it is unloaded.
    faceCompare_ = nullptr;
    getFaces_ = nullptr;
    if (library_.isLoaded()) library_.unload();
}

float CFaceCompare::Compare(const QImage& first, const QImage& second, bool* ok) const {
    // Set first, so each early return reports failure. The caller needs ok because 0.0 is also a
    // valid result, meaning that a face is missing.
    if (ok) *ok = false;
    if (!loaded_ || faceCompare_ == nullptr || first.isNull() || second.isNull()) return 0.0f;
    // The library reads rows of width × 3 bytes with nothing between them.
    const PixelBlock a = packRows(first);
    // Both blocks live until the function returns, which keeps their pixels valid during the call.
    const PixelBlock b = packRows(second);
    if (!a || !b) return 0.0f;
    if (ok) *ok = true;
    return faceCompare_(a.data.get(), first.width(), first.height(), b.data.get(), second.width(),
                        second.height());
}
