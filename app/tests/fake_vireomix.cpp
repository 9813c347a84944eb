// Stand-in face library with scores the test chooses: call k of
// ZELK_FaceCompare (counted from the load) returns entry k of the
// comma-separated list in FAKE_FACE_SCORES, the last entry once the list is
// used up, and 0 without a list. When FAKE_FACE_LOG names a file, every call
// appends "width1 height1 width2 height2 first-byte1 first-byte2" to it.
// FAKE_FACE_DELAY_MS makes every call take that long.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#pragma GCC visibility push(default)
#include "face_comparison.h"
#pragma GCC visibility pop

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int calls = 0;

float scoreOfCall(int call) {
    const char* list = std::getenv("FAKE_FACE_SCORES");
    if (list == nullptr || *list == '\0') return 0.0f;
    float score = 0.0f;
    const char* p = list;
    for (int k = 0; k <= call && *p != '\0'; ++k) {
        char* end = nullptr;
        score = std::strtof(p, &end);
        if (end == p) break;
        p = *end == ',' ? end + 1 : end;
    }
    return score;
}

}  // namespace

FAKE_EXPORT float ZELK_FaceCompare(const unsigned char* data1, int32_t width1, int32_t height1,
                                   const unsigned char* data2, int32_t width2, int32_t height2) {
    if (const char* log = std::getenv("FAKE_FACE_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%d %d %d %d %d %d\n", width1, height1, width2, height2,
                         data1 ? data1[0] : -1, data2 ? data2[0] : -1);
            std::fclose(f);
        }
    }
    if (const char* delay = std::getenv("FAKE_FACE_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    return scoreOfCall(calls++);
}

FAKE_EXPORT int32_t ZELK_GetFaces(const unsigned char*, int32_t, int32_t, int32_t*, int32_t) {
    return 0;
}
