// Owning handles for zbar's scanner and image, so every path out of a decode
// (early return or exception) releases them.
#pragma once

#include <zbar.h>

#include <memory>

namespace zelk::qrcode {

struct ScannerRelease {
    void operator()(zbar::zbar_image_scanner_t* scanner) const {
        zbar::zbar_image_scanner_destroy(scanner);
    }
};

// The image only borrows its pixels: they are detached before the image is
// destroyed, so zbar never frees or keeps memory it does not own.
struct ImageRelease {
    void operator()(zbar::zbar_image_t* image) const {
        zbar::zbar_image_set_data(image, nullptr, 0, nullptr);
        zbar::zbar_image_destroy(image);
    }
};

using ScannerHandle = std::unique_ptr<zbar::zbar_image_scanner_t, ScannerRelease>;
using ImageHandle = std::unique_ptr<zbar::zbar_image_t, ImageRelease>;

}  // namespace zelk::qrcode
