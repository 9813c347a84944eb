// The Word conversion behind ZELK_Dumarin: checks, probing, the package with
// one picture per page, atomic output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellora::outside {

// Writes the package and returns the number of pages; throws ConversionFailure.
int32_t convertImagesToWord(const std::vector<std::string>& paths, const std::string& outputPath);

}  // namespace vellora::outside
