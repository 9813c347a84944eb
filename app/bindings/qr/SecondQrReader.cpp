// The zxing-cpp reader: grey conversion, the passes (as drawn, inverted, one
// global threshold; for the thorough search also enlarged, sharpened and
// locally binarised) and the translation of zxing's results into
// DecodedSymbol.
#include "SecondQrReader.h"
#include "LogCategories.h"

// text() gives UTF-8 (std::string) rather than UTF-16.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QDebug>

#include <algorithm>
#include <cstdint>

#include "CQRCodeProcess.h"
#include "QrSymbolMerge.h"
#include "ZELK_QRCode.h"

namespace {

// The code's bytes as the program reads them (UTF-8). A QR code stores bytes
// without a character set in most cases; zxing's bytes() gives them
// unchanged, so UTF-8 text survives exactly. A code that names its character
// set (ECI), and bytes that are not UTF-8 (such as a Kanji segment), are
// taken in zxing's conversion to UTF-8 instead.
QByteArray codeBytes(const ZXing::Result& result) {
    if (result.hasECI()) return QByteArray::fromStdString(result.text());
    const ZXing::ByteArray& bytes = result.bytes();
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<int>(bytes.size()));
    // Valid UTF-8 (NUL bytes included) survives the round trip unchanged.
    if (QString::fromUtf8(raw.constData(), raw.size()).toUtf8() == raw) return raw;
    return QByteArray::fromStdString(result.text());
}

// One pass over a grey picture that is `scale` times the size of the
// caller's image; points and areas are given back in the caller's pixels.
std::vector<DecodedSymbol> readPass(const QImage& grey, const ZXing::DecodeHints& hints,
                                    int scale = 1) {
    std::vector<DecodedSymbol> symbols;
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, grey.bytesPerLine());
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        DecodedSymbol symbol;
        symbol.type = ZELK_QRCODE_TYPE_QR;
        symbol.data = codeBytes(result);
        const ZXing::PointI centre = ZXing::Center(result.position());
        symbol.x = centre.x / scale;
        symbol.y = centre.y / scale;
        int left = centre.x, top = centre.y, right = centre.x, bottom = centre.y;
        for (const ZXing::PointI& corner : result.position()) {
            left = std::min(left, corner.x);
            top = std::min(top, corner.y);
            right = std::max(right, corner.x);
            bottom = std::max(bottom, corner.y);
        }
        symbol.area =
            QRect(QPoint(left / scale, top / scale), QPoint(right / scale, bottom / scale));
        symbol.reader = DecodedSymbol::Zxing;
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

// Horizontal then vertical running mean over 2 * radius + 1 pixels (edges
// repeated), rounded to the nearest.
QImage boxMean(const QImage& grey, int radius) {
    const int w = grey.width(), h = grey.height(), span = 2 * radius + 1;
    std::vector<std::uint32_t> across(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* row = grey.constScanLine(y);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += row[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            across[std::size_t(y) * w + x] = std::uint32_t(sum);
            sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
        }
    }
    QImage mean(w, h, QImage::Format_Grayscale8);
    std::vector<int> sums(w, 0);
    for (int i = -radius; i <= radius; ++i) {
        const std::uint32_t* row = &across[std::size_t(std::clamp(i, 0, h - 1)) * w];
        for (int x = 0; x < w; ++x) sums[x] += int(row[x]);
    }
    const int whole = span * span;
    for (int y = 0; y < h; ++y) {
        uchar* out = mean.scanLine(y);
        const std::uint32_t* in = &across[std::size_t(std::min(y + radius + 1, h - 1)) * w];
        const std::uint32_t* leaving = &across[std::size_t(std::max(y - radius, 0)) * w];
        for (int x = 0; x < w; ++x) {
            out[x] = uchar((sums[x] + whole / 2) / whole);
            sums[x] += int(in[x]) - int(leaving[x]);
        }
    }
    return mean;
}

// Unsharp mask: twice the picture less its 5 x 5 mean, which steepens the
// module edges that blur and JPEG have softened.
QImage sharpened(const QImage& grey) {
    const QImage mean = boxMean(grey, 2);
    QImage out(grey.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* g = grey.constScanLine(y);
        const uchar* m = mean.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) o[x] = uchar(std::clamp(2 * g[x] - m[x], 0, 255));
    }
    return out;
}

// Black where a pixel is darker than the mean of its neighbourhood (a window
// of about a thirtieth of the shorter side) by more than a small margin, else
// white: faint codes and codes in shadow come out with full contrast.
QImage locallyBinarised(const QImage& grey) {
    const int radius = std::max(4, std::min(grey.width(), grey.height()) / 60);
    const QImage mean = boxMean(grey, radius);
    QImage out(grey.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* g = grey.constScanLine(y);
        const uchar* m = mean.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) o[x] = g[x] + 3 < m[x] ? 0 : 255;
    }
    return out;
}

std::vector<DecodedSymbol> firstFound(QImage grey, ZXing::DecodeHints hints) {
    std::vector<DecodedSymbol> symbols = readPass(grey, hints);
    if (!symbols.empty()) return symbols;
    // zxing reads dark modules on a light ground only; an inverted code
    // is read from the inverted picture.
    grey.invertPixels();
    symbols = readPass(grey, hints);
    if (!symbols.empty()) return symbols;
    // Faint print: one threshold for the whole picture, between its two
    // largest peaks, finds modules the local threshold takes for paper.
    grey.invertPixels();
    hints.setBinarizer(ZXing::Binarizer::GlobalHistogram);
    return readPass(grey, hints);
}

std::vector<DecodedSymbol> thorough(const QImage& grey, ZXing::DecodeHints hints) {
    std::vector<DecodedSymbol> symbols;
    const auto both = [&](QImage picture, ZXing::Binarizer binarizer, int scale) {
        hints.setBinarizer(binarizer);
        mergeSymbols(symbols, readPass(picture, hints, scale));
        picture.invertPixels();
        mergeSymbols(symbols, readPass(picture, hints, scale));
    };
    both(grey, ZXing::Binarizer::LocalAverage, 1);
    both(grey, ZXing::Binarizer::GlobalHistogram, 1);
    both(sharpened(grey), ZXing::Binarizer::LocalAverage, 1);
    both(locallyBinarised(grey), ZXing::Binarizer::BoolCast, 1);
    // Small modules: twice the size, smoothly interpolated.
    // (Smooth scaling may hand back another format.)
    both(grey.scaled(grey.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
             .convertToFormat(QImage::Format_Grayscale8),
         ZXing::Binarizer::LocalAverage, 2);
    return symbols;
}

}  // namespace

std::vector<DecodedSymbol> readQrCodesWithZxing(const QImage& image, ZxingSearch search) {
    try {
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        if (grey.isNull()) return {};  // no memory for the copy

        // Harder search: turned by quarter turns and in downscaled copies
        // (which also helps with blur in large photos).
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::QRCode)
            .setTryHarder(true)
            .setTryRotate(true)
            .setTryDownscale(true);
        return search == ZxingSearch::Thorough ? thorough(grey, hints) : firstFound(grey, hints);
    } catch (const std::exception& e) {
        qCWarning(lcQr) << "zxing failed:" << e.what();
    } catch (...) {
        qCWarning(lcQr) << "zxing failed";
    }
    return {};
}
