// Merging the codes of several readers: the same bytes at about the same
// place count once.
#include "QrSymbolMerge.h"

#include <algorithm>
#include <cstdlib>

#include "CQRCodeProcess.h"

namespace {

// Points of one code reported by two passes (rounding, a scaled copy).
constexpr int kPointSlack = 4;

int shorterSide(const QRect& area) {
    return std::min(area.width(), area.height());
}

// A corner point lies on the outline's bounding box; it is allowed a tenth of
// the code's side (and the point slack) for rounding and a warped outline,
// far less than the quiet zone (four modules on every side) that separates
// it from a neighbouring code.
bool holds(const QRect& area, int x, int y) {
    const int margin = std::max(kPointSlack, shorterSide(area) / 10);
    return area.adjusted(-margin, -margin, margin, margin).contains(x, y);
}

bool samePlace(const DecodedSymbol& a, const DecodedSymbol& b) {
    // A reader that reports no point for a code (zbar beyond its fourth
    // code) leaves the text alone to tell.
    if ((a.x < 0 && a.y < 0) || (b.x < 0 && b.y < 0)) return true;
    const bool aArea = !a.area.isEmpty(), bArea = !b.area.isEmpty();
    if (aArea && bArea) {
        // Centres closer than half a side: neighbouring codes are at least a
        // side and the quiet zones apart.
        const QPoint d = a.area.center() - b.area.center();
        const int limit = std::min(shorterSide(a.area), shorterSide(b.area)) / 2;
        return d.x() * d.x() + d.y() * d.y() <= limit * limit;
    }
    if (aArea) return holds(a.area, b.x, b.y);
    if (bArea) return holds(b.area, a.x, a.y);
    return std::abs(a.x - b.x) <= kPointSlack && std::abs(a.y - b.y) <= kPointSlack;
}

}  // namespace

bool sameCode(const DecodedSymbol& a, const DecodedSymbol& b) {
    return a.data == b.data && samePlace(a, b);
}

void mergeSymbols(std::vector<DecodedSymbol>& into, const std::vector<DecodedSymbol>& more) {
    for (const DecodedSymbol& symbol : more) {
        // Also against the symbols taken from `more` already: a list's own
        // repeats count once too.
        if (std::none_of(into.begin(), into.end(),
                         [&](const DecodedSymbol& kept) { return sameCode(kept, symbol); })) {
            into.push_back(symbol);
        }
    }
}
