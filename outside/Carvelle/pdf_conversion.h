// The PDF conversion behind ZELK_ConvertPDF: checks, probing, one page per
// image, atomic output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellora::outside {

// Writes the PDF and returns the number of pages; throws ConversionFailure.
int32_t convertImagesToPdf(const std::vector<std::string>& paths, double pageWidthInches,
                           double pageHeightInches, const std::string& outputPath);

}  // namespace vellora::outside
