// A libzip archive source that writes the archive into an AtomicFile, so the
// package is created under a temporary name and renamed like every output.
#pragma once

#include <zip.h>

#include "atomic_file.h"

namespace vellora::outside {

struct ZipOutput {
    explicit ZipOutput(AtomicFile& file) : file(file) { zip_error_init(&error); }
    ~ZipOutput() { zip_error_fini(&error); }
    ZipOutput(const ZipOutput&) = delete;
    ZipOutput& operator=(const ZipOutput&) = delete;

    AtomicFile& file;
    zip_error_t error;
};

// A writable source for zip_open_from_source(..., ZIP_CREATE | ZIP_TRUNCATE):
// it reports no existing archive and sends every write to output.file. The
// ZipOutput must outlive the source.
zip_source_t* createZipOutputSource(ZipOutput& output);

}  // namespace vellora::outside
