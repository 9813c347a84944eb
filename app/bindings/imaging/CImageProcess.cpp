// CImageProcess: loading, and the operations that drive the library calls.
#include "CImageProcess.h"

#include <mutex>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "LibrarySymbol.h"
#include "LogCategories.h"
#include "PackedPixels.h"
#include "vellora/library_name.h"

namespace {

// 2,147,483,648 bytes, the largest result buffer straightenedCapacity will ask for.
constexpr size_t kLargestResultBytes = size_t(1) << 31;

QString libraryPath(const QString& dir, const char* baseName) {
    return dir + QLatin1Char('/') + QString::fromStdString(vellora::libraryFileName(baseName));
}

template <typename Fn>
bool resolve(QLibrary& library, const char* name, Fn& slot) {
    return ResolveSymbol(library, name, slot, lcImaging());
}

}  // namespace

// The outline counts as missing when all its coordinates are zero, which is how DetectCorners
// returns it when the library was not called. A real outline with one corner at (0, 0) still
// passes.
bool isEmptyQuad(const CornerQuad& quad) {
    return std::all_of(std::begin(quad.q), std::end(quad.q), [](int32_t v) { return v == 0; });
}

// Resolves the entry points in a fixed order and returns the code of the first that is missing.
// Pointers filled before that stay set, and each operation tests its own pointer, so the image
// operations remain usable when only the book library is missing.
int CImageProcess::Load(const QString& programDirArg) {
    const QString dir =
        programDirArg.isEmpty() ? QCoreApplication::applicationDirPath() : programDirArg;
    qCDebug(lcImaging) << "ApplicationDirPath:" << dir;
    imageLibrary_.setFileName(libraryPath(dir, "ZELK_ImageProcessingMod"));
    if (!imageLibrary_.load()) return LibraryMissing;

    if (!resolve(imageLibrary_, "ZELK_GetRectCornerPoint", api_.getRectCornerPoint) ||
        !resolve(imageLibrary_, "ZELK_GetMoreRectPoint", api_.getMoreRectPoint))
        return MissingCornerPoint;
    if (!resolve(imageLibrary_, "ZELK_CutRequestedROI", api_.cutRequestedROI)) return MissingCutROI;
    if (!resolve(imageLibrary_, "ZELK_CalibrateIDCard", api_.calibrateIDCard))
        return MissingCalibrate;
    if (!resolve(imageLibrary_, "ZELK_SynthesisIDCard", api_.synthesisIDCard))
        return MissingSynthesis;
    if (!resolve(imageLibrary_, "ZELK_SynthesisIDCardFromPath", api_.synthesisIDCardFromPath) ||
        !resolve(imageLibrary_, "ZELK_ResetImageStyle", api_.resetImageStyle))
        return MissingSynthesisFromPath;
    if (!resolve(imageLibrary_, "ZELK_ThresholdImage", api_.thresholdImage))
        return MissingThreshold;
    if (!resolve(imageLibrary_, "ZELK_MulticolorOptimizeImage", api_.multicolorOptimizeImage))
        return MissingOptimize;
    if (!resolve(imageLibrary_, "ZELK_SetThresholdValue", api_.setThresholdValue))
        return MissingSetThreshold;

    qCDebug(lcImaging) << "BookDirPath:" << dir;
    // Records which book step failed, but the caller gets BookLibraryMissing for each of them. The
    // codes must be negative for the test below to notice them.
    int book = Loaded;
    bookLibrary_.setFileName(libraryPath(dir, "ZELK_BookProcessingDll"));
    if (!bookLibrary_.load()) {
        book = LibraryMissing;
    } else if (!resolve(bookLibrary_, "ZELK_GetBookCornerPoint", api_.getBookCornerPoint)) {
        book = MissingBookCornerPoint;
    } else if (!resolve(bookLibrary_, "ZELK_GetSplitBook", api_.getSplitBook)) {
        book = MissingSplitBook;
    } else if (!resolve(bookLibrary_, "ZELK_OptimizeBook", api_.optimizeBook)) {
        book = MissingOptimizeBook;
    }
    if (book < 0) {
        qCDebug(lcImaging) << "Can not load API ZELK_BookProcess!\n\r";
        return BookLibraryMissing;
    }
    return Loaded;
}

// Bytes to reserve before the library writes a straightened page whose size is not yet known. The
// longest distance between two of the four corners, diagonals included, bounds both sides,
// whatever the corner order. Corners (0,0), (300,0), (300,400), (0,400) give 500, so a side of 501
// and 753,003 bytes; for a 640 × 480 image the frame's own 921,600 bytes are larger and win.
size_t CImageProcess::straightenedCapacity(const CornerQuad& quad, int width, int height) {
    double longest = 0;
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            const double dx = double(quad.q[2 * a]) - quad.q[2 * b];
            const double dy = double(quad.q[2 * a + 1]) - quad.q[2 * b + 1];
            longest = std::max(longest, std::sqrt(dx * dx + dy * dy));
        }
    }
    const double side = std::floor(longest) + 1;
    const double bytes = std::max(side * side, double(width) * height) * 3;
    // The sum is done in double so that it cannot overflow before this test. Zero means too large:
    // a side of 26,754 still fits, 26,755 does not.
    if (bytes > double(kLargestResultBytes)) return 0;
    return static_cast<size_t>(bytes);
}

CornerQuad CImageProcess::DetectCorners(const QImage& image, int detectMode, int* status) const {
    CornerQuad quad = {};
    // Stays -1 when the library is not called, so the caller can tell that from the library's own
    // result.
    if (status) *status = -1;
    if (image.isNull() || api_.getRectCornerPoint == nullptr) return quad;
    PixelBlock pixels = packRows(image);
    if (!pixels) return quad;
    const int result = api_.getRectCornerPoint(pixels.data.get(), image.width(), image.height(),
                                               &quad, detectMode);
    if (status) *status = result;
    return quad;
}

namespace {

// The book library keeps its working images and page side per loaded copy,
// and every binding in the process shares that copy: its calls (the preview's
// outline search, a capture's split) must not overlap. A split holds it from
// the outline to the flattening.
std::recursive_mutex& bookLibraryLock() {
    // Recursive because SplitBook holds it while calling DetectBookCorners and SplitBookAlong,
    // which lock it again on the same thread; a plain mutex would deadlock there. The static is
    // created on first use, which C++ makes safe between threads.
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

int CImageProcess::DetectBookCorners(const QImage& image, CornerQuad& left, CornerQuad& right,
                                     int* threshold) {
    if (threshold) *threshold = 0;
    if (image.isNull() || api_.getBookCornerPoint == nullptr) return -1;
    const std::lock_guard<std::recursive_mutex> hold(bookLibraryLock());
    PixelBlock pixels = packRows(image);
    if (!pixels) return -1;
    // The record is a member and the call may change it, so both inputs are written anew each
    // time. Afterwards v[0] is read back as the threshold that SplitBookAlong needs.
    bookParams_.v[0] = 0;
    bookParams_.v[1] = 1;
    const int status = api_.getBookCornerPoint(pixels.data.get(), image.width(), image.height(),
                                               &left, &right, &bookParams_);
    if (threshold) *threshold = bookParams_.v[0];
    return status;
}

QImage CImageProcess::CutDocument(const QImage& image, bool enhance) const {
    if (image.isNull() || api_.cutRequestedROI == nullptr) return {};
    // No status is asked for: an outline that is still all zero makes CutDocumentAlong return a
    // null image. Documents are searched with mode 0, cards with mode 1.
    return CutDocumentAlong(image, DetectCorners(image, 0), enhance);
}

QImage CImageProcess::CutDocumentAlong(const QImage& image, const CornerQuad& given,
                                       bool enhance) const {
    if (image.isNull() || api_.cutRequestedROI == nullptr || isEmptyQuad(given)) return {};
    // The library takes the corners through a writable pointer, so it works on a copy and the
    // caller's outline stays unchanged.
    CornerQuad corners = given;

    PixelBlock pixels = packRows(image);
    PixelBlock result =
        PixelBlock::zeroed(straightenedCapacity(corners, image.width(), image.height()));
    if (!pixels || !result) return {};
    // The size starts at zero and is filled in by the library. Nothing here tells it how much room
    // there is, which is why the capacity is worked out beforehand.
    ImageBuffer out = {result.data.get(), 0, 0};
    int status = api_.cutRequestedROI(pixels.data.get(), image.width(), image.height(), &out,
                                      &corners, 0, 0, 0, 0, 0);
    // A positive status alone is not enough: the size is used below for an allocation and for the
    // image, so both sides must be positive too.
    if (status <= 0 || out.width <= 0 || out.height <= 0) return {};

    if (enhance) {
        if (api_.multicolorOptimizeImage == nullptr) return {};
        // The second pass reads from the first result and writes to a buffer of its own, sized for
        // the cut page. If it fails, a null image is returned, not the page without enhancement.
        PixelBlock enhanced = PixelBlock::zeroed(size_t(out.width) * out.height * 3);
        if (!enhanced) return {};
        ImageBuffer second = {enhanced.data.get(), 0, 0};
        status = api_.multicolorOptimizeImage(out.data, out.width, out.height, &second, 0, 0, 0, 0);
        if (status <= 0 || second.width <= 0 || second.height <= 0) return {};
        return wrapPadded(std::move(enhanced), second.width, second.height);
    }
    return wrapPadded(std::move(result), out.width, out.height);
}

QImage CImageProcess::CalibrateCard(const QImage& image, bool identify) const {
    if (image.isNull() || api_.calibrateIDCard == nullptr) return {};
    // Mode 1 selects the card search; a missing outline ends in a null image, as for documents.
    return CalibrateCardAlong(image, DetectCorners(image, 1), identify);
}

QImage CImageProcess::CalibrateCardAlong(const QImage& image, const CornerQuad& given,
                                         bool identify) const {
    if (image.isNull() || api_.calibrateIDCard == nullptr || isEmptyQuad(given)) return {};
    CornerQuad corners = given;

    PixelBlock pixels = packRows(image);
    // Sized like a document cut: the card's final size is known only after the call.
    PixelBlock result =
        PixelBlock::zeroed(straightenedCapacity(corners, image.width(), image.height()));
    if (!pixels || !result) return {};
    ImageBuffer out = {result.data.get(), 0, 0};
    const int status = api_.calibrateIDCard(pixels.data.get(), image.width(), image.height(), &out,
                                            &corners, 1, 1, 1, 1, identify ? 1 : 0);
    if (status <= 0 || out.width <= 0 || out.height <= 0) return {};
    return wrapPadded(std::move(result), out.width, out.height);
}

QImage CImageProcess::ComposeCardPage(const QString& frontPath, const QString& backPath) const {
    if (api_.synthesisIDCardFromPath == nullptr) return {};
    constexpr int kWidth = ZELK_PAGE_CANVAS_WIDTH;
    constexpr int kHeight = ZELK_PAGE_CANVAS_HEIGHT;
    PixelBlock page = PixelBlock::zeroed(size_t(kWidth) * kHeight * 3);
    if (!page) return {};
    // Unlike in the cuts, the canvas size is given to the library, and the finished image uses the
    // same constants instead of reading the size back.
    ImageBuffer out = {page.data.get(), kWidth, kHeight};
    // encodeName gives the bytes the file system expects. Both arrays are named so that their
    // pointers last through the call.
    const QByteArray front = QFile::encodeName(frontPath);
    const QByteArray back = QFile::encodeName(backPath);
    const int status = api_.synthesisIDCardFromPath(front.constData(), back.constData(), &out, 1);
    if (status < 1) return {};
    return wrapPadded(std::move(page), kWidth, kHeight);
}

int CImageProcess::SplitBook(const QImage& image, bool flatten, bool blackWhite, QImage* left,
                             QImage* right) {
    if (image.isNull() || api_.getSplitBook == nullptr) return -1;
    // Held from detection to the end of the split, so no other book call can change the library's
    // working images in between.
    const std::lock_guard<std::recursive_mutex> hold(bookLibraryLock());
    CornerQuad leftQuad = {};
    CornerQuad rightQuad = {};
    int threshold = 0;
    const int status = DetectBookCorners(image, leftQuad, rightQuad, &threshold);
    // Only a negative status ends the split here; zero goes on with the outlines and threshold as
    // they were returned.
    if (status < 0) return status;
    return SplitBookAlong(image, leftQuad, rightQuad, threshold, flatten, blackWhite, left, right);
}

int CImageProcess::SplitBookAlong(const QImage& image, const CornerQuad& givenLeft,
                                  const CornerQuad& givenRight, int threshold, bool flatten,
                                  bool blackWhite, QImage* left, QImage* right) {
    if (image.isNull() || api_.getSplitBook == nullptr) return -1;
    const std::lock_guard<std::recursive_mutex> hold(bookLibraryLock());
    CornerQuad leftQuad = givenLeft;
    CornerQuad rightQuad = givenRight;
    // A page is at most as large as the frame's diagonal in either direction.
    const double diagonal = std::ceil(std::hypot(double(image.width()), double(image.height())));
    // A frame of 4000 × 3000 has a diagonal of 5000, so each page gets 5000 × 5000 × 3 =
    // 75,000,000 bytes, and two such blocks are held at once.
    const size_t pageBytes = size_t(diagonal) * size_t(diagonal) * 3;
    PixelBlock pixels = packRows(image);
    PixelBlock leftPage = PixelBlock::zeroed(pageBytes);
    PixelBlock rightPage = PixelBlock::zeroed(pageBytes);
    if (!pixels || !leftPage || !rightPage) return -1;
    ImageBuffer leftOut = {leftPage.data.get(), image.width(), image.height()};
    ImageBuffer rightOut = {rightPage.data.get(), image.width(), image.height()};
    const int status = api_.getSplitBook(pixels.data.get(), image.width(), image.height(), &leftOut,
                                         &rightOut, &leftQuad, &rightQuad, threshold);
    // Zero or less is returned as it came, with left and right untouched.
    if (status <= 0) return status;

    if (flatten || blackWhite) {
        // From here on a failure returns 0 even though the split worked. The caller's images are
        // assigned only after both pages are done, so one page is never delivered without the
        // other.
        if (api_.optimizeBook == nullptr) return 0;
        // The pairs hold pointers, so replacing *page and *out changes the blocks and sizes that
        // are wrapped at the end.
        for (auto [page, out] :
             {std::pair{&leftPage, &leftOut}, std::pair{&rightPage, &rightOut}}) {
            // The library turns its input around in place: it gets a copy.
            const size_t bytes = size_t(out->width) * out->height * 3;
            PixelBlock copy = PixelBlock::zeroed(bytes);
            if (!copy) return 0;
            // This must come before *page is replaced below, which frees the block the pixels are
            // read from.
            std::memcpy(copy.data.get(), page->data.get(), bytes);
            // Room for the flattened page, worked out from the height: 1000 gives 990 rows and
            // int-like truncation of 702.9 to 702 columns, so 990 × 702 × 3 = 2,084,940 bytes. A
            // page of ten rows or fewer gives zero, and one byte is requested instead.
            const int rows = out->height - 10;
            const size_t flatBytes = rows > 0 ? size_t(rows) * size_t(0.71 * rows) * 3 : 0;
            *page = PixelBlock::zeroed(std::max(flatBytes, size_t(1)));
            if (!*page) return 0;
            ImageBuffer flat = {page->data.get(), 0, 0};
            if (api_.optimizeBook(copy.data.get(), out->width, out->height, &flat, threshold,
                                  blackWhite ? 1 : 0) <= 0)
                return 0;
            *out = flat;
        }
    }
    // Moving hands the block over to the image without copying the pixels. Either pointer may be
    // null when that page is not wanted.
    if (left) *left = wrapPadded(std::move(leftPage), leftOut.width, leftOut.height);
    if (right) *right = wrapPadded(std::move(rightPage), rightOut.width, rightOut.height);
    return status;
}

QImage CImageProcess::Binarise(const QImage& image) const {
    if (image.isNull() || api_.thresholdImage == nullptr) return {};
    // packRows hands over a copy, which the library may reorder as it likes.
    PixelBlock pixels = packRows(image);
    PixelBlock result = PixelBlock::zeroed(size_t(image.width()) * image.height() * 3);
    if (!pixels || !result) return {};
    ImageBuffer out = {result.data.get(), 0, 0};
    const int status = api_.thresholdImage(pixels.data.get(), image.width(), image.height(), &out);
    // The result must have exactly the size of the input; anything else is treated as a failure
    // and gives a null image.
    if (status <= 0 || out.width != image.width() || out.height != image.height()) return {};
    return wrapPadded(std::move(result), out.width, out.height);
}

QImage CImageProcess::ToGrey(const QImage& source) {
    // Converting first lets the loop count on three bytes per pixel, whatever format the source
    // has.
    const QImage image = asRgb888(source);
    if (image.isNull()) return {};
    QImage grey(image.size(), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        // Rows are fetched one by one because QImage may pad them at the end.
        const uchar* in = image.constScanLine(y);
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int r = in[3 * x], g = in[3 * x + 1], b = in[3 * x + 2];
            // The weights add up to 1000 and the 500 rounds to nearest: (10, 20, 200) gives
            // 37,530, with 500 added 38,030, so 38 instead of 37. White gives 255,500 / 1000 =
            // 255, so the value always fits a byte.
            const uchar v = static_cast<uchar>((299 * r + 587 * g + 114 * b + 500) / 1000);
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
        }
    }
    return grey;
}
