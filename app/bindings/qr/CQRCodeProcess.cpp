// CQRCodeProcess: loading and decoding.
#include "CQRCodeProcess.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <cstring>

#include "LibrarySymbol.h"
#include "LogCategories.h"
#include "PackedPixels.h"
#include "QrSymbolMerge.h"
#include "SecondQrReader.h"
#include "vellora/library_name.h"

int CQRCodeProcess::Load(const QString& programDirArg) {
    const QString dir =
        programDirArg.isEmpty() ? QCoreApplication::applicationDirPath() : programDirArg;
    const QString name = QString::fromStdString(vellora::libraryFileName("ZELK_QRCode"));
    library_.setFileName(dir + QLatin1Char('/') + name);
    if (!library_.load()) {
        qCDebug(lcQr) << (QStringLiteral("Can not load ") + name + QStringLiteral("!\n\r"));
        return -1;
    }
    // On failure decode_ is null, which DecodeWithZbar checks, so decoding then yields an empty
    // list.
    if (!ResolveSymbol(library_, "ZELK_QRCode_Decoding", decode_, lcQr())) return -1;
    return 1;
}

QStringList CQRCodeProcess::Decode(const QImage& image) {
    QStringList texts;
    for (const DecodedSymbol& symbol : DecodeSymbols(image)) {
        // The text ends at its first NUL byte.
        texts << QString::fromUtf8(
            symbol.data.constData(),
            static_cast<int>(qstrnlen(symbol.data.constData(), uint(symbol.data.size()))));
    }
    return texts;
}

// With both readers, zbar's symbols go in first, so a code read by both keeps zbar's record, which
// carries no area.
std::vector<DecodedSymbol> CQRCodeProcess::DecodeSymbols(const QImage& image) {
    if (readers_ == ZxingOnly) return readQrCodesWithZxing(image);
    std::vector<DecodedSymbol> symbols = DecodeWithZbar(image);
    if (readers_ == ZbarAndZxing) {
        mergeSymbols(symbols, readQrCodesWithZxing(image, ZxingSearch::Thorough));
    }
    return symbols;
}

std::vector<DecodedSymbol> CQRCodeProcess::DecodeWithZbar(const QImage& image) {
    std::vector<DecodedSymbol> symbols;
    // The table is a member reused by each call; clearing it keeps records of the previous picture
    // from being taken for new ones.
    results_.fill(QrSymbol{});
    qCDebug(lcQr) << "Define SImage";
    if (decode_ == nullptr || image.isNull()) return symbols;
    PixelBlock pixels = packRows(image);
    if (!pixels) return symbols;

    // The frame only points into pixels, which must stay alive until decode_ returns.
    QrImage frame = {pixels.data.get(), image.width(), image.height()};
    const int found = decode_(&frame, results_.data(), static_cast<int32_t>(results_.size()));
    // The table holds 32 records; symbols beyond them are counted but not kept.
    const int readable = std::min<int>(found, static_cast<int>(results_.size()));
    for (int i = 0; i < readable; ++i) {
        const QrSymbol& record = results_[i];
        // The reported length is limited to the record's text field, so the copy cannot read past
        // it. QByteArray takes its own copy, so the symbol stays valid when the table is cleared
        // again.
        const int length =
            std::clamp<int>(record.textLength, 0, static_cast<int>(sizeof record.text));
        DecodedSymbol symbol;
        symbol.type = record.symbolType;
        symbol.data = QByteArray(record.text, length);
        symbol.x = record.x;
        symbol.y = record.y;
        symbols.push_back(symbol);
    }
    return symbols;
}
