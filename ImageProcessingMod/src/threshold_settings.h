// The four process-wide threshold settings of the library (one set per loaded
// copy); only the fourth is read, by the legacy page flattening.
#pragma once

#include <array>
#include <cstdint>

namespace vellora::imgproc {

// Stores the four values; one outside 0..255 is replaced by its default
// replacement (37, 37, 37, 60).
void setThresholdSettings(std::int32_t first, std::int32_t second, std::int32_t third,
                          std::int32_t fourth);

// The four stored values (47, 37, 37, 60 until first set).
std::array<std::int32_t, 4> thresholdSettings();

// The fourth value: the page-mask level of the legacy page flattening.
std::int32_t pageMaskThreshold();

}  // namespace vellora::imgproc
