// Sampling of the grey thumbnail from RGB888 and 32-bit frames.
#include "GreyThumbnail.h"

#include <algorithm>

namespace {

// Weighted grey of the sum of four samples: the weights add up to 256, four
// samples to 1024.
inline uint8_t greyOfFour(int r, int g, int b) {
    // The 512 is half of the divisor 1024, so the shift rounds instead of cutting off. Four white
    // samples sum to 1020 per channel: (256 * 1020 + 512) >> 10 is 255, so the result always fits
    // the byte.
    return uint8_t((77 * r + 150 * g + 29 * b + 512) >> 10);
}

// The two sample offsets inside a cell of the given step, along one axis.
struct CellTaps {
    int first, second;
};
CellTaps cellTaps(int step) {
    // Both offsets stay below step, so a tap never leaves its cell: step 10 gives 2 and 7. At step
    // 1 both are 0, and the four samples are the same pixel.
    return {step / 4, (3 * step) / 4};
}

GreyThumbnail sampleRgb888(const QImage& frame, int step) {
    GreyThumbnail out;
    out.width = frame.width() / step;
    // A frame lower than one cell gives height 0 and so an empty pixel vector, which isNull()
    // reports as a null thumbnail.
    out.height = frame.height() / step;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    const CellTaps taps = cellTaps(step);
    std::vector<int> columns(size_t(out.width) * 2);
    for (int x = 0; x < out.width; ++x) {
        // Byte offsets, worked out once and reused for every row. With step 10, cell 1 reads
        // pixels 12 and 17, at bytes 36 and 51.
        columns[size_t(2 * x)] = (x * step + taps.first) * 3;
        columns[size_t(2 * x + 1)] = (x * step + taps.second) * 3;
    }
    uint8_t* dst = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        const uchar* top = frame.constScanLine(y * step + taps.first);
        const uchar* bottom = frame.constScanLine(y * step + taps.second);
        for (int x = 0; x < out.width; ++x) {
            const int a = columns[size_t(2 * x)];
            const int b = columns[size_t(2 * x + 1)];
            const int r = top[a] + top[b] + bottom[a] + bottom[b];
            const int g = top[a + 1] + top[b + 1] + bottom[a + 1] + bottom[b + 1];
            const int bl = top[a + 2] + top[b + 2] + bottom[a + 2] + bottom[b + 2];
            *dst++ = greyOfFour(r, g, bl);
        }
    }
    return out;
}

GreyThumbnail sampleRgb32(const QImage& frame, int step) {
    GreyThumbnail out;
    out.width = frame.width() / step;
    out.height = frame.height() / step;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    const CellTaps taps = cellTaps(step);
    uint8_t* dst = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        // Reading whole QRgb values lets qRed, qGreen and qBlue pick the channels whatever the
        // byte order of the machine. Alpha is ignored, so premultiplied pixels count with their
        // colours as stored.
        const auto* top = reinterpret_cast<const QRgb*>(frame.constScanLine(y * step + taps.first));
        const auto* bottom =
            reinterpret_cast<const QRgb*>(frame.constScanLine(y * step + taps.second));
        for (int x = 0; x < out.width; ++x) {
            const int a = x * step + taps.first;
            const int b = x * step + taps.second;
            const QRgb p[4] = {top[a], top[b], bottom[a], bottom[b]};
            int r = 0, g = 0, bl = 0;
            for (const QRgb c : p) {
                r += qRed(c);
                g += qGreen(c);
                bl += qBlue(c);
            }
            *dst++ = greyOfFour(r, g, bl);
        }
    }
    return out;
}

}  // namespace

GreyThumbnail makeGreyThumbnail(const QImage& frame, int targetWidth) {
    if (frame.isNull()) return {};
    // The inner max prevents a division by zero for a target of 0 or less; the outer one keeps
    // frames narrower than the target at full size. The division rounds down, so the copy can be
    // wider than asked: 3264 / 320 gives step 10 and 326 columns, while a 639 pixel frame stays at
    // 639.
    const int step = std::max(1, frame.width() / std::max(1, targetWidth));
    switch (frame.format()) {
        case QImage::Format_RGB888:
            return sampleRgb888(frame, step);
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return sampleRgb32(frame, step);
        default:
            // The converted image is a temporary that lasts until the call returns; the thumbnail
            // owns its pixels and keeps no reference to it.
            return sampleRgb888(frame.convertToFormat(QImage::Format_RGB888), step);
    }
}
