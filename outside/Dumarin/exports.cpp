// The exported entry point of Dumarin: argument checks and the boundary.
#include "arguments.h"
#include "conversion_failure.h"
#include "document_conversion.h"
#include "word_conversion.h"

// Turns the raw path table and output path into owned strings, accepts no options value but 0, and
// passes both on to convertImagesToWord, which returns the picture count; everything runs inside
// convertAtBoundary.
extern "C" VELLORA_EXPORT int32_t ZELK_Dumarin(const char* const* paths, int32_t count,
                                               int32_t options, const char* outputPath) {
    using namespace vellora::outside;
    return convertAtBoundary([&] {
        const std::vector<std::string> list = requirePathList(paths, count);
        const std::string output = requireOutputPath(outputPath);
        if (options != 0) failWith(ZELK_CONVERT_BAD_ARGUMENT);
        return convertImagesToWord(list, output);
    });
}
