// CFaceCompare: binding of the outside face library "Vireomix", loaded by
// file name from the program directory at run time. The library stays loaded
// while the binding lives and is unloaded when it is deleted.
#pragma once

#include <QImage>
#include <QLibrary>
#include <QString>

#include <cstdint>

#include "face_comparison.h"

class CFaceCompare {
public:
    // Similarity of the faces in two packed R, G, B images; <= 0 when a face
    // is missing, larger is more similar.
    using FaceCompareFn = decltype(&ZELK_FaceCompare);
    // Resolved and required, never called.
    using GetFacesFn = decltype(&ZELK_GetFaces);

    // Load results.
    enum { Loaded = 1, LibraryMissing = -1, MissingExport = -2 };

    CFaceCompare() = default;
    ~CFaceCompare();
    CFaceCompare(const CFaceCompare&) = delete;
    CFaceCompare& operator=(const CFaceCompare&) = delete;

    // The library file in the given directory (full path).
    static QString LibraryPath(const QString& programDir);

    // programDir empty: the directory of the running program.
    int Load(const QString& programDir);
    void Unload();
    bool IsLoaded() const { return loaded_; }

    // The library's similarity of the two images (converted to packed
    // R, G, B where needed). ok is false, and nothing is called, when the
    // library is not loaded or an image is empty.
    float Compare(const QImage& first, const QImage& second, bool* ok) const;

private:
    QLibrary library_;
    FaceCompareFn faceCompare_ = nullptr;
    GetFacesFn getFaces_ = nullptr;
    bool loaded_ = false;
};
