// The libzip source writing into an AtomicFile.
#include "zip_output.h"

#include <cerrno>
#include <cstdio>

namespace vellora::outside {
namespace {

zip_int64_t fail(ZipOutput& out, int zipError) {
    zip_error_set(&out.error, zipError, out.file.lastError());
    return -1;
}

// Called from C inside libzip: nothing here throws.
zip_int64_t zipOutputCallback(void* state, void* data, zip_uint64_t length,
                              zip_source_cmd_t command) {
    auto& out = *static_cast<ZipOutput*>(state);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT:
            // "No such archive yet": libzip starts a new one.
            zip_error_set(&out.error, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&out.error, data, length);
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:  // the AtomicFile discards what it holds
        case ZIP_SOURCE_REMOVE:
            return 0;
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_SEEK:
        case ZIP_SOURCE_TELL:
            // Nothing of a new archive is ever read back.
            zip_error_set(&out.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        case ZIP_SOURCE_WRITE:
            return out.file.write(data, length) ? static_cast<zip_int64_t>(length)
                                                : fail(out, ZIP_ER_WRITE);
        case ZIP_SOURCE_SEEK_WRITE: {
            auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &out.error);
            if (args == nullptr) return -1;
            return out.file.seek(args->offset, args->whence) ? 0 : fail(out, ZIP_ER_SEEK);
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const int64_t position = out.file.tell();
            return position >= 0 ? position : fail(out, ZIP_ER_TELL);
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            // The rename happens later, in AtomicFile::commit.
            return out.file.failed() ? fail(out, ZIP_ER_WRITE) : 0;
        default:
            zip_error_set(&out.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

}  // namespace

zip_source_t* createZipOutputSource(ZipOutput& output) {
    return zip_source_function_create(&zipOutputCallback, &output, &output.error);
}

}  // namespace vellora::outside
