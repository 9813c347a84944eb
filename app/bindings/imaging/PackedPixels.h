// Conversion between the program's RGB888 images (rows padded to 4 bytes) and
// the processing libraries' packed R, G, B rows (stride width × 3).
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

// A block of packed pixels owned by malloc/free, so that a QImage can take it
// over without a copy.
struct PixelBlock {
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> data;
    size_t capacity = 0;  // bytes

    // Zero-filled block of the given size; empty (data null) when it cannot be had.
    static PixelBlock zeroed(size_t bytes);
    explicit operator bool() const { return data != nullptr; }
};

// Packed copy of an RGB888 image (any other format is converted first).
PixelBlock packRows(const QImage& image);

// Re-lays a packed width × height result in place so that every row is
// followed by zero padding up to a multiple of 4 bytes. The block must hold
// height × padded stride bytes. Returns the size of the padded image; rows
// that are already aligned are left as they are (width × height × 3).
size_t PadRows(uint8_t* data, int width, int height);
size_t paddedStride(int width);

// Pads the block's rows and hands it to a new RGB888 image that frees it.
QImage wrapPadded(PixelBlock block, int width, int height);

// The input as an RGB888 image (a null image stays null).
QImage asRgb888(const QImage& image);
