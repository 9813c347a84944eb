// QR codes as a document camera photographs them: printed on paper, then
// tilted, turned, blurred, faint, unevenly lit, curved, noisy, JPEG
// compressed, printed with small modules or caught by the glare of a lamp.
// Each picture is read through the program's binding (CQRCodeProcess with the
// built ZELK_QRCode library, loaded by file name as the program loads it)
// with zbar alone, zxing alone, and both (merged). A code counts as read only
// when its bytes equal the drawn text; anything else read is counted as
// wrong. The "union" column counts the codes either reader read alone.
//
//   ZELK_QRCode_real_world [--library-dir DIR] [--save DIR]
//
// DIR defaults to $VELLORA_DIST_DIR, else the build's program directory.
// --save writes every generated picture as PNG for inspection. The pictures
// are the same on every run (fixed seeds).
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "CQRCodeProcess.h"
#include "qr_frames.h"

namespace {

using namespace zelk::qrcode::testing;

constexpr int kWidth = 1280;
constexpr int kHeight = 960;

// Texts of the codes: ASCII of several lengths, URLs, and UTF-8 in several
// scripts (the program reads the bytes as UTF-8).
const char* const kTexts[] = {
    "INV-2026-0042",
    "https://example.org/track?id=8841-220-17&lang=de",
    "Lieferschein 77/2026 \xe2\x80\x93 Gr\xc3\xb6\xc3\x9f"
    "e M, Menge 12",
    "\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87-\xd0\x90\xd1\x80\xd1\x85\xd0\xb8\xd0\xb2 \xe2\x84\x96"
    "5512",
    "\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd\xe5\x8d\x83\xe4\xbb\xa3\xe7\x94\xb0\xe5\x8c\xba 1-1",
    "\xe7\x94\xb3\xe8\xaf\xb7\xe8\xa1\xa8\xe7\xbc\x96\xe5\x8f\xb7\xef\xbc\x9a"
    "A-3317",
    "\xce\x91\xcf\x81\xce\xb9\xce\xb8\xce\xbc\xcf\x8c\xcf\x82 \xcf\x84\xce\xb9\xce\xbc\xce\xbf"
    "\xce\xbb\xce\xbf\xce\xb3\xce\xaf\xce\xbf\xcf\x85 904",
    "\xd8\xb1\xd9\x82\xd9\x85 \xd8\xa7\xd9\x84\xd9\x81\xd8\xa7\xd8\xaa\xd9\x88\xd8\xb1\xd8\xa9 "
    "2207",
    "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xec\x84\x9c\xeb\xa5\x98 42",
    "PATIENT:4471;WARD:B2;DOB:1961-04-09",
    "WIFI:T:WPA;S:office-3;P:c0rrect horse;;",
    "Caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
    "e \xe2\x82\xac"
    "4,50 \xf0\x9f\x8d\xae",
    "BEGIN:VCARD\nVERSION:3.0\nN:Novak;Jana\nTEL:+420 555 010 203\nEND:VCARD",
    "Box 19 of 40 / shelf K-7 / batch 2026-11-30 / checked",
};
constexpr int kTextCount = int(sizeof kTexts / sizeof kTexts[0]);

enum Class {
    Clean,
    Perspective,
    Rotation,
    Blur,
    LowContrast,
    UnevenLight,
    Curvature,
    Noise,
    Jpeg,
    Inverted,
    Several,
    SmallModules,
    Glare,
    ClassCount
};
const char* const kClassNames[ClassCount] = {
    "clean", "perspective", "rotation", "blur",      "low contrast", "uneven light", "curved",
    "noise", "jpeg",        "inverted", "2-4 codes", "small module", "glare"};
constexpr int kPicturesPerClass = 8;

struct Picture {
    Class kind;
    cv::Mat rgb;                     // R, G, B
    std::vector<std::string> texts;  // the codes drawn, as UTF-8 bytes
};

double uniform(cv::RNG& rng, double a, double b) {
    return rng.uniform(a, b);
}

Rgb grey(int v) {
    const auto c = static_cast<unsigned char>(std::clamp(v, 0, 255));
    return {c, c, c};
}

// A desk with a sheet of paper on it (most of the frame).
cv::Mat deskWithPaper(cv::RNG& rng, Rgb paper, cv::Rect* sheet) {
    cv::Mat frame = blankFrame({kWidth, kHeight}, grey(int(uniform(rng, 40, 90))));
    const int mx = int(uniform(rng, 60, 160)), my = int(uniform(rng, 40, 120));
    *sheet = cv::Rect(mx, my, kWidth - 2 * mx, kHeight - 2 * my);
    frame(*sheet).setTo(cv::Scalar(paper.r, paper.g, paper.b));
    return frame;
}

// The code of text drawn at modulePx pixels per module, centred at centre.
// False when it does not fit on the sheet.
bool drawCode(cv::Mat& frame, const cv::Rect& sheet, const std::string& text, int modulePx,
              cv::Point centre, Rgb ink, Rgb paper) {
    const cv::Mat code = renderCode(bytesOf(text), modulePx, ink, paper);
    const cv::Rect at(centre.x - code.cols / 2, centre.y - code.rows / 2, code.cols, code.rows);
    if ((at & sheet) != at) return false;
    placeCode(frame, code, at.tl());
    return true;
}

cv::Mat perspective(const cv::Mat& in, cv::RNG& rng, double strength, Rgb fill) {
    const cv::Point2f src[4] = {
        {0, 0}, {float(in.cols), 0}, {float(in.cols), float(in.rows)}, {0, float(in.rows)}};
    cv::Point2f dst[4];
    for (int i = 0; i < 4; ++i) {
        dst[i] = src[i] + cv::Point2f(float(uniform(rng, -strength, strength) * in.cols),
                                      float(uniform(rng, -strength, strength) * in.rows));
    }
    cv::Mat out;
    cv::warpPerspective(in, out, cv::getPerspectiveTransform(src, dst), in.size(), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(fill.r, fill.g, fill.b));
    return out;
}

// The paper bent round a vertical cylinder (a page lifting off the desk):
// the middle is nearest the camera, the sides recede, get narrower, bow and
// darken.
cv::Mat cylinder(const cv::Mat& in, double bend, Rgb fill) {
    const double cx = in.cols / 2.0, cy = in.rows / 2.0;
    const double radius = in.cols / bend;
    cv::Mat mapX(in.size(), CV_32F), mapY(in.size(), CV_32F), shade(in.size(), CV_32F);
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x) {
            const double u = std::clamp((x - cx) / radius, -1.0, 1.0);
            const double theta = std::asin(u);
            const double depth = 1.0 - 0.18 * (1.0 - std::cos(theta));
            mapX.at<float>(y, x) = float(cx + radius * theta);
            mapY.at<float>(y, x) = float(cy + (y - cy) / depth);
            shade.at<float>(y, x) = float(0.55 + 0.45 * std::cos(theta));
        }
    cv::Mat out;
    cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
              cv::Scalar(fill.r, fill.g, fill.b));
    cv::Mat lit;
    out.convertTo(lit, CV_32FC3);
    cv::Mat shade3;
    cv::merge(std::vector<cv::Mat>(3, shade), shade3);
    cv::multiply(lit, shade3, lit);
    lit.convertTo(out, CV_8UC3);
    return out;
}

// Light falling off across the frame, a spot of lamp light and the soft
// shadow of a hand or the camera arm.
cv::Mat unevenLight(const cv::Mat& in, cv::RNG& rng) {
    const double gx = uniform(rng, -0.5, 0.5), gy = uniform(rng, -0.4, 0.4);
    const cv::Point2d spot(uniform(rng, 0, in.cols), uniform(rng, 0, in.rows));
    const double shadowX = uniform(rng, 0.3, 0.7) * in.cols;
    const double shadowDepth = uniform(rng, 0.35, 0.6);
    cv::Mat gain(in.size(), CV_32F);
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x) {
            double g = 0.85 + gx * (x / double(in.cols) - 0.5) + gy * (y / double(in.rows) - 0.5);
            const double d2 = (x - spot.x) * (x - spot.x) + (y - spot.y) * (y - spot.y);
            g += 0.45 * std::exp(-d2 / (2.0 * 220.0 * 220.0));
            // The shadow's edge is soft over some 60 pixels.
            g *= 1.0 - shadowDepth / (1.0 + std::exp(-(x - shadowX - 0.3 * y) / 30.0));
            gain.at<float>(y, x) = float(std::max(0.05, g));
        }
    cv::Mat lit;
    in.convertTo(lit, CV_32FC3);
    cv::Mat gain3;
    cv::merge(std::vector<cv::Mat>(3, gain), gain3);
    cv::multiply(lit, gain3, lit);
    cv::Mat out;
    lit.convertTo(out, CV_8UC3);  // saturating
    return out;
}

// The mirror image of a lamp on glossy paper: a bright, nearly white patch
// with a soft edge over part of the code at the frame's centre.
void addGlare(cv::Mat& rgb, cv::RNG& rng) {
    const cv::Point2d centre(kWidth / 2 + uniform(rng, -110, 110),
                             kHeight / 2 + uniform(rng, -90, 90));
    const double rx = uniform(rng, 40, 90), ry = uniform(rng, 30, 70);
    const double strength = uniform(rng, 0.7, 0.95);
    for (int y = 0; y < rgb.rows; ++y) {
        auto* p = rgb.ptr<cv::Vec3b>(y);
        for (int x = 0; x < rgb.cols; ++x) {
            const double dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
            const double a = strength * std::exp(-(dx * dx + dy * dy));
            for (int c = 0; c < 3; ++c)
                p[x][c] = cv::saturate_cast<uchar>(p[x][c] + a * (255 - p[x][c]));
        }
    }
}

void addNoise(cv::Mat& rgb, cv::RNG& rng, double sigma) {
    cv::Mat grain(rgb.size(), CV_16SC3);
    rng.fill(grain, cv::RNG::NORMAL, 0.0, sigma);
    cv::Mat sum;
    rgb.convertTo(sum, CV_16SC3);
    sum += grain;
    sum.convertTo(rgb, CV_8UC3);  // saturating
}

cv::Mat jpegRoundTrip(const cv::Mat& rgb, int quality) {
    std::vector<unsigned char> bytes;
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    cv::imencode(".jpg", bgr, bytes, {cv::IMWRITE_JPEG_QUALITY, quality});
    cv::cvtColor(cv::imdecode(bytes, cv::IMREAD_COLOR), bgr, cv::COLOR_BGR2RGB);
    return bgr;
}

Picture makePicture(Class kind, int index) {
    cv::RNG rng(uint64_t(9000 + 100 * kind + index));
    Picture picture;
    picture.kind = kind;

    // Print: ink and paper, darker and lighter than pure black and white.
    Rgb ink = grey(int(uniform(rng, 10, 45)));
    Rgb paper = {static_cast<unsigned char>(uniform(rng, 225, 250)),
                 static_cast<unsigned char>(uniform(rng, 222, 248)),
                 static_cast<unsigned char>(uniform(rng, 205, 240))};
    if (kind == LowContrast) {
        const int base = int(uniform(rng, 150, 200));
        ink = grey(base - int(uniform(rng, 30, 55)));
        paper = grey(base + int(uniform(rng, 5, 20)));
    }
    cv::Rect sheet;
    cv::Mat frame = deskWithPaper(rng, paper, &sheet);

    // The codes: one, or 2 to 4 of different sizes side by side.
    const int count = kind == Several ? 2 + index % 3 : 1;
    const int firstText = (index * 5 + kind * 3) % kTextCount;
    for (int i = 0; i < count; ++i) {
        const std::string text = kTexts[(firstText + 4 * i) % kTextCount];
        int modulePx = count == 1 ? int(uniform(rng, 4, 8)) : 3 + (i + index) % 4;
        if (kind == SmallModules) modulePx = 2 + index % 2;
        // A curved page bends most away from its middle.
        const int offset = kind == Curvature ? (index % 2 ? -260 : 260) : 0;
        const cv::Point centre = count == 1
                                     ? cv::Point(kWidth / 2 + offset + int(uniform(rng, -120, 120)),
                                                 kHeight / 2 + int(uniform(rng, -90, 90)))
                                     : cv::Point(sheet.x + sheet.width * (2 * (i % 2) + 1) / 4,
                                                 sheet.y + sheet.height * (2 * (i / 2) + 1) / 4 +
                                                     (count == 2 ? sheet.height / 4 : 0));
        Rgb codeInk = ink, codePaper = paper;
        if (kind == Inverted) std::swap(codeInk, codePaper);
        if (kind == Inverted) {
            // A dark label with light modules; its dark margin is the quiet zone.
            const cv::Mat code = renderCode(bytesOf(text), modulePx, codeInk, codePaper);
            const cv::Rect label(centre.x - code.cols / 2 - 2 * modulePx,
                                 centre.y - code.rows / 2 - 2 * modulePx, code.cols + 4 * modulePx,
                                 code.rows + 4 * modulePx);
            frame(label & sheet).setTo(cv::Scalar(codePaper.r, codePaper.g, codePaper.b));
        }
        if (drawCode(frame, sheet, text, modulePx, centre, codeInk, codePaper)) {
            picture.texts.push_back(text);
        }
    }

    // The camera: geometry first, then light, optics, sensor and encoder.
    const Rgb desk = grey(60);
    double angle = uniform(rng, -3, 3);
    if (kind == Rotation) angle = uniform(rng, 10, 80) * (index % 2 ? -1 : 1);
    if (kind == Several) angle = uniform(rng, -15, 15);
    frame = rotated(frame, angle, desk);
    if (kind == Perspective) frame = perspective(frame, rng, uniform(rng, 0.08, 0.16), desk);
    if (kind == Several) frame = perspective(frame, rng, 0.05, desk);
    if (kind == Curvature) frame = cylinder(frame, uniform(rng, 1.2, 2.2), desk);
    if (kind == UnevenLight) frame = unevenLight(frame, rng);
    if (kind == Glare) addGlare(frame, rng);

    double blur = uniform(rng, 0.5, 0.9);
    if (kind == Blur) blur = uniform(rng, 1.6, 3.0);
    cv::GaussianBlur(frame, frame, cv::Size(), blur);
    addNoise(frame, rng, kind == Noise ? uniform(rng, 14, 24) : uniform(rng, 2, 5));
    const int quality = kind == Jpeg ? int(uniform(rng, 8, 20)) : int(uniform(rng, 75, 92));
    picture.rgb = jpegRoundTrip(frame, quality);
    return picture;
}

QImage asQImage(const cv::Mat& rgb) {
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

struct Tally {
    int pictures = 0;
    int codes = 0;
    int read[3] = {};
    int either = 0;  // codes zbar alone or zxing alone read
    int wrong[3] = {};
    double ms[3] = {};
};

// Which of the drawn texts are found among symbols (each symbol matches one
// code at most); *wrong gets the symbols that match none.
std::vector<bool> matched(const std::vector<std::string>& texts,
                          const std::vector<DecodedSymbol>& symbols, int* wrong) {
    std::vector<bool> used(symbols.size(), false);
    std::vector<bool> hits(texts.size(), false);
    for (size_t t = 0; t < texts.size(); ++t) {
        for (size_t i = 0; i < symbols.size(); ++i) {
            if (!used[i] && symbols[i].data == QByteArray::fromStdString(texts[t])) {
                used[i] = true;
                hits[t] = true;
                break;
            }
        }
    }
    *wrong += int(std::count(used.begin(), used.end(), false));
    return hits;
}

// The binding's debug messages would drown the table.
void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quietDebug);
    QCoreApplication app(argc, argv);
    QString libraryDir = QString::fromLocal8Bit(std::getenv("VELLORA_DIST_DIR"));
    if (libraryDir.isEmpty()) libraryDir = QStringLiteral(VELLORA_BUILT_DIST_DIR);
    QString saveDir;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--library-dir" && i + 1 < args.size()) {
            libraryDir = args[++i];
        } else if (args[i] == "--save" && i + 1 < args.size()) {
            saveDir = args[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--library-dir DIR] [--save DIR]\n", argv[0]);
            return 2;
        }
    }

    CQRCodeProcess decoder;
    if (decoder.Load(libraryDir) != 1) {
        std::fprintf(stderr, "cannot load ZELK_QRCode from %s\n", qPrintable(libraryDir));
        return 3;
    }
    const CQRCodeProcess::Readers modes[3] = {CQRCodeProcess::ZbarOnly, CQRCodeProcess::ZxingOnly,
                                              CQRCodeProcess::ZbarAndZxing};

    std::vector<Tally> tallies(ClassCount);
    for (int kind = 0; kind < ClassCount; ++kind) {
        for (int index = 0; index < kPicturesPerClass; ++index) {
            const Picture picture = makePicture(Class(kind), index);
            const QImage image = asQImage(picture.rgb);
            if (!saveDir.isEmpty()) {
                image.save(QStringLiteral("%1/%2-%3.png")
                               .arg(saveDir, QString(kClassNames[kind]).replace(' ', '_'))
                               .arg(index));
            }
            Tally& t = tallies[kind];
            ++t.pictures;
            t.codes += int(picture.texts.size());
            std::vector<bool> hits[3];
            for (int m = 0; m < 3; ++m) {
                decoder.SetReaders(modes[m]);
                const auto start = std::chrono::steady_clock::now();
                const std::vector<DecodedSymbol> symbols = decoder.DecodeSymbols(image);
                t.ms[m] += std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - start)
                               .count();
                hits[m] = matched(picture.texts, symbols, &t.wrong[m]);
                t.read[m] += int(std::count(hits[m].begin(), hits[m].end(), true));
            }
            for (size_t c = 0; c < picture.texts.size(); ++c) t.either += hits[0][c] || hits[1][c];
        }
    }

    std::printf(
        "QR codes in %d generated photo-like pictures (%dx%d), read through "
        "CQRCodeProcess\n",
        ClassCount * kPicturesPerClass, kWidth, kHeight);
    std::printf("read = bytes equal to the drawn text; wrong = other texts read\n\n");
    std::printf("%-13s %4s %5s | %9s %9s %9s %9s | %5s %5s %5s | %8s %8s %8s\n", "class", "pics",
                "codes", "zbar", "zxing", "both", "union", "wrong", "wrong", "wrong", "ms zbar",
                "ms zxing", "ms both");
    std::printf("%-13s %4s %5s | %9s %9s %9s %9s | %5s %5s %5s | %8s %8s %8s\n", "", "", "", "read",
                "read", "read", "zb|zx", "zbar", "zxing", "both", "/pic", "/pic", "/pic");
    Tally total;
    auto row = [](const char* name, const Tally& t) {
        std::printf(
            "%-13s %4d %5d | %4d %3.0f%% %4d %3.0f%% %4d %3.0f%% %4d %3.0f%% | %5d %5d %5d | "
            "%8.1f %8.1f %8.1f\n",
            name, t.pictures, t.codes, t.read[0], 100.0 * t.read[0] / t.codes, t.read[1],
            100.0 * t.read[1] / t.codes, t.read[2], 100.0 * t.read[2] / t.codes, t.either,
            100.0 * t.either / t.codes, t.wrong[0], t.wrong[1], t.wrong[2], t.ms[0] / t.pictures,
            t.ms[1] / t.pictures, t.ms[2] / t.pictures);
    };
    for (int kind = 0; kind < ClassCount; ++kind) {
        const Tally& t = tallies[kind];
        row(kClassNames[kind], t);
        total.pictures += t.pictures;
        total.codes += t.codes;
        total.either += t.either;
        for (int m = 0; m < 3; ++m) {
            total.read[m] += t.read[m];
            total.wrong[m] += t.wrong[m];
            total.ms[m] += t.ms[m];
        }
    }
    row("total", total);
    return 0;
}
