// The program's binding to the QR-code library: loads it by file name and
// decodes the codes of an RGB888 image into texts. zxing serves as a second
// reader beside zbar, when chosen; the codes of both are merged.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QLibrary>
#include <QRect>
#include <QStringList>

#include <array>
#include <vector>

#include "ZELK_QRCode.h"

// One decoded code as the decoder reports it.
struct DecodedSymbol {
    enum Reader { Zbar, Zxing };

    int type = 0;          // zbar's symbol type code (64 for a QR code)
    QByteArray data;       // the stored bytes (from zbar at most 1024), NUL bytes included
    int x = -1;            // the location point the decoder reports (zxing: the code's
    int y = -1;            // centre); -1, -1 when none
    QRect area;            // the code's bounding box where the reader tells it (zxing),
                           // else empty
    Reader reader = Zbar;  // the reader that read it

    // "zbar" or "zxing".
    const char* readerName() const { return reader == Zxing ? "zxing" : "zbar"; }
};

class CQRCodeProcess {
public:
    // Which readers decode: zbar alone (the QR-code library; the default),
    // zxing alone, or both: zbar's codes, then every code of zxing's thorough
    // search that zbar did not read (the same text at about the same place
    // counts once).
    enum Readers { ZbarOnly, ZxingOnly, ZbarAndZxing };

    // 1 when loaded and resolved, -1 otherwise; from programDir (the program
    // directory by default).
    int Load(const QString& programDir = QString());

    void SetReaders(Readers readers) { readers_ = readers; }
    Readers readers() const { return readers_; }

    // Texts of the codes found, in the decoder's order, read as UTF-8 (the
    // decoder hands back zbar's bytes unchanged). Empty without a code.
    QStringList Decode(const QImage& image);
    // Every code with its type, bytes, reported point and reader, in the
    // decoder's order (from zbar at most the 32 records of the table), by the
    // chosen readers. zbar needs Load; zxing alone does not.
    std::vector<DecodedSymbol> DecodeSymbols(const QImage& image);

private:
    std::vector<DecodedSymbol> DecodeWithZbar(const QImage& image);

    Readers readers_ = ZbarOnly;
    QLibrary library_;
    decltype(&ZELK_QRCode_Decoding) decode_ = nullptr;
    std::array<QrSymbol, ZELK_QRCODE_MAX_SYMBOLS> results_ = {};
};
