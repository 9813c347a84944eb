// The program's binding to the image-processing and book-processing
// libraries: loads them by file name, keeps the resolved entry points, and
// offers image-level operations on RGB888 images.
#pragma once

#include <QImage>
#include <QLibrary>
#include <QString>

#include "ZELK_ImageProcessingMod.h"
// The image library has legacy functions of the same names as the book
// library's: the book exports are reached through their pointer types only.
#define ZELK_BOOKPROCESSINGDLL_NO_PROTOTYPES
#include "ZELK_BookProcessingDll.h"

class CImageProcess {
public:
    // Entry points, in the order they are resolved; null when missing.
    struct EntryPoints {
        decltype(&ZELK_GetRectCornerPoint) getRectCornerPoint = nullptr;
        decltype(&ZELK_GetMoreRectPoint) getMoreRectPoint = nullptr;
        decltype(&ZELK_CutRequestedROI) cutRequestedROI = nullptr;
        decltype(&ZELK_CalibrateIDCard) calibrateIDCard = nullptr;
        decltype(&ZELK_SynthesisIDCard) synthesisIDCard = nullptr;
        decltype(&ZELK_ResetImageStyle) resetImageStyle = nullptr;
        decltype(&ZELK_ThresholdImage) thresholdImage = nullptr;
        decltype(&ZELK_MulticolorOptimizeImage) multicolorOptimizeImage = nullptr;
        ZELK_GetBookCornerPoint_fn getBookCornerPoint = nullptr;
        ZELK_GetSplitBook_fn getSplitBook = nullptr;
        ZELK_OptimizeBook_fn optimizeBook = nullptr;
        decltype(&ZELK_SynthesisIDCardFromPath) synthesisIDCardFromPath = nullptr;
        decltype(&ZELK_SetThresholdValue) setThresholdValue = nullptr;
    };

    // Load results.
    enum {
        Loaded = 1,
        LibraryMissing = -1,
        MissingCornerPoint = -2,
        MissingCutROI = -3,
        MissingCalibrate = -4,
        MissingSynthesis = -5,
        MissingSynthesisFromPath = -6,
        MissingThreshold = -7,
        MissingOptimize = -8,
        MissingBookCornerPoint = -9,
        MissingSplitBook = -10,
        MissingOptimizeBook = -11,
        MissingSetThreshold = -12,
        BookLibraryMissing = -13,
    };

    // Loads both libraries from programDir (the program directory by
    // default). Entry points resolved before a missing one stay usable.
    int Load(const QString& programDir = QString());

    const EntryPoints& api() const { return api_; }
    const BookParams& bookParams() const { return bookParams_; }

    // Corners of the document (detectMode 0) or card (1); all zero when
    // nothing was found or the entry point is missing. The library's status
    // goes to *status when asked for (-1 without a call).
    CornerQuad DetectCorners(const QImage& image, int detectMode, int* status = nullptr) const;
    // Book outline with the gutter at the centre column; the library status.
    // The page-mask threshold the split and the flattening take goes to
    // *threshold when asked for (0 when the library did not compute one).
    int DetectBookCorners(const QImage& image, CornerQuad& left, CornerQuad& right,
                          int* threshold = nullptr);

    // Cut out and straightened document, optionally colour-optimised; null
    // image on any failure.
    QImage CutDocument(const QImage& image, bool enhance) const;
    // The same along given corners (any slot order, as the detector's).
    QImage CutDocumentAlong(const QImage& image, const CornerQuad& corners, bool enhance) const;
    // Straightened card trimmed by one pixel; identify turns it upright.
    QImage CalibrateCard(const QImage& image, bool identify) const;
    // The same along given corners.
    QImage CalibrateCardAlong(const QImage& image, const CornerQuad& corners, bool identify) const;
    // Front above back on a 2200 × 3110 page, from two image files.
    QImage ComposeCardPage(const QString& frontPath, const QString& backPath) const;
    // Left and right page of an open book, optionally flattened and in black
    // and white. Returns the split status (> 0 success); the pages are set only
    // on success.
    int SplitBook(const QImage& image, bool flatten, bool blackWhite, QImage* left, QImage* right);
    // The same along given page quads (the book library's slots) and
    // page-mask threshold.
    int SplitBookAlong(const QImage& image, const CornerQuad& leftQuad, const CornerQuad& rightQuad,
                       int threshold, bool flatten, bool blackWhite, QImage* left, QImage* right);
    // Black-and-white copy by the image library's adaptive threshold (window
    // of an eighth of the height), the same size as the input; null image on
    // failure or when the entry point is missing.
    QImage Binarise(const QImage& image) const;

    // Integer luminance (299 R + 587 G + 114 B + 500) / 1000 in all three bytes.
    static QImage ToGrey(const QImage& image);

    // Bytes a straightened crop of these corners can need: the longest
    // distance between two corners bounds both sides, and a degenerate quad
    // falls back to the input size. 0 when the corners are absurd.
    static size_t straightenedCapacity(const CornerQuad& quad, int width, int height);

private:
    QLibrary imageLibrary_;
    QLibrary bookLibrary_;
    EntryPoints api_;
    BookParams bookParams_ = {{0, 0}};
};

bool isEmptyQuad(const CornerQuad& quad);
