// zbar read directly, as the oracle of the library's tests.
#include "zbar_reference.h"

#include <zbar.h>

#include <opencv2/imgproc.hpp>

namespace zelk::qrcode::testing {

// Converts the frame to grey, scans it with zbar's default settings and copies type, data bytes
// and location points into plain structs in zbar's order, so the result outlives the scanner and
// image.
std::vector<ReferenceSymbol> referenceDecode(const cv::Mat& rgbFrame) {
    cv::Mat grey;
    cv::cvtColor(rgbFrame, grey, cv::COLOR_RGB2GRAY);
    zbar::ImageScanner scanner;
    // The image borrows grey's buffer; at one byte a pixel, total() is also its length in bytes.
    zbar::Image image(static_cast<unsigned>(grey.cols), static_cast<unsigned>(grey.rows), "Y800",
                      grey.data, grey.total());
    scanner.scan(image);
    std::vector<ReferenceSymbol> symbols;
    for (auto it = image.symbol_begin(); it != image.symbol_end(); ++it) {
        ReferenceSymbol symbol;
        symbol.type = it->get_type();
        const std::string data = it->get_data();
        symbol.data.assign(data.begin(), data.end());
        for (int i = 0; i < it->get_location_size(); ++i) {
            symbol.location.emplace_back(it->get_location_x(i), it->get_location_y(i));
        }
        symbols.push_back(std::move(symbol));
    }
    image.set_data(nullptr, 0);
    return symbols;
}

}  // namespace zelk::qrcode::testing
