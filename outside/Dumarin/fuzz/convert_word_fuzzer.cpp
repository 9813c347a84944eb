// libFuzzer target for the Word converter's input: the bytes are one picture
// file. Any bytes give a one-page document or an error code, never a crash,
// and no document is left behind on failure.
#include "conversion_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vellora::outside::fuzzing;
    const ConversionFiles& files = conversionFiles(".docx");
    if (!writePicture(files, data, size)) std::abort();
    const char* paths[] = {files.picture.c_str()};
    checkResult(files, ZELK_Dumarin(paths, 1, 0, files.document.c_str()));
    return 0;
}
