// Merging the codes that several readers (or several passes of one reader)
// found in one picture: the same text at about the same place counts once.
#pragma once

#include <vector>

struct DecodedSymbol;

// True when a and b hold the same bytes at about the same place: two
// outlines (zxing) whose centres are less than half a side apart, a point
// (zbar: one corner of the code) on or near an outline, or two points a few
// pixels apart. Without a point the same bytes are enough.
bool sameCode(const DecodedSymbol& a, const DecodedSymbol& b);

// Appends to `into`, in their order, the symbols of `more` that are not the
// same code as one already there.
void mergeSymbols(std::vector<DecodedSymbol>& into, const std::vector<DecodedSymbol>& more);
