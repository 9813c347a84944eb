// Packing, padding and wrapping of pixel blocks.
#include "PackedPixels.h"

#include <cstdlib>
#include <cstring>

// Requests at least one byte, so a zero-size block still has a non-null pointer with capacity 0; a
// null pointer therefore means only that the allocation failed.
PixelBlock PixelBlock::zeroed(size_t bytes) {
    PixelBlock block;
    block.data.reset(static_cast<uint8_t*>(std::calloc(bytes > 0 ? bytes : 1, 1)));
    block.capacity = block.data ? bytes : 0;
    return block;
}

QImage asRgb888(const QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_RGB888) return image;
    return image.convertToFormat(QImage::Format_RGB888);
}

// Rounds the row up to a multiple of 4: width 5 gives 15 bytes and a stride of 16, while width 4
// gives 12 and stays 12.
size_t paddedStride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
}

PixelBlock packRows(const QImage& source) {
    const QImage image = asRgb888(source);
    if (image.isNull()) return {};
    const size_t row = static_cast<size_t>(image.width()) * 3;
    PixelBlock block = PixelBlock::zeroed(row * static_cast<size_t>(image.height()));
    if (!block) return {};
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(block.data.get() + row * y, image.constScanLine(y), row);
    }
    return block;
}

size_t PadRows(uint8_t* data, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 3;
    const size_t stride = paddedStride(width);
    if (stride == row) return row * static_cast<size_t>(height);
    // From the last row backwards, so no row is overwritten before it moved.
    for (int y = height - 1; y >= 0; --y) {
        // Source and target can overlap, as row y moves by only y × (stride - row) bytes, so
        // memcpy would not do here.
        std::memmove(data + stride * y, data + row * y, row);
        std::memset(data + stride * y + row, 0, stride - row);
    }
    return stride * static_cast<size_t>(height);
}

QImage wrapPadded(PixelBlock block, int width, int height) {
    if (!block || width <= 0 || height <= 0) return {};
    const size_t stride = paddedStride(width);
    if (block.capacity < stride * static_cast<size_t>(height)) {
        // Grow to the padded size first; the packed rows stay at the front.
        auto* grown = static_cast<uint8_t*>(std::realloc(block.data.get(), stride * height));
        if (grown == nullptr) return {};
        // After a successful realloc the old pointer is no longer valid, so it is dropped without
        // being freed. Had realloc failed, the block would still own the old memory and free it on
        // return.
        block.data.release();
        block.data.reset(grown);
        block.capacity = stride * height;
    }
    PadRows(block.data.get(), width, height);
    uint8_t* pixels = block.data.release();
    // The image borrows the buffer and calls the cleanup function once its last copy is gone.
    return QImage(
        pixels, width, height, static_cast<int>(stride), QImage::Format_RGB888,
        [](void* p) { std::free(p); }, pixels);
}
