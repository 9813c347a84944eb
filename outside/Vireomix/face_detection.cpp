#include "face_detection.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace vellora::vireomix {
namespace {

constexpr int kMinFace = 24;
constexpr int kSearchSide = 1280;  // longer side the picture is searched at

bool fileExists(const std::string& path) {
    std::ifstream in(path);
    return static_cast<bool>(in);
}

bool byAreaDescending(const cv::Rect& a, const cv::Rect& b) {
    return a.area() > b.area();
}

}  // namespace

std::string cascadeFolder() {
    if (const char* env = std::getenv("VIREOMIX_CASCADE_DIR"); env && *env) return env;
    for (const char* dir : {"/usr/share/opencv4/haarcascades", "/usr/share/opencv/haarcascades",
                            "/usr/local/share/opencv4/haarcascades"}) {
        if (fileExists(std::string(dir) + "/haarcascade_frontalface_default.xml")) return dir;
    }
    return "/usr/share/opencv4/haarcascades";
}

FaceDetector::FaceDetector(const std::string& folder) {
    try {
        ready_ = frontal_.load(folder + "/haarcascade_frontalface_alt2.xml") &&
                 frontalSecond_.load(folder + "/haarcascade_frontalface_default.xml") &&
                 eye_.load(folder + "/haarcascade_eye.xml");
    } catch (const cv::Exception&) {
        ready_ = false;
    }
}

std::vector<cv::Rect> FaceDetector::faces(const cv::Mat& grey) {
    std::vector<cv::Rect> found;
    if (!ready_ || grey.empty() || std::min(grey.cols, grey.rows) < kMinFace) return found;

    // Large pictures are searched at a reduced size; the boxes are scaled back.
    const double shrink =
        std::min(1.0, static_cast<double>(kSearchSide) / std::max(grey.cols, grey.rows));
    cv::Mat small = grey;
    if (shrink < 1.0) cv::resize(grey, small, cv::Size(), shrink, shrink, cv::INTER_AREA);
    const int border = std::max(40, std::min(small.cols, small.rows) / 8);
    cv::Mat padded;
    cv::copyMakeBorder(small, padded, border, border, border, border, cv::BORDER_REPLICATE);

    // Large faces first (the operator before the camera); only when there is
    // none, down to a 24th of the shorter side (the portrait on an identity
    // card under the document camera), which takes several times longer.
    const int shorter = std::min(small.cols, small.rows);
    const int coarse = std::max(kMinFace, shorter / 8);
    const int fine = std::max(kMinFace, shorter / 24);
    std::vector<cv::Rect> raw;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const int minSide : {coarse, fine}) {
            const cv::Size least(minSide, minSide);
            const cv::Size most = minSide == coarse ? cv::Size() : cv::Size(coarse + 1, coarse + 1);
            frontal_.detectMultiScale(padded, raw, 1.15, 3, 0, least, most);
            if (raw.empty()) frontalSecond_.detectMultiScale(padded, raw, 1.15, 4, 0, least, most);
            if (!raw.empty() || fine == coarse) break;
        }
    }
    const cv::Rect inside(0, 0, grey.cols, grey.rows);
    for (const cv::Rect& r : raw) {
        cv::Rect box(static_cast<int>(std::lround((r.x - border) / shrink)),
                     static_cast<int>(std::lround((r.y - border) / shrink)),
                     static_cast<int>(std::lround(r.width / shrink)),
                     static_cast<int>(std::lround(r.height / shrink)));
        // Half of the box at least must lie on the picture.
        if ((box & inside).area() * 2 < box.area()) continue;
        found.push_back(box);
    }
    std::sort(found.begin(), found.end(), byAreaDescending);
    return found;
}

EyePair FaceDetector::eyes(const cv::Mat& grey, const cv::Rect& box) {
    EyePair guess;
    guess.left = cv::Point2f(box.x + 0.31f * box.width, box.y + 0.38f * box.height);
    guess.right = cv::Point2f(box.x + 0.69f * box.width, box.y + 0.38f * box.height);

    // The upper part of the face, inside the picture.
    const cv::Rect upper = cv::Rect(box.x, box.y + box.height / 8, box.width, box.height / 2) &
                           cv::Rect(0, 0, grey.cols, grey.rows);
    if (upper.width < 20 || upper.height < 10) return guess;
    // Searched at a face width of about 200 pixels: the eye cascade's
    // window is 20 pixels, about the size of an eye in a small face.
    const double zoom = 200.0 / box.width;
    cv::Mat region;
    cv::resize(grey(upper), region, cv::Size(), zoom, zoom,
               zoom > 1 ? cv::INTER_LINEAR : cv::INTER_AREA);
    cv::equalizeHist(region, region);
    std::vector<cv::Rect> scaled;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        eye_.detectMultiScale(region, scaled, 1.1, 3, 0, cv::Size(22, 22), cv::Size(100, 100));
    }
    std::vector<cv::Rect> found;
    for (const cv::Rect& e : scaled)
        found.emplace_back(static_cast<int>(e.x / zoom), static_cast<int>(e.y / zoom),
                           static_cast<int>(e.width / zoom), static_cast<int>(e.height / zoom));
    // The largest candidate on each half of the face.
    const cv::Rect* bestLeft = nullptr;
    const cv::Rect* bestRight = nullptr;
    for (const cv::Rect& e : found) {
        const float cx = e.x + e.width * 0.5f;
        if (cx < upper.width * 0.5f) {
            if (!bestLeft || e.area() > bestLeft->area()) bestLeft = &e;
        } else if (!bestRight || e.area() > bestRight->area()) {
            bestRight = &e;
        }
    }
    if (!bestLeft || !bestRight) return guess;
    const cv::Point2f offset(static_cast<float>(upper.x), static_cast<float>(upper.y));
    const cv::Point2f l = offset + cv::Point2f(bestLeft->x + bestLeft->width * 0.5f,
                                               bestLeft->y + bestLeft->height * 0.5f);
    const cv::Point2f r = offset + cv::Point2f(bestRight->x + bestRight->width * 0.5f,
                                               bestRight->y + bestRight->height * 0.5f);
    const float dx = r.x - l.x;
    const float dy = r.y - l.y;
    // A plausible pair: apart by a quarter to two thirds of the face, tilted
    // by less than about 20 degrees.
    if (dx < 0.25f * box.width || dx > 0.67f * box.width || std::abs(dy) > 0.36f * dx) return guess;
    // The cascade's eye boxes are coarse: their positions would move the
    // face more than they correct it. Only the tilt they show is used,
    // turning the guessed eyes about their midpoint; small tilts are noise.
    const float angle = std::atan2(dy, dx);
    if (std::abs(angle) < 0.05f) return guess;
    const cv::Point2f mid = (guess.left + guess.right) * 0.5f;
    const float half = (guess.right.x - guess.left.x) * 0.5f;
    EyePair pair;
    pair.left = mid - cv::Point2f(std::cos(angle), std::sin(angle)) * half;
    pair.right = mid + cv::Point2f(std::cos(angle), std::sin(angle)) * half;
    pair.found = true;
    return pair;
}

std::optional<Face> FaceDetector::largestFace(const cv::Mat& grey) {
    const std::vector<cv::Rect> all = faces(grey);
    if (all.empty()) return std::nullopt;
    Face face;
    face.box = all.front();
    face.eyes = eyes(grey, face.box);
    return face;
}

}  // namespace vellora::vireomix
