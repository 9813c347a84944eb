// Status codes of the book library's exports and the failure the page geometry
// throws when a quad cannot give a usable page rectangle.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace zelk::book {

enum Status : int16_t {
    kOk = 1,
    kInvalidInput = -1,
    kNothingDetected = -2,
    kNullOutput = -3,
    kTouchesBorder = -7,
    kEmptyPage = -8,
    kTooShort = -9,
};

// Thrown by the page geometry for a quad whose page rectangle is degenerate,
// not representable, or larger than the frame's diagonal; reported as -2.
class UnusableGeometry : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zelk::book
