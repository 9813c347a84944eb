// Placement of one image on one page.
#include "page_fit.h"

#include <algorithm>

namespace vellora::outside {

PagePlacement fitOnPage(uint32_t imageWidth, uint32_t imageHeight, double pageShortSide,
                        double pageLongSide, double margin) {
    PagePlacement p;
    p.landscape = imageWidth > imageHeight;
    p.pageWidth = p.landscape ? pageLongSide : pageShortSide;
    p.pageHeight = p.landscape ? pageShortSide : pageLongSide;
    const double boxWidth = p.pageWidth - 2 * margin;
    const double boxHeight = p.pageHeight - 2 * margin;
    // Compare the aspect ratios by cross-multiplying so the limiting axis is
    // filled exactly, without a division's rounding on that side.
    const double w = imageWidth;
    const double h = imageHeight;
    if (w * boxHeight >= h * boxWidth) {
        p.width = boxWidth;
        p.height = std::min(boxHeight, boxWidth * h / w);
    } else {
        p.height = boxHeight;
        p.width = std::min(boxWidth, boxHeight * w / h);
    }
    p.x = (p.pageWidth - p.width) / 2;
    p.y = (p.pageHeight - p.height) / 2;
    return p;
}

}  // namespace vellora::outside
