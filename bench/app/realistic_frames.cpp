// Runs the book and sheet modes' processing on camera-like frames at the
// camera's full resolution (3264 x 2448): open books (curved pages, gutter
// shadow, fingers, uneven light, noise, JPEG) and QR-code sheets (several
// codes of different sizes, slightly turned and off square). For each frame
// it prints what came out and how long each call took, and writes the frame
// and the results into the output folder for a look:
//   book-<seed>.jpg, book-<seed>-<variant>-left.png / -right.png
//   sheet-<seed>.jpg, sheet-<seed>-cut.png
// Book variants: "flat-bw" is the book mode's default (flattening on, black
// and white on); "raw-colour" (flattening off, colour on) and "flat-colour"
// run on some books too. A book whose split fails is drawn again on the other
// kind of desk ("dark desk" / "wood desk" rows, default variant; written as
// book-<seed>-dark.jpg / -wood.jpg and their pages). Sheets: CutDocument without optimisation (the
// sheet mode's default), then the codes read from the cut sheet and, for reference, from the whole
// frame. The corner error is the largest distance (frame pixels) between a drawn page or sheet
// corner and the detected one nearest to it.
//
//   realistic_frames <output folder (new or empty)> [books, default 7] [sheets, default 5]
// The libraries are loaded from VELLORA_DIST_DIR (environment) or the build's
// program directory.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "CImageProcess.h"
#include "CQRCodeProcess.h"
#include "RealisticBook.h"
#include "RealisticSheet.h"

namespace {

const cv::Size kFrame(3264, 2448);

QImage toQImage(const cv::Mat& bgr) {
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

double largestCornerError(const std::vector<cv::Point2f>& drawn,
                          const std::vector<cv::Point2f>& found) {
    double worst = 0;
    for (const cv::Point2f& d : drawn) {
        double nearest = 1e9;
        for (const cv::Point2f& f : found) nearest = std::min(nearest, double(cv::norm(d - f)));
        worst = std::max(worst, nearest);
    }
    return worst;
}

std::vector<cv::Point2f> quadPoints(const CornerQuad& quad) {
    std::vector<cv::Point2f> pts;
    for (int k = 0; k < 4; ++k) pts.emplace_back(float(quad.q[2 * k]), float(quad.q[2 * k + 1]));
    return pts;
}

// How many of the drawn texts were read (each reading counts once).
int matched(std::vector<std::string> drawn, const QStringList& read) {
    int hits = 0;
    for (const QString& text : read) {
        const auto at = std::find(drawn.begin(), drawn.end(), text.toStdString());
        if (at != drawn.end()) {
            ++hits;
            drawn.erase(at);
        }
    }
    return hits;
}

bool save(const QImage& image, const QString& path) {
    if (image.isNull()) return false;
    if (!image.save(path)) {
        std::fprintf(stderr, "realistic_frames: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A third of the frame with the drawn corners (green rings) and the detected
// ones (red dots, numbered by slot: left page 0-3, right page 4-7).
bool writeOverlay(const QString& path, const cv::Mat& frame, const std::vector<cv::Point2f>& drawn,
                  const std::vector<cv::Point2f>& found) {
    cv::Mat small;
    cv::resize(frame, small, frame.size() / 3, 0, 0, cv::INTER_AREA);
    for (const cv::Point2f& p : drawn)
        cv::circle(small, p / 3, 12, cv::Scalar(0, 200, 0), 3, cv::LINE_AA);
    for (size_t k = 0; k < found.size(); ++k) {
        cv::circle(small, found[k] / 3, 6, cv::Scalar(0, 0, 255), cv::FILLED, cv::LINE_AA);
        cv::putText(small, std::to_string(k), found[k] / 3 + cv::Point2f(8, -8),
                    cv::FONT_HERSHEY_SIMPLEX, 0.8, cv::Scalar(0, 0, 255), 2, cv::LINE_AA);
    }
    return cv::imwrite(path.toStdString(), small, {cv::IMWRITE_JPEG_QUALITY, 90});
}

bool same(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0;
}

std::string sizeText(const QImage& image) {
    return image.isNull() ? std::string("-")
                          : std::to_string(image.width()) + "x" + std::to_string(image.height());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: realistic_frames <output folder> [books] [sheets]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const int books = argc > 2 ? std::max(0, std::atoi(argv[2])) : 7;
    const int sheets = argc > 3 ? std::max(0, std::atoi(argv[3])) : 5;
    QDir out(outDir);
    if (out.exists() && !out.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) {
        std::fprintf(stderr, "realistic_frames: %s is not empty; give a new or empty folder\n",
                     argv[1]);
        return 2;
    }
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "realistic_frames: cannot create %s\n", argv[1]);
        return 1;
    }
    const char* env = std::getenv("VELLORA_DIST_DIR");
    const QString programDir =
        env && *env ? QString::fromLocal8Bit(env) : QStringLiteral(VELLORA_DIST_DIR);
    CImageProcess process;
    CQRCodeProcess reader;
    if (process.Load(programDir) != CImageProcess::Loaded || reader.Load(programDir) != 1) {
        std::fprintf(stderr, "realistic_frames: the libraries did not load from %s\n",
                     qPrintable(programDir));
        return 1;
    }
    QElapsedTimer clock;
    const auto ms = [&] { return clock.nsecsElapsed() / 1e6; };
    bool written = true;

    std::printf(
        "Books (%dx%d): drawn hands, angle; corner detection status and largest corner error;\n"
        "SplitBook per variant: status, left and right page sizes, time.\n",
        kFrame.width, kFrame.height);
    std::printf("%-9s %5s %6s | %6s %7s %8s | %-11s %6s %-11s %-11s %8s\n", "frame", "hands",
                "angle", "corners", "err px", "ms", "variant", "status", "left", "right", "ms");
    for (int i = 0; i < books; ++i) {
        const uint32_t seed = 101 + i;
        clock.restart();
        const vellora::scenes::BookScene scene = vellora::scenes::drawOpenBook(kFrame, seed);
        const double drawMs = ms();
        const QString stem = out.filePath(QStringLiteral("book-%1").arg(seed));
        written = cv::imwrite((stem + QStringLiteral(".jpg")).toStdString(), scene.image,
                              {cv::IMWRITE_JPEG_QUALITY, 95}) &&
                  written;
        const QImage frame = toQImage(scene.image);

        CornerQuad left = {}, right = {};
        clock.restart();
        const int cornerStatus = process.DetectBookCorners(frame, left, right);
        const double cornerMs = ms();
        std::vector<cv::Point2f> found = quadPoints(left);
        const std::vector<cv::Point2f> foundRight = quadPoints(right);
        found.insert(found.end(), foundRight.begin(), foundRight.end());
        std::vector<cv::Point2f> drawn = scene.left;
        drawn.insert(drawn.end(), scene.right.begin(), scene.right.end());
        const double cornerError = cornerStatus > 0 ? largestCornerError(drawn, found) : -1;
        written = writeOverlay(stem + QStringLiteral("-corners.jpg"), scene.image, drawn,
                               cornerStatus > 0 ? found : std::vector<cv::Point2f>()) &&
                  written;

        struct Variant {
            const char* name;
            bool flatten, blackWhite;
        };
        std::vector<Variant> variants = {{"flat-bw", true, true}};
        if (i < 2) variants.push_back({"raw-colour", false, false});
        if (i == 2) variants.push_back({"flat-colour", true, false});
        bool first = true;
        int defaultStatus = 0;
        for (const Variant& v : variants) {
            QImage leftPage, rightPage;
            clock.restart();
            const int status =
                process.SplitBook(frame, v.flatten, v.blackWhite, &leftPage, &rightPage);
            const double splitMs = ms();
            if (first) defaultStatus = status;
            if (status > 0) {
                written =
                    save(leftPage, stem + QStringLiteral("-%1-left.png").arg(v.name)) && written;
                written =
                    save(rightPage, stem + QStringLiteral("-%1-right.png").arg(v.name)) && written;
            }
            if (first)
                std::printf("%-9s %5d %6.1f | %6d %7.0f %8.0f | ",
                            qPrintable(QStringLiteral("book-%1").arg(seed)), scene.hands,
                            scene.angle, cornerStatus, cornerError, cornerMs);
            else
                std::printf("%-9s %5s %6s | %6s %7s %8s | ", "", "", "", "", "", "");
            std::printf("%-11s %6d %-11s %-11s %8.0f\n", v.name, status, sizeText(leftPage).c_str(),
                        sizeText(rightPage).c_str(), splitMs);
            first = false;
        }
        (void)drawMs;
        if (cornerStatus > 0) {
            // Where each detected corner lies (slots: left page outer bottom,
            // gutter top, outer top, gutter bottom; right page gutter bottom,
            // outer top, gutter top, outer bottom) and how far from the
            // nearest drawn corner.
            std::printf("%-9s corners found:", "");
            for (const cv::Point2f& f : found) {
                double nearest = 1e9;
                for (const cv::Point2f& d : drawn)
                    nearest = std::min(nearest, double(cv::norm(d - f)));
                std::printf(" (%.0f,%.0f)%.0f", f.x, f.y, nearest);
            }
            std::printf("\n");
        }
        // A failed split is tried again on the same book drawn on the other
        // kind of desk, to tell the desk from the book.
        if (defaultStatus <= 0) {
            for (int desk : {0, 1}) {
                vellora::scenes::BookOptions options;
                options.desk = desk;
                const vellora::scenes::BookScene other =
                    vellora::scenes::drawOpenBook(kFrame, seed, options);
                if (same(other.image, scene.image)) continue;
                QImage l, r;
                clock.restart();
                const int status = process.SplitBook(toQImage(other.image), true, true, &l, &r);
                const double otherMs = ms();
                const QString otherStem =
                    stem + (desk == 0 ? QStringLiteral("-dark") : QStringLiteral("-wood"));
                written = cv::imwrite((otherStem + QStringLiteral(".jpg")).toStdString(),
                                      other.image, {cv::IMWRITE_JPEG_QUALITY, 95}) &&
                          written;
                if (status > 0) {
                    written = save(l, otherStem + QStringLiteral("-flat-bw-left.png")) && written;
                    written = save(r, otherStem + QStringLiteral("-flat-bw-right.png")) && written;
                }
                std::printf("%-9s %5s %6s | %6s %7s %8s | %-11s %6d %-11s %-11s %8.0f\n", "", "",
                            "", "", "", "", desk == 0 ? "dark desk" : "wood desk", status,
                            sizeText(l).c_str(), sizeText(r).c_str(), otherMs);
            }
        }
    }

    std::printf(
        "\nSheets (%dx%d): codes drawn (smallest module, frame px); CutDocument size, largest "
        "corner\n"
        "error and time; codes read from the cut sheet and from the whole frame, with times.\n",
        kFrame.width, kFrame.height);
    std::printf("%-9s %5s %7s | %-11s %7s %7s | %9s %7s | %9s %7s\n", "frame", "codes", "module",
                "cut", "err px", "ms", "read cut", "ms", "read full", "ms");
    int drawnTotal = 0, readCutTotal = 0, readFullTotal = 0;
    for (int i = 0; i < sheets; ++i) {
        const uint32_t seed = 201 + i;
        const vellora::scenes::SheetScene scene = vellora::scenes::drawQrSheet(kFrame, seed);
        if (scene.image.empty()) {
            std::printf("sheet-%u: not drawn\n", seed);
            continue;
        }
        const QString stem = out.filePath(QStringLiteral("sheet-%1").arg(seed));
        written = cv::imwrite((stem + QStringLiteral(".jpg")).toStdString(), scene.image,
                              {cv::IMWRITE_JPEG_QUALITY, 95}) &&
                  written;
        const QImage frame = toQImage(scene.image);
        const CornerQuad corners = process.DetectCorners(frame, 0);
        const double cornerError =
            isEmptyQuad(corners) ? -1 : largestCornerError(scene.corners, quadPoints(corners));
        clock.restart();
        const QImage cut = process.CutDocument(frame, false);
        const double cutMs = ms();
        written = (cut.isNull() || save(cut, stem + QStringLiteral("-cut.png"))) && written;
        QStringList readCut;
        double readCutMs = 0;
        if (!cut.isNull()) {
            clock.restart();
            readCut = reader.Decode(cut);
            readCutMs = ms();
        }
        clock.restart();
        const QStringList readFull = reader.Decode(frame);
        const double readFullMs = ms();
        const int n = int(scene.codes.size());
        const int hitsCut = matched(scene.codes, readCut),
                  hitsFull = matched(scene.codes, readFull);
        drawnTotal += n;
        readCutTotal += hitsCut;
        readFullTotal += hitsFull;
        std::printf("%-9s %5d %7.1f | %-11s %7.0f %7.0f | %4d of %d %7.0f | %4d of %d %7.0f\n",
                    qPrintable(QStringLiteral("sheet-%1").arg(seed)), n,
                    *std::min_element(scene.modulesPx.begin(), scene.modulesPx.end()),
                    sizeText(cut).c_str(), cornerError, cutMs, hitsCut, n, readCutMs, hitsFull, n,
                    readFullMs);
        for (int k = 0; k < n; ++k) {
            const QString text = QString::fromStdString(scene.codes[k]);
            std::printf("    %-44s %4.1f px  cut:%s full:%s\n", scene.codes[k].c_str(),
                        scene.modulesPx[k], readCut.contains(text) ? "yes" : "no",
                        readFull.contains(text) ? "yes" : "no");
        }
        for (const QString& text : readCut)
            if (std::find(scene.codes.begin(), scene.codes.end(), text.toStdString()) ==
                scene.codes.end())
                std::printf("    read but not drawn: %s\n", qPrintable(text));
    }
    std::printf("codes read: %d of %d from the cut sheets, %d of %d from the whole frames\n",
                readCutTotal, drawnTotal, readFullTotal, drawnTotal);
    std::printf("output: %s\n", qPrintable(QDir(outDir).absolutePath()));
    return written ? 0 : 1;
}
