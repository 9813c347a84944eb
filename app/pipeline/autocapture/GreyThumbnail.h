// A small grey copy of a camera frame, sampled straight from the frame's
// pixels: what the stillness watcher compares.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

struct GreyThumbnail {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width × height grey values, rows packed

    bool isNull() const { return pixels.empty(); }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The frame cut into square cells of step × step pixels, step = frame width /
// targetWidth (at least 1), so the copy is about targetWidth pixels wide;
// a rest of the frame narrower than a cell is left out. Each cell becomes
// the mean of four samples at a quarter and three quarters of its width and
// height, in grey (77 R + 150 G + 29 B) / 256, rounded. Reading four pixels a
// cell instead of converting the whole frame keeps the cost at a few hundred
// thousand reads whatever the camera's resolution; the four spread samples
// halve the sensor noise and tame the aliasing of fine print.
// RGB888, RGB32, ARGB32 and ARGB32_Premultiplied are read directly; other
// formats are converted first (slow). A null frame gives a null copy.
GreyThumbnail makeGreyThumbnail(const QImage& frame, int targetWidth = 320);
