// The exported entry point of Carvelle: argument checks and the boundary.
#include "arguments.h"
#include "conversion_failure.h"
#include "document_conversion.h"
#include "pdf_conversion.h"

// Turns the C arguments into C++ strings before the conversion starts, the path list first and the
// output path second, and returns the page count; the page sides go through as given, because
// convertImagesToPdf rejects bad ones itself.
extern "C" VELLORA_EXPORT int32_t ZELK_ConvertPDF(const char* const* paths, int32_t count,
                                                  double pageWidthInches, double pageHeightInches,
                                                  const char* outputPath) {
    using namespace vellora::outside;
    return convertAtBoundary([&] {
        const std::vector<std::string> list = requirePathList(paths, count);
        const std::string output = requireOutputPath(outputPath);
        return convertImagesToPdf(list, pageWidthInches, pageHeightInches, output);
    });
}
