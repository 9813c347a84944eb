// The second outline finder. It does not threshold brightness; it models the
// desk instead and looks for what differs from it:
//  1. a working copy with the long side at kWorkSide pixels, print and grain
//     removed by a grey closing and a median;
//  2. per pixel brightness and two chromaticities (a shadow changes only the
//     brightness); the desk is a + b·x + c·y + d·(x² + y²) per feature,
//     fitted to a ring along the frame's border (so a light gradient and the
//     lens falloff belong to the desk) and refitted without outliers (clutter
//     on the border), with the spread of the residuals as the desk's noise;
//  3. the distance of each pixel from that model in units of the spread;
//     darker than the desk counts at a third, since a lamp's shadow darkens
//     the desk;
//  4. the regions farther than a level (Otsu's, and a fixed low one), cut
//     from thin things touching them and grown back to the strongest colour
//     step around them by a marker watershed (once held back by the plain
//     desk, once not); regions that meet along a seam (a page split by its
//     print or a shadow) are also tried joined. Each is scored by the area
//     of the largest quadrilateral on its hull, how much of that quad it
//     fills and how little of it lies outside (a mug, a neighbour joined to
//     the page); regions that run into the frame's border lose; for books
//     skin-coloured pixels (the operator's hands) are left out, and two
//     page shapes side by side make one more candidate;
//  5. for documents each side is refined at full resolution: the strongest
//     colour step across the side at probes along it, a Huber line through
//     them, and the corners from the intersections of neighbouring lines.
//     Of the two levels' outlines the surer wins, or for documents the
//     larger of two overlapping ones whose sides lie on edges as well.
#include "PageOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace vellora::outline {
namespace {

constexpr int kWorkSide = 512;  // least long side of the working copy
constexpr int kModelTerms = 4;  // 1, x, y, x² + y²
// Distances (in desk spreads) between which the object threshold is chosen.
constexpr double kNearestObject = 2.0, kSurelyObject = 5.0;
constexpr double kLowLevel = 2.75;       // the second, fixed level
constexpr double kDistanceRange = 16.0;  // distances binned for the threshold
// Working pixels from a region's outline to its core, for a working copy
// kTypicalSide pixels long (about 1.2 px per mm of desk): more than half a
// pen's width (about 10 mm). Scaled with the working copy's size.
constexpr float kCoreDepth = 6.5f;
constexpr double kTypicalSide = 544;
// Desk pixels this close to the model and this far (working pixels) from
// every region are sure to be desk.
constexpr double kPlainDesk = 1.0;
constexpr int kDeskClearance = 24;  // at kTypicalSide, like kCoreDepth
// A region whose pixels are mostly darker than the desk while their colour
// stays within this many spreads of it is the desk in shade.
constexpr double kShadowColour = 2.0;
// Widest gutter gap between a book's pages (working pixels at kTypicalSide).
constexpr double kPageGap = 10;
// Confidence from which an outline counts as a sure one.
constexpr double kSureEnough = 0.5;

struct Work {
    cv::Mat small;     // BGR working copy
    double scale = 1;  // full-frame pixels per working pixel
};

Work workingCopy(const cv::Mat& frame) {
    Work w;
    cv::Mat bgr;
    if (frame.channels() == 1)
        cv::cvtColor(frame, bgr, cv::COLOR_GRAY2BGR);
    else if (frame.channels() == 4)
        cv::cvtColor(frame, bgr, cv::COLOR_BGRA2BGR);
    else
        bgr = frame;
    // An integer factor keeps the area filter on its fast path; the last
    // few columns and rows that do not fill a block are left out. A large
    // factor first takes every other pixel pair (a 2 × 2 mean of a quarter of
    // the data): the working copy is smoothed again below, and reading all
    // of a full camera frame would cost most of the time budget.
    const int factor = std::max(1, std::max(bgr.cols, bgr.rows) / kWorkSide);
    const cv::Size size(bgr.cols / factor, bgr.rows / factor);
    if (factor > 1) {
        const cv::Mat used = bgr(cv::Rect(0, 0, size.width * factor, size.height * factor));
        if (factor % 2 == 0 && factor >= 4) {
            cv::Mat sparse;
            cv::resize(used, sparse, size * (factor / 2), 0, 0, cv::INTER_LINEAR);
            cv::resize(sparse, w.small, size, 0, 0, cv::INTER_AREA);
        } else {
            cv::resize(used, w.small, size, 0, 0, cv::INTER_AREA);
        }
    } else
        w.small = bgr.clone();
    w.scale = factor;
    // Dark print and wood grain are thin: a closing takes them away, the
    // median the sensor's grain.
    cv::morphologyEx(w.small, w.small, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    cv::medianBlur(w.small, w.small, 5);
    return w;
}

double median(std::vector<float> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + v.size() / 2;
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Per pixel: brightness and the two chromaticities B / (B + G + R) and
// R / (B + G + R), all on a 0..255 scale. A shadow scales B, G and R alike,
// so it moves only the brightness.
cv::Mat shadowFreeFeatures(const cv::Mat& bgr) {
    cv::Mat out(bgr.size(), CV_32FC3);
    for (int y = 0; y < bgr.rows; ++y) {
        const auto* p = bgr.ptr<cv::Vec3b>(y);
        auto* o = out.ptr<cv::Vec3f>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const float sum = float(p[x][0]) + p[x][1] + p[x][2];
            o[x][0] = sum / 3;
            o[x][1] = 255.f * (p[x][0] + 1) / (sum + 3);
            o[x][2] = 255.f * (p[x][2] + 1) / (sum + 3);
        }
    }
    return out;
}

// Model terms at a working-copy pixel, in coordinates normalised to -1..1.
void terms(int x, int y, cv::Size size, float* t) {
    const float u = 2.f * x / std::max(1, size.width - 1) - 1.f;
    const float v = 2.f * y / std::max(1, size.height - 1) - 1.f;
    t[0] = 1.f;
    t[1] = u;
    t[2] = v;
    t[3] = u * u + v * v;
}

struct DeskModel {
    cv::Mat coef[3];  // kModelTerms × 1, CV_32F, per feature
    float spread[3] = {1, 1, 1};
};

// Fits the desk model to the border ring of the feature image.
DeskModel fitDesk(const cv::Mat& lab) {
    const int ring = std::max(3, std::min(lab.cols, lab.rows) / 25);
    std::vector<cv::Point> at;
    for (int y = 0; y < lab.rows; ++y) {
        const bool band = y < ring || y >= lab.rows - ring;
        for (int x = 0; x < lab.cols; x += (band ? 2 : 1)) {
            if (!band && x >= ring && x < lab.cols - ring) x = lab.cols - ring;
            at.emplace_back(x, y);
        }
    }
    const int n = int(at.size());
    cv::Mat A(n, kModelTerms, CV_32F), b(n, 3, CV_32F);
    for (int i = 0; i < n; ++i) {
        terms(at[i].x, at[i].y, lab.size(), A.ptr<float>(i));
        const cv::Vec3f v = lab.at<cv::Vec3f>(at[i]);
        for (int c = 0; c < 3; ++c) b.at<float>(i, c) = v[c];
    }
    DeskModel model;
    std::vector<uchar> keep(n, 1);
    for (int round = 0; round < 3; ++round) {
        // Least squares through the normal equations over the kept rows.
        cv::Mat Aw = A.clone();
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            if (keep[i])
                ++kept;
            else
                Aw.row(i).setTo(0);
        }
        if (kept < kModelTerms * 4) break;
        const cv::Mat normal = Aw.t() * A;
        const cv::Mat right = Aw.t() * b;
        cv::Mat coef;
        if (!cv::solve(normal, right, coef, cv::DECOMP_SVD)) break;
        const cv::Mat fitted = A * coef;
        std::vector<float> residual[3];
        for (int c = 0; c < 3; ++c) {
            model.coef[c] = coef.col(c).clone();
            residual[c].reserve(n);
        }
        for (int i = 0; i < n; ++i)
            if (keep[i])
                for (int c = 0; c < 3; ++c)
                    residual[c].push_back(std::abs(b.at<float>(i, c) - fitted.at<float>(i, c)));
        const float floorOf[3] = {2.5f, 1.5f, 1.5f};
        for (int c = 0; c < 3; ++c)
            model.spread[c] = std::max(floorOf[c], float(1.4826 * median(residual[c])));
        std::vector<float> d2(n);
        for (int i = 0; i < n; ++i) {
            double d = 0;
            for (int c = 0; c < 3; ++c) {
                const double r = (b.at<float>(i, c) - fitted.at<float>(i, c)) / model.spread[c];
                d += r * r;
            }
            d2[i] = float(d);
        }
        // The first fit is pulled by whatever lies on the border (a second
        // sheet, a mug): only the better two thirds of the ring go on.
        double limit = 3.0 * 3.0 * 3;
        if (round == 0) {
            std::vector<float> sorted = d2;
            std::nth_element(sorted.begin(), sorted.begin() + n * 2 / 3, sorted.end());
            limit = std::min(limit, double(sorted[size_t(n * 2 / 3)]));
        }
        for (int i = 0; i < n; ++i) keep[i] = d2[i] <= limit;
    }
    return model;
}

// Distance of each working pixel from the desk model (CV_32F).
struct DeskDistance {
    cv::Mat total;   // CV_32F: the distance used for the regions
    cv::Mat shadow;  // CV_8U: darker than the desk by more than its colour differs
};

// Distance of each working pixel from the desk model, and where a pixel
// looks like the desk in shade (CV_32F, CV_8U).
DeskDistance deskDistance(const cv::Mat& lab, const DeskModel& model) {
    DeskDistance out;
    out.total.create(lab.size(), CV_32F);
    out.shadow.create(lab.size(), CV_8U);
    float t[kModelTerms];
    for (int y = 0; y < lab.rows; ++y) {
        const auto* p = lab.ptr<cv::Vec3f>(y);
        float* d = out.total.ptr<float>(y);
        uchar* sh = out.shadow.ptr<uchar>(y);
        for (int x = 0; x < lab.cols; ++x) {
            terms(x, y, lab.size(), t);
            double r[3];
            for (int c = 0; c < 3; ++c) {
                const float* k = model.coef[c].ptr<float>();
                float expected = 0;
                for (int j = 0; j < kModelTerms; ++j) expected += k[j] * t[j];
                r[c] = (p[x][c] - expected) / model.spread[c];
            }
            const double colour = r[1] * r[1] + r[2] * r[2];
            sh[x] = r[0] < -1.0 && colour < kShadowColour * kShadowColour ? 255 : 0;
            const double bright = r[0] < 0 ? r[0] / 3 : r[0];  // shadow, not paper
            d[x] = float(std::sqrt(bright * bright + colour));
        }
    }
    return out;
}

// Otsu's threshold of the distances, kept between kNearestObject and
// kSurelyObject: a page only a little brighter than a white desk is still
// an object, and a busy frame does not make the desk's own grain one.
double farFromDesk(const cv::Mat& dist) {
    cv::Mat bins;
    dist.convertTo(bins, CV_8U, 255.0 / kDistanceRange);
    const double level = cv::threshold(bins, bins, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    return std::clamp(level * kDistanceRange / 255.0, kNearestObject, kSurelyObject);
}

double polygonArea(const std::vector<cv::Point2f>& pts, int i, int j, int k, int l) {
    const cv::Point2f* q[4] = {&pts[i], &pts[j], &pts[k], &pts[l]};
    double twice = 0;
    for (int m = 0; m < 4; ++m)
        twice += double(q[m]->x) * q[(m + 1) % 4]->y - double(q[(m + 1) % 4]->x) * q[m]->y;
    return std::abs(twice) / 2;
}

// The largest quadrilateral with its corners on the hull of the contour.
bool largestHullQuad(const std::vector<cv::Point>& contour, Quad& quad) {
    std::vector<cv::Point> hull;
    cv::convexHull(contour, hull);
    if (hull.size() < 4) return false;
    std::vector<cv::Point> approx = hull;
    double eps = 0.005 * cv::arcLength(hull, true);
    while (approx.size() > 24) {
        cv::approxPolyDP(hull, approx, eps, true);
        eps *= 1.4;
    }
    if (approx.size() < 4) return false;
    std::vector<cv::Point2f> pts(approx.begin(), approx.end());
    const int n = int(pts.size());
    double best = -1;
    int bi[4] = {0, 1, 2, 3};
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                for (int l = k + 1; l < n; ++l) {
                    const double a = polygonArea(pts, i, j, k, l);
                    if (a > best) {
                        best = a;
                        bi[0] = i, bi[1] = j, bi[2] = k, bi[3] = l;
                    }
                }
    for (int m = 0; m < 4; ++m) quad[m] = pts[bi[m]];
    quad = OrderCorners(quad);
    return best > 0;
}

// Whether the quad (top-left first, clockwise) is wider than high.
bool isWide(const Quad& q) {
    const double width = cv::norm(q[1] - q[0]) + cv::norm(q[2] - q[3]);
    const double height = cv::norm(q[3] - q[0]) + cv::norm(q[2] - q[1]);
    return width > height;
}

// A document side counts as bare below this support (share of probes); the
// region must then fill at least kBareSideFill of the quad for confidence.
constexpr double kUnsupported = 0.1, kBareSideFill = 0.96;

// Confidence and score factor of an upright book outline.
constexpr double kLonePage = 0.4;

struct Candidate {
    Quad quad{};
    double score = 0;
    double fill = 0;        // share of the quad that the region covers
    double squareness = 0;  // share of the region inside the quad
    bool touchesBorder = false;
};

// The regions far from the desk grown out to the strongest colour step
// around them (marker watershed: each region's core against the frame's
// border), so a part of a page that a shadow brought down to the desk's
// brightness joins the page again. One mask per region.
std::vector<cv::Mat> grownRegions(const cv::Mat& small, const cv::Mat& mask, const cv::Mat& dist,
                                  bool plainDeskStops) {
    // Cores: what is left of the regions away from their outline, so that a
    // pen or a mug's handle touching the page does not join it to the page.
    cv::Mat inside, core;
    cv::distanceTransform(mask, inside, cv::DIST_L2, 3);
    const double unit = std::max(mask.cols, mask.rows) / kTypicalSide;
    const float depth = float(kCoreDepth * unit);
    core = inside > depth;
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(core, labels, stats, centroids, 8, CV_32S);
    const double minArea = 0.001 * mask.total();
    cv::Mat markers(mask.size(), CV_32S, cv::Scalar(0));
    std::vector<int> kept;
    for (int i = 1; i < count; ++i) {
        if (stats.at<int>(i, cv::CC_STAT_AREA) < minArea) continue;
        const int label = int(kept.size()) + 2;
        markers.setTo(label, labels == i);
        kept.push_back(i);
    }
    if (kept.empty()) return {};
    const int ring = 2;
    cv::Mat border(mask.size(), CV_8U, cv::Scalar(255));
    border(cv::Rect(ring, ring, mask.cols - 2 * ring, mask.rows - 2 * ring)).setTo(0);
    markers.setTo(1, border & (mask == 0));
    if (plainDeskStops) {
        // Plain desk well away from every region holds the flood back too.
        cv::Mat near;
        const int clearance = 2 * int(std::lround(kDeskClearance * unit)) + 1;
        cv::dilate(mask, near, cv::getStructuringElement(cv::MORPH_RECT, {clearance, clearance}));
        markers.setTo(1, (dist < kPlainDesk) & (near == 0));
    }
    cv::watershed(small, markers);
    std::vector<cv::Mat> regions;
    const int open = 2 * int(depth) + 1;
    const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, {open, open});
    const cv::Rect whole(0, 0, mask.cols, mask.rows);
    for (size_t k = 0; k < kept.size(); ++k) {
        cv::Mat region = markers == int(k) + 2;
        // The clean-up below reaches at most open pixels past the region:
        // it runs on the region's box with that margin, not the whole frame.
        const cv::Rect box = cv::boundingRect(region);
        if (box.empty()) continue;
        const cv::Rect roi = cv::Rect(box.x - open - 2, box.y - open - 2, box.width + 2 * open + 4,
                                      box.height + 2 * open + 4) &
                             whole;
        cv::Mat part = region(roi).clone();
        // The watershed's own boundary pixels belong to neither side; thin
        // things that the flood joined to the region go again.
        cv::morphologyEx(part, part, cv::MORPH_CLOSE,
                         cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
        // The opening rounds the corners too: they come back from the region
        // as it was, within reach of what the opening kept.
        cv::Mat opened;
        cv::morphologyEx(part, opened, cv::MORPH_OPEN, disc);
        cv::dilate(opened, opened, disc);
        part &= opened;
        region.setTo(0);
        part.copyTo(region(roi));
        regions.push_back(region);
    }
    return regions;
}

// Two page candidates (clean shapes off the frame's border) lying side by
// side, the right one's inner side along the left one's, as one book.
bool sideBySide(const Candidate& left, const Candidate& right, Candidate& book) {
    for (const Candidate* c : {&left, &right})
        if (c->touchesBorder || c->fill < 0.9 || c->squareness < 0.9) return false;
    // Corners: top-left, top-right, bottom-right, bottom-left.
    const Quad& l = left.quad;
    const Quad& r = right.quad;
    const double heightL = cv::norm(l[3] - l[0]) + cv::norm(l[2] - l[1]);
    const double heightR = cv::norm(r[3] - r[0]) + cv::norm(r[2] - r[1]);
    const double areaL = QuadArea(l), areaR = QuadArea(r);
    if (heightR < 0.8 * heightL || heightR > 1.25 * heightL || areaR < 0.6 * areaL ||
        areaR > 1.67 * areaL)
        return false;
    // The gutter: the left page's right side and the right page's left side
    // meet within a tenth of the page height, and the right page is right
    // of the left one.
    const double near = 0.05 * (heightL + heightR) / 2;
    if (cv::norm(l[1] - r[0]) > near || cv::norm(l[2] - r[3]) > near) return false;
    if ((r[1] + r[2]).x <= (l[1] + l[2]).x) return false;
    book.quad = {l[0], r[1], r[2], l[3]};
    const double area = QuadArea(book.quad);
    if (area < 0.9 * (areaL + areaR)) return false;
    book.fill = std::min(1.0, (left.fill * areaL + right.fill * areaR) / area);
    book.squareness = std::min(left.squareness, right.squareness);
    book.touchesBorder = false;
    book.score = area * std::pow(book.fill, 2) * std::pow(book.squareness, 8);
    return true;
}

Candidate bestRegion(const std::vector<cv::Mat>& regions, const cv::Mat& farMask,
                     const cv::Mat& shadow, OutlineKind kind) {
    Candidate best;
    std::vector<Candidate> pages;
    for (const cv::Mat& mask : regions) {
        // Judged on the pixels that made the region, not on what it grew over.
        const int far = cv::countNonZero(mask & farMask);
        if (far == 0 || cv::countNonZero(mask & farMask & shadow) * 2 > far) continue;
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        const double imageArea = double(mask.cols) * mask.rows;
        for (const auto& contour : contours) {
            const double area = cv::contourArea(contour);
            if (area < 0.004 * imageArea) continue;
            Candidate c;
            if (!largestHullQuad(contour, c.quad)) continue;
            const double quadArea = QuadArea(c.quad);
            if (quadArea <= 0) continue;
            double shortest = 1e9, longest = 0;
            for (int m = 0; m < 4; ++m) {
                const double side = cv::norm(c.quad[m] - c.quad[(m + 1) % 4]);
                shortest = std::min(shortest, side);
                longest = std::max(longest, side);
            }
            if (shortest < 0.15 * longest || quadArea > 0.97 * imageArea) continue;
            // How well region and quad cover each other: a region with
            // a bite out of it leaves the quad partly empty; a round thing
            // (a mug) or one joined to its neighbour overhangs it.
            const cv::Rect box =
                cv::boundingRect(contour) |
                cv::boundingRect(std::vector<cv::Point2f>(c.quad.begin(), c.quad.end()));
            cv::Mat shape(box.size(), CV_8U, cv::Scalar(0)), quadMask = shape.clone();
            cv::drawContours(shape, std::vector<std::vector<cv::Point>>{contour}, 0,
                             cv::Scalar(255), cv::FILLED, cv::LINE_8, cv::noArray(), 0, -box.tl());
            std::vector<cv::Point> corners;
            for (const cv::Point2f& p : c.quad)
                corners.emplace_back(cvRound(p.x) - box.x, cvRound(p.y) - box.y);
            cv::fillConvexPoly(quadMask, corners, cv::Scalar(255));
            const double common = cv::countNonZero(shape & quadMask);
            c.fill = common / std::max(1, cv::countNonZero(quadMask));
            c.squareness = common / std::max(1, cv::countNonZero(shape));
            int onBorder = 0;
            for (const cv::Point& p : contour)
                if (p.x <= 1 || p.y <= 1 || p.x >= mask.cols - 2 || p.y >= mask.rows - 2)
                    ++onBorder;
            c.touchesBorder = onBorder > int(contour.size() / 50);
            const double fillWeight =
                kind == OutlineKind::Book ? std::pow(c.fill, 2) : std::pow(c.fill, 8);
            c.score = quadArea * fillWeight * std::pow(c.squareness, 8) *
                      (c.touchesBorder ? 0.25 : 1.0) *
                      (kind == OutlineKind::Book && !isWide(c.quad) ? kLonePage : 1.0);
            if (c.score > best.score) best = c;
            if (kind == OutlineKind::Book) pages.push_back(c);
        }
    }
    // An open book whose two pages stayed apart (a gutter as dark as the
    // desk, a hand over one page joining it to the arm): two clean page
    // shapes side by side make the book.
    for (const Candidate& left : pages)
        for (const Candidate& right : pages) {
            Candidate book;
            if (&left != &right && sideBySide(left, right, book) && book.score > best.score)
                best = book;
        }
    return best;
}

// Bilinear sample of channel values of an 8-bit BGR image at (x, y).
inline void sample(const cv::Mat& img, float x, float y, float out[3]) {
    x = std::clamp(x, 0.f, float(img.cols) - 1.001f);
    y = std::clamp(y, 0.f, float(img.rows) - 1.001f);
    const int x0 = int(x), y0 = int(y);
    const float fx = x - x0, fy = y - y0;
    const auto* r0 = img.ptr<cv::Vec3b>(y0);
    const auto* r1 = img.ptr<cv::Vec3b>(std::min(y0 + 1, img.rows - 1));
    const int x1 = std::min(x0 + 1, img.cols - 1);
    for (int c = 0; c < 3; ++c)
        out[c] = (r0[x0][c] * (1 - fx) + r0[x1][c] * fx) * (1 - fy) +
                 (r1[x0][c] * (1 - fx) + r1[x1][c] * fx) * fy;
}

struct SideFit {
    bool ok = false;
    cv::Point2f point, direction;
    double support = 0;  // share of the probes that found the edge on the line
};

// The strongest colour step across the side p0 → p1 within reach pixels,
// at probes along it, and a robust line through the steps.
SideFit refineSide(const cv::Mat& bgr, cv::Point2f p0, cv::Point2f p1, float reach) {
    SideFit fit;
    const cv::Point2f along = p1 - p0;
    const float length = float(cv::norm(along));
    if (length < 8) return fit;
    const cv::Point2f t = along / length;
    const cv::Point2f normal(-t.y, t.x);
    const int probes = 48;
    const int steps = int(std::ceil(reach)) * 2 + 1;
    std::vector<float> profile(size_t(steps) * 3);
    std::vector<cv::Point2f> hits;
    for (int i = 0; i < probes; ++i) {
        const float f = 0.06f + 0.88f * (i + 0.5f) / probes;
        const cv::Point2f q = p0 + along * f;
        for (int s = 0; s < steps; ++s) {
            const float off = s - (steps - 1) / 2.f;
            float acc[3] = {0, 0, 0};
            for (int w = -1; w <= 1; ++w) {
                float v[3];
                const cv::Point2f at = q + normal * off + t * float(2 * w);
                sample(bgr, at.x, at.y, v);
                for (int c = 0; c < 3; ++c) acc[c] += v[c];
            }
            for (int c = 0; c < 3; ++c) profile[size_t(s) * 3 + c] = acc[c] / 3;
        }
        int bestS = -1;
        float bestStep = 0;
        for (int s = 2; s < steps - 2; ++s) {
            float step = 0;
            for (int c = 0; c < 3; ++c)
                step += std::abs(profile[size_t(s + 2) * 3 + c] + profile[size_t(s + 1) * 3 + c] -
                                 profile[size_t(s - 1) * 3 + c] - profile[size_t(s - 2) * 3 + c]);
            if (step > bestStep) {
                bestStep = step;
                bestS = s;
            }
        }
        if (bestS < 0 || bestStep < 24) continue;  // about 4 grey levels per channel and pixel
        const cv::Point2f hit = q + normal * (bestS - (steps - 1) / 2.f);
        hits.push_back(hit);
    }
    if (int(hits.size()) < probes / 4) return fit;
    std::vector<cv::Point2f> inliers = hits;
    cv::Vec4f line;
    for (int round = 0; round < 2; ++round) {
        cv::fitLine(inliers, line, cv::DIST_HUBER, 0, 0.01, 0.01);
        const cv::Point2f d(line[0], line[1]), o(line[2], line[3]);
        std::vector<cv::Point2f> next;
        for (const cv::Point2f& h : hits) {
            const cv::Point2f r = h - o;
            if (std::abs(r.x * d.y - r.y * d.x) < std::max(1.5f, reach / 6)) next.push_back(h);
        }
        if (int(next.size()) < probes / 4) return fit;
        inliers.swap(next);
    }
    fit.ok = true;
    fit.direction = {line[0], line[1]};
    fit.point = {line[2], line[3]};
    fit.support = double(inliers.size()) / probes;
    return fit;
}

bool intersect(const SideFit& a, const SideFit& b, cv::Point2f& out) {
    const float det = a.direction.x * b.direction.y - a.direction.y * b.direction.x;
    if (std::abs(det) < 1e-3f) return false;
    const cv::Point2f r = b.point - a.point;
    const float s = (r.x * b.direction.y - r.y * b.direction.x) / det;
    out = a.point + a.direction * s;
    return true;
}

// Refines the document's sides on the full frame; returns each side's
// support in supports.
void refineDocument(const cv::Mat& bgr, Quad& quad, float reach, double supports[4]) {
    SideFit sides[4];
    for (int m = 0; m < 4; ++m) {
        sides[m] = refineSide(bgr, quad[m], quad[(m + 1) % 4], reach);
        if (!sides[m].ok) {
            // Keep the coarse side.
            sides[m].point = quad[m];
            sides[m].direction =
                (quad[(m + 1) % 4] - quad[m]) / float(cv::norm(quad[(m + 1) % 4] - quad[m]));
        }
    }
    Quad refined = quad;
    for (int m = 0; m < 4; ++m) {
        cv::Point2f corner;
        // Corner m lies between side m-1 and side m.
        if (intersect(sides[(m + 3) % 4], sides[m], corner) &&
            cv::norm(corner - quad[m]) < 2.5 * reach)
            refined[m] = corner;
    }
    quad = refined;
    for (int m = 0; m < 4; ++m) supports[m] = sides[m].ok ? sides[m].support : 0;
}

bool isFiniteQuad(const Quad& q) {
    for (const cv::Point2f& p : q)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The two pages of a book can fall apart where the gutter's shadow is as
// dark as the desk: regions of at least a quarter of the largest one's area
// that come within a gap of it are joined to it, as one more region.
void joinPages(std::vector<cv::Mat>& regions) {
    if (regions.size() < 2) return;
    std::vector<int> areas;
    for (const cv::Mat& r : regions) areas.push_back(cv::countNonZero(r));
    const size_t largest = size_t(std::max_element(areas.begin(), areas.end()) - areas.begin());
    const int gap =
        2 * int(std::lround(kPageGap * std::max(regions[0].cols, regions[0].rows) / kTypicalSide)) +
        1;
    cv::Mat reach;
    cv::dilate(regions[largest], reach, cv::getStructuringElement(cv::MORPH_RECT, {gap, gap}));
    cv::Mat joined = regions[largest].clone();
    bool any = false;
    for (size_t i = 0; i < regions.size(); ++i) {
        if (i == largest || areas[i] * 4 < areas[largest]) continue;
        if (cv::countNonZero(reach & regions[i]) == 0) continue;
        joined |= regions[i];
        any = true;
    }
    if (!any) return;
    cv::morphologyEx(joined, joined, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, {gap, gap}));
    regions.push_back(joined);
}

// A document whose print or a shadow across it left holes in the mask can
// come out of the watershed as several regions that meet along the hole's
// seams: each group of regions that touch one another is one more region.
void joinTouching(std::vector<cv::Mat>& regions) {
    const size_t n = regions.size();
    if (n < 2 || n > 24) return;
    const cv::Mat cross = cv::getStructuringElement(cv::MORPH_RECT, {5, 5});
    std::vector<cv::Rect> boxes(n);
    for (size_t i = 0; i < n; ++i) {
        const cv::Rect b = cv::boundingRect(regions[i]);
        boxes[i] = cv::Rect(b.x - 2, b.y - 2, b.width + 4, b.height + 4);
    }
    std::vector<size_t> group(n);
    for (size_t i = 0; i < n; ++i) group[i] = i;
    const auto root = [&](size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    const cv::Rect whole(0, 0, regions[0].cols, regions[0].rows);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Only where the two boxes, each grown by the reach, overlap.
            const cv::Rect common = boxes[i] & boxes[j] & whole;
            if (common.empty() || root(i) == root(j)) continue;
            const cv::Rect reach =
                cv::Rect(common.x - 2, common.y - 2, common.width + 4, common.height + 4) & whole;
            cv::Mat grown;
            cv::dilate(regions[i](reach), grown, cross);
            if (cv::countNonZero(grown & regions[j](reach)) > 0) group[root(j)] = root(i);
        }
    for (size_t g = 0; g < n; ++g) {
        cv::Mat joined;
        int members = 0;
        for (size_t i = 0; i < n; ++i) {
            if (root(i) != g) continue;
            if (joined.empty())
                joined = regions[i].clone();
            else
                joined |= regions[i];
            ++members;
        }
        if (members < 2) continue;
        cv::morphologyEx(joined, joined, cv::MORPH_CLOSE, cross);
        regions.push_back(joined);
    }
}

// A candidate so clean (off the border, region and quad covering each
// other, a book's two pages side by side) that growing the regions again
// without the desk's hold cannot give a better one.
constexpr double kClean = 0.97;
// ... and refined to this confidence with every side's support at least
// kSupportedSides.
constexpr double kSureOutline = 0.95, kSupportedSides = 0.5;
bool isClean(const Candidate& c, OutlineKind kind) {
    return c.score > 0 && !c.touchesBorder && c.fill >= kClean && c.squareness >= kClean &&
           (kind == OutlineKind::Document || isWide(c.quad));
}

// Skin-coloured pixels (the operator's hands on a book), in YCrCb.
cv::Mat skinMask(const cv::Mat& bgr) {
    cv::Mat ycrcb, skin;
    cv::cvtColor(bgr, ycrcb, cv::COLOR_BGR2YCrCb);
    cv::inRange(ycrcb, cv::Scalar(0, 135, 85), cv::Scalar(255, 180, 128), skin);
    return skin;
}

// The candidate's outline on the full frame, refined for documents, and
// how sure it is; weakest receives the least supported side's support.
PageOutline judge(const cv::Mat& full, const Work& work, const Candidate& best, OutlineKind kind,
                  double& weakest) {
    PageOutline result;
    weakest = 0;
    if (best.score <= 0) return result;
    Quad quad;
    const float s = float(work.scale);
    for (int m = 0; m < 4; ++m)
        quad[m] =
            cv::Point2f((best.quad[m].x + 0.5f) * s - 0.5f, (best.quad[m].y + 0.5f) * s - 0.5f);
    double support = 0.6;  // books: the hull's corners are not refined
    weakest = 1.0;
    if (kind == OutlineKind::Document) {
        double coarse[4], fine[4];
        refineDocument(full, quad, std::max(4.f, 3.f * s), coarse);
        refineDocument(full, quad, std::max(3.f, 0.75f * s), fine);
        support = 0;
        for (int m = 0; m < 4; ++m) {
            support += (coarse[m] + fine[m]) / 8;
            weakest = std::min(weakest, std::min(coarse[m], fine[m]));
        }
    }
    if (!isFiniteQuad(quad)) return result;
    const double fillScore = std::clamp((best.fill - 0.75) / 0.2, 0.0, 1.0);
    const double squareScore = std::clamp((best.squareness - 0.8) / 0.12, 0.0, 1.0);
    double confidence = squareScore * (0.5 * fillScore + 0.5 * std::clamp(support / 0.8, 0.0, 1.0));
    // A side with no edge along it at all is only the region's own border:
    // believable where the region fills the quad almost entirely, not where
    // it reaches out over something else (a mug under the sheet, the desk).
    if (weakest < kUnsupported)
        confidence *= std::clamp((best.fill - kBareSideFill) / (0.99 - kBareSideFill), 0.0, 1.0);
    // A document running out of the frame is more likely a neighbour of the
    // one looked for; an open book often nearly fills the frame.
    if (best.touchesBorder) confidence *= kind == OutlineKind::Book ? 0.75 : 0.5;
    // Two pages side by side are wider than high: an outline standing
    // upright is one page of the book (the other hidden by a hand or lost
    // in the desk) or another sheet.
    if (kind == OutlineKind::Book && !isWide(quad)) confidence *= kLonePage;
    result.found = true;
    result.corners = OrderCorners(quad);
    result.confidence = confidence;
    return result;
}

// The best region of the mask of pixels farther than level from the desk,
// refined on the full frame; found == false when there is none.
PageOutline outlineAt(const cv::Mat& full, const Work& work, const DeskDistance& far, double level,
                      OutlineKind kind) {
    const cv::Mat& dist = far.total;
    cv::Mat mask = dist > level;
    if (kind == OutlineKind::Book) mask &= ~skinMask(work.small);
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    const int closeSide = kind == OutlineKind::Book ? 9 : 5;
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, {closeSide, closeSide}));
    // Grown twice: held back by the plain desk, which keeps a pale document
    // from flooding a pale desk, and free, which lets a page that the light
    // brought down to the desk's level grow back whole (and a book's page
    // that a hand joined to the arm); the candidates' shapes decide. The
    // free growth is left out when the held-back one already gave a clean
    // shape whose sides all lie on edges.
    std::vector<cv::Mat> regions = grownRegions(work.small, mask, dist, true);
    joinTouching(regions);
    const auto bestOf = [&](std::vector<cv::Mat> all) {
        if (kind == OutlineKind::Book) joinPages(all);
        return bestRegion(all, mask, far.shadow, kind);
    };
    Candidate best = bestOf(regions);
    double weakest = 0;
    PageOutline result = judge(full, work, best, kind, weakest);
    if (isClean(best, kind) && result.confidence >= kSureOutline && weakest >= kSupportedSides)
        return result;
    std::vector<cv::Mat> free = grownRegions(work.small, mask, dist, false);
    joinTouching(free);
    regions.insert(regions.end(), free.begin(), free.end());
    const Candidate both = bestOf(regions);
    if (both.quad == best.quad && both.score == best.score) return result;
    return judge(full, work, both, kind, weakest);
}

// Probes per side and the colour step (summed over the three channels)
// between the two sides of an edge.
constexpr int kSupportProbes = 40;
constexpr float kSupportStep = 18.f;

double edgeSupport(const cv::Mat& bgr, const Quad& corners) {
    if (!isFiniteQuad(corners)) return 0;
    const Quad q = OrderCorners(corners);
    if (QuadArea(q) < 64) return 0;
    // The band on either side of the line: from gap to gap + width pixels,
    // so a side up to gap pixels off the edge still has it between the two.
    const float longSide = float(std::max(bgr.cols, bgr.rows));
    const float gap = std::max(2.f, 0.002f * longSide), width = 2 * gap;
    const cv::Rect frameRect(0, 0, bgr.cols, bgr.rows);
    int probes = 0, supported = 0;
    for (int m = 0; m < 4; ++m) {
        const cv::Point2f a = q[m], b = q[(m + 1) % 4];
        const float length = float(cv::norm(b - a));
        if (length < 1) continue;
        const cv::Point2f t = (b - a) / length, normal(-t.y, t.x);
        for (int i = 0; i < kSupportProbes; ++i) {
            const cv::Point2f at = a + (b - a) * (0.08f + 0.84f * (i + 0.5f) / kSupportProbes);
            float in[3] = {0, 0, 0}, out[3] = {0, 0, 0};
            bool inside = true;
            for (int k = 0; k < 4 && inside; ++k) {
                const float off = gap + width * (k + 0.5f) / 4;
                for (int sign : {-1, 1}) {
                    const cv::Point2f p = at + normal * (sign * off);
                    if (!frameRect.contains(cv::Point(int(p.x), int(p.y)))) {
                        inside = false;
                        break;
                    }
                    float v[3];
                    sample(bgr, p.x, p.y, v);
                    float* acc = sign < 0 ? in : out;
                    for (int c = 0; c < 3; ++c) acc[c] += v[c] / 4;
                }
            }
            // A side running along the frame's border is not judged there.
            if (!inside) continue;
            ++probes;
            float step = 0;
            for (int c = 0; c < 3; ++c) step += std::abs(in[c] - out[c]);
            if (step >= kSupportStep) ++supported;
        }
    }
    return probes > 0 ? double(supported) / probes : 0.0;
}

// Whether outer is a sure outline around inner and larger by at least
// growth: the other level left out a part as dark as the desk (a card's
// coloured band, or a book's second page beyond a dark gutter).
bool holds(const PageOutline& outer, const PageOutline& inner, double growth) {
    return outer.confidence >= kSureEnough && QuadCoverage(inner.corners, outer.corners) >= 0.9 &&
           QuadArea(OrderCorners(outer.corners)) > growth * QuadArea(OrderCorners(inner.corners));
}

// Which of the two levels' outlines is kept: the surer, except that a book
// is the larger of two sure ones where one holds the other (a lone page
// is surer than the two pages' outline), and a document the larger where it
// is about as sure and lies on edges about as well (not on a shadow's soft
// rim).
bool lowIsBetter(const cv::Mat& full, OutlineKind kind, const PageOutline& own,
                 const PageOutline& low) {
    if (kind == OutlineKind::Book) {
        if (holds(low, own, 1.5)) return true;
        if (holds(own, low, 1.5)) return false;
        return low.confidence > own.confidence + 0.02;
    }
    if (low.confidence > own.confidence + 0.02) return true;
    if (low.confidence < own.confidence - 0.02 || !holds(low, own, 1.02)) return false;
    return edgeSupport(full, low.corners) >= edgeSupport(full, own.corners) - 0.05;
}

PageOutline find(const cv::Mat& frame, OutlineKind kind) {
    if (frame.empty() || frame.depth() != CV_8U || frame.dims != 2 ||
        (frame.channels() != 1 && frame.channels() != 3 && frame.channels() != 4) ||
        frame.cols < 32 || frame.rows < 32)
        return {};
    const Work work = workingCopy(frame);
    const cv::Mat features = shadowFreeFeatures(work.small);
    const DeskModel desk = fitDesk(features);
    const DeskDistance dist = deskDistance(features, desk);
    cv::Mat full;
    if (frame.channels() == 3)
        full = frame;
    else
        cv::cvtColor(frame, full, frame.channels() == 1 ? cv::COLOR_GRAY2BGR : cv::COLOR_BGRA2BGR);
    // Two levels: the frame's own split between desk and objects, and a
    // fixed low one for a document that differs little from its desk (a
    // pale card on a white desk); lowIsBetter chooses.
    const double own = farFromDesk(dist.total);
    PageOutline best = outlineAt(full, work, dist, own, kind);
    if (std::abs(own - kLowLevel) > 0.25) {
        const PageOutline low = outlineAt(full, work, dist, kLowLevel, kind);
        if (low.found && (!best.found || lowIsBetter(full, kind, best, low))) best = low;
    }
    return best;
}

}  // namespace

double EdgeSupport(const cv::Mat& frame, const Quad& quad) {
    if (frame.empty() || frame.depth() != CV_8U || frame.dims != 2 ||
        (frame.channels() != 1 && frame.channels() != 3 && frame.channels() != 4))
        return 0;
    try {
        if (frame.channels() == 3) return edgeSupport(frame, quad);
        cv::Mat bgr;
        cv::cvtColor(frame, bgr, frame.channels() == 1 ? cv::COLOR_GRAY2BGR : cv::COLOR_BGRA2BGR);
        return edgeSupport(bgr, quad);
    } catch (const cv::Exception&) {
        return 0;
    }
}

PageOutline FindPageOutline(const cv::Mat& bgr, OutlineKind kind) {
    try {
        return find(bgr, kind);
    } catch (const cv::Exception&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace vellora::outline
