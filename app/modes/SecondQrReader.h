// The second QR reader (zxing-cpp), used where the QR-code library (zbar)
// finds nothing: it also reads codes that are inverted (light modules on a
// dark ground), turned, small or blurred in a large photo.
#pragma once

#include <QImage>

#include <vector>

struct DecodedSymbol;

// Every QR code zxing finds in the image (any format; converted to grey
// first), as records with reader "zxing", type 64, the code's bytes and its
// centre as the location point. zxing searches hard (quarter turns,
// downscaled copies); when the image as it is gives nothing, its inverse is
// tried, then the image with one global threshold. Never throws; a null or
// empty image, or any failure inside zxing, gives an empty list.
std::vector<DecodedSymbol> readQrCodesWithZxing(const QImage& image);
