// Draws the demo camera's scenes: what a document camera sees when a user lays
// a page, an identity-card specimen, an open book or a QR-code sheet under it,
// and a face for the second camera. Usage: make_demo_scenes <output folder>.
// The book and the sheet are the camera-like drawings of demo/scenes.
// `make_demo_scenes --handsfree <demo camera folder> <shipped manifest>` draws
// the hands-free demos instead: their frames, a manifest each (the shipped
// one, the document camera playing the frames as a sequence) and the list of
// the steps that show a page at rest.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "HandsFreeScenes.h"
#include "RealisticBook.h"
#include "RealisticSheet.h"
#include "demo_manifest.h"

namespace {

const cv::Size kScene(1632, 1224);  // 4:3, half of 3264 x 2448
// Seeds of the book and sheet scenes, chosen for a typical look: a hand on
// each side of the book (on the dark desk, where the book library finds the
// pages); an A4 sheet with three codes of different sizes.
constexpr uint32_t kBookSeed = 103;

cv::Mat darkDesk(unsigned seed) {
    cv::Mat desk(kScene, CV_8UC3, cv::Scalar(28, 34, 44));
    std::mt19937 rng(seed);
    std::normal_distribution<double> grain(0.0, 5.0);
    // Wood-like streaks: slow stripes plus fine noise.
    for (int y = 0; y < desk.rows; ++y) {
        const double stripe = 6.0 * std::sin(y * 0.045) + 3.0 * std::sin(y * 0.21 + 1.3);
        auto* row = desk.ptr<cv::Vec3b>(y);
        for (int x = 0; x < desk.cols; ++x) {
            const double n = stripe + grain(rng);
            for (int c = 0; c < 3; ++c) row[x][c] = cv::saturate_cast<uchar>(row[x][c] + n);
        }
    }
    return desk;
}

std::string pseudoWords(std::mt19937& rng, int count) {
    static const char* words[] = {"lorem",    "ipsum",     "dolor",  "sit",     "amet",
                                  "scanning", "paper",     "record", "office",  "archive",
                                  "page",     "invoice",   "total",  "account", "date",
                                  "number",   "reference", "signed", "copy"};
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ' ';
        s += words[rng() % (sizeof words / sizeof *words)];
    }
    return s;
}

// A white page drawn upright on its own canvas, then warped onto the desk.
void placeQuad(cv::Mat& desk, const cv::Mat& sheet, const std::vector<cv::Point2f>& corners) {
    const std::vector<cv::Point2f> src = {
        {0, 0},
        {static_cast<float>(sheet.cols), 0},
        {static_cast<float>(sheet.cols), static_cast<float>(sheet.rows)},
        {0, static_cast<float>(sheet.rows)}};
    const cv::Mat m = cv::getPerspectiveTransform(src, corners);
    cv::Mat shadowMask(desk.size(), CV_8UC1, cv::Scalar(0));
    std::vector<cv::Point> shifted;
    for (const auto& p : corners) shifted.emplace_back(cvRound(p.x + 10), cvRound(p.y + 12));
    cv::fillConvexPoly(shadowMask, shifted, cv::Scalar(255), cv::LINE_AA);
    cv::GaussianBlur(shadowMask, shadowMask, cv::Size(31, 31), 0);
    cv::Mat darker = desk * 0.55;
    darker.copyTo(desk, shadowMask > 60);
    cv::Mat warped, mask;
    cv::warpPerspective(sheet, warped, m, desk.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    cv::warpPerspective(cv::Mat(sheet.size(), CV_8UC1, cv::Scalar(255)), mask, m, desk.size());
    warped.copyTo(desk, mask > 127);
}

std::vector<cv::Point2f> rotatedRect(cv::Point2f centre, cv::Size2f size, float degrees) {
    cv::Point2f pts[4];
    cv::RotatedRect(centre, size, degrees).points(pts);
    // points() gives bottom-left, top-left, top-right, bottom-right.
    return {pts[1], pts[2], pts[3], pts[0]};
}

// The text with words dropped from its end until it fits the width.
std::string fitted(std::string text, int maxWidth, int font, double scale, int thickness) {
    int baseline = 0;
    while (cv::getTextSize(text, font, scale, thickness, &baseline).width > maxWidth) {
        const size_t space = text.rfind(' ');
        if (space == std::string::npos) break;
        text.resize(space);
    }
    return text;
}

cv::Mat pageOnDesk() {
    cv::Mat page(1400, 990, CV_8UC3, cv::Scalar(246, 248, 250));
    std::mt19937 rng(7);
    cv::putText(page, "QUARTERLY REPORT", {80, 140}, cv::FONT_HERSHEY_DUPLEX, 1.9,
                cv::Scalar(40, 40, 40), 3, cv::LINE_AA);
    cv::line(page, {80, 170}, {910, 170}, cv::Scalar(90, 90, 90), 2);
    int y = 240;
    for (int para = 0; para < 4; ++para) {  // the signature box below them
        for (int line = 0; line < 5; ++line, y += 42) {
            const int words = line == 4 ? 5 : 9;
            // Within the margins: the text ends before the page does.
            const std::string text =
                fitted(pseudoWords(rng, words), 830, cv::FONT_HERSHEY_SIMPLEX, 0.85, 2);
            cv::putText(page, text, {80, y}, cv::FONT_HERSHEY_SIMPLEX, 0.85, cv::Scalar(55, 55, 55),
                        2, cv::LINE_AA);
        }
        y += 30;
    }
    cv::rectangle(page, {600, 1250}, {910, 1330}, cv::Scalar(120, 120, 120), 2);
    cv::putText(page, "Signature", {620, 1300}, cv::FONT_HERSHEY_SCRIPT_SIMPLEX, 1.2,
                cv::Scalar(140, 60, 20), 2, cv::LINE_AA);
    cv::Mat desk = darkDesk(1);
    placeQuad(desk, page, rotatedRect({820, 610}, {700, 990}, -12.0f));
    return desk;
}

cv::Mat idCardSpecimen() {
    cv::Mat card(540, 856, CV_8UC3, cv::Scalar(236, 222, 200));
    for (int y = 0; y < card.rows; y += 6) {
        cv::line(card, {0, y}, {card.cols, y + 40}, cv::Scalar(228, 210, 186), 1, cv::LINE_AA);
    }
    cv::rectangle(card, {0, 0}, {856, 80}, cv::Scalar(150, 90, 40), cv::FILLED);
    cv::putText(card, "IDENTITY CARD", {40, 55}, cv::FONT_HERSHEY_DUPLEX, 1.4,
                cv::Scalar(255, 255, 255), 2, cv::LINE_AA);
    // Portrait: head and shoulders.
    cv::rectangle(card, {40, 120}, {280, 440}, cv::Scalar(205, 200, 195), cv::FILLED);
    cv::ellipse(card, {160, 240}, {62, 80}, 0, 0, 360, cv::Scalar(150, 170, 205), cv::FILLED,
                cv::LINE_AA);
    cv::ellipse(card, {160, 440}, {110, 90}, 0, 180, 360, cv::Scalar(90, 70, 60), cv::FILLED,
                cv::LINE_AA);
    const char* labels[] = {"SURNAME", "GIVEN NAMES", "DATE OF BIRTH", "DOCUMENT NO."};
    const char* values[] = {"SAMPLE", "ALEX JORDAN", "01.01.1990", "X00000000"};
    for (int i = 0; i < 4; ++i) {
        cv::putText(card, labels[i], {320, 140 + i * 80}, cv::FONT_HERSHEY_SIMPLEX, 0.6,
                    cv::Scalar(120, 90, 60), 1, cv::LINE_AA);
        cv::putText(card, values[i], {320, 175 + i * 80}, cv::FONT_HERSHEY_DUPLEX, 1.0,
                    cv::Scalar(30, 30, 30), 2, cv::LINE_AA);
    }
    cv::putText(card, "IDXSAMPLE<<ALEX<JORDAN<<<<<<<<<<<<", {40, 505}, cv::FONT_HERSHEY_PLAIN, 1.9,
                cv::Scalar(40, 40, 40), 2, cv::LINE_AA);
    // The specimen mark, across the whole card.
    cv::Mat mark(card.size(), CV_8UC3, cv::Scalar(0, 0, 0));
    cv::putText(mark, "SPECIMEN", {120, 330}, cv::FONT_HERSHEY_DUPLEX, 4.0, cv::Scalar(0, 0, 255),
                9, cv::LINE_AA);
    const cv::Mat rot = cv::getRotationMatrix2D({428, 270}, 18, 1.0);
    cv::warpAffine(mark, mark, rot, card.size());
    cv::Mat markMask;
    cv::cvtColor(mark, markMask, cv::COLOR_BGR2GRAY);
    cv::addWeighted(card, 0.35, mark, 0.65, 0, mark);
    mark.copyTo(card, markMask > 40);

    cv::Mat desk = darkDesk(2);
    placeQuad(desk, card, rotatedRect({816, 612}, {856, 540}, 6.0f));
    return desk;
}

cv::Mat face() {
    cv::Mat room(480, 640, CV_8UC3, cv::Scalar(170, 160, 150));
    cv::rectangle(room, {0, 380}, {640, 480}, cv::Scalar(90, 80, 70), cv::FILLED);
    cv::ellipse(room, {320, 500}, {190, 140}, 0, 180, 360, cv::Scalar(120, 60, 40), cv::FILLED,
                cv::LINE_AA);
    cv::ellipse(room, {320, 230}, {95, 125}, 0, 0, 360, cv::Scalar(140, 170, 215), cv::FILLED,
                cv::LINE_AA);
    cv::ellipse(room, {320, 140}, {100, 55}, 0, 180, 360, cv::Scalar(40, 50, 60), cv::FILLED,
                cv::LINE_AA);
    for (int side : {-1, 1}) {
        cv::ellipse(room, {320 + side * 38, 215}, {18, 10}, 0, 0, 360, cv::Scalar(250, 250, 250),
                    cv::FILLED, cv::LINE_AA);
        cv::circle(room, {320 + side * 38, 215}, 7, cv::Scalar(60, 40, 30), cv::FILLED,
                   cv::LINE_AA);
        cv::line(room, {320 + side * 58, 190}, {320 + side * 20, 192}, cv::Scalar(40, 50, 60), 4,
                 cv::LINE_AA);
    }
    cv::line(room, {320, 225}, {312, 270}, cv::Scalar(110, 140, 190), 3, cv::LINE_AA);
    cv::ellipse(room, {320, 295}, {35, 14}, 0, 0, 180, cv::Scalar(80, 80, 170), 4, cv::LINE_AA);
    return room;
}

// What a camera on a stand adds to any scene: light falling off from the
// centre of the desk toward the corners, and sensor noise.
cv::Mat cameraFinish(const cv::Mat& scene, unsigned seed) {
    cv::Mat finished(scene.size(), scene.type());
    std::mt19937 rng(seed);
    std::normal_distribution<double> sensor(0.0, 2.5);
    const double cx = scene.cols / 2.0, cy = scene.rows / 2.0;
    const double reach = cx * cx + cy * cy;
    for (int y = 0; y < scene.rows; ++y) {
        const auto* in = scene.ptr<cv::Vec3b>(y);
        auto* out = finished.ptr<cv::Vec3b>(y);
        for (int x = 0; x < scene.cols; ++x) {
            const double d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / reach;
            const double light = 1.0 - 0.14 * d;
            const double n = sensor(rng);
            for (int c = 0; c < 3; ++c) out[x][c] = cv::saturate_cast<uchar>(in[x][c] * light + n);
        }
    }
    return finished;
}

bool write(const std::string& path, const cv::Mat& image) {
    if (!cv::imwrite(path, image)) {
        std::fprintf(stderr, "make_demo_scenes: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The noise seed is the scene's own, so each scene is drawn the same way
// whatever else is drawn.
bool save(const std::string& path, const cv::Mat& scene, unsigned seed) {
    return write(path, cameraFinish(scene, seed));
}

// The open book and the QR-code sheet come from the camera-like drawings at
// the camera's full resolution, with their light and sensor noise; the
// virtual camera's MJPG encoding is their only compression.
const cv::Size kFullFrame(3264, 2448);

cv::Mat openBook() {
    vellora::scenes::BookOptions options;
    options.desk = 0;
    options.jpegQuality = 0;
    return vellora::scenes::drawOpenBook(kFullFrame, kBookSeed, options).image;
}

cv::Mat qrSheet() {
    vellora::scenes::SheetOptions options;
    options.jpegQuality = 0;
    return vellora::scenes::drawQrSheet(kFullFrame, vellora::scenes::kDemoSheetSeed, options).image;
}

// Writes text to path through a temporary file renamed over it.
bool writeText(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            std::fprintf(stderr, "make_demo_scenes: cannot write %s\n", path.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "make_demo_scenes: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// One hands-free demo: frames as JPEG files under scenes/<name>/, the manifest
// <name>.yml and the resting steps <name>.resting.yml, all in demoDir.
class HandsFreeDemo {
public:
    HandsFreeDemo(std::string demoDir, std::string name)
        : demoDir_(std::move(demoDir)), name_(std::move(name)) {
        ::mkdir((demoDir_ + "/scenes").c_str(), 0755);
        ::mkdir((demoDir_ + "/scenes/" + name_).c_str(), 0755);
    }

    bool add(const vellora::scenes::SequenceFrame& frame) {
        char file[64];
        std::snprintf(file, sizeof file, "%03zu-%s.jpg", camera_.sequence.size(),
                      frame.resting ? "rest" : "motion");
        const std::string relative = "scenes/" + name_ + "/" + file;
        if (!cv::imwrite(demoDir_ + "/" + relative, frame.image, {cv::IMWRITE_JPEG_QUALITY, 92})) {
            std::fprintf(stderr, "make_demo_scenes: cannot write %s/%s\n", demoDir_.c_str(),
                         relative.c_str());
            return false;
        }
        if (frame.resting) resting_.push_back(camera_.sequence.size());
        camera_.sequence.push_back({relative, frame.seconds});
        return true;
    }

    bool finish(const std::string& shippedManifest) {
        std::ifstream in(shippedManifest, std::ios::binary);
        std::ostringstream shipped;
        shipped << in.rdbuf();
        std::string manifest = vellora::demo::manifestText(shipped.str(), "", camera_);
        const std::string shippedNote =
            "# The demo cameras: used by scripts/run when no capture node exists.";
        const size_t note = manifest.find(shippedNote);
        if (note != std::string::npos) {
            manifest.replace(note, shippedNote.size(),
                             "# The hands-free demo " + name_ + " (scripts/run --demo " + name_ +
                                 "): the demo cameras, the document camera playing a sequence.\n"
                                 "# Generated by make_demo_scenes; " +
                                 name_ + ".resting.yml lists its steps at rest.");
        }
        if (manifest.empty()) {
            std::fprintf(stderr, "make_demo_scenes: %s has no document camera\n",
                         shippedManifest.c_str());
            return false;
        }
        std::ostringstream list;
        list << "# The steps of " << name_ << ".yml (counted from 0) that show a page at rest:\n"
             << "# what a capture of this demo should take, and the image it shows.\n"
             << "manifest: \"" << name_ << ".yml\"\n"
             << "steps: " << camera_.sequence.size() << "\n"
             << "resting:\n";
        for (size_t step : resting_) {
            list << "  - { step: " << step << ", image: \"" << camera_.sequence[step].image
                 << "\" }\n";
        }
        return writeText(demoDir_ + "/" + name_ + ".yml", manifest) &&
               writeText(demoDir_ + "/" + name_ + ".resting.yml", list.str());
    }

private:
    std::string demoDir_, name_;
    vellora::demo::DocumentCamera camera_;
    std::vector<size_t> resting_;
};

int drawHandsFree(const std::string& demoDir, const std::string& shippedManifest) {
    ::mkdir(demoDir.c_str(), 0755);
    HandsFreeDemo book(demoDir, "handsfree-book");
    bool ok = vellora::scenes::drawBookTurning(
                  kFullFrame, 12, [&](const auto& frame) { return book.add(frame); }) &&
              book.finish(shippedManifest);
    HandsFreeDemo sheets(demoDir, "handsfree-sheets");
    ok = vellora::scenes::drawSheetPile(kFullFrame, 6,
                                        [&](const auto& frame) { return sheets.add(frame); }) &&
         sheets.finish(shippedManifest) && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--handsfree") return drawHandsFree(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(
            stderr,
            "usage: make_demo_scenes <output folder>\n"
            "       make_demo_scenes --handsfree <demo camera folder> <shipped manifest>\n");
        return 2;
    }
    const std::string out = argv[1];
    ::mkdir(out.c_str(), 0755);
    ::mkdir((out + "/document").c_str(), 0755);
    ::mkdir((out + "/face").c_str(), 0755);
    bool ok = save(out + "/document/1-page-on-desk.png", pageOnDesk(), 7);
    ok = save(out + "/document/2-id-card-specimen.png", idCardSpecimen(), 8) && ok;
    ok = write(out + "/document/3-open-book.png", openBook()) && ok;
    ok = write(out + "/document/4-qr-sheet.png", qrSheet()) && ok;
    ok = save(out + "/face/face.png", face(), 11) && ok;
    return ok ? 0 : 1;
}
