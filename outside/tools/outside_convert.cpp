// Command-line driver of the outside converters for manual checks and
// timings: outside-convert pdf|word OUTPUT IMAGE... (libraries are loaded
// from $VELLORA_DIST_DIR, as the tests load them). Prints the result, and on
// standard error the time of the conversion call alone, the library being
// loaded already as in the program.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "document_conversion.h"
#include "loaded_library.h"

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "pdf") != 0 && std::strcmp(argv[1], "word") != 0)) {
        std::fprintf(stderr, "usage: %s pdf|word OUTPUT IMAGE...\n", argv[0]);
        return 2;
    }
    try {
        const std::vector<const char*> images(argv + 3, argv + argc);
        const auto count = static_cast<int32_t>(images.size());
        int32_t result = 0;
        using Clock = std::chrono::steady_clock;
        Clock::time_point start;
        if (std::strcmp(argv[1], "pdf") == 0) {
            vellora::testing::LoadedLibrary library("Carvelle");
            auto* convert = library.symbol<decltype(ZELK_ConvertPDF)>("ZELK_ConvertPDF");
            start = Clock::now();
            result = convert(images.data(), count, 8.27, 11.69, argv[2]);
        } else {
            vellora::testing::LoadedLibrary library("Dumarin");
            auto* convert = library.symbol<decltype(ZELK_Dumarin)>("ZELK_Dumarin");
            start = Clock::now();
            result = convert(images.data(), count, 0, argv[2]);
        }
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        std::printf("%d\n", result);
        std::fprintf(stderr, "conversion call: %.3f s\n", elapsed.count());
        return result > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
