// The program's binding to the QR-code library: loads it by file name and
// decodes the codes of an RGB888 image into texts.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QLibrary>
#include <QStringList>

#include <array>
#include <vector>

#include "ZELK_QRCode.h"

// One decoded code as the decoder reports it.
struct DecodedSymbol {
    int type = 0;     // zbar's symbol type code (64 for a QR code)
    QByteArray data;  // the stored bytes (at most 1024), NUL bytes included
    int x = -1;       // the location point the decoder reports; -1, -1 when none
    int y = -1;
};

class CQRCodeProcess {
public:
    // 1 when loaded and resolved, -1 otherwise; from programDir (the program
    // directory by default).
    int Load(const QString& programDir = QString());

    // Texts of the codes found, in the decoder's order, read as UTF-8 (the
    // decoder hands back zbar's bytes unchanged). Empty without a code.
    QStringList Decode(const QImage& image);
    // Every code with its type, bytes and reported point, in the decoder's
    // order (at most the 32 records of the table).
    std::vector<DecodedSymbol> DecodeSymbols(const QImage& image);

private:
    QLibrary library_;
    decltype(&ZELK_QRCode_Decoding) decode_ = nullptr;
    std::array<QrSymbol, ZELK_QRCODE_MAX_SYMBOLS> results_ = {};
};
