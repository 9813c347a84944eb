// The four process-wide threshold settings. Relaxed atomics: a writer racing
// a reader gives the reader the old or the new value, never a torn one.
#include "threshold_settings.h"

#include <atomic>

namespace vellora::imgproc {

namespace {

constexpr std::array<std::int32_t, 4> kReplacement{37, 37, 37, 60};

std::array<std::atomic<std::int32_t>, 4> gSettings{47, 37, 37, 60};

}  // namespace

void setThresholdSettings(std::int32_t first, std::int32_t second, std::int32_t third,
                          std::int32_t fourth) {
    const std::array<std::int32_t, 4> values{first, second, third, fourth};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool inRange = values[i] >= 0 && values[i] <= 255;
        gSettings[i].store(inRange ? values[i] : kReplacement[i], std::memory_order_relaxed);
    }
}

std::array<std::int32_t, 4> thresholdSettings() {
    std::array<std::int32_t, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = gSettings[i].load(std::memory_order_relaxed);
    }
    return values;
}

std::int32_t pageMaskThreshold() {
    return gSettings[3].load(std::memory_order_relaxed);
}

}  // namespace vellora::imgproc
