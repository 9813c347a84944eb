// Synthetic open books: two pages whose top edges dip and bottom edges rise
// toward the fold, shaded gutter, text lines, optional cover edge and fingers.
#include "synthetic_book.h"

#include <cmath>
#include <cstring>

#include <opencv2/imgproc.hpp>

namespace zelk::book::testing {

// Draws test images of open books and single curved pages from a layout, and records where the
// paper edges were put. The pages share one edge formula, and the rows it yields go both into the
// filled polygons and into the per-column edge tables, so the reported corners match the drawing.
// Painting order matters: cover, paper, gap, text, fingers and skin patch each cover what came
// before. Text uses fixed random seeds, so a given layout yields the same picture on every run.
const cv::Vec3b kSkin(224, 172, 150);
const cv::Vec3b kLightSkin(235, 180, 160);
const cv::Vec3b kPaper(238, 236, 228);
const cv::Vec3b kBrownOutsideSkin(140, 95, 40);

namespace {

const cv::Vec3b kDesk(30, 32, 36);
const cv::Scalar kInk(40, 40, 46);

cv::Scalar scalar(const cv::Vec3b& c) {
    return cv::Scalar(c[0], c[1], c[2]);
}

// Edge offset toward the fold: 0 at the outer edge, `dip` at the gutter.
int bend(int x, int gutterX, int pageWidth, int dip) {
    // The fourth power keeps the page nearly flat until close to the fold: with dip 60 and
    // pageWidth 1000, 500 columns away gives 60 * 0.0625 = 3.75, so 4 rows, while 100 columns away
    // gives 39.
    const double u = 1.0 - std::abs(x - gutterX) / static_cast<double>(pageWidth);
    return static_cast<int>(std::lround(dip * u * u * u * u));
}

// Edge rows of one page, outer edge at `outer`, including a skew that grows
// from 0 at the gutter to `offset` at the outer edge.
void pageOutline(const BookLayout& s, int gutterX, int outer, int offset, int margin,
                 std::vector<cv::Point>& polygon, std::vector<int>* topEdge,
                 std::vector<int>* bottomEdge) {
    const int step = outer < gutterX ? 1 : -1;
    std::vector<cv::Point> upper, lower;
    // Walks from the outer edge to the gutter column inclusive, so both pages meet there. With
    // edge tables given, every visited column must lie inside the frame, since x indexes them
    // directly.
    for (int x = outer; x != gutterX + step; x += step) {
        const int skew = static_cast<int>(
            std::lround(offset * std::abs(x - gutterX) / static_cast<double>(s.pageWidth)));
        const int b = bend(x, gutterX, s.pageWidth, s.dip);
        const int t = s.top + skew + b - margin;
        const int btm = s.bottom + skew - b + margin;
        // Only the outermost point is pushed sideways, away from the gutter; this gives a cover
        // its visible side strip as well as the rows above and below.
        upper.emplace_back(x - step * margin * (x == outer), t);
        lower.emplace_back(x - step * margin * (x == outer), btm);
        if (topEdge) (*topEdge)[x] = t;
        if (bottomEdge) (*bottomEdge)[x] = btm;
    }
    polygon = upper;
    // The lower edge is appended backwards so the polygon runs round the page without crossing
    // itself.
    polygon.insert(polygon.end(), lower.rbegin(), lower.rend());
}

void drawText(cv::Mat& img, int x0, int x1, int y0, int y1, cv::RNG& rng) {
    // Each bar is 10 rows high, as cv::rectangle includes both corners, and a bar that would not
    // end above y1 is not started.
    for (int y = y0; y + 10 < y1; y += 34) {
        int x = x0;
        while (x < x1) {
            const int w = rng.uniform(25, 110);
            const int end = std::min(x + w, x1);
            cv::rectangle(img, cv::Point(x, y), cv::Point(end, y + 9), kInk, cv::FILLED);
            x = end + rng.uniform(12, 22);
        }
    }
}

}  // namespace

SyntheticBook drawOpenBook(const BookLayout& s) {
    SyntheticBook book;
    const int g = s.gutterX < 0 ? s.frame.width / 2 : s.gutterX;
    book.gutterX = g;
    book.rgb = cv::Mat(s.frame, CV_8UC3, scalar(s.desk));
    book.topEdge.assign(s.frame.width, -1);
    book.bottomEdge.assign(s.frame.width, -1);
    const int leftOuter = g - s.pageWidth, rightOuter = g + s.pageWidth;

    // No edge tables are passed for the cover, so they describe the paper alone.
    if (s.cover) {
        std::vector<cv::Point> l, r;
        pageOutline(s, g, leftOuter, s.leftOffset, s.coverMargin, l, nullptr, nullptr);
        pageOutline(s, g, rightOuter, 0, s.coverMargin, r, nullptr, nullptr);
        cv::fillPoly(book.rgb, std::vector<std::vector<cv::Point>>{l, r}, scalar(s.coverColour));
    }

    std::vector<cv::Point> left, right;
    pageOutline(s, g, leftOuter, s.leftOffset, 0, left, &book.topEdge, &book.bottomEdge);
    pageOutline(s, g, rightOuter, 0, 0, right, &book.topEdge, &book.bottomEdge);
    cv::Mat pages = cv::Mat::zeros(s.frame, CV_8UC1);
    cv::fillPoly(pages, std::vector<std::vector<cv::Point>>{left, right}, cv::Scalar(255));

    // Paper, shaded toward the fold; with a gap the fold itself is dark.
    for (int y = 0; y < s.frame.height; ++y) {
        const uint8_t* m = pages.ptr<uint8_t>(y);
        cv::Vec3b* p = book.rgb.ptr<cv::Vec3b>(y);
        for (int x = 0; x < s.frame.width; ++x) {
            if (m[x] == 0) continue;
            // At the fold the factor is 0.78, turning a paper value of 238 into 186; 30 columns
            // away it is about 0.92, giving 219.
            const double shade =
                s.gutterShade ? 1.0 - 0.22 * std::exp(-std::abs(x - g) / 30.0) : 1.0;
            for (int c = 0; c < 3; ++c) p[x][c] = cv::saturate_cast<uint8_t>(kPaper[c] * shade);
        }
    }
    if (s.gapTo > s.gapFrom) {
        // The -1 makes gapTo exclusive. The edge tables keep their rows inside the gap.
        cv::rectangle(book.rgb, cv::Point(s.gapFrom, 0), cv::Point(s.gapTo - 1, s.frame.height - 1),
                      scalar(s.desk), cv::FILLED);
    }

    if (s.text) {
        cv::RNG rng(0xB00C);
        // A skewed left page narrows the text range for both pages: leftOffset 20 moves y0 down by
        // 20, and -20 moves y1 up by 20, so the lines stay on paper.
        const int y0 = s.top + s.dip + std::max(s.leftOffset, 0) + 70;
        const int y1 = s.bottom - s.dip + std::min(s.leftOffset, 0) - 70;
        // Both calls draw from the same generator, so swapping them would change the text on each
        // page.
        drawText(book.rgb, leftOuter + 90, g - 80, y0, y1, rng);
        drawText(book.rgb, g + 80, rightOuter - 90, y0, y1, rng);
    }

    if (s.fingers) {
        // Two fingers from each outer edge of the frame, reaching 90 px onto the page.
        const int h = s.bottom - s.top;
        for (double f : {0.38, 0.62}) {
            const int y = s.top + static_cast<int>(h * f);
            cv::line(book.rgb, cv::Point(0, y), cv::Point(leftOuter + 90, y + s.leftOffset / 2),
                     scalar(kSkin), 38);
            cv::line(book.rgb, cv::Point(s.frame.width - 1, y), cv::Point(rightOuter - 90, y),
                     scalar(kSkin), 38);
        }
    }

    if (s.skinPatch) {
        // This is the left page's top corner exactly, because the bend is 0 and the skew is the
        // full leftOffset at the outer edge.
        const cv::Point corner(leftOuter, s.top + s.leftOffset);
        cv::rectangle(book.rgb, corner, corner + cv::Point(240, 240), scalar(kLightSkin),
                      cv::FILLED);
        if (s.skinPatchJoinsBorder) {
            // The strip runs 10 columns into the patch so that the two form one connected region.
            cv::rectangle(book.rgb, cv::Point(0, corner.y + 100), corner + cv::Point(10, 140),
                          scalar(kSkin), cv::FILLED);
        }
    }

    auto at = [&](int x, bool topEdge) {
        return cv::Point(x, topEdge ? book.topEdge[x] : book.bottomEdge[x]);
    };
    // Read from the tables rather than the layout, so skew and dip are included: the default
    // layout gives a gutterTop of (1296, 360). Fingers or patches painted over a corner do not
    // alter it.
    book.truth.topLeft = at(leftOuter, true);
    book.truth.bottomLeft = at(leftOuter, false);
    book.truth.topRight = at(rightOuter, true);
    book.truth.bottomRight = at(rightOuter, false);
    book.truth.gutterTop = at(g, true);
    book.truth.gutterBottom = at(g, false);
    return book;
}

cv::Mat drawCurvedPage(cv::Size size, int curve, bool gutterRight, bool text) {
    cv::Mat page(size, CV_8UC3, scalar(kDesk));
    const int margin = 40;
    std::vector<cv::Point> poly;
    for (int x = 0; x < size.width; ++x) {
        // u is 0 at the outer side and 1 at the gutter. The width must be at least 2, or this
        // divides zero by zero.
        const double u =
            gutterRight ? x / double(size.width - 1) : 1.0 - x / double(size.width - 1);
        poly.emplace_back(x, margin + static_cast<int>(std::lround(curve * u * u * u)));
    }
    for (int x = size.width - 1; x >= 0; --x) {
        const double u =
            gutterRight ? x / double(size.width - 1) : 1.0 - x / double(size.width - 1);
        // Mirrors the top edge: with height 1000 and curve 40, the gutter side has its top at row
        // 80 and its bottom at 919.
        poly.emplace_back(
            x, size.height - 1 - margin - static_cast<int>(std::lround(curve * u * u * u)));
    }
    cv::fillPoly(page, std::vector<std::vector<cv::Point>>{poly}, scalar(kPaper));
    if (text) {
        cv::RNG rng(0x9A6E);
        drawText(page, 60, size.width - 60, margin + curve + 60, size.height - margin - curve - 60,
                 rng);
    }
    return page;
}

std::vector<uint8_t> packedBytes(const cv::Mat& rgb) {
    CV_Assert(rgb.type() == CV_8UC3);
    std::vector<uint8_t> bytes(rgb.total() * 3);
    for (int y = 0; y < rgb.rows; ++y) {
        // Copying row by row drops any padding between the rows of the source, for instance when
        // it is a view into a larger image.
        std::memcpy(bytes.data() + static_cast<size_t>(y) * rgb.cols * 3, rgb.ptr(y),
                    static_cast<size_t>(rgb.cols) * 3);
    }
    return bytes;
}

}  // namespace zelk::book::testing
