// The zxing-cpp fallback reader: grey conversion, the two passes (as drawn,
// then inverted) and the translation of zxing's results into DecodedSymbol.
#include "SecondQrReader.h"

// text() gives UTF-8 (std::string) rather than UTF-16.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QDebug>

#include "CQRCodeProcess.h"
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

std::vector<DecodedSymbol> readPass(const QImage& grey, const ZXing::DecodeHints& hints) {
    std::vector<DecodedSymbol> symbols;
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, grey.bytesPerLine());
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        DecodedSymbol symbol;
        symbol.type = ZELK_QRCODE_TYPE_QR;
        symbol.data = codeBytes(result);
        const ZXing::PointI centre = ZXing::Center(result.position());
        symbol.x = centre.x;
        symbol.y = centre.y;
        symbol.reader = DecodedSymbol::Zxing;
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

}  // namespace

std::vector<DecodedSymbol> readQrCodesWithZxing(const QImage& image) {
    try {
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
        QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        if (grey.isNull()) return {};  // no memory for the copy

        // Harder search: turned by quarter turns and in downscaled copies
        // (which also helps with blur in large photos).
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::QRCode)
            .setTryHarder(true)
            .setTryRotate(true)
            .setTryDownscale(true);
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
    } catch (const std::exception& e) {
        qWarning() << "zxing failed:" << e.what();
    } catch (...) {
        qWarning() << "zxing failed";
    }
    return {};
}
