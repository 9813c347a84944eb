// Recognition without a window, for scripts and tests: one text file per
// image, optionally one searchable PDF, messages on stderr.
#pragma once

#include "ocr_arguments.h"

namespace tessmar {

// 0 when every image was recognised and written, 1 otherwise (one message
// per failure on stderr).
int runHeadless(const Options& options);

}  // namespace tessmar
