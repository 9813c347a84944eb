// Desk, text and camera effects shared by the realistic scenes.
#include "SceneEffects.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace vellora::scenes {

// Supplies random values, desk backgrounds, filler text and camera effects to the scene drawings.
// The random steps draw from the caller's generator and advance it, so a picture repeats only when
// the calls come in the same order. Desk texture, light and shadow are float fields that multiply
// the colours, with clamping only on the way back to 8 bits. lightField makes the gain that
// cameraFinish applies, and cameraFinish belongs at the end, since its noise and compression
// should cover all that was painted before.
double uniform(Rng& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Takes one draw whatever the outcome, so changing chance does not shift the sequence. A chance of
// 0 is never true.
bool coin(Rng& rng, double chance) {
    return uniform(rng, 0.0, 1.0) < chance;
}

namespace {

// Smooth random field in [-1, 1] of size, from a coarse grid of cells
// (cellsX × cellsY) scaled up with cubic interpolation.
cv::Mat smoothNoise(cv::Size size, int cellsX, int cellsY, Rng& rng) {
    // At least two cells each way, so that there is something to interpolate between.
    cv::Mat coarse(std::max(2, cellsY), std::max(2, cellsX), CV_32F);
    for (int y = 0; y < coarse.rows; ++y)
        for (int x = 0; x < coarse.cols; ++x) coarse.at<float>(y, x) = float(uniform(rng, -1, 1));
    cv::Mat field;
    cv::resize(coarse, field, size, 0, 0, cv::INTER_CUBIC);
    return field;
}

// Joins two 32-bit draws into the 64-bit state of OpenCV's generator, which can fill a whole
// matrix at once and stays tied to the scene's seed.
cv::RNG cvRng(Rng& rng) {
    return cv::RNG((uint64_t(rng()) << 32) | rng());
}

}  // namespace

cv::Mat drawDesk(cv::Size size, DeskKind kind, Rng& rng) {
    // Brightness deviation around 0; it is scaled by amplitude and added to 1 at the end, so 0
    // leaves the base colour.
    cv::Mat tone(size, CV_32F, cv::Scalar(0));
    cv::Vec3f base;
    double amplitude = 0;
    if (kind == DeskKind::Dark) {
        const double g = uniform(rng, 26, 48);
        base = cv::Vec3f(float(g * uniform(rng, 0.95, 1.15)), float(g),
                         float(g * uniform(rng, 0.9, 1.05)));
        // Broad blotches plus a finer mottling. Together they reach about 0.5, which the amplitude
        // of 0.18 turns into some 9 % of brightness.
        tone += 0.35f * smoothNoise(size, 6, 5, rng);
        tone += 0.15f * smoothNoise(size, 40, 30, rng);
        amplitude = 0.18;
    } else {
        // Wood: long streaks along the boards plus slowly waving growth rings.
        const double g = uniform(rng, 70, 125);
        // Blue, green, red: g = 100 gives (45, 72, 100), a brown.
        base = cv::Vec3f(float(g * 0.45), float(g * 0.72), float(g));
        // Few cells across and one for every six rows down stretch the noise into horizontal
        // streaks.
        const cv::Mat grain = smoothNoise(size, 8, std::max(8, size.height / 6), rng);
        const cv::Mat wobble = smoothNoise(size, 5, 4, rng);
        // Radians per row, scaled so that a smaller frame shows about as many rings. At width 3264
        // a value of 0.025 makes a wave of about 251 rows; at 816 it is four times as fast.
        const double rings = uniform(rng, 0.015, 0.035) * 3264.0 / size.width;
        const double phase = uniform(rng, 0, 6.28);
        for (int y = 0; y < size.height; ++y) {
            float* t = tone.ptr<float>(y);
            const float* gr = grain.ptr<float>(y);
            const float* wb = wobble.ptr<float>(y);
            for (int x = 0; x < size.width; ++x) {
                // The wobble bends the rings by up to about 6 % of the height, 147 rows in a frame
                // of 2448.
                const double ring =
                    std::sin((y + 60.0 * wb[x] * size.height / 1000.0) * rings + phase);
                // Cubing keeps the sign but flattens the middle, 0.5 becoming 0.125, so the rings
                // show as narrow bands.
                t[x] = float(0.45 * gr[x] + 0.25 * ring * ring * ring);
            }
        }
        tone += 0.2f * smoothNoise(size, 4, 3, rng);
        amplitude = 0.28;
        // Board seams, running along the grain.
        const int boards = int(uniform(rng, 0, 2.99));
        for (int i = 0; i < boards; ++i) {
            const int y = int(uniform(rng, 0.1, 0.9) * size.height);
            // Replaces the tone instead of adding to it: 1 - 0.28 * 1.6 leaves about 55 % of the
            // base colour.
            cv::line(tone, {0, y}, {size.width, y}, cv::Scalar(-1.6),
                     std::max(2, size.height / 700));
        }
    }
    cv::Mat desk(size, CV_8UC3);
    cv::Mat fine(size, CV_32F);
    cv::RNG crng = cvRng(rng);
    crng.fill(fine, cv::RNG::NORMAL, 0.0, 0.04);
    for (int y = 0; y < size.height; ++y) {
        const float* t = tone.ptr<float>(y);
        const float* f = fine.ptr<float>(y);
        auto* out = desk.ptr<cv::Vec3b>(y);
        for (int x = 0; x < size.width; ++x) {
            // One factor for all three channels, so the texture changes brightness and not hue.
            const float k = float(1.0 + amplitude * t[x] + f[x]);
            for (int c = 0; c < 3; ++c) out[x][c] = cv::saturate_cast<uchar>(base[c] * k);
        }
    }
    return desk;
}

std::string pseudoWords(Rng& rng, int count) {
    static const char* syllables[] = {"ka",  "lo",  "re",  "ma",  "ti", "sen", "dor", "vel",
                                      "an",  "qui", "tra", "os",  "el", "mun", "pa",  "ri",
                                      "sto", "ne",  "gal", "ver", "is", "ut",  "co",  "lan"};
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ' ';
        // One to four syllables a word.
        const int n = 1 + int(rng() % 4);
        for (int k = 0; k < n; ++k) s += syllables[rng() % (sizeof syllables / sizeof *syllables)];
    }
    return s;
}

// The loops end only because y grows, so pitch must be above zero. When y0 is not below yEnd
// nothing is drawn and y0 comes back.
int drawParagraphs(cv::Mat& page, Rng& rng, int x0, int x1, int y0, int yEnd, int pitch,
                   double scale, const cv::Scalar& ink) {
    const int font = cv::FONT_HERSHEY_SIMPLEX;
    const int thickness = std::max(1, int(std::lround(scale * 1.6)));
    int base = 0;
    const int space = cv::getTextSize(" ", font, scale, thickness, &base).width;
    int y = y0;
    while (y < yEnd) {
        const int lines = 3 + int(rng() % 7);
        for (int line = 0; line < lines && y < yEnd; ++line, y += pitch) {
            const bool last = line == lines - 1;
            const int indent = line == 0 ? 3 * space : 0;
            std::vector<std::string> words;
            std::vector<int> widths;
            int used = 0;
            // Collects words until the next one would not fit with at least one space between
            // neighbours. The word that fails is dropped, though its draws are spent.
            for (;;) {
                std::string w = pseudoWords(rng, 1);
                const int width = cv::getTextSize(w, font, scale, thickness, &base).width;
                if (indent + used + width + int(words.size()) * space > x1 - x0) break;
                used += width;
                words.push_back(std::move(w));
                widths.push_back(width);
            }
            // A column too narrow for the word leaves a blank line; continue still steps y, so the
            // loop moves on.
            if (words.empty()) continue;
            size_t count = words.size();
            // Keeps from 2/8 to 7/8 of the words: 12 become 3 to 10, and at least one stays.
            if (last) count = std::max<size_t>(1, count * (2 + rng() % 6) / 8);
            // Justified, except for the last line of a paragraph.
            double gap = space;
            // Spreads the free width over the gaps: 8 words taking 860 of 1000 pixels, without
            // indent, get 140 / 7 = 20 each.
            if (!last && count > 1) gap = double(x1 - x0 - indent - used) / double(count - 1);
            double x = x0 + indent;
            for (size_t i = 0; i < count; ++i) {
                cv::putText(page, words[i], {int(std::lround(x)), y}, font, scale, ink, thickness,
                            cv::LINE_AA);
                x += widths[i] + gap;
            }
        }
        // Half a line between paragraphs, also added after the last one and so part of the
        // returned value.
        y += pitch / 2;
    }
    return y;
}

void drawPicture(cv::Mat& page, const cv::Rect& boxIn, Rng& rng) {
    // Clipping keeps the view below inside the page; a box with too little left is skipped without
    // using any random draws.
    const cv::Rect box = boxIn & cv::Rect(0, 0, page.cols, page.rows);
    if (box.width < 8 || box.height < 8) return;
    // A view, not a copy: painting into pic paints the page.
    cv::Mat pic = page(box);
    const cv::Vec3d top(uniform(rng, 150, 230), uniform(rng, 120, 190), uniform(rng, 60, 120));
    const cv::Vec3d bottom(uniform(rng, 210, 250), uniform(rng, 200, 240), uniform(rng, 180, 230));
    for (int y = 0; y < pic.rows; ++y) {
        const double f = double(y) / pic.rows;
        const cv::Vec3d c = top * (1 - f) + bottom * f;
        pic.row(y).setTo(cv::Scalar(c[0], c[1], c[2]));
    }
    cv::circle(pic,
               {int(pic.cols * uniform(rng, 0.2, 0.8)), int(pic.rows * uniform(rng, 0.15, 0.35))},
               std::max(3, pic.rows / 10), cv::Scalar(120, 220, 250), cv::FILLED, cv::LINE_AA);
    // Painted from far to near, each hill over the one before. The ridges sit at 0.45, 0.60 and
    // 0.75 of the height, and the colour darkens by factors of 1, 0.78 and 0.56.
    for (int layer = 0; layer < 3; ++layer) {
        // Starting and ending in the bottom corners closes the outline, so the fill covers
        // everything under the ridge.
        std::vector<cv::Point> hill{{0, pic.rows}};
        const double h = pic.rows * (0.45 + 0.15 * layer);
        const double f = uniform(rng, 2, 6) / pic.cols, ph = uniform(rng, 0, 6.28);
        for (int x = 0; x <= pic.cols; x += std::max(1, pic.cols / 40))
            hill.emplace_back(x, int(h + pic.rows * 0.08 * std::sin(x * f + ph)));
        hill.emplace_back(pic.cols, pic.rows);
        const double d = 1.0 - 0.22 * layer;
        cv::fillPoly(pic, std::vector<std::vector<cv::Point>>{hill},
                     cv::Scalar(70 * d, 120 * d, 80 * d), cv::LINE_AA);
    }
    // Blurred before the frame is drawn, which keeps the frame sharp.
    cv::GaussianBlur(pic, pic, cv::Size(0, 0), std::max(0.8, pic.cols / 400.0));
    cv::rectangle(page, box, cv::Scalar(60, 60, 60), std::max(1, box.width / 300));
}

cv::Mat lightField(cv::Size size, double direction, double strength, double vignette) {
    cv::Mat gain(size, CV_32F);
    const double cx = size.width / 2.0, cy = size.height / 2.0;
    // The distance from centre to corner, which brings both u and r2 to at most 1 in size.
    const double half = std::hypot(cx, cy);
    const double dx = std::cos(direction), dy = std::sin(direction);
    for (int y = 0; y < size.height; ++y) {
        float* g = gain.ptr<float>(y);
        for (int x = 0; x < size.width; ++x) {
            const double u = ((x - cx) * dx + (y - cy) * dy) / half;  // -1 .. 1 towards the light
            const double r2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (half * half);
            // With strength 0.4 and vignette 0.2, a corner straight towards the light gets 1.2 *
            // 0.8 = 0.96 and the opposite one 0.8 * 0.8 = 0.64; the centre stays at 1.
            g[x] = float((1.0 + 0.5 * strength * u) * (1.0 - vignette * r2 * (0.6 + 0.4 * r2)));
        }
    }
    return gain;
}

void cameraFinish(cv::Mat& bgr, const cv::Mat& gain, double softness, double noise, int jpegQuality,
                  Rng& rng) {
    // The loops below walk all the matrices by row pointer and rely on equal sizes and these
    // types.
    CV_Assert(bgr.type() == CV_8UC3 && gain.size() == bgr.size() && gain.type() == CV_32F);
    cv::Mat f;
    // Floats keep the blur and gain from being rounded or clamped before the noise is added.
    bgr.convertTo(f, CV_32FC3);
    if (softness > 0) cv::GaussianBlur(f, f, cv::Size(0, 0), softness);
    cv::RNG crng = cvRng(rng);
    // Sensor noise: grain shared by the three channels (luminance) plus a
    // smaller part per channel, both growing with the square root of the
    // signal as photon noise does.
    cv::Mat luma(bgr.size(), CV_32F), chroma(bgr.size(), CV_32FC3);
    crng.fill(luma, cv::RNG::NORMAL, 0.0, 1.0);
    crng.fill(chroma, cv::RNG::NORMAL, 0.0, 0.5);
    for (int y = 0; y < f.rows; ++y) {
        auto* p = f.ptr<cv::Vec3f>(y);
        const float* g = gain.ptr<float>(y);
        const float* l = luma.ptr<float>(y);
        const auto* c = chroma.ptr<cv::Vec3f>(y);
        auto* out = bgr.ptr<cv::Vec3b>(y);
        for (int x = 0; x < f.cols; ++x) {
            for (int k = 0; k < 3; ++k) {
                const float v = p[x][k] * g[x];
                // With noise 2, a value of 100 gives 2 * (0.6 + 10 / 8) = 3.7 and black still
                // gives 1.2. The max keeps the root's argument from going below zero.
                const float sigma = float(noise * (0.6 + std::sqrt(std::max(0.f, v)) / 8.0));
                out[x][k] = cv::saturate_cast<uchar>(v + sigma * (l[x] + c[x][k]));
            }
        }
    }
    if (jpegQuality > 0) {
        std::vector<uchar> bytes;
        // Compression comes last, so its artefacts form on the noisy picture as in a real camera
        // file.
        cv::imencode(".jpg", bgr, bytes, {cv::IMWRITE_JPEG_QUALITY, jpegQuality});
        cv::imdecode(bytes, cv::IMREAD_COLOR).copyTo(bgr);
    }
}

void castShadow(cv::Mat& image, const std::vector<cv::Point>& polygon, cv::Point offset, int blur,
                double depth) {
    // Fewer than three points enclose no area.
    if (polygon.size() < 3) return;
    std::vector<cv::Point> moved;
    for (const cv::Point& p : polygon) moved.push_back(p + offset);
    cv::Rect box = cv::boundingRect(moved);
    // blur is the Gaussian's sigma, which has all but faded at three times that distance, so the
    // soft edge is not cut off. A blur of 10 pads by 32 pixels.
    const int pad = 3 * blur + 2;
    box = cv::Rect(box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad) &
          cv::Rect(0, 0, image.cols, image.rows);
    if (box.empty()) return;
    cv::Mat mask(box.size(), CV_32F, cv::Scalar(0));
    // The mask covers only the box, so the points move to its own coordinates.
    for (cv::Point& p : moved) p -= box.tl();
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{moved}, cv::Scalar(1.0), cv::LINE_AA);
    if (blur > 0) cv::GaussianBlur(mask, mask, cv::Size(0, 0), blur);
    cv::Mat roi = image(box);
    for (int y = 0; y < roi.rows; ++y) {
        auto* p = roi.ptr<cv::Vec3b>(y);
        const float* m = mask.ptr<float>(y);
        for (int x = 0; x < roi.cols; ++x) {
            // Full shadow at depth 0.5 halves the colour; outside the soft edge the mask is 0 and
            // the pixel keeps its value.
            const float k = float(1.0 - depth * m[x]);
            for (int c = 0; c < 3; ++c) p[x][c] = cv::saturate_cast<uchar>(p[x][c] * k);
        }
    }
}

}  // namespace vellora::scenes
