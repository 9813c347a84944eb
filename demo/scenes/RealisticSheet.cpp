// The QR-code sheet: laid out upright at a finer scale than the frame, then
// put on the desk through a perspective warp.
#include "RealisticSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <opencv2/imgproc.hpp>

#include <qrencode.h>

#include "SceneEffects.h"

namespace vellora::scenes {
namespace {

// Draws a printed page with several QR codes and lays it on a desk as a camera would see it.
// drawQrSheet runs the whole job: payload makes each text, codeWidth measures it so a module size
// can be chosen, and drawCode paints it. Sizes are set in millimetres, turned into page pixels for
// the layout and into frame pixels for the warp. One generator runs through all the steps, so
// adding, dropping or moving a random draw changes what is drawn after it.
constexpr double kPi = 3.14159265358979323846;

// The buffer holds the longest case: nine words of up to 12 letters with 8 spaces make 116
// characters, and "ORDER 99999: " adds 13.
std::string payload(Rng& rng, int kind) {
    char text[160];
    switch (kind % 6) {
        case 0:
            std::snprintf(text, sizeof text, "VLR-SHIP-%06u", unsigned(rng() % 1000000));
            break;
        case 1:
            std::snprintf(text, sizeof text, "https://example.org/parcel/%u",
                          unsigned(rng() % 100000));
            break;
        case 2:
            std::snprintf(text, sizeof text, "INV-2026-%06u", unsigned(rng() % 1000000));
            break;
        case 3:
            std::snprintf(text, sizeof text, "SHELF %c%u / BOX %u", char('A' + rng() % 8),
                          unsigned(1 + rng() % 9), unsigned(1 + rng() % 40));
            break;
        case 4:
            std::snprintf(text, sizeof text, "LOT:%05u;QTY:%u;EXP:2027-%02u",
                          unsigned(rng() % 100000), unsigned(1 + rng() % 500),
                          unsigned(1 + rng() % 12));
            break;
        default:
            std::snprintf(text, sizeof text, "ORDER %u: %s", unsigned(rng() % 100000),
                          pseudoWords(rng, 9).c_str());
            break;
    }
    return text;
}

struct CodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

// Draws the code with its quiet zone at origin, module px per module; the
// side in pixels, 0 when the text cannot be encoded.
int drawCode(cv::Mat& page, const std::string& text, cv::Point2d origin, double module) {
    // Version 0 lets the library choose the smallest symbol that holds the text at this error
    // correction level.
    std::unique_ptr<QRcode, CodeDeleter> code(QRcode_encodeData(
        int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M));
    if (!code) return 0;
    const int n = code->width;
    // Both edges of a module are rounded from its absolute position, so neighbours meet without
    // gaps or overlaps. With origin 0 and module 2.5, edges 0, 1 and 2 fall at 10, 13 and 15. The
    // 4 skips the quiet zone.
    const auto edge = [&](int i) { return int(std::lround(origin.x + (i + 4) * module)); };
    const auto edgeY = [&](int i) { return int(std::lround(origin.y + (i + 4) * module)); };
    // Bit 0 of each byte tells dark from light; the higher bits carry other information and are
    // masked off. OpenCV rectangles include their second corner, hence the - 1.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (code->data[y * n + x] & 1)
                cv::rectangle(page, cv::Point(edge(x), edgeY(y)),
                              cv::Point(edge(x + 1) - 1, edgeY(y + 1) - 1), cv::Scalar(28, 26, 26),
                              cv::FILLED);
    return int(std::lround((n + 8) * module));
}

// Encodes with the same arguments as drawCode, so the width used for the layout is that of the
// code drawn later. Change both calls together. 0 means the text could not be encoded.
int codeWidth(const std::string& text) {
    std::unique_ptr<QRcode, CodeDeleter> code(QRcode_encodeData(
        int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M));
    return code ? code->width : 0;
}

}  // namespace

SheetScene drawQrSheet(cv::Size size, uint32_t seed, const SheetOptions& options) {
    SheetScene scene;
    // Unsigned arithmetic wraps, and the odd multiplier keeps different seeds different while
    // spreading neighbouring ones apart.
    Rng rng(seed * 2246822519u + 0x27d4eb2fu);
    const bool plain = options.plain;
    // Millimetres of desk seen across the frame's width: 3264 pixels over 450 mm give about 7.25
    // pixels per mm.
    const double fov = uniform(rng, 420, 470);
    const double pxPerMm = size.width / fov;
    const double frameHmm = size.height / pxPerMm;
    // A4 upright, or A5 across.
    const bool a4 = coin(rng, 0.7);
    double sheetW = a4 ? 210 : 210, sheetH = a4 ? 297 : 148;
    // Keeps the sheet within 90 % of the frame's height without changing its proportions. A 4:3
    // frame 420 mm wide is 315 mm high, so A4 shrinks from 297 to 283.5 mm and its width from 210
    // to about 200.
    if (sheetH > frameHmm * 0.9) {
        const double f = frameHmm * 0.9 / sheetH;
        sheetW *= f;
        sheetH *= f;
    }
    const double scale = pxPerMm * 1.6;  // page pixels per mm
    cv::Mat page(
        cv::Size(int(sheetW * scale), int(sheetH * scale)), CV_8UC3,
        cv::Scalar(uniform(rng, 236, 250), uniform(rng, 240, 250), uniform(rng, 240, 252)));
    const cv::Scalar ink(40, 38, 38);
    const double margin = uniform(rng, 14, 20);
    const int x0 = int(margin * scale), x1 = page.cols - int(margin * scale);
    // Hershey text is about 22 pixels high at scale 1, so this gives letters of 2 mm.
    const double fontScale = 2.0 * scale / 22.0;
    const int pitch = int(4.6 * scale);
    static const char* titles[] = {"DELIVERY NOTE", "SHIPPING LABELS", "INVENTORY SHEET",
                                   "PACKING LIST"};
    int y = int(margin * scale) + int(8 * scale);
    cv::putText(page, titles[rng() % 4], {x0, y}, cv::FONT_HERSHEY_DUPLEX, fontScale * 2.0, ink,
                std::max(1, int(fontScale * 2.5)), cv::LINE_AA);
    y += int(3 * scale);
    cv::line(page, {x0, y}, {x1, y}, ink, std::max(1, int(0.4 * scale)));
    y += pitch * 2;
    // The returned baseline already includes the gap after the text and becomes the top of the
    // first code block.
    y = drawParagraphs(page, rng, x0, x1, y, y + pitch * (a4 ? 3 : 1), pitch, fontScale, ink);

    // One block per code: the code on one side, its text and a few lines
    // beside it, a thin rule below; a table of items fills what is left.
    const int count = a4 ? 3 + int(rng() % 3) : 2 + int(rng() % 2);
    const int bottom = page.rows - int(margin * scale);
    const int gap = int(4 * scale);
    for (int i = 0; i < count; ++i) {
        const std::string text = payload(rng, int(rng() % 6));
        const int n = codeWidth(text);
        // Gives up with a fresh scene, so the caller gets no image and no partial list of codes.
        if (n == 0) return {};
        // The height left is shared among the blocks still to come, so what a small block saves
        // goes to the later ones. With 1500 pixels left, 3 blocks and a pitch of 50, room is 450.
        // The pitch taken off covers the spacing added below the block.
        const int room = (bottom - y) / (count - i) - pitch;
        // Module size: as small as 0.5 mm (a dense label) up to 1.2 mm,
        // never more than the block allows.
        const double module = std::min(
            {uniform(rng, 0.5, 1.2) * scale, double(room) / (n + 8), (x1 - x0) * 0.55 / (n + 8)});
        const double side = (n + 8) * module;
        const bool codeLeft = coin(rng, 0.5);
        // The quiet zone reaches into the margin, so the dark modules themselves line up with x0
        // or x1.
        const cv::Point2d origin(codeLeft ? x0 - 4 * module : x1 - side + 4 * module, y);
        drawCode(page, text, origin, module);
        scene.codes.push_back(text);
        // From page pixels back to frame pixels, a division by 1.6; the small shifts of the
        // corners are not counted. Entries stay in step with scene.codes.
        scene.modulesPx.push_back(module / scale * pxPerMm);
        const int tx0 = codeLeft ? int(origin.x + side) + gap : x0;
        const int tx1 = codeLeft ? x1 : int(origin.x) - gap;
        // The code's text as a caption, made smaller until it fits.
        double captionScale = fontScale * 1.1;
        int base = 0;
        // The lower bound ends the loop even when the text column is too narrow for the caption.
        while (captionScale > 0.3 * fontScale &&
               cv::getTextSize(text, cv::FONT_HERSHEY_DUPLEX, captionScale, 1, &base).width >
                   tx1 - tx0)
            captionScale *= 0.9;
        const int ty = y + int(4 * module) + pitch;
        cv::putText(page, text, {tx0, ty}, cv::FONT_HERSHEY_DUPLEX, captionScale, ink,
                    std::max(1, int(captionScale * 1.6)), cv::LINE_AA);
        // At least three lines high, so a small code still leaves space for its caption.
        const int blockEnd = y + std::max(int(side), 3 * pitch);
        // Filler text is drawn only where a line fits under the caption, and stops level with the
        // last dark modules.
        if (ty + pitch < blockEnd - int(4 * module))
            drawParagraphs(page, rng, tx0, tx1, ty + pitch + pitch / 2, blockEnd - int(4 * module),
                           pitch, fontScale * 0.85, ink);
        // For a pitch of 60 the rule lies 10 pixels below the block and the next block starts 50
        // below it.
        y = blockEnd + pitch / 3;
        cv::line(page, {x0, y - pitch / 6}, {x1, y - pitch / 6}, cv::Scalar(150, 150, 150),
                 std::max(1, int(0.2 * scale)));
        y += pitch / 2;
    }
    // Item table.
    for (int row = 0; y + pitch < bottom; ++row, y += pitch) {
        const std::string cells[] = {std::to_string(row + 1), pseudoWords(rng, 3),
                                     std::to_string(1 + rng() % 90),
                                     std::to_string(rng() % 1000) + ".00"};
        const int at[] = {x0, x0 + int((x1 - x0) * 0.08), x0 + int((x1 - x0) * 0.62),
                          x0 + int((x1 - x0) * 0.8)};
        for (int c = 0; c < 4; ++c)
            cv::putText(page, cells[c], {at[c], y + pitch * 3 / 4}, cv::FONT_HERSHEY_SIMPLEX,
                        fontScale * 0.8, ink, std::max(1, int(fontScale * 1.3)), cv::LINE_AA);
        cv::line(page, {x0, y + pitch}, {x1, y + pitch}, cv::Scalar(185, 185, 185), 1);
    }
    // Toner is never perfectly crisp.
    cv::GaussianBlur(page, page, cv::Size(0, 0), plain ? 0.5 : 0.8);

    // The desk has its own random sequence: choosing the other desk leaves
    // the rest of the scene as it is.
    Rng deskRng(rng());
    const bool wood = coin(rng, 0.5);
    // An image of another size or type is passed over and a desk is drawn. The clone matters
    // because the steps below paint into scene.image, and a plain cv::Mat copy would share the
    // caller's pixels.
    if (options.deskImage.size() == size && options.deskImage.type() == CV_8UC3)
        scene.image = options.deskImage.clone();
    else
        scene.image =
            drawDesk(size,
                     options.desk < 0 ? (wood ? DeskKind::Wood : DeskKind::Dark)
                                      : (options.desk == 1 ? DeskKind::Wood : DeskKind::Dark),
                     deskRng);
    // Up to here plain has changed only the blur, so a seed lists the same codes in both modes.
    const double angle = plain ? 0.0 : uniform(rng, -5, 5) * kPi / 180;
    const cv::Point2d centre(size.width * (0.5 + (plain ? 0 : uniform(rng, -0.04, 0.04))),
                             size.height * (0.5 + (plain ? 0 : uniform(rng, -0.02, 0.02))));
    const double w = sheetW * pxPerMm, h = sheetH * pxPerMm;
    const cv::Point2d corner[4] = {
        {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    std::vector<cv::Point2f> dst;
    for (const cv::Point2d& c : corner) {
        // A slightly tilted camera: each corner off by up to 1 % of the sheet.
        const double jx = plain ? 0 : uniform(rng, -0.01, 0.01) * w,
                     jy = plain ? 0 : uniform(rng, -0.01, 0.01) * h;
        // Turns the shifted corner about the sheet's centre; with y pointing down, a positive
        // angle is clockwise on screen.
        dst.emplace_back(
            float(centre.x + std::cos(angle) * (c.x + jx) - std::sin(angle) * (c.y + jy)),
            float(centre.y + std::sin(angle) * (c.x + jx) + std::cos(angle) * (c.y + jy)));
    }
    scene.corners = dst;
    // The page corners must be in the same order as dst, or the sheet would come out mirrored or
    // twisted.
    const std::vector<cv::Point2f> src = {
        {0, 0}, {float(page.cols), 0}, {float(page.cols), float(page.rows)}, {0, float(page.rows)}};
    const cv::Mat m = cv::getPerspectiveTransform(src, dst);
    // Used for both the shadow and the light gradient, so that the two agree.
    const double lightAngle = uniform(rng, -kPi, kPi);
    if (!plain) {
        std::vector<cv::Point> outline;
        for (const auto& p : dst) outline.emplace_back(cvRound(p.x), cvRound(p.y));
        const double shadowPx = uniform(rng, 1.5, 4) * pxPerMm;
        // Cast before the paper is laid on, which then covers all but the rim. The shadow falls
        // away from the light: angle 0 with shadowPx 20 shifts it by (-20, 0).
        castShadow(scene.image, outline,
                   cv::Point(cvRound(-std::cos(lightAngle) * shadowPx),
                             cvRound(-std::sin(lightAngle) * shadowPx)),
                   int(2 * pxPerMm), 0.5);
    }
    cv::Mat warped, mask;
    cv::warpPerspective(page, warped, m, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    // A page of ones sent through the same warp tells how much of each frame pixel the paper
    // covers; where that is 0 the desk stays.
    cv::warpPerspective(cv::Mat(page.size(), CV_32F, cv::Scalar(1.0)), mask, m, size,
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    for (int r = 0; r < size.height; ++r) {
        auto* out = scene.image.ptr<cv::Vec3b>(r);
        const auto* in = warped.ptr<cv::Vec3b>(r);
        const float* a = mask.ptr<float>(r);
        for (int c = 0; c < size.width; ++c) {
            if (a[c] <= 0) continue;
            for (int k = 0; k < 3; ++k)
                out[c][k] = cv::saturate_cast<uchar>(out[c][k] * (1 - a[c]) + in[c][k] * a[c]);
        }
    }
    if (!plain) {
        // The camera head's shade across part of the sheet now and then.
        if (coin(rng, 0.4)) {
            const double y0 = size.height * uniform(rng, -0.3, 0.2);
            // A band about a third of the frame high, cast after the sheet is in place so that it
            // darkens paper and desk alike.
            const std::vector<cv::Point> shade = {
                {0, int(y0)},
                {size.width, int(y0 + size.height * uniform(rng, -0.1, 0.1))},
                {size.width, int(y0 + size.height * 0.35)},
                {0, int(y0 + size.height * 0.3)}};
            castShadow(scene.image, shade, cv::Point(0, 0), int(size.width / 25),
                       uniform(rng, 0.12, 0.22));
        }
        // Keeps the lens softness in proportion to the frame: at a width of 816 the unit is 0.25
        // and the blur 0.175 pixels.
        const double unit = size.width / 3264.0;
        const cv::Mat gain =
            lightField(size, lightAngle, uniform(rng, 0.15, 0.4), uniform(rng, 0.12, 0.28));
        cameraFinish(scene.image, gain, 0.7 * unit, uniform(rng, 1.5, 3.0), options.jpegQuality,
                     rng);
    }
    return scene;
}

}  // namespace vellora::scenes
