// The open book: each page is a cylinder-like sheet whose height above the
// desk depends only on the distance from the spine. The camera looks straight
// down from a finite height, so paper that rises moves away from the frame's
// centre: the top and bottom edges bow, the text lines bow with them, and
// columns near the gutter, where the paper is steep, get narrow.
#include "RealisticBook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <opencv2/imgproc.hpp>

#include "SceneEffects.h"

namespace vellora::scenes {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Height of the top page above the desk (mm) at t mm from the spine, before
// perspective; the page's arc length is W.
struct Profile {
    double W = 150, H = 220;
    double base = 3, rise = 15, reach = 8, crest = 6;
    double z(double t) const {
        return base + rise * (1.0 - std::exp(-t / reach)) +
               crest * std::sin(kPi * std::min(1.0, t / W));
    }
    double slope(double t) const {
        return (z(t + 0.01) - z(std::max(0.0, t - 0.01))) / (t < 0.01 ? 0.01 + t : 0.02);
    }
};

// Book coordinates (mm, origin at the middle of the spine, x to the right, y
// down) to frame pixels, through a camera above axis at camHeight mm.
struct View {
    double pxPerMm = 7, camHeight = 420;
    cv::Point2d axis;
    double c = 1, s = 0;
    cv::Point2d origin;
    double k(double z) const { return camHeight / (camHeight - z); }
    cv::Point2f toFrame(double x, double y, double z) const {
        const double kk = k(z);
        const double px = (axis.x + (x - axis.x) * kk) * pxPerMm;
        const double py = (axis.y + (y - axis.y) * kk) * pxPerMm;
        return {float(origin.x + c * px - s * py), float(origin.y + s * px + c * py)};
    }
    // Frame pixel to the projected book coordinates (mm).
    cv::Point2d toBook(double fx, double fy) const {
        const double dx = fx - origin.x, dy = fy - origin.y;
        return {(c * dx + s * dy) / pxPerMm, (-s * dx + c * dy) / pxPerMm};
    }
};

// The top page of one side sampled along t: projected x, arc length, scale.
struct PageTable {
    int side = 1;  // +1 right page, -1 left page
    double step = 0.05;
    std::vector<double> X, arc, k, slope;
    double tEnd() const { return step * double(X.size() - 1); }
    // Fractional sample index whose projected x is qx; -1 outside the page.
    double find(double qx) const {
        const double v = side * qx;
        if (v < side * X.front() || v > side * X.back()) return -1;
        size_t lo = 0, hi = X.size() - 1;
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            (side * X[mid] <= v ? lo : hi) = mid;
        }
        const double a = side * X[lo], b = side * X[hi];
        return double(lo) + (b > a ? (v - a) / (b - a) : 0.0);
    }
};

PageTable tabulate(const Profile& p, const View& view, int side) {
    PageTable table;
    table.side = side;
    double arc = 0, t = 0;
    for (;;) {
        const double z = p.z(t);
        table.X.push_back(view.axis.x + (side * t - view.axis.x) * view.k(z));
        table.arc.push_back(arc);
        table.k.push_back(view.k(z));
        table.slope.push_back(side * p.slope(t));
        if (arc >= p.W) break;
        const double dz = p.z(t + table.step) - z;
        arc += std::hypot(table.step, dz);
        t += table.step;
    }
    return table;
}

double lerp(const std::vector<double>& v, double index) {
    const size_t i = std::min(size_t(index), v.size() - 1);
    const size_t j = std::min(i + 1, v.size() - 1);
    const double f = index - double(i);
    return v[i] * (1 - f) + v[j] * f;
}

cv::Vec3b bilinear(const cv::Mat& img, double x, double y) {
    x = std::clamp(x, 0.0, img.cols - 1.001);
    y = std::clamp(y, 0.0, img.rows - 1.001);
    const int x0 = int(x), y0 = int(y);
    const double fx = x - x0, fy = y - y0;
    const auto* r0 = img.ptr<cv::Vec3b>(y0);
    const auto* r1 = img.ptr<cv::Vec3b>(y0 + 1);
    cv::Vec3b out;
    for (int c = 0; c < 3; ++c) {
        const double top = r0[x0][c] * (1 - fx) + r0[x0 + 1][c] * fx;
        const double bottom = r1[x0][c] * (1 - fx) + r1[x0 + 1][c] * fx;
        out[c] = cv::saturate_cast<uchar>(top * (1 - fy) + bottom * fy);
    }
    return out;
}

// One printed page, upright, the gutter on the right for a left page.
cv::Mat pageTexture(const Profile& p, double scale, bool leftPage, int number,
                    const cv::Vec3d& paper, const cv::Scalar& ink, bool chapter, bool picture,
                    Rng& rng) {
    const cv::Size size(int(std::lround(p.W * scale)), int(std::lround(p.H * scale)));
    cv::Mat page(size, CV_8UC3, cv::Scalar(paper[0], paper[1], paper[2]));
    const double inner = uniform(rng, 15, 20), outer = uniform(rng, 12, 16);
    const double top = uniform(rng, 17, 21), bottom = uniform(rng, 20, 25);
    const int x0 = int((leftPage ? outer : inner) * scale);
    const int x1 = size.width - int((leftPage ? inner : outer) * scale);
    const double cap = uniform(rng, 1.7, 2.0);
    const double fontScale = cap * scale / 22.0;
    const int pitch = int(uniform(rng, 4.0, 4.7) * scale);
    int y = int(top * scale) + pitch;
    // Running head and folio.
    const std::string head =
        leftPage ? "THE LONG ARCHIVE" : "CHAPTER " + std::to_string(2 + number / 20);
    int base = 0;
    const double small = fontScale * 0.75;
    const int headW = cv::getTextSize(head, cv::FONT_HERSHEY_SIMPLEX, small, 1, &base).width;
    cv::putText(page, head, {(x0 + x1 - headW) / 2, int(top * scale * 0.6)},
                cv::FONT_HERSHEY_SIMPLEX, small, ink, std::max(1, int(small * 1.4)), cv::LINE_AA);
    const std::string folio = std::to_string(number);
    const int folioW = cv::getTextSize(folio, cv::FONT_HERSHEY_SIMPLEX, fontScale, 1, &base).width;
    cv::putText(
        page, folio, {leftPage ? x0 : x1 - folioW, size.height - int(bottom * scale * 0.45)},
        cv::FONT_HERSHEY_SIMPLEX, fontScale, ink, std::max(1, int(fontScale * 1.6)), cv::LINE_AA);
    if (chapter) {
        y += int(size.height * 0.18);
        cv::putText(page, "Chapter " + std::to_string(2 + number / 20), {x0, y},
                    cv::FONT_HERSHEY_TRIPLEX, fontScale * 2.2, ink,
                    std::max(1, int(fontScale * 2.6)), cv::LINE_AA);
        y += 2 * pitch;
    }
    const int yEnd = size.height - int(bottom * scale);
    if (picture) {
        const int h = int((yEnd - y) * uniform(rng, 0.3, 0.45));
        const int at = y + int((yEnd - y - h) * uniform(rng, 0.0, 1.0));
        y = drawParagraphs(page, rng, x0, x1, y, at - pitch, pitch, fontScale, ink);
        drawPicture(page, cv::Rect(x0, at - pitch / 2, x1 - x0, h), rng);
        y = at + h + pitch;
        cv::putText(page, "Fig. " + std::to_string(number % 9 + 1) + "  " + pseudoWords(rng, 4),
                    {x0, y}, cv::FONT_HERSHEY_SIMPLEX, fontScale * 0.8, ink, 1, cv::LINE_AA);
        y += pitch * 2;
    }
    drawParagraphs(page, rng, x0, x1, y, yEnd, pitch, fontScale, ink);
    // Paper is never perfectly even.
    cv::Mat tint(size, CV_32F);
    cv::RNG crng(rng());
    crng.fill(tint, cv::RNG::NORMAL, 0.0, 2.0);
    cv::GaussianBlur(tint, tint, cv::Size(0, 0), 1.0);
    for (int r = 0; r < size.height; ++r) {
        auto* px = page.ptr<cv::Vec3b>(r);
        const float* t = tint.ptr<float>(r);
        for (int c = 0; c < size.width; ++c)
            for (int k = 0; k < 3; ++k) px[c][k] = cv::saturate_cast<uchar>(px[c][k] + t[c]);
    }
    cv::GaussianBlur(page, page, cv::Size(0, 0), 0.6);
    return page;
}

std::vector<cv::Point> toPoints(const std::vector<cv::Point2f>& pts) {
    std::vector<cv::Point> out;
    for (const auto& p : pts) out.emplace_back(cvRound(p.x), cvRound(p.y));
    return out;
}

// Outline of a page-like sheet of one side: t from 0 to tEnd along the top
// edge, then back along the bottom edge, at height z(t).
template <class ZOf>
std::vector<cv::Point2f> sheetOutline(const View& view, int side, double tEnd, double halfH,
                                      ZOf zOf) {
    std::vector<cv::Point2f> pts;
    const int n = 80;
    for (int i = 0; i <= n; ++i) {
        const double t = tEnd * i / n;
        pts.push_back(view.toFrame(side * t, -halfH, zOf(t)));
    }
    for (int i = n; i >= 0; --i) {
        const double t = tEnd * i / n;
        pts.push_back(view.toFrame(side * t, halfH, zOf(t)));
    }
    return pts;
}

// A tapered capsule from a (radius ra) to b (radius rb, the rounded tip),
// in pixels.
std::vector<cv::Point> capsule(cv::Point2d a, cv::Point2d b, double ra, double rb) {
    const cv::Point2d d = (b - a) / std::max(1e-6, cv::norm(b - a));
    const cv::Point2d n(-d.y, d.x);
    std::vector<cv::Point> pts;
    for (int i = 0; i <= 16; ++i) {  // the tip, a little longer than round
        const double a0 = kPi * i / 16;
        const cv::Point2d p = b + n * (rb * std::cos(a0)) + d * (1.15 * rb * std::sin(a0));
        pts.emplace_back(cvRound(p.x), cvRound(p.y));
    }
    for (int i = 0; i <= 16; ++i) {
        const double a0 = kPi + kPi * i / 16;
        const cv::Point2d p = a + n * (-ra * std::cos(a0 - kPi)) + d * (ra * std::sin(a0));
        pts.emplace_back(cvRound(p.x), cvRound(p.y));
    }
    return pts;
}

// Skin over the polygon: darker towards the outline, as a rounded body is.
void paintSkin(cv::Mat& image, const std::vector<std::vector<cv::Point>>& body,
               const cv::Vec3d& skin, double roundPx, const cv::Point2d& lightDir, Rng& rng,
               double smoothPx) {
    std::vector<cv::Point> all;
    for (const auto& poly : body) all.insert(all.end(), poly.begin(), poly.end());
    cv::Rect box = cv::boundingRect(all);
    box = cv::Rect(box.x - 4, box.y - 4, box.width + 8, box.height + 8) &
          cv::Rect(0, 0, image.cols, image.rows);
    if (box.empty()) return;
    cv::Mat mask(box.size(), CV_8U, cv::Scalar(0));
    for (const auto& poly : body)  // one by one: overlaps stay filled
        cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{poly}, cv::Scalar(255), cv::LINE_8,
                     0, -box.tl());
    if (smoothPx > 0) {  // rounded corners
        cv::GaussianBlur(mask, mask, cv::Size(0, 0), smoothPx);
        cv::threshold(mask, mask, 127, 255, cv::THRESH_BINARY);
    }
    // Blotchy tone and fine pores.
    cv::Mat blotch(std::max(2, box.height / 60), std::max(2, box.width / 60), CV_32F);
    cv::RNG crng(rng());
    crng.fill(blotch, cv::RNG::UNIFORM, -1.0, 1.0);
    cv::resize(blotch, blotch, box.size(), 0, 0, cv::INTER_CUBIC);
    cv::Mat dist, alpha;
    cv::distanceTransform(mask, dist, cv::DIST_L2, 5);
    mask.convertTo(alpha, CV_32F, 1.0 / 255);
    cv::GaussianBlur(alpha, alpha, cv::Size(0, 0), 0.9);
    // Light from one side: the body's side facing it is brighter.
    cv::Mat lit;
    cv::Sobel(dist, lit, CV_32F, 1, 0);
    cv::Mat litY;
    cv::Sobel(dist, litY, CV_32F, 0, 1);
    cv::Mat roi = image(box);
    for (int y = 0; y < roi.rows; ++y) {
        auto* p = roi.ptr<cv::Vec3b>(y);
        const float* d = dist.ptr<float>(y);
        const float* a = alpha.ptr<float>(y);
        const float* gx = lit.ptr<float>(y);
        const float* gy = litY.ptr<float>(y);
        const float* b = blotch.ptr<float>(y);
        for (int x = 0; x < roi.cols; ++x) {
            if (a[x] <= 0.001f) continue;
            const double r = std::min(1.0, d[x] / roundPx);
            // The gradient of the distance points inwards: facing the light
            // means pointing away from it.
            const double facing = -(gx[x] * lightDir.x + gy[x] * lightDir.y) / 8.0;
            const double shade = (0.58 + 0.42 * std::sqrt(r)) *
                                 (1.0 + 0.12 * std::clamp(facing, -1.0, 1.0) * (1 - r)) *
                                 (1.0 + 0.05 * b[x]);
            // Redder where the skin is thin at the rims.
            const cv::Vec3d tone(skin[0] * (0.94 + 0.06 * r), skin[1] * (0.92 + 0.08 * r), skin[2]);
            for (int c = 0; c < 3; ++c)
                p[x][c] = cv::saturate_cast<uchar>(p[x][c] * (1 - a[x]) + tone[c] * shade * a[x]);
        }
    }
}

void paintNail(cv::Mat& image, cv::Point2d tipDir, cv::Point2d tip, double r,
               const cv::Vec3d& skin) {
    const cv::Point2d centre = tip - tipDir * (r * 0.55);
    const double angle = std::atan2(tipDir.y, tipDir.x) * 180 / kPi;
    const int reach = int(r * 2 + 4);
    const cv::Rect box =
        cv::Rect(cv::Point(centre) - cv::Point(reach, reach), cv::Size(2 * reach, 2 * reach)) &
        cv::Rect(0, 0, image.cols, image.rows);
    if (box.empty()) return;
    cv::Mat layer = image(box).clone();
    const cv::Scalar nail(std::min(255.0, skin[0] * 0.8 + 60), std::min(255.0, skin[1] * 0.8 + 55),
                          std::min(255.0, skin[2] * 0.8 + 50));
    cv::ellipse(layer,
                cv::RotatedRect(cv::Point2f(centre - cv::Point2d(box.tl())),
                                cv::Size2f(float(r * 1.3), float(r * 1.15)), float(angle)),
                nail, cv::FILLED, cv::LINE_AA);
    cv::addWeighted(image(box), 0.45, layer, 0.55, 0, image(box));
}

}  // namespace

BookScene drawOpenBook(cv::Size size, uint32_t seed, const BookOptions& options) {
    BookScene scene;
    Rng rng(seed * 2654435761u + 0x5bd1e995u);
    const double unit = size.width / 3264.0;  // what one pixel of the full frame is here

    View view;
    const double fov = uniform(rng, 410, 460);  // mm across the frame
    view.pxPerMm = size.width / fov;
    view.camHeight = uniform(rng, 340, 430);
    scene.angle = uniform(rng, -4.0, 4.0);
    view.c = std::cos(scene.angle * kPi / 180);
    view.s = std::sin(scene.angle * kPi / 180);
    view.origin = {size.width * (0.5 + uniform(rng, -0.03, 0.03)),
                   size.height * (0.5 + uniform(rng, -0.025, 0.025))};
    view.axis = view.toBook(size.width / 2.0, size.height / 2.0);

    const double frameHmm = size.height / view.pxPerMm;
    Profile left, right;
    left.W = uniform(rng, 125, 160);
    left.H = std::min(left.W * uniform(rng, 1.38, 1.52), frameHmm * 0.74);
    left.base = uniform(rng, 2.5, 4);
    left.rise = uniform(rng, 14, 32);
    left.reach = uniform(rng, 9, 20);
    left.crest = uniform(rng, 3, 12);
    right = left;
    right.rise = std::max(6.0, left.rise + uniform(rng, -5, 5));
    right.reach = std::max(7.0, left.reach + uniform(rng, -3, 3));
    right.crest = std::max(1.0, left.crest + uniform(rng, -3, 3));
    const double halfH = left.H / 2;

    const PageTable leftTable = tabulate(left, view, -1);
    const PageTable rightTable = tabulate(right, view, 1);

    // Light: direction in the frame (towards the lamp) and its height.
    const double lightAngle = uniform(rng, -kPi, kPi);
    const double elevation = uniform(rng, 30, 55) * kPi / 180;
    const double bookLight = lightAngle - scene.angle * kPi / 180;
    const cv::Vec3d lamp(std::cos(bookLight) * std::sin(elevation),
                         std::sin(bookLight) * std::sin(elevation), std::cos(elevation));

    // The desk has its own random sequence: choosing the other desk leaves
    // the rest of the scene as it is.
    Rng deskRng(rng());
    const bool wood = coin(rng, 0.5);
    if (options.deskImage.size() == size && options.deskImage.type() == CV_8UC3)
        scene.image = options.deskImage.clone();
    else
        scene.image =
            drawDesk(size,
                     options.desk < 0 ? (wood ? DeskKind::Wood : DeskKind::Dark)
                                      : (options.desk == 1 ? DeskKind::Wood : DeskKind::Dark),
                     deskRng);
    cv::Mat& img = scene.image;
    const cv::Point2d shadowDir(-std::cos(lightAngle), -std::sin(lightAngle));

    // The cover (a hard cover shows around the pages) and the page stack.
    const bool hardCover = coin(rng, 0.6);
    const double spread = uniform(rng, 3, 8);
    const int layers = 9 + int(rng() % 6);
    const double white = uniform(rng, 228, 248), warmth = uniform(rng, 0, 22);
    const cv::Vec3d paper(white - warmth, white - warmth * 0.3, white);
    {
        const double reach =
            std::max(leftTable.tEnd(), rightTable.tEnd()) + spread + (hardCover ? 4 : 0.5);
        const double coverH = halfH + (hardCover ? 4 : 0.3);
        std::vector<cv::Point2f> cover = {
            view.toFrame(-reach, -coverH, 1.5), view.toFrame(reach, -coverH, 1.5),
            view.toFrame(reach, coverH, 1.5), view.toFrame(-reach, coverH, 1.5)};
        const double shadowPx = uniform(rng, 6, 14) * view.pxPerMm;
        castShadow(img, toPoints(cover),
                   cv::Point(cvRound(shadowDir.x * shadowPx), cvRound(shadowDir.y * shadowPx)),
                   int(4 * view.pxPerMm), 0.55);
        const cv::Scalar coverColour =
            hardCover
                ? cv::Scalar(uniform(rng, 20, 90), uniform(rng, 20, 60), uniform(rng, 20, 110))
                : cv::Scalar(paper[0] * 0.7, paper[1] * 0.7, paper[2] * 0.7);
        cv::fillPoly(img, std::vector<std::vector<cv::Point>>{toPoints(cover)}, coverColour,
                     cv::LINE_AA);
    }
    for (int side : {-1, 1}) {
        const Profile& p = side < 0 ? left : right;
        const double tEnd = (side < 0 ? leftTable : rightTable).tEnd();
        for (int i = layers; i >= 1; --i) {
            const double f = double(i) / layers;
            const double reach = tEnd + spread * f;
            const auto zOf = [&](double t) {
                const double tt = std::min(tEnd, t * tEnd / reach);
                return 1.5 + (p.z(tt) - 1.5) * (1.0 - 0.85 * f);
            };
            const auto outline = toPoints(sheetOutline(view, side, reach, halfH, zOf));
            const double shade = 0.74 + 0.2 * (1.0 - f) + 0.04 * ((i * 7919) % 3 - 1);
            cv::fillPoly(img, std::vector<std::vector<cv::Point>>{outline},
                         cv::Scalar(paper[0] * shade, paper[1] * shade, paper[2] * shade),
                         cv::LINE_AA);
            cv::polylines(img, outline, true,
                          cv::Scalar(paper[0] * 0.5, paper[1] * 0.5, paper[2] * 0.5),
                          std::max(1, int(std::lround(unit))), cv::LINE_AA);
        }
    }

    // The two top pages.
    const double texScale = view.pxPerMm * 1.3;
    Rng ownPagesRng(options.pages);
    Rng& pagesRng = options.pages != 0 ? ownPagesRng : rng;
    const int folio = 2 * int(uniform(pagesRng, 6, 180));
    const cv::Scalar ink(uniform(pagesRng, 25, 50), uniform(pagesRng, 25, 45),
                         uniform(pagesRng, 25, 45));
    const bool chapterLeft = coin(pagesRng, 0.15),
               chapterRight = !chapterLeft && coin(pagesRng, 0.2);
    const int pictureOn = int(pagesRng() % 4);  // 0: none, 1: left, 2: right, 3: none
    cv::Mat texture;
    cv::hconcat(
        pageTexture(left, texScale, true, folio, paper, ink, chapterLeft, pictureOn == 1, pagesRng),
        pageTexture(right, texScale, false, folio + 1, paper, ink, chapterRight, pictureOn == 2,
                    pagesRng),
        texture);
    const double texW = left.W;  // the gutter's column in the texture (mm)
    const double aoDepth = uniform(rng, 0.45, 0.7), aoWidth = uniform(rng, 3.5, 8);

    const auto leftOutline =
        sheetOutline(view, -1, leftTable.tEnd(), halfH, [&](double t) { return left.z(t); });
    const auto rightOutline =
        sheetOutline(view, 1, rightTable.tEnd(), halfH, [&](double t) { return right.z(t); });
    std::vector<cv::Point2f> both = leftOutline;
    both.insert(both.end(), rightOutline.begin(), rightOutline.end());
    const cv::Rect box = (cv::boundingRect(both) + cv::Size(4, 4) - cv::Point(2, 2)) &
                         cv::Rect(0, 0, size.width, size.height);
    for (int y = box.y; y < box.br().y; ++y) {
        auto* row = img.ptr<cv::Vec3b>(y);
        for (int x = box.x; x < box.br().x; ++x) {
            const cv::Point2d q = view.toBook(x, y);
            for (const PageTable* table : {&rightTable, &leftTable}) {
                const double idx = table->find(q.x);
                if (idx < 0) continue;
                const double k = lerp(table->k, idx);
                const double yb = view.axis.y + (q.y - view.axis.y) / k;
                const double edgeY = (halfH - std::abs(yb)) * k * view.pxPerMm;
                const double edgeX = std::abs(table->X.back() - q.x) * view.pxPerMm;
                const double alpha = std::clamp(std::min(edgeX, edgeY) + 0.5, 0.0, 1.0);
                if (alpha <= 0) break;
                const double t = idx * table->step;
                const double arc = lerp(table->arc, idx);
                const double g = lerp(table->slope, idx);
                // Lambert on the cylinder, relative to flat paper, and the
                // gutter's own shadow where the two pages close in.
                const double facing = (-g * lamp[0] + lamp[2]) / std::sqrt(1 + g * g) / lamp[2];
                const double shade = std::pow(std::clamp(facing, 0.2, 1.4), 0.8) *
                                     (1.0 - aoDepth * std::exp(-t / aoWidth));
                const double tx = (table->side > 0 ? texW + arc : texW - arc) * texScale;
                const double ty = (yb + halfH) * texScale;
                const cv::Vec3b paperPx = bilinear(texture, tx, ty);
                for (int c = 0; c < 3; ++c)
                    row[x][c] = cv::saturate_cast<uchar>(row[x][c] * (1 - alpha) +
                                                         paperPx[c] * shade * alpha);
                break;
            }
        }
    }
    // leftOutline: [0] top at the spine ... [80] top outer; [81] bottom outer ... [161] bottom at
    // the spine.
    scene.left = {leftOutline[80], leftOutline[0], leftOutline[161], leftOutline[81]};
    scene.right = {rightOutline[80], rightOutline[0], rightOutline[161], rightOutline[81]};

    // The operator's hands at the outer edges: the thumb on the page margin,
    // the rest of the hand beside the book.
    int hands = 0;
    if (options.fingers != 0) {
        const bool any = options.fingers == 1 || coin(rng, 0.65);
        if (any) hands = coin(rng, 0.6) ? 2 : 1;
    }
    const int oneSide = coin(rng, 0.5) ? -1 : 1;
    const cv::Vec3d skins[] = {
        {150, 175, 222}, {120, 150, 205}, {95, 125, 180}, {70, 95, 140}, {50, 70, 105}};
    const cv::Vec3d skin = skins[rng() % 5];
    const cv::Point2d lightDir(std::cos(lightAngle), std::sin(lightAngle));
    for (int side : {-1, 1}) {
        if (hands == 0 || (hands == 1 && side != oneSide)) continue;
        const Profile& p = side < 0 ? left : right;
        const double tEnd = (side < 0 ? leftTable : rightTable).tEnd();
        const double edge = tEnd + spread;
        const double y0 = halfH * uniform(rng, -0.45, 0.45);
        const double zTop = p.z(tEnd) + 2;
        // Seen from above: the back of the hand beside the book (the fingers
        // are under the cover, the knuckles along its edge), the forearm
        // coming from the operator's side of the desk (the bottom of the
        // frame), and the thumb lying on the page margin.
        const auto at = [&](double u, double y, double z) {
            return cv::Point2d(view.toFrame(side * u, y, z));
        };
        const double lean = uniform(rng, -10, 10);
        std::vector<cv::Point> hand;
        for (const cv::Point2d& q :
             {cv::Point2d(edge + 2, y0 - 14), cv::Point2d(edge + 5, y0 + 60),
              cv::Point2d(edge + 45 + lean, y0 + 125), cv::Point2d(edge + 102 + lean, y0 + 88),
              cv::Point2d(edge + 42, y0 - 22)})
            hand.push_back(cv::Point(at(q.x, q.y, 30)));
        const cv::Point2d wrist = at(edge + 74 + lean, y0 + 106, 25);
        const cv::Point2d elbow = at(edge + 260 + 3 * lean, y0 + 430, 0);
        const std::vector<cv::Point> arm =
            capsule(elbow, wrist, 34 * view.pxPerMm, 30 * view.pxPerMm);
        const double onPage = uniform(rng, 10, 22);  // how far the thumb reaches in
        const cv::Point2d root = at(edge + 24, y0 - 6, zTop - 6);
        const cv::Point2d tip = at(tEnd - onPage, y0 - uniform(rng, 4, 26), zTop);
        const double rTip = uniform(rng, 8, 10) * view.pxPerMm * view.k(zTop);
        const std::vector<cv::Point> thumb = capsule(root, tip, rTip * 1.3, rTip);
        const double shadowPx = uniform(rng, 4, 8) * view.pxPerMm;
        const cv::Point shadowOffset(cvRound(-lightDir.x * shadowPx),
                                     cvRound(-lightDir.y * shadowPx));
        castShadow(img, hand, shadowOffset, int(6 * view.pxPerMm), 0.45);
        castShadow(img, arm, shadowOffset, int(6 * view.pxPerMm), 0.45);
        castShadow(img, thumb, shadowOffset * 0.6, int(2.5 * view.pxPerMm), 0.4);
        paintSkin(img, {hand, arm}, skin * 0.96, 24 * view.pxPerMm, lightDir, rng,
                  9 * view.pxPerMm);
        // Knuckles: faint bumps along the book's edge.
        for (int k = 0; k < 4; ++k) {
            const cv::Point2d c = at(edge + 12, y0 - 4 + k * 18, 30);
            const cv::Rect r =
                cv::Rect(
                    cv::Point(c) - cv::Point(cvRound(9 * view.pxPerMm), cvRound(9 * view.pxPerMm)),
                    cv::Size(cvRound(18 * view.pxPerMm), cvRound(18 * view.pxPerMm))) &
                cv::Rect(0, 0, size.width, size.height);
            if (r.empty()) continue;
            cv::Mat patch = img(r).clone();
            cv::ellipse(patch, cv::Point(c) - r.tl(),
                        cv::Size(cvRound(6 * view.pxPerMm), cvRound(7 * view.pxPerMm)), 0, 0, 360,
                        cv::Scalar(skin[0] * 1.04, skin[1] * 1.04, skin[2] * 1.06), cv::FILLED,
                        cv::LINE_AA);
            cv::GaussianBlur(patch, patch, cv::Size(0, 0), 2.5 * view.pxPerMm);
            cv::addWeighted(img(r), 0.5, patch, 0.5, 0, img(r));
        }
        paintSkin(img, {thumb}, skin, rTip * 0.9, lightDir, rng, 0);
        const cv::Point2d dir = (tip - root) / cv::norm(tip - root);
        paintNail(img, dir, tip + dir * (rTip * 1.0), rTip, skin);
        // A crease across the thumb's joint.
        const cv::Point2d joint = tip - dir * (rTip * 2.4);
        const cv::Point2d across(-dir.y, dir.x);
        cv::line(img, cv::Point(joint + across * rTip * 0.6),
                 cv::Point(joint - across * rTip * 0.5),
                 cv::Scalar(skin[0] * 0.7, skin[1] * 0.7, skin[2] * 0.7),
                 std::max(1, int(2 * unit)), cv::LINE_AA);
    }
    scene.hands = hands;

    if (options.camera) {
        const cv::Mat gain =
            lightField(size, lightAngle, uniform(rng, 0.15, 0.45), uniform(rng, 0.12, 0.3));
        cameraFinish(img, gain, 0.7 * unit, uniform(rng, 1.5, 3.0), options.jpegQuality, rng);
    }
    return scene;
}

}  // namespace vellora::scenes
