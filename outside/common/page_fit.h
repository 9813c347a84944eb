// Where an image goes on its page: scaled to fit inside a margin, aspect
// ratio kept, centred, on a page turned to the image's orientation.
#pragma once

#include <cstdint>

namespace vellora::outside {

struct PagePlacement {
    double pageWidth = 0;
    double pageHeight = 0;
    // The image rectangle, measured from the page's top-left corner.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool landscape = false;
};

// Page sides and margin in any one unit. Landscape images (wider than high)
// get the long side across, portrait and square ones the short side. The image
// is scaled up or down until it touches the margin box on one axis.
// Requires imageWidth, imageHeight > 0 and 2 * margin < pageShortSide.
PagePlacement fitOnPage(uint32_t imageWidth, uint32_t imageHeight, double pageShortSide,
                        double pageLongSide, double margin);

// The fitting margin of both converters.
inline constexpr double kMarginMillimetres = 10.0;

}  // namespace vellora::outside
