// Vireomix through the built library: argument checks of both exports, no
// face found in pictures without one, same-person pairs scoring above
// different-person pairs (photos alone and inside 640 x 480 camera frames),
// the face boxes of a frame, and the fallback when the learned descriptor's
// files are missing or broken.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "conversion_fixtures.h"
#include "face_comparison.h"
#include "loaded_library.h"

namespace vellora::testing {
namespace {

cv::Mat photo(const std::string& name) {
    const cv::Mat grey =
        cv::imread(std::string(VIREOMIX_TEST_DATA) + "/" + name, cv::IMREAD_GRAYSCALE);
    EXPECT_FALSE(grey.empty()) << name;
    cv::Mat rgb;
    cv::cvtColor(grey, rgb, cv::COLOR_GRAY2RGB);
    return rgb;
}

// A 640 x 480 camera frame of blurred noise with the photos, doubled in size,
// side by side in the middle.
cv::Mat frameWith(const std::vector<cv::Mat>& photos) {
    cv::Mat frame(480, 640, CV_8UC3);
    cv::RNG rng(7);
    rng.fill(frame, cv::RNG::UNIFORM, 90, 140);
    cv::GaussianBlur(frame, frame, cv::Size(7, 7), 2);
    int x = 320 - static_cast<int>(photos.size()) * 100;
    for (const cv::Mat& p : photos) {
        cv::Mat big;
        cv::resize(p, big, cv::Size(), 2.0, 2.0, cv::INTER_CUBIC);
        big.copyTo(frame(cv::Rect(x + 8, (480 - big.rows) / 2, big.cols, big.rows)));
        x += 200;
    }
    return frame;
}

// A 2048 x 1536 document-camera frame: a light card with the photo, one and
// a half times its size, as the portrait (the face about a 12th of the
// frame's shorter side: found only by the search for small faces).
cv::Mat documentFrame(const cv::Mat& portrait) {
    cv::Mat frame(1536, 2048, CV_8UC3, cv::Scalar(60, 60, 60));
    cv::rectangle(frame, cv::Rect(1000, 600, 600, 380), cv::Scalar(225, 220, 210), cv::FILLED);
    cv::Mat scaled;
    cv::resize(portrait, scaled, cv::Size(), 1.5, 1.5, cv::INTER_CUBIC);
    scaled.copyTo(frame(cv::Rect(1040, 650, scaled.cols, scaled.rows)));
    return frame;
}

struct Vireomix {
    LoadedLibrary library{"Vireomix"};
    decltype(&ZELK_FaceCompare) compare =
        library.symbol<decltype(ZELK_FaceCompare)>("ZELK_FaceCompare");
    decltype(&ZELK_GetFaces) getFaces = library.symbol<decltype(ZELK_GetFaces)>("ZELK_GetFaces");

    float operator()(const cv::Mat& a, const cv::Mat& b) const {
        return compare(a.data, a.cols, a.rows, b.data, b.cols, b.rows);
    }
};

double programScore(float s) {
    return (2.0 - s) * s;
}

TEST(VireomixArguments, BadImagesAreRefusedByBothExports) {
    Vireomix lib;
    const cv::Mat face = photo("s1_1.pgm");
    const unsigned char* px = face.data;
    struct Case {
        const char* what;
        const unsigned char* data;
        int32_t width, height;
    };
    const Case cases[] = {
        {"null pixels", nullptr, 92, 112},
        {"zero width", px, 0, 112},
        {"zero height", px, 92, 0},
        {"negative width", px, -92, 112},
        {"negative height", px, 92, -1},
        {"side too long", px, VIREOMIX_MAX_SIDE + 1, 1},
        {"too many pixels", px, VIREOMIX_MAX_SIDE, VIREOMIX_MAX_SIDE},
    };
    int32_t boxes[8];
    for (const Case& c : cases) {
        EXPECT_EQ(lib.compare(c.data, c.width, c.height, px, face.cols, face.rows),
                  VIREOMIX_BAD_ARGUMENT)
            << c.what << " (first)";
        EXPECT_EQ(lib.compare(px, face.cols, face.rows, c.data, c.width, c.height),
                  VIREOMIX_BAD_ARGUMENT)
            << c.what << " (second)";
        EXPECT_EQ(lib.getFaces(c.data, c.width, c.height, boxes, 2), VIREOMIX_BAD_ARGUMENT)
            << c.what;
    }
    EXPECT_EQ(lib.getFaces(px, face.cols, face.rows, boxes, -1), VIREOMIX_BAD_ARGUMENT);
    EXPECT_EQ(lib.getFaces(px, face.cols, face.rows, nullptr, 1), VIREOMIX_BAD_ARGUMENT);
    // Counting only: no boxes needed.
    EXPECT_EQ(lib.getFaces(px, face.cols, face.rows, nullptr, 0), 1);
}

TEST(VireomixFaces, PicturesWithoutAFaceGiveNoComparison) {
    Vireomix lib;
    const cv::Mat face = photo("s1_1.pgm");
    const cv::Mat noise = [] {
        cv::Mat m(480, 640, CV_8UC3);
        cv::RNG(3).fill(m, cv::RNG::UNIFORM, 0, 256);
        return m;
    }();
    const cv::Mat flat(480, 640, CV_8UC3, cv::Scalar(128, 128, 128));
    const cv::Mat tiny(10, 12, CV_8UC3, cv::Scalar(200, 180, 160));
    const cv::Mat onePixel(1, 1, CV_8UC3, cv::Scalar(0, 0, 0));
    for (const cv::Mat* empty : {&noise, &flat, &tiny, &onePixel}) {
        EXPECT_EQ(lib(*empty, face), VIREOMIX_NO_FACE_FIRST) << empty->cols << "x" << empty->rows;
        EXPECT_EQ(lib(face, *empty), VIREOMIX_NO_FACE_SECOND) << empty->cols << "x" << empty->rows;
        EXPECT_EQ(lib.getFaces(empty->data, empty->cols, empty->rows, nullptr, 0), 0);
    }
}

TEST(VireomixFaces, SamePersonScoresAboveDifferentPeople) {
    Vireomix lib;
    const cv::Mat a1 = photo("s1_1.pgm"), a2 = photo("s1_2.pgm");
    const cv::Mat b1 = photo("s2_1.pgm"), b2 = photo("s2_2.pgm");
    // The learned descriptor is installed beside the library: no fallback.
    ::testing::internal::CaptureStderr();
    const float sameA = lib(a1, a2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("texture descriptor"),
              std::string::npos);
    const float sameB = lib(b1, b2);
    const float different[] = {lib(a1, b1), lib(a1, b2), lib(a2, b1), lib(a2, b2)};
    for (float d : different) {
        ASSERT_GT(d, 0.0f);
        EXPECT_GT(sameA, d);
        EXPECT_GT(sameB, d);
        EXPECT_LE(programScore(d), 0.73);
    }
    EXPECT_GT(programScore(sameA), 0.73);
    EXPECT_GT(programScore(sameB), 0.73);
    EXPECT_LE(sameA, 1.0f);
    // Symmetric, and a picture matches itself best.
    EXPECT_FLOAT_EQ(lib(a2, a1), sameA);
    EXPECT_GE(lib(a1, a1), sameA);
}

TEST(VireomixFaces, CameraFramesCompareLikeThePhotosInThem) {
    Vireomix lib;
    const cv::Mat a1 = photo("s1_1.pgm"), a2 = photo("s1_2.pgm"), b1 = photo("s2_1.pgm");
    const float same = lib(frameWith({a1}), frameWith({a2}));
    const float different = lib(frameWith({a1}), frameWith({b1}));
    EXPECT_GT(same, different);
    EXPECT_GT(different, 0.0f);
    EXPECT_GT(programScore(same), 0.73);

    // The portrait small on a card under the document camera.
    const float sameCard = lib(frameWith({a1}), documentFrame(a2));
    const float differentCard = lib(frameWith({a1}), documentFrame(b1));
    EXPECT_GT(sameCard, differentCard);
    EXPECT_GT(differentCard, 0.0f);
}

TEST(VireomixFaces, GetFacesReportsEveryFaceLargestFirst) {
    Vireomix lib;
    cv::Mat small;
    cv::resize(photo("s2_1.pgm"), small, cv::Size(), 0.75, 0.75, cv::INTER_AREA);
    const cv::Mat frame = frameWith({photo("s1_1.pgm"), small});
    int32_t boxes[3 * 4];
    std::fill(std::begin(boxes), std::end(boxes), -7);
    ASSERT_EQ(lib.getFaces(frame.data, frame.cols, frame.rows, boxes, 3), 2);
    const cv::Rect first(boxes[0], boxes[1], boxes[2], boxes[3]);
    const cv::Rect second(boxes[4], boxes[5], boxes[6], boxes[7]);
    EXPECT_GE(first.area(), second.area());
    for (const cv::Rect& box : {first, second}) EXPECT_EQ(box & cv::Rect(0, 0, 640, 480), box);
    // The first photo is on the left half, the second on the right.
    EXPECT_LT(first.x + first.width / 2, 320);
    EXPECT_GT(second.x + second.width / 2, 320);
    EXPECT_EQ(boxes[8], -7);  // nothing written past the faces found

    // Fewer places than faces: the count is still all faces, one box written.
    std::fill(std::begin(boxes), std::end(boxes), -7);
    EXPECT_EQ(lib.getFaces(frame.data, frame.cols, frame.rows, boxes, 1), 2);
    EXPECT_EQ(cv::Rect(boxes[0], boxes[1], boxes[2], boxes[3]), first);
    EXPECT_EQ(boxes[4], -7);
}

// The library stays loaded once used, so each fallback check runs in a
// fresh process (death-test child re-running this test alone) that prints
// what it saw; the parent matches that text.
void compareWithModelsIn(const std::string& dir) {
    setenv("VIREOMIX_MODEL_DIR", dir.c_str(), 1);
    const cv::Mat a1 = photo("s1_1.pgm"), a2 = photo("s1_2.pgm"), b1 = photo("s2_1.pgm");
    ::testing::internal::CaptureStderr();
    Vireomix lib;
    const float same = lib(a1, a2);
    const float different = lib(a1, b1);
    lib(a2, b1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    int messages = 0;
    for (std::size_t at = err.find("texture descriptor"); at != std::string::npos;
         at = err.find("texture descriptor", at + 1))
        ++messages;
    std::fprintf(stderr, "fallback messages: %d; ranking %s\n", messages,
                 same > different && different > 0 ? "right" : "wrong");
    std::exit(0);
}

TEST(VireomixFallback, MissingOrBrokenModelFallsBackToTheTextureDescriptor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    struct Case {
        const char* what;
        const char* manifest;  // nullptr: no files at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not JSON", "this is not a manifest"},
        {"weights file missing",
         R"([{"paths":["absent.bin"],"weights":[{"name":"fc","shape":[256,128],"dtype":"float32"}]}])"},
        {"tensor lacking", R"([{"paths":[],"weights":[]}])"},
    };
    for (const Case& c : cases) {
        const std::string dir = folder.file(std::string("models-") + std::to_string(&c - cases));
        std::filesystem::create_directories(dir);
        if (c.manifest)
            std::ofstream(dir + "/face_recognition_model-weights_manifest.json") << c.manifest;
        // Said once per load, not once per call; the texture descriptor
        // still ranks the same person first.
        EXPECT_EXIT(compareWithModelsIn(dir), ::testing::ExitedWithCode(0),
                    "fallback messages: 1; ranking right")
            << c.what;
    }
}

void compareWithCascadesIn(const std::string& dir) {
    setenv("VIREOMIX_CASCADE_DIR", dir.c_str(), 1);
    Vireomix lib;
    const cv::Mat face = photo("s1_1.pgm");
    const bool notReady =
        lib(face, face) == VIREOMIX_NOT_READY &&
        lib.getFaces(face.data, face.cols, face.rows, nullptr, 0) == VIREOMIX_NOT_READY;
    std::fprintf(stderr, "not ready: %s\n", notReady ? "yes" : "no");
    std::exit(0);
}

TEST(VireomixFallback, MissingCascadesMeanNotReady) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    EXPECT_EXIT(compareWithCascadesIn(folder.path()), ::testing::ExitedWithCode(0),
                "not ready: yes");
}

}  // namespace
}  // namespace vellora::testing
