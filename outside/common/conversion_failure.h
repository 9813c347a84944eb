// The failure type the converters throw internally and the helper that turns
// it, or any other exception, into a result code at the C boundary.
#pragma once

#include <cstdint>
#include <exception>

#include "document_conversion.h"
#include "vellora/c_boundary.h"

namespace vellora::outside {

class ConversionFailure : public std::exception {
public:
    explicit ConversionFailure(int32_t code) : code_(code) {}
    int32_t code() const noexcept { return code_; }
    const char* what() const noexcept override { return "conversion failed"; }

private:
    int32_t code_;
};

[[noreturn]] inline void failWith(int32_t code) {
    throw ConversionFailure(code);
}

// Runs a conversion body at the boundary: its ConversionFailure becomes the
// code it carries; anything else (std::bad_alloc, a library throwing) counts
// as a failure to produce the output.
template <typename Body>
int32_t convertAtBoundary(Body&& body) noexcept {
    return guardedCall<int32_t>(ZELK_CONVERT_WRITE_FAILED, [&]() -> int32_t {
        try {
            return body();
        } catch (const ConversionFailure& failure) {
            return failure.code();
        }
    });
}

}  // namespace vellora::outside
