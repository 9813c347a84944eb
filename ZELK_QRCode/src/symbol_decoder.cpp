// Frame -> grey -> zbar scan -> QrSymbol records.
#include "symbol_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "zbar_handles.h"

namespace zelk::qrcode {
namespace {

constexpr std::int32_t kMaxSymbols = ZELK_QRCODE_MAX_SYMBOLS;
constexpr unsigned kTextCapacity = ZELK_QRCODE_TEXT_CAPACITY;

// Record i carries location point i of symbol i (not point 0): the program
// relies on that numbering, odd as it is. zbar answers -1 for a missing point.
void fillRecord(QrSymbol& record, const zbar::zbar_symbol_t* symbol, unsigned position) {
    const unsigned length = zbar::zbar_symbol_get_data_length(symbol);
    const char* data = zbar::zbar_symbol_get_data(symbol);
    record.symbolType = static_cast<std::int32_t>(zbar::zbar_symbol_get_type(symbol));
    record.textLength = static_cast<std::int32_t>(std::min<unsigned>(length, INT32_MAX));
    record.x = zbar::zbar_symbol_get_loc_x(symbol, position);
    record.y = zbar::zbar_symbol_get_loc_y(symbol, position);
    // Bytes as zbar gives them (they may contain zeros), never more than the field.
    if (data != nullptr) {
        std::memcpy(record.text, data, std::min(length, kTextCapacity));
    }
}

}  // namespace

bool frameSizeSupported(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return false;
    // Compared as pixels so that the product cannot overflow 64 bits.
    return static_cast<std::int64_t>(width) * height <= kMaxFrameBytes / 3;
}

std::int32_t decodeSymbols(const unsigned char* rgb, std::int32_t width, std::int32_t height,
                           QrSymbol* out, std::int32_t max) {
    ScannerHandle scanner(zbar::zbar_image_scanner_create());
    if (!scanner) throw std::bad_alloc();

    // A view of the caller's pixels; the grey image is ours. cvtColor's RGB
    // weights are the ITU-R BT.601 ones (0.299, 0.587, 0.114) in fixed point.
    const cv::Mat frame(height, width, CV_8UC3, const_cast<unsigned char*>(rgb),
                        static_cast<size_t>(width) * 3);
    cv::Mat grey;
    cv::cvtColor(frame, grey, cv::COLOR_RGB2GRAY);

    ImageHandle image(zbar::zbar_image_create());
    if (!image) throw std::bad_alloc();
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(grey.cols),
                              static_cast<unsigned>(grey.rows));
    zbar::zbar_image_set_data(image.get(), grey.data, grey.total(), nullptr);
    zbar::zbar_scan_image(scanner.get(), image.get());

    const zbar::zbar_symbol_set_t* symbols = zbar::zbar_image_get_symbols(image.get());
    const zbar::zbar_symbol_t* symbol =
        symbols != nullptr ? zbar::zbar_symbol_set_first_symbol(symbols) : nullptr;
    if (symbol == nullptr) return 0;

    // The result table lives for this call only, so loaded copies and threads
    // never share it; value-initialised, i.e. zero-filled.
    const std::int32_t limit = std::clamp(max, 0, kMaxSymbols);
    std::vector<QrSymbol> table(static_cast<size_t>(limit));
    std::int32_t count = 0;
    for (; symbol != nullptr; symbol = zbar::zbar_symbol_next(symbol)) {
        if (count < limit)
            fillRecord(table[static_cast<size_t>(count)], symbol, static_cast<unsigned>(count));
        if (count < INT32_MAX) ++count;
    }

    std::copy_n(table.begin(), std::min(count, limit), out);
    return count;
}

}  // namespace zelk::qrcode
