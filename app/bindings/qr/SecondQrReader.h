// The second QR reader (zxing-cpp), used alone or beside the QR-code library
// (zbar): it also reads codes that are inverted (light modules on a dark
// ground), turned, small or blurred in a large photo.
#pragma once

#include <QImage>

#include <vector>

struct DecodedSymbol;

// How far zxing searches.
enum class ZxingSearch {
    // The picture as it is, then (only while nothing is found) its inverse,
    // then one global threshold.
    FirstFound,
    // Every pass of FirstFound and further ones (the picture enlarged,
    // sharpened, and binarised with a local mean), their codes merged.
    Thorough,
};

// Every QR code zxing finds in the image (any format; converted to grey
// first), as records with reader "zxing", type 64, the code's bytes, its
// centre as the location point and its bounding box as the area, in the
// image's pixels. zxing searches hard in every pass (quarter turns,
// downscaled copies). Never throws; a null or empty image, or any failure
// inside zxing, gives an empty list.
std::vector<DecodedSymbol> readQrCodesWithZxing(const QImage& image,
                                                ZxingSearch search = ZxingSearch::FirstFound);
