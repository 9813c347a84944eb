// Checks of the arguments both entry points share: the path table and the
// output path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellora::outside {

// The `count` paths of the table; throws ConversionFailure(bad argument) for a
// null table, a count below 1, or a null or empty entry.
std::vector<std::string> requirePathList(const char* const* paths, int32_t count);

// The output path; throws ConversionFailure(bad argument) when null or empty.
std::string requireOutputPath(const char* outputPath);

}  // namespace vellora::outside
