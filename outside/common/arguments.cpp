// Checks of the arguments both entry points share.
#include "arguments.h"

#include "conversion_failure.h"

namespace vellora::outside {

std::vector<std::string> requirePathList(const char* const* paths, int32_t count) {
    // Must come before the reserve below, where a negative count cast to size_t would become huge.
    if (paths == nullptr || count < 1) failWith(ZELK_CONVERT_BAD_ARGUMENT);
    std::vector<std::string> list;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (paths[i] == nullptr || paths[i][0] == '\0') failWith(ZELK_CONVERT_BAD_ARGUMENT);
        // The characters are copied, so the list stays valid after the caller frees its table. One
        // bad entry rejects the whole list.
        list.emplace_back(paths[i]);
    }
    return list;
}

std::string requireOutputPath(const char* outputPath) {
    if (outputPath == nullptr || outputPath[0] == '\0') failWith(ZELK_CONVERT_BAD_ARGUMENT);
    return outputPath;
}

}  // namespace vellora::outside
