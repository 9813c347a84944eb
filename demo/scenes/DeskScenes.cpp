// Desks, a page and an identity card drawn here; the QR-code sheet and the
// open book are the realistic drawings laid on these desks.
#include "DeskScenes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <opencv2/imgproc.hpp>

#include "RealisticBook.h"
#include "RealisticSheet.h"
#include "SceneEffects.h"

namespace vellora::scenes {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Smooth random field in [-1, 1] from a coarse grid scaled up.
cv::Mat smoothField(cv::Size size, int cellsX, int cellsY, Rng& rng) {
    // At least two cells each way, so there is always something to interpolate between.
    cv::Mat coarse(std::max(2, cellsY), std::max(2, cellsX), CV_32F);
    for (int y = 0; y < coarse.rows; ++y)
        for (int x = 0; x < coarse.cols; ++x) coarse.at<float>(y, x) = float(uniform(rng, -1, 1));
    cv::Mat field;
    // Cubic interpolation joins the grid values without visible cell edges; between them it can
    // swing slightly past the values themselves.
    cv::resize(coarse, field, size, 0, 0, cv::INTER_CUBIC);
    return field;
}

// base × (1 + amplitude × field + fine grain), per channel.
cv::Mat tonedDesk(cv::Size size, const cv::Vec3d& base, double amplitude, double grain, Rng& rng) {
    const cv::Mat field = smoothField(size, 5, 4, rng);
    cv::Mat fine(size, CV_32F);
    // The grain has its own generator, seeded with a single value of rng, so the number of values
    // taken from rng does not depend on the image size.
    cv::RNG crng(rng());
    crng.fill(fine, cv::RNG::NORMAL, 0.0, grain);
    cv::Mat desk(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y) {
        const float* f = field.ptr<float>(y);
        const float* g = fine.ptr<float>(y);
        auto* out = desk.ptr<cv::Vec3b>(y);
        for (int x = 0; x < size.width; ++x) {
            // One factor serves all three channels, so the brightness varies but the tint stays.
            // With base 200, amplitude 0.05, field 1 and grain 0.02, k is 1.07 and the pixel 214.
            const double k = 1.0 + amplitude * f[x] + g[x];
            for (int c = 0; c < 3; ++c) out[x][c] = cv::saturate_cast<uchar>(base[c] * k);
        }
    }
    return desk;
}

// A grey self-healing cutting mat: a fine grid every 10 mm, a stronger one
// every 50 mm, speckles in the plastic.
cv::Mat cuttingMat(cv::Size size, double pxPerMm, Rng& rng) {
    const double g = uniform(rng, 105, 150);
    cv::Mat desk = tonedDesk(size, {g * 1.02, g, g * 0.97}, 0.05, 0.03, rng);
    const double angle = uniform(rng, -3, 3) * kPi / 180;
    const double ca = std::cos(angle), sa = std::sin(angle);
    // Shifts the whole grid by up to one 10 mm cell, so that no line is tied to the frame's
    // centre.
    const double offset = uniform(rng, 0, 10);
    const cv::Scalar minor(g * 0.8, g * 0.8, g * 0.8), major(g * 1.35, g * 1.35, g * 1.35);
    const double reach = std::hypot(size.width, size.height);
    const cv::Point2d centre(size.width / 2.0, size.height / 2.0);
    // Counts enough lines to pass the corners even when the grid is turned. A frame of 3264 x 2448
    // has a diagonal of 4080 pixels; at 7.5 pixels per mm that is 54 whole cells, so i runs from
    // -55 to 55.
    for (int i = -int(reach / pxPerMm / 10) - 1; i <= int(reach / pxPerMm / 10) + 1; ++i) {
        const double d = (i * 10 + offset) * pxPerMm;
        // Every fifth 10 mm line is a 50 mm line. The remainder is also 0 for negative multiples
        // of 5, so the pattern continues across the centre.
        const bool strong = i % 5 == 0;
        const int thick = std::max(1, int(std::lround(pxPerMm * (strong ? 0.5 : 0.25))));
        for (int dir = 0; dir < 2; ++dir) {
            // n is the direction in which the lines are spaced and t the direction in which they
            // run. The first pass draws the nearly horizontal lines, the second the nearly
            // vertical ones.
            const cv::Point2d n = dir ? cv::Point2d(ca, sa) : cv::Point2d(-sa, ca);
            const cv::Point2d t(-n.y, n.x);
            // Each line extends a full frame diagonal both ways from its middle point; cv::line
            // clips what lies outside.
            const cv::Point2d a = centre + n * d - t * reach, b = centre + n * d + t * reach;
            cv::line(desk, cv::Point(a), cv::Point(b), strong ? major : minor, thick, cv::LINE_AA);
        }
    }
    cv::GaussianBlur(desk, desk, cv::Size(0, 0), std::max(0.5, pxPerMm * 0.08));
    return desk;
}

// Adapts floating-point geometry to castShadow, which is given whole pixels. The blur is truncated
// but kept at 1 or more: 1.5 mm at 7 pixels per mm is 10.5 and becomes 10.
void softShadow(cv::Mat& image, const std::vector<cv::Point2f>& outline, cv::Point2d offset,
                double blur, double depth) {
    std::vector<cv::Point> pts;
    for (const cv::Point2f& p : outline) pts.emplace_back(cvRound(p.x), cvRound(p.y));
    castShadow(image, pts, cv::Point(cvRound(offset.x), cvRound(offset.y)), std::max(1, int(blur)),
               depth);
}

// Returns the corners as top-left, top-right, bottom-right, bottom-left of the unturned rectangle,
// the order layFlat needs, and keeps that order however far it is turned. The angle is in radians
// and, with y pointing down, a positive one turns clockwise on screen. With angle 0, a 200 x 100
// rectangle around (500, 400) starts at (400, 350) and ends at (400, 450).
std::vector<cv::Point2f> rotated(cv::Point2d centre, double w, double h, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<cv::Point2f> out;
    for (const cv::Point2d& q : {cv::Point2d(-w / 2, -h / 2), cv::Point2d(w / 2, -h / 2),
                                 cv::Point2d(w / 2, h / 2), cv::Point2d(-w / 2, h / 2)})
        out.emplace_back(float(centre.x + c * q.x - s * q.y), float(centre.y + s * q.x + c * q.y));
    return out;
}

// Draws flat onto the frame through a perspective warp of its corners
// (top-left, top-right, bottom-right, bottom-left), with soft edges.
void layFlat(cv::Mat& frame, const cv::Mat& flat, const std::vector<cv::Point2f>& corners) {
    // Same corner order as the target corners; a different order would mirror or twist the
    // drawing.
    const std::vector<cv::Point2f> src = {
        {0, 0}, {float(flat.cols), 0}, {float(flat.cols), float(flat.rows)}, {0, float(flat.rows)}};
    const cv::Mat m = cv::getPerspectiveTransform(src, corners);
    cv::Rect box = cv::boundingRect(corners);
    // Two extra pixels on each side leave room for the soft edge, and the intersection keeps the
    // region inside the frame, since frame(box) fails outside it.
    box = cv::Rect(box.x - 2, box.y - 2, box.width + 4, box.height + 4) &
          cv::Rect(0, 0, frame.cols, frame.rows);
    // The drawing lies wholly outside the frame, so there is nothing to blend.
    if (box.empty()) return;
    const cv::Mat shift = (cv::Mat_<double>(3, 3) << 1, 0, -box.x, 0, 1, -box.y, 0, 0, 1);
    // The right-hand matrix acts first: m maps the sheet to frame coordinates, then shift moves
    // the corner of box to the origin. This way only the box has to be warped, not the whole
    // frame.
    const cv::Mat mm = shift * m;
    cv::Mat warped, alpha;
    cv::warpPerspective(flat, warped, mm, box.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    // A sheet of ones warped by the same matrix gives each pixel's coverage: 1 inside, 0 outside
    // and fractions along the edge, where the blend below softens the outline.
    cv::warpPerspective(cv::Mat(flat.size(), CV_32F, cv::Scalar(1.0)), alpha, mm, box.size(),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    cv::Mat roi = frame(box);
    for (int r = 0; r < roi.rows; ++r) {
        auto* out = roi.ptr<cv::Vec3b>(r);
        const auto* in = warped.ptr<cv::Vec3b>(r);
        const float* a = alpha.ptr<float>(r);
        for (int c = 0; c < roi.cols; ++c) {
            if (a[c] <= 0) continue;
            for (int k = 0; k < 3; ++k)
                out[c][k] = cv::saturate_cast<uchar>(out[c][k] * (1 - a[c]) + in[c][k] * a[c]);
        }
    }
}

// scale is in pixels per millimetre, so a 210 x 297 mm page at 4.5 is 945 x 1337 pixels. Margins,
// line pitch and font size all follow it, which keeps the layout the same at any scale.
cv::Mat printedPage(double wMm, double hMm, double scale, Rng& rng) {
    // Warmth is taken fully from blue, by 0.4 from green and not from red, which tints the paper
    // yellowish. White 240 with warmth 10 gives (230, 236, 240) in OpenCV's blue, green, red
    // order.
    const double white = uniform(rng, 232, 250), warmth = uniform(rng, 0, 14);
    cv::Mat page(int(std::lround(hMm * scale)), int(std::lround(wMm * scale)), CV_8UC3,
                 cv::Scalar(white - warmth, white - warmth * 0.4, white));
    const cv::Scalar ink(uniform(rng, 20, 50), uniform(rng, 20, 45), uniform(rng, 20, 45));
    const int margin = int(uniform(rng, 18, 25) * scale);
    const double fontScale = 1.9 * scale / 22.0;
    const int pitch = int(uniform(rng, 4.2, 5.5) * scale);
    static const char* titles[] = {"QUARTERLY REPORT", "MINUTES OF THE MEETING",
                                   "TENANCY AGREEMENT", "INVOICE"};
    // putText places the text's baseline at y, so the title needs this extra space below the top
    // margin.
    int y = margin + int(8 * scale);
    cv::putText(page, titles[rng() % 4], {margin, y}, cv::FONT_HERSHEY_DUPLEX, fontScale * 1.8, ink,
                std::max(1, int(fontScale * 2.4)), cv::LINE_AA);
    y += pitch * 2;
    // Starts two line pitches below the title, with the margin kept on the other three sides.
    drawParagraphs(page, rng, margin, page.cols - margin, y, page.rows - margin, pitch, fontScale,
                   ink);
    // Takes the hard digital edge off the print. A zero kernel size lets OpenCV derive it from the
    // sigma.
    cv::GaussianBlur(page, page, cv::Size(0, 0), 0.6);
    return page;
}

// Draws a card of 85.6 x 54 mm at scale pixels per millimetre; at 12 that is 1027 x 648 pixels.
// All positions below are in millimetres times scale.
cv::Mat idCard(double scale, Rng& rng) {
    const cv::Vec3d tone(uniform(rng, 170, 240), uniform(rng, 170, 235), uniform(rng, 160, 235));
    cv::Mat card(int(std::lround(54 * scale)), int(std::lround(85.6 * scale)), CV_8UC3,
                 cv::Scalar(tone[0], tone[1], tone[2]));
    // Guilloche-like waves across the card.
    for (int y = -card.rows; y < 2 * card.rows; y += std::max(2, int(scale * 0.8))) {
        // The rows start one card height above the card and end one below it, so the swing of 3 mm
        // leaves no bare strip at the top or bottom. The minimum steps of both loops keep them
        // advancing at very small scales, where the truncated step would be 0.
        std::vector<cv::Point> wave;
        for (int x = 0; x <= card.cols; x += std::max(1, card.cols / 60))
            wave.emplace_back(x, y + int(scale * 3 * std::sin(x / (scale * 6.0))));
        cv::polylines(card, wave, false, cv::Scalar(tone[0] * 0.93, tone[1] * 0.93, tone[2] * 0.95),
                      1, cv::LINE_AA);
    }
    const cv::Scalar band(uniform(rng, 60, 170), uniform(rng, 40, 120), uniform(rng, 20, 90));
    cv::rectangle(card, {0, 0}, {card.cols, int(9 * scale)}, band, cv::FILLED);
    cv::putText(card, "IDENTITY CARD", {int(4 * scale), int(6.5 * scale)}, cv::FONT_HERSHEY_DUPLEX,
                scale * 0.17, cv::Scalar(250, 250, 250), std::max(1, int(scale * 0.2)),
                cv::LINE_AA);
    const cv::Rect photo(int(4 * scale), int(13 * scale), int(24 * scale), int(32 * scale));
    cv::rectangle(card, photo, cv::Scalar(200, 195, 190), cv::FILLED);
    // The head sits 4 mm above the middle of the photo, which leaves room for the shoulders.
    cv::ellipse(card, (photo.tl() + photo.br()) / 2 - cv::Point(0, int(4 * scale)),
                cv::Size(int(6 * scale), int(8 * scale)), 0, 0, 360, cv::Scalar(140, 165, 205),
                cv::FILLED, cv::LINE_AA);
    // Only the upper half of the ellipse is drawn, from 180 to 360 degrees, and its centre is on
    // the photo's lower edge, so the shoulders end exactly there.
    cv::ellipse(card, cv::Point(photo.x + photo.width / 2, photo.br().y),
                cv::Size(int(11 * scale), int(9 * scale)), 0, 180, 360, cv::Scalar(80, 70, 60),
                cv::FILLED, cv::LINE_AA);
    const cv::Scalar ink(35, 35, 35);
    for (int i = 0; i < 4; ++i) {
        // Labels stand at 16, 24, 32 and 40 mm with their values 4 mm lower. The last value is at
        // 44 mm, clear of the line of text at 51 mm.
        const int y = int((16 + 8 * i) * scale);
        cv::putText(card, pseudoWords(rng, 1), {int(32 * scale), y}, cv::FONT_HERSHEY_SIMPLEX,
                    scale * 0.07, cv::Scalar(110, 90, 70), 1, cv::LINE_AA);
        cv::putText(card, pseudoWords(rng, 2), {int(32 * scale), y + int(4 * scale)},
                    cv::FONT_HERSHEY_DUPLEX, scale * 0.11, ink, std::max(1, int(scale * 0.15)),
                    cv::LINE_AA);
    }
    cv::putText(card, "IDX<<" + pseudoWords(rng, 1) + "<<<<<<<<<<<<<<",
                {int(4 * scale), int(51 * scale)}, cv::FONT_HERSHEY_PLAIN, scale * 0.2, ink,
                std::max(1, int(scale * 0.15)), cv::LINE_AA);
    cv::GaussianBlur(card, card, cv::Size(0, 0), 0.6);
    return card;
}

bool overlaps(const cv::Rect2d& a, const cv::Rect2d& avoid) {
    // Rectangles that merely touch share no area and do not count. An empty avoid overlaps
    // nothing.
    return (a & avoid).area() > 0;
}

// A pen, a mug (seen from above) and the edge of a second sheet along one
// side of the frame, kept out of avoid where the seed allows.
void addClutter(cv::Mat& desk, double pxPerMm, const cv::Rect2d& avoid, Rng& rng) {
    // Paints in the order sheet, mug, pen, so later objects lie on top of earlier ones. One light
    // direction is drawn for all three, so their shadows fall the same way.
    const cv::Size size = desk.size();
    const cv::Point2d lightDir(uniform(rng, -1, 1), uniform(rng, -1, 1));
    // The second sheet: most of it outside the frame.
    {
        const int side = int(rng() % 4);
        const double angle = uniform(rng, -10, 10) * kPi / 180;
        // The sheet is A4 size, with a strip of 18 to 40 mm showing in the frame.
        const double w = 210 * pxPerMm, h = 297 * pxPerMm, visible = uniform(rng, 18, 40) * pxPerMm;
        cv::Point2d centre;
        switch (side) {
            case 0:
                // Puts the lower edge at visible before the turn. With 7 pixels per mm and 30 mm
                // showing, visible is 210 and h is 2079, so the centre is at -829.5 and the edge
                // at 210. The other sides work likewise: right, bottom, left. The sheet is not
                // tested against avoid.
                centre = {size.width * uniform(rng, 0.2, 0.8), visible - h / 2};
                break;
            case 1:
                centre = {size.width - visible + w / 2, size.height * uniform(rng, 0.2, 0.8)};
                break;
            case 2:
                centre = {size.width * uniform(rng, 0.2, 0.8), size.height - visible + h / 2};
                break;
            default:
                centre = {visible - w / 2, size.height * uniform(rng, 0.2, 0.8)};
                break;
        }
        const auto outline = rotated(centre, w, h, angle);
        // The shadow comes first, so that the sheet then covers the part under itself.
        softShadow(desk, outline, lightDir * (-2 * pxPerMm), 1.5 * pxPerMm, 0.35);
        layFlat(desk, printedPage(210, 297, 3.0, rng), outline);
    }
    // Tries up to 40 random spots whose square of half-width radius stays in the frame and clear
    // of avoid. When all of them overlap, the last one is used anyway, so callers cannot rely on
    // avoid staying free. The radius must be less than half the frame's shorter side, or the range
    // for the position is reversed.
    const auto place = [&](double radius) {
        cv::Point2d at;
        for (int tries = 0; tries < 40; ++tries) {
            at = {uniform(rng, radius, size.width - radius),
                  uniform(rng, radius, size.height - radius)};
            if (!overlaps(cv::Rect2d(at.x - radius, at.y - radius, 2 * radius, 2 * radius), avoid))
                break;
        }
        return at;
    };
    // The mug: rim, coffee, handle, and its shadow.
    {
        const double r = uniform(rng, 38, 44) * pxPerMm;
        // The handle's centre is 1.15 r from the mug's centre and reaches another 0.35 r outward,
        // so 1.5 r keeps it in the frame apart from its line width.
        const cv::Point2d c = place(r * 1.5);
        const double handle = uniform(rng, 0, 2 * kPi);
        const cv::Point2d h = c + cv::Point2d(std::cos(handle), std::sin(handle)) * (r * 1.15);
        const cv::Scalar body(uniform(rng, 30, 230), uniform(rng, 30, 200), uniform(rng, 30, 220));
        const cv::Point2d drop = -lightDir * (6 * pxPerMm);
        cv::Mat shade(size, CV_8U, cv::Scalar(0));
        cv::circle(shade, cv::Point(c + drop), int(r), cv::Scalar(255), cv::FILLED, cv::LINE_AA);
        // Approximates the mug's outline by 32 points, one every 11.25 degrees, already moved to
        // the shadow's place; hence the zero offset passed to castShadow.
        std::vector<cv::Point> shadowPoly;
        for (int k = 0; k < 32; ++k)
            shadowPoly.emplace_back(cv::Point(
                c + drop + cv::Point2d(std::cos(k * kPi / 16), std::sin(k * kPi / 16)) * r));
        castShadow(desk, shadowPoly, cv::Point(0, 0), int(5 * pxPerMm), 0.45);
        // Drawn before the body, which then hides the handle's inner end at 0.8 r. cv::ellipse
        // takes degrees, and the same angle points the long axis outward.
        cv::ellipse(desk, cv::Point(h), cv::Size(int(r * 0.35), int(r * 0.2)), handle * 180 / kPi,
                    0, 360, body, std::max(2, int(4 * pxPerMm)), cv::LINE_AA);
        cv::circle(desk, cv::Point(c), int(r), body, cv::FILLED, cv::LINE_AA);
        // The discs go from large to small, each covering the middle of the one before: the body
        // colour stays visible as a rim, the darker shade as the inner wall.
        cv::circle(desk, cv::Point(c), int(r * 0.86),
                   cv::Scalar(body[0] * 0.7, body[1] * 0.7, body[2] * 0.7), cv::FILLED,
                   cv::LINE_AA);
        cv::circle(desk, cv::Point(c), int(r * 0.8), cv::Scalar(25, 40, 62), cv::FILLED,
                   cv::LINE_AA);
        cv::circle(desk, cv::Point(c + cv::Point2d(r * 0.3, -r * 0.3)), int(r * 0.12),
                   cv::Scalar(90, 110, 140), cv::FILLED, cv::LINE_AA);
    }
    // The pen: a long rounded body with a cap and a clip.
    {
        const double length = uniform(rng, 130, 150) * pxPerMm,
                     thick = uniform(rng, 8, 11) * pxPerMm;
        // Half the length as radius keeps the whole pen in the frame at any angle, so the angle
        // can be drawn afterwards.
        const cv::Point2d c = place(length / 2);
        const double angle = uniform(rng, 0, kPi);
        const cv::Point2d d(std::cos(angle), std::sin(angle));
        const cv::Point2d a = c - d * (length / 2), b = c + d * (length / 2);
        const cv::Scalar colour = coin(rng) ? cv::Scalar(150, 60, 20) : cv::Scalar(30, 30, 35);
        const cv::Point2d drop = -lightDir * (3 * pxPerMm);
        castShadow(desk,
                   {cv::Point(a + drop), cv::Point(b + drop),
                    cv::Point(b + drop + cv::Point2d(-d.y, d.x) * thick)},
                   cv::Point(0, 0), int(3 * pxPerMm), 0.35);
        cv::line(desk, cv::Point(a), cv::Point(b), colour, int(thick), cv::LINE_AA);
        // The cap covers the first 30 percent from a and is a little thicker than the body. The
        // clip below runs from 5 to 25 percent and so stays on it: on a 140 mm pen, 7 to 35 mm of
        // a 42 mm cap.
        cv::line(desk, cv::Point(a), cv::Point(a + d * (length * 0.3)), colour * 0.6,
                 int(thick * 1.1), cv::LINE_AA);
        cv::line(desk, cv::Point(a + d * (length * 0.05)), cv::Point(a + d * (length * 0.25)),
                 cv::Scalar(200, 200, 205), std::max(1, int(thick * 0.25)), cv::LINE_AA);
    }
}

// Only the grey pattern and the cluttered desk use pxPerMm, and only the cluttered one uses avoid.
// The styles consume different numbers of random values, so callers should not expect rng to be in
// the same state after each.
cv::Mat drawDeskWith(cv::Size size, DeskStyle style, double pxPerMm, const cv::Rect2d& avoid,
                     Rng& rng) {
    switch (style) {
        case DeskStyle::Dark:
            return drawDesk(size, DeskKind::Dark, rng);
        case DeskStyle::MidBrownWood:
            return drawDesk(size, DeskKind::Wood, rng);
        case DeskStyle::LightWood: {
            // Pale pine: the wood's grain on a light base.
            const cv::Mat wood = drawDesk(size, DeskKind::Wood, rng);
            cv::Mat light;
            // Scaling by 0.45 flattens the grain's contrast before the light base is added. A red
            // value of 100 becomes 45 and, with 165 added, 210.
            wood.convertTo(light, CV_8UC3, 0.45);
            cv::add(
                light,
                cv::Scalar(uniform(rng, 105, 125), uniform(rng, 140, 155), uniform(rng, 160, 175)),
                light);
            return light;
        }
        case DeskStyle::White: {
            const double g = uniform(rng, 214, 232);
            // Green stays at g while blue and red vary by a few percent, so the white leans
            // slightly warm or cool.
            return tonedDesk(size, {g * uniform(rng, 0.99, 1.03), g, g * uniform(rng, 0.96, 1.0)},
                             0.03, 0.012, rng);
        }
        case DeskStyle::GreyPattern:
            return cuttingMat(size, pxPerMm, rng);
        case DeskStyle::Cluttered: {
            const double g = uniform(rng, 140, 185);
            cv::Mat desk = tonedDesk(size, {g * 0.9, g * 0.97, g}, 0.06, 0.02, rng);
            addClutter(desk, pxPerMm, avoid, rng);
            return desk;
        }
    }
    // Reached only when style holds a value that is none of the enumerators; the caller still gets
    // an image of the right size.
    return cv::Mat(size, CV_8UC3, cv::Scalar(40, 40, 40));
}

// The camera head's shade: a soft band across part of the frame.
void lampShade(cv::Mat& image, Rng& rng) {
    const cv::Size size = image.size();
    const double angle = uniform(rng, 0, kPi);
    const cv::Point2d c(size.width * uniform(rng, 0.2, 0.8), size.height * uniform(rng, 0.2, 0.8));
    const double reach = std::hypot(size.width, size.height);
    // Half the band's width, so the whole band spans 24 to 50 percent of the frame's height.
    const double half = size.height * uniform(rng, 0.12, 0.25);
    // d runs along the band and n across it. The band starts at c and goes on for a full frame
    // diagonal, so it leaves the frame at its far end and only the end at c shows.
    const cv::Point2d d(std::cos(angle), std::sin(angle)), n(-d.y, d.x);
    // One side of the band is cut off square: the head's end.
    const std::vector<cv::Point> band = {
        cv::Point(c - n * half), cv::Point(c - n * half + d * reach),
        cv::Point(c + n * half + d * reach), cv::Point(c + n * half)};
    // The blur grows with the frame: 108 pixels at a width of 3264.
    castShadow(image, band, cv::Point(0, 0), std::max(2, size.width / 30), uniform(rng, 0.12, 0.3));
}

}  // namespace

const char* deskStyleName(DeskStyle desk) {
    switch (desk) {
        case DeskStyle::Dark:
            return "dark";
        case DeskStyle::LightWood:
            return "light wood";
        case DeskStyle::MidBrownWood:
            return "mid-brown wood";
        case DeskStyle::White:
            return "white";
        case DeskStyle::GreyPattern:
            return "grey pattern";
        case DeskStyle::Cluttered:
            return "cluttered";
    }
    // For a value outside the enumeration. Leaving out a default label lets the compiler warn when
    // a new style has no name here.
    return "?";
}

const char* deskItemName(DeskItem item) {
    switch (item) {
        case DeskItem::Page:
            return "page";
        case DeskItem::IdCard:
            return "id card";
        case DeskItem::QrSheet:
            return "qr sheet";
        case DeskItem::Book:
            return "book";
    }
    return "?";
}

// Draws a bare desk with the frame taken as 440 mm wide, about 7.4 pixels per mm at a width of
// 3264. The empty rectangle means that clutter may lie anywhere.
cv::Mat drawDeskStyle(cv::Size size, DeskStyle desk, uint32_t seed) {
    // The arithmetic is unsigned and wraps, so any seed is valid; an odd factor keeps different
    // seeds different.
    Rng rng(seed * 2246822519u + 0x27d4eb2fu);
    return drawDeskWith(size, desk, size.width / 440.0, cv::Rect2d(), rng);
}

// Draws the desk first, then the item, then light and camera effects, and returns the image with
// the item's corners. Books and QR-code sheets are drawn by their own functions on the finished
// desk; pages and cards are placed, shaded and laid down here.
DeskScene drawDeskScene(cv::Size size, DeskStyle desk, DeskItem item, uint32_t seed) {
    DeskScene scene;
    // Desk and item enter the seed too, so one seed gives unrelated layouts for different
    // combinations.
    Rng rng(seed * 2654435761u + uint32_t(desk) * 97u + uint32_t(item) * 7919u + 0x9e3779b9u);
    const double unit = size.width / 3264.0;
    // The frame covers 410 to 470 mm in width, which at 3264 pixels is about 8.0 to 6.9 pixels per
    // mm.
    const double pxPerMm = size.width / uniform(rng, 410, 470);
    scene.lampShadow = coin(rng, 0.5);
    // The desk and the finish get generators of their own. The desk takes a varying number of
    // values, for instance through the retries in addClutter, and with a shared generator that
    // would change the item's position and content as well.
    Rng deskRng(rng());
    Rng finishRng(rng());

    if (item == DeskItem::Book || item == DeskItem::QrSheet) {
        // The book and the sheet lie across the middle; clutter stays near
        // the frame's edges.
        const cv::Rect2d middle(size.width * 0.14, size.height * 0.1, size.width * 0.72,
                                size.height * 0.8);
        const cv::Mat deskImage = drawDeskWith(size, desk, pxPerMm, middle, deskRng);
        const uint32_t drawingSeed = rng();
        if (item == DeskItem::Book) {
            BookOptions options;
            options.deskImage = deskImage;
            const BookScene book = drawOpenBook(size, drawingSeed, options);
            scene.image = book.image;
            // One outline of four points is made from corners 0 and 3 of each page.
            scene.corners = {book.left[0], book.right[0], book.right[3], book.left[3]};
        } else {
            SheetOptions options;
            options.deskImage = deskImage;
            const SheetScene sheet = drawQrSheet(size, drawingSeed, options);
            // An empty drawing gives an empty scene, so callers must check the image before using
            // it.
            if (sheet.image.empty()) return {};
            scene.image = sheet.image;
            scene.corners = sheet.corners;
        }
        // Only the lamp shade is added on this path; the light field and cameraFinish further down
        // are applied to pages and cards alone.
        if (scene.lampShadow) lampShade(scene.image, finishRng);
        return scene;
    }

    // A page or a card, turned and seen a little off square.
    const bool card = item == DeskItem::IdCard;
    double wMm = card ? 85.6 : 210, hMm = card ? 54 : 297;
    // A card never reaches coin(), so it takes no random value here.
    if (!card && coin(rng, 0.3)) std::swap(wMm, hMm);  // a page lying across
    const double angle = uniform(rng, -12, 12) * kPi / 180;
    double k = 1.0;
    std::vector<cv::Point2f> corners;
    const cv::Point2d centre(size.width * (0.5 + uniform(rng, -0.12, 0.12)),
                             size.height * (0.5 + uniform(rng, -0.08, 0.08)));
    // Drawn once before the loop, so shrinking keeps the same distortion. Each corner moves by up
    // to 1.5 percent of the item's width and height, which makes the outline slightly irregular.
    double jitter[8];
    for (double& j : jitter) j = uniform(rng, -0.015, 0.015);
    // Shrinks the item by 5 percent at a time around a fixed centre until it fits. Take an
    // unturned page 2198 pixels tall, centred 196 below the middle of a 2448 pixel frame: it ends
    // at row 2519, past the limit of 2374. Three steps (k = 0.857) bring the end to 2362.
    for (;;) {
        const double w = wMm * pxPerMm * k, h = hMm * pxPerMm * k;
        corners = rotated(centre, w, h, angle);
        for (int i = 0; i < 4; ++i) {
            corners[i].x += float(jitter[2 * i] * w);
            corners[i].y += float(jitter[2 * i + 1] * h);
        }
        const cv::Rect box = cv::boundingRect(corners);
        const cv::Rect inner(int(size.width * 0.03), int(size.height * 0.03),
                             int(size.width * 0.94), int(size.height * 0.94));
        // The intersection equals box only when box lies wholly inside. The second condition ends
        // the loop after at most 24 steps, even if the item still does not fit.
        if ((box & inner) == box || k < 0.3) break;
        k *= 0.95;
    }
    const cv::Rect box = cv::boundingRect(corners);
    // The desk is drawn only now because clutter has to know where the item will lie.
    scene.image = drawDeskWith(size, desk, pxPerMm, cv::Rect2d(box), deskRng);
    const double lightAngle = uniform(rng, -kPi, kPi);
    // The shadow points away from lightAngle, the angle also given to lightField, so shadow and
    // shading agree.
    const cv::Point2d away(-std::cos(lightAngle), -std::sin(lightAngle));
    // Must come before layFlat, or the shadow would darken the item itself.
    softShadow(scene.image, corners, away * (uniform(rng, 1, 3) * pxPerMm), 1.5 * pxPerMm,
               uniform(rng, 0.3, 0.5));
    // Pixels per millimetre of the flat drawing, independent of the frame's pxPerMm; layFlat does
    // the scaling. The small card gets the finer texture.
    const double texScale = card ? 12.0 : 4.5;
    layFlat(scene.image, card ? idCard(texScale, rng) : printedPage(wMm, hMm, texScale, rng),
            corners);
    scene.corners = corners;
    // Comes after the item, so the shade falls across desk and item alike.
    if (scene.lampShadow) lampShade(scene.image, finishRng);
    const cv::Mat gain =
        lightField(size, lightAngle, uniform(rng, 0.15, 0.45), uniform(rng, 0.1, 0.3));
    // The last step, so that it acts on desk, item and shadows together. The factor unit ties the
    // 0.7 to the frame size: it is 0.35 at a width of 1632.
    cameraFinish(scene.image, gain, 0.7 * unit, uniform(rng, 1.5, 3.0), 85, finishRng);
    return scene;
}

}  // namespace vellora::scenes
