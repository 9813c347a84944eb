// The program's binding to the QR-code library: loads it by file name and
// decodes the codes of an RGB888 image into texts.
#pragma once

#include <QImage>
#include <QLibrary>
#include <QStringList>

#include <array>

#include "ZELK_QRCode.h"

class CQRCodeProcess {
public:
    // 1 when loaded and resolved, -1 otherwise; from programDir (the program
    // directory by default).
    int Load(const QString& programDir = QString());

    // Texts of the codes found, in the decoder's order, read as UTF-8 (the
    // decoder hands back zbar's bytes unchanged). Empty without a code.
    QStringList Decode(const QImage& image);

private:
    QLibrary library_;
    decltype(&ZELK_QRCode_Decoding) decode_ = nullptr;
    std::array<QrSymbol, ZELK_QRCODE_MAX_SYMBOLS> results_ = {};
};
