// Measures the second outline finder against the processing libraries' own
// on the desk test set: pages, identity cards, QR-code sheets and open books
// on six desks. Per desk and item it prints the mean intersection over union
// (IoU) of the found outline with the drawn one for the library's finder
// alone (the image library's document finder for pages, cards and sheets,
// the book library's outline for books, through their C exports as the
// program loads them) and for the program's choice (the library's answer
// when it is a good one, otherwise the second finder's), and the time of the
// second finder per frame at 3264 x 2448 and 1600 x 1200.
//
//   outline_finder [frames per desk and item, default 4] [frame width, default 3264]
//                  [folder for overlays (new or empty), optional]
//                  [only the desks and items whose "desk/item" name contains this]
//                  [first seed, default 1]
// It also lists every frame where the second finder is sure (confidence at
// least the choice's threshold) of an outline that is wrong (IoU below 0.9):
// the program would use such an outline where the library fails.
// The libraries are loaded from VELLORA_DIST_DIR (environment) or the build's
// program directory.
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "CImageProcess.h"
#include "DeskScenes.h"
#include "OutlineChoice.h"
#include "PageOutline.h"

using namespace vellora;
using outline::Quad;

namespace {

// The QImage built here only borrows the pixels of rgb, which is freed on return, so copy() gives
// the result its own memory. The row length is passed because QImage otherwise expects rows padded
// to 4 bytes, which a cv::Mat need not have.
QImage toQImage(const cv::Mat& bgr) {
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

// Needs at least four points and keeps their order; main calls it only after skipping scenes
// without an image.
Quad toQuad(const std::vector<cv::Point2f>& pts) {
    return {pts[0], pts[1], pts[2], pts[3]};
}

outline::OutlineKind kindOf(scenes::DeskItem item) {
    return item == scenes::DeskItem::Book ? outline::OutlineKind::Book
                                          : outline::OutlineKind::Document;
}

// The library's answer for the item, as the program asks for it.
outline::LibraryOutline askLibrary(CImageProcess& process, const QImage& frame,
                                   scenes::DeskItem item) {
    outline::LibraryOutline answer;
    // A book comes back as two page quads, which are merged into one outline because the drawn
    // truth is also a single quad per scene. The corners are filled only when the status is above
    // 0, so callers test the status before they read them.
    if (item == scenes::DeskItem::Book) {
        CornerQuad left = {}, right = {};
        answer.status = process.DetectBookCorners(frame, left, right);
        if (answer.status > 0) answer.corners = outline::BookQuadFromPages(left.q, right.q);
    } else {
        // Mode 1 is asked for identity cards and mode 0 for the other items that reach this
        // branch; the status comes back through the last argument.
        const CornerQuad quad =
            process.DetectCorners(frame, item == scenes::DeskItem::IdCard ? 1 : 0, &answer.status);
        if (answer.status > 0) answer.corners = outline::QuadFromSlots(quad.q);
    }
    return answer;
}

// Corners are in full-frame pixels and scale brings them to the size of img: at 1000/3264 an x of
// 1632 lands on 500. The modulo closes the outline, as the fourth side runs from corner 3 back to
// corner 0.
void drawQuad(cv::Mat& img, const Quad& q, const cv::Scalar& colour, double scale, int thick) {
    for (int i = 0; i < 4; ++i)
        cv::line(img, cv::Point(q[i] * scale), cv::Point(q[(i + 1) % 4] * scale), colour, thick,
                 cv::LINE_AA);
}

// The steady clock does not jump when the system time is set, so the difference is a true
// duration.
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of the whole process (all threads), milliseconds: on a shared
// machine the wall time also counts the waits for a core.
double cpuMs() {
    // Only the difference of two readings is of use. Seconds and nanoseconds are both brought to
    // milliseconds: 2 s and 500,000,000 ns give 2500. With several threads busy the difference can
    // exceed the wall time.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The first word of /proc/loadavg is the one-minute average, kept as text because it is only
// printed. If the file cannot be read the word stays empty and a question mark stands in.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one.empty() ? std::string("?") : one;
}

// Takes a copy, so sorting leaves the caller's order alone. For an even count it returns the upper
// of the two middle values: 1, 2, 3, 9 gives 3. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi turns text that is not a number into 0, which the lower limit then raises to 1; the
    // width and the first seed are guarded in the same way.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const int width = argc > 2 ? std::max(64, std::atoi(argv[2])) : 3264;
    // Frames are 4:3 in whole pixels: 3264 gives 2448.
    const cv::Size size(width, width * 3 / 4);
    const std::string only = argc > 4 ? argv[4] : "";
    const uint32_t firstSeed = argc > 5 ? uint32_t(std::max(1, std::atoi(argv[5]))) : 1u;
    QString overlays;
    // An empty third argument means no overlays, so a name filter and a seed can still be given
    // after it.
    if (argc > 3 && *argv[3]) {
        overlays = QString::fromLocal8Bit(argv[3]);
        QDir out(overlays);
        // Refusing a folder with content keeps overlays of different runs apart and overwrites
        // nothing. Exit code 2 marks this refusal; the failures below return 1.
        if (out.exists() && !out.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) {
            std::fprintf(stderr, "outline_finder: %s is not empty; give a new or empty folder\n",
                         argv[3]);
            return 2;
        }
        if (!QDir().mkpath(overlays)) {
            std::fprintf(stderr, "outline_finder: cannot create %s\n", argv[3]);
            return 1;
        }
    }
    const char* env = std::getenv("VELLORA_DIST_DIR");
    // A variable that is set but empty counts as unset and falls back to the build's directory.
    const QString programDir =
        env && *env ? QString::fromLocal8Bit(env) : QStringLiteral(VELLORA_DIST_DIR);
    CImageProcess process;
    if (process.Load(programDir) != CImageProcess::Loaded) {
        std::fprintf(stderr, "outline_finder: the libraries did not load from %s\n",
                     qPrintable(programDir));
        return 1;
    }

    std::printf("Mean IoU with the drawn outline, %d frames per desk and item at %dx%d.\n", frames,
                size.width, size.height);
    std::printf(
        "library: the library's finder alone (a failure counts 0); choice: the program's choice;\n"
        "second: frames where the choice took the second finder; lib ok: frames where the "
        "library's\n"
        "IoU >= 0.9, with the mean IoU of the library and of the choice over those frames; min "
        "ch.:\n"
        "the choice's worst frame; 2nd only: the second finder's own mean IoU (not a choice the\n"
        "program makes); 2nd ms: its median wall time per frame here.\n\n");
    std::printf("%-15s %-9s | %8s %8s %7s | %6s %8s %8s | %8s %8s %8s\n", "desk", "item", "library",
                "choice", "second", "lib ok", "lib", "choice", "min ch.", "2nd only", "2nd ms");
    // Both verdicts start as true and can only be turned false by a measured row, so they mean
    // something only when cells is above 0.
    bool allGoal = true, neverWorse = true;
    int cells = 0;
    std::vector<double> everyTime;
    std::vector<std::string> sureButWrong;
    int choiceWrong = 0, total = 0;
    for (scenes::DeskStyle desk : scenes::kDeskStyles) {
        for (scenes::DeskItem item : scenes::kDeskItems) {
            if (!only.empty() &&
                (std::string(scenes::deskStyleName(desk)) + "/" + scenes::deskItemName(item))
                        .find(only) == std::string::npos)
                continue;
            // minChoice starts at 1, the largest possible IoU, so that the first frame can only
            // keep or lower it.
            double sumLib = 0, sumChoice = 0, sumSecond = 0, sumLibOk = 0, sumChoiceOk = 0,
                   minChoice = 1;
            int usedSecond = 0, libOk = 0, drawn = 0;
            std::vector<double> times;
            for (int f = 0; f < frames; ++f) {
                // The seed is the only input that changes between the frames of a row: first seed
                // 5 with 4 frames draws seeds 5 to 8.
                const scenes::DeskScene scene =
                    scenes::drawDeskScene(size, desk, item, firstSeed + uint32_t(f));
                // A scene that was not drawn counts nowhere; the means below divide by drawn, not
                // by the frames asked for.
                if (scene.image.empty()) continue;
                ++drawn;
                const Quad truth = toQuad(scene.corners);
                const QImage frame = toQImage(scene.image);
                const outline::LibraryOutline library = askLibrary(process, frame, item);
                // The clock starts after the library call and the image conversion, so the time
                // covers the second finder alone. That finder runs on each drawn frame, also where
                // the library already has a good answer.
                const auto t0 = std::chrono::steady_clock::now();
                const outline::PageOutline second =
                    outline::FindPageOutline(scene.image, kindOf(item));
                times.push_back(msSince(t0));
                const outline::ChosenOutline chosen =
                    outline::ChooseOutline(kindOf(item), library, scene.image, second);
                const double iouLib =
                    library.status > 0 ? outline::QuadIoU(library.corners, truth) : 0.0;
                const double iouChoice = chosen.source != outline::OutlineSource::None
                                             ? outline::QuadIoU(chosen.corners, truth)
                                             : 0.0;
                const double iouSecond =
                    second.found ? outline::QuadIoU(second.corners, truth) : 0.0;
                sumLib += iouLib;
                sumChoice += iouChoice;
                sumSecond += iouSecond;
                minChoice = std::min(minChoice, iouChoice);
                ++total;
                if (iouChoice < 0.9) ++choiceWrong;
                if (second.found && second.confidence >= outline::kSecondFinderConfidence &&
                    iouSecond < 0.9) {
                    char line[160];
                    // The seed is printed rather than the frame number, so it can be passed back
                    // as the first seed, with the same width, to draw that scene again.
                    std::snprintf(line, sizeof line, "%s/%s seed %u: IoU %.3f at confidence %.2f",
                                  scenes::deskStyleName(desk), scenes::deskItemName(item),
                                  unsigned(firstSeed + uint32_t(f)), iouSecond, second.confidence);
                    sureButWrong.push_back(line);
                }
                if (chosen.source == outline::OutlineSource::Second) ++usedSecond;
                // Both sums take the same frames, so the two means can be compared. A choice that
                // fails on such a frame adds 0 and pulls its mean down.
                if (iouLib >= 0.9) {
                    ++libOk;
                    sumLibOk += iouLib;
                    sumChoiceOk += iouChoice;
                }
                if (!overlays.isEmpty()) {
                    cv::Mat small;
                    // Overlays are 1000 pixels wide whatever the frame: 3264 x 2448 becomes 1000 x
                    // 750, and narrower frames are enlarged.
                    const double k = 1000.0 / size.width;
                    cv::resize(scene.image, small, cv::Size(), k, k, cv::INTER_AREA);
                    // Colours are in BGR order: truth green, library blue, second finder red. The
                    // lines get thinner in drawing order, so outlines that coincide still show as
                    // nested stripes.
                    drawQuad(small, truth, cv::Scalar(0, 200, 0), k, 3);
                    if (library.status > 0)
                        drawQuad(small, library.corners, cv::Scalar(255, 0, 0), k, 2);
                    if (second.found) drawQuad(small, second.corners, cv::Scalar(0, 0, 255), k, 1);
                    char text[200];
                    // Edge support is worked out only here, outside the timed section, and only
                    // for outlines that exist.
                    std::snprintf(
                        text, sizeof text,
                        "lib %d %.3f edges %.2f  2nd %.2f %.3f edges %.2f  choice %s %.3f",
                        library.status, iouLib,
                        library.status > 0 ? outline::EdgeSupport(scene.image, library.corners)
                                           : 0.0,
                        second.confidence, iouSecond,
                        second.found ? outline::EdgeSupport(scene.image, second.corners) : 0.0,
                        outline::OutlineSourceName(chosen.source), iouChoice);
                    cv::putText(small, text, {10, 30}, cv::FONT_HERSHEY_SIMPLEX, 0.7,
                                cv::Scalar(0, 255, 255), 2);
                    // The name carries the frame number counted from 1, not the seed: with first
                    // seed 5, number 1 is seed 5.
                    std::string name = std::string(scenes::deskStyleName(desk)) + "-" +
                                       scenes::deskItemName(item) + "-" + std::to_string(f + 1) +
                                       ".jpg";
                    std::replace(name.begin(), name.end(), ' ', '_');
                    // A failed write is reported but does not stop the measuring.
                    if (!cv::imwrite(
                            QDir(overlays).filePath(QString::fromStdString(name)).toStdString(),
                            small))
                        std::fprintf(stderr, "outline_finder: cannot write %s\n", name.c_str());
                }
            }
            // Avoids dividing by zero below and keeps a row without frames out of both verdicts.
            if (drawn == 0) continue;
            ++cells;
            const double meanChoice = sumChoice / drawn;
            // The goal is judged row by row: a single desk and item at 0.96 misses it, however
            // good the others are.
            allGoal = allGoal && meanChoice >= 0.97;
            // Compares the means of the row, not single frames; the small tolerance keeps rounding
            // in the sums from counting as a loss.
            if (libOk > 0 && sumChoiceOk / libOk < sumLibOk / libOk - 1e-9) neverWorse = false;
            everyTime.insert(everyTime.end(), times.begin(), times.end());
            // The dash stays in both columns when the library succeeded on no frame of the row.
            char okLib[16] = "-", okChoice[16] = "-";
            if (libOk > 0) {
                std::snprintf(okLib, sizeof okLib, "%.3f", sumLibOk / libOk);
                std::snprintf(okChoice, sizeof okChoice, "%.3f", sumChoiceOk / libOk);
            }
            std::printf("%-15s %-9s | %8.3f %8.3f %4d/%-2d | %6d %8s %8s | %8.3f %8.3f %8.1f\n",
                        scenes::deskStyleName(desk), scenes::deskItemName(item), sumLib / drawn,
                        meanChoice, usedSecond, drawn, libOk, okLib, okChoice, minChoice,
                        sumSecond / drawn, median(times));
            // Flushed per row so that progress shows during a long run even when the output goes
            // to a pipe or file.
            std::fflush(stdout);
        }
    }
    // Reached when the filter matches nothing or no scene could be drawn; the verdicts would
    // otherwise still read as met.
    if (cells == 0) {
        std::printf("\nNo desk and item measured.\n");
    } else {
        std::printf("\nGoal (mean IoU of the choice >= 0.97 on every desk and item): %s\n",
                    allGoal ? "met" : "NOT met");
        std::printf("Choice never below the library where the library succeeds (IoU >= 0.9): %s\n",
                    neverWorse ? "yes" : "NO");
        std::printf("Frames where the choice's IoU < 0.9: %d of %d\n", choiceWrong, total);
        std::printf("Second finder sure (confidence >= %.2f) but wrong (IoU < 0.9): %zu of %d\n",
                    outline::kSecondFinderConfidence, sureButWrong.size(), total);
        for (const std::string& line : sureButWrong) std::printf("  %s\n", line.c_str());
        std::printf(
            "Second finder wall time over these frames: median %.1f ms, largest %.1f ms\n",
            median(everyTime),
            everyTime.empty() ? 0.0 : *std::max_element(everyTime.begin(), everyTime.end()));
    }

    // Time of the second finder alone at the two preview sizes, on one frame
    // of each desk and item (3 runs each): wall time and the process's CPU
    // time per call.
    std::printf(
        "\nSecond finder time per frame (ms), over the desks and items, 3 runs each; wall and CPU "
        "time\n");
    // This part ignores the width, filter and seed arguments and uses seed 1 throughout, so its
    // figures stay comparable between runs with different arguments.
    for (const cv::Size timed : {cv::Size(3264, 2448), cv::Size(1600, 1200)}) {
        std::vector<double> wall, cpu;
        for (scenes::DeskStyle desk : scenes::kDeskStyles)
            for (scenes::DeskItem item : scenes::kDeskItems) {
                const scenes::DeskScene scene = scenes::drawDeskScene(timed, desk, item, 1);
                if (scene.image.empty()) continue;
                for (int run = 0; run < 3; ++run) {
                    // The CPU reading encloses the wall reading: it is taken first here and last
                    // below, so it also includes the small cost of storing the wall time.
                    const double c0 = cpuMs();
                    const auto t0 = std::chrono::steady_clock::now();
                    const outline::PageOutline found =
                        outline::FindPageOutline(scene.image, kindOf(item));
                    wall.push_back(msSince(t0));
                    cpu.push_back(cpuMs() - c0);
                    (void)found;
                }
            }
        std::printf(
            "%4dx%-4d  wall: median %6.1f largest %6.1f | CPU: median %6.1f largest %6.1f  (%zu "
            "runs, "
            "load average %s)\n",
            timed.width, timed.height, median(wall),
            wall.empty() ? 0.0 : *std::max_element(wall.begin(), wall.end()), median(cpu),
            cpu.empty() ? 0.0 : *std::max_element(cpu.begin(), cpu.end()), wall.size(),
            loadAverage().c_str());
    }
    // The exit code reports only whether the run could be set up; a missed goal still returns 0
    // and has to be read from the output.
    return 0;
}
