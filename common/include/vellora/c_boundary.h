// The one place where C++ meets the flat C interfaces: every export runs its
// body through guardedCall so that no exception (OpenCV's included) crosses
// the boundary; a throw becomes the export's documented failure code.
#pragma once

#include <exception>
#include <new>
#include <utility>

namespace vellora {

template <typename Result, typename Body>
Result guardedCall(Result failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return failure;
    }
}

template <typename Body>
void guardedCall(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

}  // namespace vellora

#if defined(_WIN32)
#define VELLORA_EXPORT __declspec(dllexport)
#else
#define VELLORA_EXPORT __attribute__((visibility("default")))
#endif
