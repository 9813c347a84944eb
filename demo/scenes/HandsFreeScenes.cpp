// Page turning and sheet laying as frame sequences for the hands-free demos.
#include "HandsFreeScenes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "RealisticBook.h"
#include "SceneEffects.h"

namespace vellora::scenes {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The book's look: a dark desk, seeded as the demo camera's open book.
constexpr uint32_t kBookSeed = 103;
const cv::Vec3d kSkin(120, 150, 205);  // B, G, R

// Millimetres across the frame, as a document camera on its stand sees the desk.
double pxPerMmOf(cv::Size size) {
    return size.width / 435.0;
}

// The outline of two circles and the band between them (a finger, an arm).
std::vector<cv::Point> capsule(cv::Point2d a, cv::Point2d b, double ra, double rb) {
    std::vector<cv::Point2f> pts;
    for (int i = 0; i < 32; ++i) {
        const double t = 2 * kPi * i / 32;
        pts.emplace_back(float(a.x + ra * std::cos(t)), float(a.y + ra * std::sin(t)));
        pts.emplace_back(float(b.x + rb * std::cos(t)), float(b.y + rb * std::sin(t)));
    }
    std::vector<cv::Point2f> hull;
    cv::convexHull(pts, hull);
    std::vector<cv::Point> out;
    for (const auto& p : hull) out.emplace_back(cvRound(p.x), cvRound(p.y));
    return out;
}

cv::Point2d unit(cv::Point2d v) {
    const double n = cv::norm(v);
    return n > 0 ? v / n : cv::Point2d(0, -1);
}

// The part of the frame on the far side of the line through a and b from
// `near` (255 there), as a mask of the frame's size.
cv::Mat beyondLine(cv::Size size, cv::Point2d a, cv::Point2d b, cv::Point2d near) {
    const cv::Point2d d = b - a;
    const auto side = [&](double x, double y) { return d.x * (y - a.y) - d.y * (x - a.x); };
    const bool nearSign = side(near.x, near.y) > 0;
    cv::Mat mask(size, CV_8UC1);
    for (int y = 0; y < size.height; ++y) {
        auto* m = mask.ptr<uchar>(y);
        for (int x = 0; x < size.width; ++x) m[x] = (side(x, y) > 0) != nearSign ? 255 : 0;
    }
    return mask;
}

// The light and noise every frame of a demo shares: drawn from one seed, so
// frames differ only where the scene does.
void finish(cv::Mat& image, const cv::Mat& gain) {
    Rng rng(77);
    cameraFinish(image, gain, 0.7 * image.cols / 3264.0, 2.0, 0, rng);
}

// A sheet of print on its own canvas, pxPerMm pixels a millimetre.
cv::Mat printedSheet(double pxPerMm, uint32_t seed) {
    Rng rng(seed);
    const cv::Size size(cvRound(210 * pxPerMm), cvRound(297 * pxPerMm));
    const double white = uniform(rng, 236, 250);
    cv::Mat sheet(size, CV_8UC3, cv::Scalar(white - 4, white - 1, white));
    const int x0 = cvRound(22 * pxPerMm), x1 = size.width - cvRound(20 * pxPerMm);
    const double scale = 0.16 * pxPerMm;
    const cv::Scalar ink(35, 35, 40);
    cv::putText(sheet, "Sheet " + std::to_string(seed % 100) + "  " + pseudoWords(rng, 2),
                {x0, cvRound(34 * pxPerMm)}, cv::FONT_HERSHEY_DUPLEX, scale * 1.6, ink,
                std::max(1, cvRound(scale * 2.4)), cv::LINE_AA);
    int y = cvRound(50 * pxPerMm);
    const int pitch = cvRound(6.2 * pxPerMm);
    const int yEnd = size.height - cvRound(25 * pxPerMm);
    if (coin(rng)) {
        const int h = cvRound(uniform(rng, 50, 80) * pxPerMm);
        drawPicture(sheet, cv::Rect(x0, y, x1 - x0, h), rng);
        y += h + 2 * pitch;
    }
    drawParagraphs(sheet, rng, x0, x1, y, yEnd, pitch, scale, ink);
    return sheet;
}

// The sheet's corners on the desk: centre, turn in degrees.
std::vector<cv::Point2f> sheetCorners(cv::Size sheet, cv::Point2d centre, double degrees) {
    cv::Point2f pts[4];
    cv::RotatedRect(cv::Point2f(centre), cv::Size2f(sheet), float(degrees)).points(pts);
    // points() gives bottom-left, top-left, top-right, bottom-right.
    return {pts[1], pts[2], pts[3], pts[0]};
}

void placeSheet(cv::Mat& desk, const cv::Mat& sheet, const std::vector<cv::Point2f>& corners,
                double pxPerMm) {
    const std::vector<cv::Point2f> src = {{0, 0},
                                          {float(sheet.cols), 0},
                                          {float(sheet.cols), float(sheet.rows)},
                                          {0, float(sheet.rows)}};
    std::vector<cv::Point> outline;
    for (const auto& p : corners) outline.emplace_back(cvRound(p.x), cvRound(p.y));
    castShadow(desk, outline, cv::Point(cvRound(1.5 * pxPerMm), cvRound(2 * pxPerMm)),
               cvRound(2 * pxPerMm), 0.35);
    const cv::Mat m = cv::getPerspectiveTransform(src, corners);
    cv::warpPerspective(sheet, desk, m, desk.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
}

// A spread of the book: pages number `pages` of the same book.
BookScene spread(cv::Size size, uint32_t pages) {
    BookOptions options;
    options.desk = 0;
    options.fingers = 0;  // the turning hand is the only one
    options.jpegQuality = 0;
    options.pages = pages;
    return drawOpenBook(size, kBookSeed, options);
}

// The turning page between the gutter and its free edge (top, bottom), lifted
// towards the camera in the middle of the turn (lift 0..1), textured with a
// blurred copy of the page it shows.
void drawTurningPage(cv::Mat& frame, const cv::Mat& shown, cv::Point2d gutterTop,
                     cv::Point2d gutterBottom, cv::Point2d edgeTop, cv::Point2d edgeBottom,
                     double lift, double pxPerMm) {
    const double height = cv::norm(gutterBottom - gutterTop);
    const cv::Point2d up = unit(gutterTop - gutterBottom) * (0.06 * height * lift);
    // Upright in the middle of the turn, the page still shows as a sliver.
    // (Standing on the gutter, it leans towards the left page.)
    const double sliver = 0.05 * height * lift;
    const cv::Point2d leftward(-(gutterBottom - gutterTop).y / height,
                               (gutterBottom - gutterTop).x / height);
    const auto reach = [&](cv::Point2d from, cv::Point2d to) {
        const double length = cv::norm(to - from);
        return from +
               (length < sliver ? leftward : (to - from) / length) * std::max(length, sliver);
    };
    const cv::Point2d tTop = reach(gutterTop, edgeTop) + up;
    const cv::Point2d tBottom = reach(gutterBottom, edgeBottom) - up;
    std::vector<cv::Point> page = {cv::Point(gutterTop),
                                   cv::Point((gutterTop + tTop) / 2 + up),
                                   cv::Point(tTop),
                                   cv::Point(tBottom),
                                   cv::Point((gutterBottom + tBottom) / 2 - up),
                                   cv::Point(gutterBottom)};
    const cv::Point2d across = unit(tTop - gutterTop);
    castShadow(frame, page,
               cv::Point(cvRound(across.x * 12 * pxPerMm * lift), cvRound(8 * pxPerMm)),
               cvRound(8 * pxPerMm), 0.4);
    const cv::Rect box = cv::boundingRect(page) & cv::Rect(0, 0, frame.cols, frame.rows);
    if (box.empty()) return;
    cv::Mat texture;
    cv::blur(shown(box), texture, cv::Size(std::max(3, cvRound(25 * pxPerMm)), 3));
    texture.convertTo(texture, -1, 1.05, 6);  // lifted towards the light
    cv::Mat mask(box.size(), CV_8UC1, cv::Scalar(0));
    std::vector<cv::Point> local;
    for (const cv::Point& p : page) local.push_back(p - box.tl());
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{local}, cv::Scalar(255), cv::LINE_AA);
    texture.copyTo(frame(box), mask > 127);
    cv::polylines(frame, std::vector<std::vector<cv::Point>>{page}, true, cv::Scalar(150, 160, 170),
                  std::max(1, cvRound(0.3 * pxPerMm)), cv::LINE_AA);
}

}  // namespace

void drawHand(cv::Mat& image, cv::Point2d elbow, cv::Point2d tips, double pxPerMm,
              const cv::Vec3d& skin) {
    const cv::Point2d d = unit(tips - elbow);  // towards the finger tips
    const cv::Point2d n(-d.y, d.x);
    const double mm = pxPerMm;
    const cv::Point2d palm = tips - d * (95 * mm);
    std::vector<std::vector<cv::Point>> parts;
    parts.push_back(capsule(elbow, palm - d * (30 * mm), 34 * mm, 29 * mm));  // forearm
    std::vector<cv::Point> palmOutline;
    cv::ellipse2Poly(cv::Point(palm), cv::Size(cvRound(48 * mm), cvRound(42 * mm)),
                     int(std::atan2(d.y, d.x) * 180 / kPi), 0, 360, 10, palmOutline);
    parts.push_back(palmOutline);
    const double offsets[] = {-25, -8.5, 8.5, 25};
    const double lengths[] = {78, 88, 84, 66};  // index to little finger
    std::vector<std::vector<cv::Point>> fingers;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d base = palm + d * (30 * mm) + n * (offsets[i] * mm);
        const cv::Point2d tip = base + unit(d + n * (offsets[i] / 180)) * (lengths[i] * mm);
        fingers.push_back(capsule(base, tip, 9 * mm, 7.5 * mm));
    }
    const cv::Point2d thumbBase = palm - n * (30 * mm) - d * (10 * mm);
    fingers.push_back(
        capsule(thumbBase, thumbBase + unit(d - n * 0.9) * (62 * mm), 12 * mm, 9 * mm));
    parts.insert(parts.end(), fingers.begin(), fingers.end());

    for (const auto& p : parts) {
        castShadow(image, p, cv::Point(cvRound(10 * mm), cvRound(8 * mm)), cvRound(6 * mm), 0.45);
    }
    cv::Mat mask(image.size(), CV_8UC1, cv::Scalar(0));
    for (const auto& p : parts) cv::fillConvexPoly(mask, p, cv::Scalar(255), cv::LINE_AA);
    const cv::Rect box = cv::boundingRect(mask);
    if (box.empty()) return;
    // Rounded flesh: darker towards the outline, lighter on the back of the hand.
    cv::Mat distance;
    cv::distanceTransform(mask(box), distance, cv::DIST_L2, 3);
    cv::Mat roi = image(box);
    for (int y = 0; y < roi.rows; ++y) {
        auto* p = roi.ptr<cv::Vec3b>(y);
        const float* dist = distance.ptr<float>(y);
        const uchar* m = mask(box).ptr<uchar>(y);
        for (int x = 0; x < roi.cols; ++x) {
            if (m[x] == 0) continue;
            const double a = m[x] / 255.0;
            const double shade = 0.72 + 0.33 * std::min(1.0, dist[x] / (9 * mm));
            for (int c = 0; c < 3; ++c) {
                p[x][c] = cv::saturate_cast<uchar>(p[x][c] * (1 - a) + skin[c] * shade * a);
            }
        }
    }
    // The fingers' own outlines keep them apart where they touch.
    for (const auto& f : fingers) {
        cv::polylines(image, f, true, cv::Scalar(skin[0] * 0.62, skin[1] * 0.62, skin[2] * 0.64),
                      std::max(1, cvRound(0.6 * mm)), cv::LINE_AA);
    }
}

bool drawBookTurning(cv::Size size, int spreads, const FrameSink& sink,
                     const HandsFreeTiming& timing) {
    const double mm = pxPerMmOf(size);
    BookScene previous = spread(size, 1);
    if (!sink({previous.image, timing.restSeconds, true})) return false;
    for (int page = 2; page <= spreads; ++page) {
        BookScene next = spread(size, static_cast<uint32_t>(page));
        // The page's free edge goes from the right page's outer edge over
        // the gutter to the left page's outer edge.
        const auto edgeAt = [&](double p, int end) {
            const std::vector<cv::Point2f>& side = p < 0.5 ? previous.right : previous.left;
            const double s = p < 0.5 ? 1 - 2 * p : 2 * p - 1;
            const cv::Point2d gutter(side[end == 0 ? 1 : 2]);
            const cv::Point2d outer(side[end == 0 ? 0 : 3]);
            return gutter + (outer - gutter) * s;
        };
        const cv::Point2d gutterTop(previous.right[1]), gutterBottom(previous.right[2]);
        const int frames = std::max(1, timing.motionFrames);
        for (int j = 0; j < frames; ++j) {
            // First the hand comes to the right edge, last it leaves from the left one.
            const double p = frames == 1 ? 0.5 : double(j) / (frames - 1);
            const cv::Point2d top = edgeAt(p, 0), bottom = edgeAt(p, 1);
            cv::Mat frame = previous.image.clone();
            const cv::Mat turned = beyondLine(size, top, bottom, cv::Point2d(-size.width, top.y));
            next.image.copyTo(frame, turned);
            if (p > 0 && p < 1) {
                drawTurningPage(frame, p < 0.5 ? previous.image : next.image, gutterTop,
                                gutterBottom, top, bottom, std::sin(p * kPi), mm);
            }
            // The hand holds the free edge low down; the operator sits at the bottom.
            const cv::Point2d hold = bottom + (top - bottom) * 0.3;
            const cv::Point2d outward = unit(cv::Point2d(p < 0.5 ? 1 : -1, 0));
            const cv::Point2d tips = hold + outward * (6 * mm);
            const cv::Point2d elbow(hold.x + (p < 0.5 ? 210 : 120) * mm, size.height + 160 * mm);
            drawHand(frame, elbow, tips, mm, kSkin);
            if (!sink({frame, timing.motionSeconds, false})) return false;
        }
        if (!sink({next.image, timing.restSeconds, true})) return false;
        previous = std::move(next);
    }
    return true;
}

bool drawSheetPile(cv::Size size, int sheets, const FrameSink& sink,
                   const HandsFreeTiming& timing) {
    const double mm = pxPerMmOf(size);
    Rng rng(311);
    Rng deskRng(312);
    cv::Mat pile = drawDesk(size, DeskKind::Dark, deskRng);
    const cv::Mat gain = lightField(size, 2.3, 0.3, 0.2);
    const auto finished = [&](const cv::Mat& scene) {
        cv::Mat out = scene.clone();
        finish(out, gain);
        return out;
    };
    if (!sink({finished(pile), timing.emptySeconds, false})) return false;
    const cv::Point2d middle(size.width / 2.0, size.height / 2.0);
    for (int i = 0; i < sheets; ++i) {
        const cv::Mat sheet = printedSheet(mm, 401 + static_cast<uint32_t>(i));
        const cv::Point2d rest =
            middle + cv::Point2d(uniform(rng, -14, 14), uniform(rng, -8, 8)) * mm;
        const double turn = uniform(rng, -4, 4);
        // Slid in from the right, where the operator's hand comes from.
        const cv::Point2d start = rest + cv::Point2d(size.width * 0.8, uniform(rng, -40, 40) * mm);
        const double startTurn = turn + uniform(rng, -14, 14);
        const int frames = std::max(1, timing.motionFrames);
        for (int j = 0; j < frames; ++j) {
            // Eased in; the last frame has the sheet in place, the hand leaving.
            const double t = frames == 1 ? 1.0 : std::min(1.0, double(j + 1) / (frames - 1));
            const double e = 1 - (1 - t) * (1 - t);
            const cv::Point2d centre = start + (rest - start) * e;
            const auto corners =
                sheetCorners(sheet.size(), centre, startTurn + (turn - startTurn) * e);
            cv::Mat frame = pile.clone();
            placeSheet(frame, sheet, corners, mm);
            // The fingers on the sheet's right edge; in the last frame beside it.
            const cv::Point2d rightMid((corners[1] + corners[2]) / 2);
            const double leaving = j == frames - 1 && frames > 1 ? 60 * mm : 0;
            const cv::Point2d tips = rightMid + cv::Point2d(leaving - 15 * mm, 0);
            drawHand(frame, tips + cv::Point2d(260 * mm, 150 * mm), tips, mm, kSkin);
            if (!sink({finished(frame), timing.motionSeconds, false})) return false;
        }
        placeSheet(pile, sheet, sheetCorners(sheet.size(), rest, turn), mm);
        if (!sink({finished(pile), timing.restSeconds, true})) return false;
    }
    return true;
}

}  // namespace vellora::scenes
