// Which outline the program uses for a frame.
#include "FrameOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "PageOutline.h"

namespace outline = vellora::outline;

namespace {

// The frame as the second finder reads it: BGR, BGRA or grey, 8 bits. The
// result may share the image's pixels; it lives no longer than the call.
cv::Mat frameForFinder(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            // B, G, R, A in memory on the little-endian machines the program runs on.
            return cv::Mat(image.height(), image.width(), CV_8UC4,
                           const_cast<uchar*>(image.constBits()), size_t(image.bytesPerLine()));
        case QImage::Format_Grayscale8:
            return cv::Mat(image.height(), image.width(), CV_8UC1,
                           const_cast<uchar*>(image.constBits()), size_t(image.bytesPerLine()));
        default:
            break;
    }
    const QImage rgb = image.format() == QImage::Format_RGB888
                           ? image
                           : image.convertToFormat(QImage::Format_RGB888);
    const cv::Mat view(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                       size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

// Pixels the book's outline is widened by before the desk around it is
// blacked out, per 1000 pixels of frame width.
constexpr double kBookMarginPerMille = 3.0;
// The page-mask threshold as a share of the pages' median grey, and its
// bounds: the lamp's shade on a page stays above it.
constexpr double kPageThresholdShare = 0.4;
constexpr int kLeastThreshold = 16;
constexpr int kLargestThreshold = 160;

// The book library traces no book in frames this narrow or narrower, and
// the program does not split one there either.
constexpr int kNarrowestBookFrame = 1000;
// A book outline reaching this close to the frame's top or bottom edge
// (rows, at least; or this share of the height) runs out of the photo: the
// book library's own limit is 5 rows.
constexpr int kBookEdgeRows = 5;
constexpr double kBookEdgeShare = 0.005;

// The second finder's book is one the split can take: the frame is wide
// enough and the book lies clear of its top and bottom edges.
bool bookFitsTheFrame(const outline::Quad& corners, const QSize& frame) {
    if (frame.width() <= kNarrowestBookFrame) return false;
    const double band = std::max(double(kBookEdgeRows), kBookEdgeShare * frame.height());
    for (const cv::Point2f& corner : corners)
        if (corner.y < band || corner.y > frame.height() - 1 - band) return false;
    return true;
}

void setPoint(CornerQuad& quad, int slot, cv::Point2f point) {
    quad.q[2 * slot] = int32_t(std::lround(point.x));
    quad.q[2 * slot + 1] = int32_t(std::lround(point.y));
}

}  // namespace

CornerQuad DocumentSlotsFromCorners(const outline::Quad& corners) {
    CornerQuad quad{};
    setPoint(quad, 0, corners[0]);
    setPoint(quad, 3, corners[1]);
    setPoint(quad, 1, corners[2]);
    setPoint(quad, 2, corners[3]);
    return quad;
}

void BookPagesFromCorners(const outline::Quad& corners, CornerQuad* left, CornerQuad* right) {
    const cv::Point2f gutterTop = (corners[0] + corners[1]) * 0.5f;
    const cv::Point2f gutterBottom = (corners[3] + corners[2]) * 0.5f;
    *left = CornerQuad{};
    *right = CornerQuad{};
    setPoint(*left, 0, corners[3]);
    setPoint(*left, 1, gutterTop);
    setPoint(*left, 2, corners[0]);
    setPoint(*left, 3, gutterBottom);
    setPoint(*right, 0, gutterBottom);
    setPoint(*right, 1, corners[1]);
    setPoint(*right, 2, gutterTop);
    setPoint(*right, 3, corners[2]);
}

FrameOutline FindFrameOutline(CImageProcess& process, const QImage& frame, OutlineTarget target) {
    FrameOutline result;
    if (frame.isNull()) return result;
    const bool book = target == OutlineTarget::Book;

    outline::LibraryOutline library;
    CornerQuad librarySlots{};
    if (book) {
        library.status = process.DetectBookCorners(frame, result.leftPage, result.rightPage,
                                                   &result.bookThreshold);
        if (library.status > 0)
            library.corners = outline::BookQuadFromPages(result.leftPage.q, result.rightPage.q);
    } else {
        librarySlots =
            process.DetectCorners(frame, target == OutlineTarget::Card ? 1 : 0, &library.status);
        if (library.status > 0) library.corners = outline::QuadFromSlots(librarySlots.q);
    }
    result.libraryStatus = library.status;

    const outline::OutlineKind kind =
        book ? outline::OutlineKind::Book : outline::OutlineKind::Document;
    const cv::Mat pixels = frameForFinder(frame);
    outline::PageOutline second = outline::FindPageOutline(pixels, kind);
    if (book && second.found && !bookFitsTheFrame(second.corners, frame.size())) second = {};
    const outline::ChosenOutline chosen = outline::ChooseOutline(kind, library, pixels, second);
    result.source = chosen.source;
    if (chosen.source == outline::OutlineSource::None) {
        result.leftPage = result.rightPage = CornerQuad{};
        return result;
    }
    result.corners = chosen.corners;
    if (chosen.source == outline::OutlineSource::Library) {
        // The library's own slots, exactly as it hands them to its cut.
        result.cutCorners = librarySlots;
    } else if (book) {
        BookPagesFromCorners(chosen.corners, &result.leftPage, &result.rightPage);
    } else {
        result.cutCorners = DocumentSlotsFromCorners(chosen.corners);
    }
    return result;
}

QImage BookFrameForSplit(const QImage& frame, const outline::Quad& corners, int* threshold) {
    *threshold = kLeastThreshold;
    QImage masked = frame.convertToFormat(QImage::Format_RGB888);
    if (masked.isNull()) return masked;
    cv::Mat view(masked.height(), masked.width(), CV_8UC3, masked.bits(),
                 size_t(masked.bytesPerLine()));

    const cv::Point2f centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    const double margin = kBookMarginPerMille * masked.width() / 1000.0;
    std::vector<cv::Point> polygon;
    for (const cv::Point2f& corner : corners) {
        const cv::Point2f out = corner - centre;
        const double length = std::hypot(double(out.x), double(out.y));
        const double grow = length > 0 ? (length + margin) / length : 1.0;
        polygon.emplace_back(int(std::lround(centre.x + out.x * grow)),
                             int(std::lround(centre.y + out.y * grow)));
    }
    cv::Mat inside(view.size(), CV_8U, cv::Scalar(0));
    cv::fillConvexPoly(inside, polygon, cv::Scalar(255));

    cv::Mat grey;
    cv::cvtColor(view, grey, cv::COLOR_RGB2GRAY);
    const int channels[] = {0};
    const int bins[] = {256};
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat histogram;
    cv::calcHist(&grey, 1, channels, inside, histogram, 1, bins, ranges);
    const double half = cv::sum(histogram)[0] / 2;
    double count = 0;
    int median = 0;
    while (median < 255 && (count += histogram.at<float>(median)) < half) ++median;
    *threshold = std::clamp(int(kPageThresholdShare * median), kLeastThreshold, kLargestThreshold);

    view.setTo(cv::Scalar::all(0), inside == 0);
    return masked;
}
