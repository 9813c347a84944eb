// Measures the face comparison on a folder of portraits s1..sN (four or more
// photos of one person per folder): ranking of same-person pairs over
// different-person pairs, how many pairs pass the program's 0.73 threshold,
// per descriptor, and the time of one comparison of two 640 x 480 frames
// through the built library.
//
//   vireomix-measure [--faces DIR] [--models DIR] [--eye-y F] [--eye-span F]
//                    [--tex-eye-y F] [--tex-eye-span F]
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "face_comparison.h"
#include "face_matcher.h"
#include "loaded_library.h"

namespace fs = std::filesystem;
using namespace vellora::vireomix;

namespace {

// rgb comes from a greyscale read, so its three channels are equal; person is the number N of the
// folder sN.
struct Photo {
    int person;
    std::string path;
    cv::Mat rgb;
};

// One unordered pair of photos. A smaller distance means more alike, and the ranking and threshold
// search use it; similarity only feeds the pass count.
struct Pair {
    bool same;
    float distance;
    float similarity;
};

// Equals 1 - (1 - s)^2, so it rises with s between 0 and 1. A score above 0.73 needs s above about
// 0.4804: 0.48 gives 0.7296 and fails, 0.5 gives 0.75 and passes.
double score(float s) {
    return (2.0 - s) * s;
}

// Places a photo, doubled in size, in a 640 x 480 frame of textured grey.
cv::Mat cameraFrame(const cv::Mat& rgb, int seed) {
    cv::Mat frame(480, 640, CV_8UC3);
    cv::RNG rng(static_cast<uint64_t>(seed));
    // The upper bound is exclusive, so values run from 90 to 139. A fixed seed gives the same
    // background on every run.
    rng.fill(frame, cv::RNG::UNIFORM, 90, 140);
    cv::GaussianBlur(frame, frame, cv::Size(7, 7), 2);
    cv::Mat big;
    cv::resize(rgb, big, cv::Size(), 2.0, 2.0, cv::INTER_CUBIC);
    // The doubled photo must fit the frame, so the source may be at most 320 x 240; a larger one
    // makes the rectangle leave the frame and OpenCV throws. A 92 x 112 photo becomes 184 x 224
    // and lands at (228, 128).
    big.copyTo(frame(cv::Rect((640 - big.cols) / 2, (480 - big.rows) / 2, big.cols, big.rows)));
    return frame;
}

// Describes each photo once, then works only on pairwise distances: ranking, pass counts at the
// fixed threshold, and the distance cut that would separate this set best.
void measure(FaceMatcher& matcher, const std::vector<Photo>& photos, DescriptorKind kind,
             const char* label) {
    // Runs parallel to photos: a missed face keeps an empty slot so that the indices still match.
    std::vector<std::optional<std::vector<float>>> d;
    int missed = 0;
    for (const Photo& p : photos) {
        d.push_back(matcher.describe(p.rgb, kind));
        if (!d.back()) {
            ++missed;
            std::printf("  %s: no face in %s\n", label, p.path.c_str());
        }
    }
    const Calibration cal = FaceMatcher::calibration(kind);
    std::vector<Pair> pairs;
    // Starting j after i takes each pair once and never a photo with itself; 4 photos give 6
    // pairs.
    for (std::size_t i = 0; i < photos.size(); ++i)
        for (std::size_t j = i + 1; j < photos.size(); ++j) {
            const bool same = photos[i].person == photos[j].person;
            if (!d[i] || !d[j]) {
                // The huge distance ranks behind real matches, and two missed pairs tie.
                // Similarity 0 scores 0, so a different-person pair with a missed face counts as
                // rightly rejected.
                pairs.push_back({same, 1e9f, 0.0f});  // a missed face counts as no match
                continue;
            }
            const float dist = FaceMatcher::distance(*d[i], *d[j], kind);
            pairs.push_back({same, dist, FaceMatcher::similarity(dist, cal)});
        }
    double wins = 0;
    long total = 0;
    int samePass = 0, diffPass = 0, sameCount = 0, diffCount = 0;
    std::vector<float> sameD, diffD;
    for (const Pair& a : pairs) {
        if (a.same) {
            ++sameCount;
            samePass += score(a.similarity) > 0.73;
            sameD.push_back(a.distance);
        } else {
            ++diffCount;
            diffPass += score(a.similarity) > 0.73;
            diffD.push_back(a.distance);
        }
    }
    // Compares each same-person pair with each different-person pair, a tie counting half. Same
    // distances 0.2 and 0.5 against different 0.4 and 0.5 give 2 + 0.5 wins of 4, or 62.5 %.
    for (const Pair& s : pairs) {
        if (!s.same) continue;
        for (const Pair& o : pairs) {
            if (o.same) continue;
            ++total;
            // Compared on distance so that saturated similarities do not tie.
            if (s.distance < o.distance)
                wins += 1;
            else if (s.distance == o.distance)
                wins += 0.5;
        }
    }
    // The binary searches, the median and the front and back values below all rely on this order.
    std::sort(sameD.begin(), sameD.end());
    std::sort(diffD.begin(), diffD.end());
    // The distance threshold with the fewest wrong decisions.
    float bestT = 0;
    int bestErrors = 1 << 30;
    // Trying only same-person distances is enough between them, since raising the cut further
    // admits no more same pairs, only different ones. With same 0.2, 0.5 and different 0.4, 0.5,
    // the cut 0.2 makes 1 error and 0.5 makes 2.
    for (float t : sameD) {
        const int errors =
            static_cast<int>(sameD.end() - std::upper_bound(sameD.begin(), sameD.end(), t)) +
            static_cast<int>(std::upper_bound(diffD.begin(), diffD.end(), t) - diffD.begin());
        // Strictly less, so the smallest of equally good cuts is kept.
        if (errors < bestErrors) {
            bestErrors = errors;
            bestT = t;
        }
    }
    // Needs sorted input; for an even count it takes the upper of the two middle values.
    auto median = [](const std::vector<float>& v) { return v.empty() ? 0.f : v[v.size() / 2]; };
    std::printf("%s descriptor: %zu photos, %d without a face found\n", label, photos.size(),
                missed);
    std::printf("  same-person pair ranked above different-person pair: %.2f %% of %ld\n",
                100.0 * wins / std::max<long>(1, total), total);
    std::printf("  pass (2-s)s > 0.73: same %d of %d, different %d of %d\n", samePass, sameCount,
                diffPass, diffCount);
    std::printf("  distance median same %.4f, different %.4f; same max %.4f, different min %.4f\n",
                median(sameD), median(diffD), sameD.empty() ? 0.f : sameD.back(),
                diffD.empty() ? 0.f : diffD.front());
    std::printf("  fewest errors at distance <= %.4f: %d wrong (calibrated decision %.4f)\n", bestT,
                bestErrors, cal.decision);
}

}  // namespace

int main(int argc, char** argv) {
    std::string facesDir = VIREOMIX_FACES_DIR;
    std::string modelsDir = VIREOMIX_MODELS_DIR;
    // Left empty unless given, so the matcher's own values can stand in later.
    std::optional<float> eyeY, eyeSpan, texEyeY, texEyeSpan;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--faces")
            facesDir = argv[i + 1];
        else if (a == "--models")
            modelsDir = argv[i + 1];
        else if (a == "--eye-y")
            eyeY = std::stof(argv[i + 1]);
        else if (a == "--eye-span")
            eyeSpan = std::stof(argv[i + 1]);
        else if (a == "--tex-eye-y")
            texEyeY = std::stof(argv[i + 1]);
        else if (a == "--tex-eye-span")
            texEyeSpan = std::stof(argv[i + 1]);
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }

    std::vector<Photo> photos;
    for (int person = 1; person <= 99; ++person) {
        const fs::path dir = fs::path(facesDir) / ("s" + std::to_string(person));
        if (!fs::is_directory(dir)) continue;
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
        // Directory iteration has no defined order. Sorting keeps runs repeatable, including which
        // two photos the timing uses.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            const cv::Mat grey = cv::imread(f, cv::IMREAD_GRAYSCALE);
            // imread returns an empty image for a file it cannot decode, so other files in the
            // folder are passed over.
            if (grey.empty()) continue;
            Photo p{person, f, {}};
            cv::cvtColor(grey, p.rgb, cv::COLOR_GRAY2RGB);
            photos.push_back(std::move(p));
        }
    }
    // The timing at the end takes photos[0] and photos[1], so two are the minimum.
    if (photos.size() < 2) {
        std::fprintf(stderr, "no photos in %s\n", facesDir.c_str());
        return 1;
    }

    FaceMatcher matcher(cascadeFolder(), modelsDir);
    if (!matcher.detectorReady()) {
        std::fprintf(stderr, "no cascades in %s\n", cascadeFolder().c_str());
        return 1;
    }
    // Starts from the matcher's current layouts so that fields without an option keep their
    // values. Must be set before measure() describes any photo.
    ChipLayout learned = matcher.learnedLayout();
    ChipLayout texture = matcher.textureLayout();
    learned.eyeY = eyeY.value_or(learned.eyeY);
    learned.eyeSpan = eyeSpan.value_or(learned.eyeSpan);
    texture.eyeY = texEyeY.value_or(texture.eyeY);
    texture.eyeSpan = texEyeSpan.value_or(texture.eyeSpan);
    matcher.setLayouts(learned, texture);
    if (matcher.learnedReady()) {
        measure(matcher, photos, DescriptorKind::Learned, "learned");
    } else {
        std::printf("learned descriptor not measured: %s\n", matcher.learnedProblem().c_str());
    }
    measure(matcher, photos, DescriptorKind::Texture, "texture");

    // One comparison of two 640 x 480 frames through the built library.
    if (!std::getenv("VELLORA_DIST_DIR")) {
        // With models in /x/dist/models this yields /x/dist. A trailing slash would yield
        // /x/dist/models instead, because parent_path only drops the empty last part.
        const std::string dist = fs::path(modelsDir).parent_path().string();
        setenv("VELLORA_DIST_DIR", dist.c_str(), 0);
    }
    vellora::testing::LoadedLibrary library("Vireomix");
    auto compare = library.symbol<decltype(ZELK_FaceCompare)>("ZELK_FaceCompare");
    // Different seeds keep the two backgrounds from being identical. The call takes no row stride;
    // these freshly allocated frames are continuous, 1920 bytes per row.
    const cv::Mat a = cameraFrame(photos[0].rgb, 1);
    const cv::Mat b = cameraFrame(photos[1].rgb, 2);
    float s = compare(a.data, a.cols, a.rows, b.data, b.cols, b.rows);  // loads the models
    constexpr int kRuns = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) s = compare(a.data, a.cols, a.rows, b.data, b.cols, b.rows);
    // Mean over the timed runs, leaving out the first call above.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        kRuns;
    std::printf("ZELK_FaceCompare, two 640x480 frames (%s vs %s): s = %.4f, score %.4f, %.1f ms\n",
                photos[0].path.c_str(), photos[1].path.c_str(), s, score(s), ms);
    return 0;
}
