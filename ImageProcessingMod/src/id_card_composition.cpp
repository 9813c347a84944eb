// Identity-card page: both sides scaled to 912 x 589 and placed on the page.
#include "id_card_composition.h"

#include <opencv2/imgproc.hpp>

#include "frame.h"

namespace vellora::imgproc {

cv::Rect frontPlacement(int vertical) {
    // Side by side, the front covers columns 125 to 1036 and the back starts at 1162, leaving a
    // 125-column gap.
    return vertical == 0 ? cv::Rect(125, 1260, kCardWidth, kCardHeight)
                         : cv::Rect(644, 580, kCardWidth, kCardHeight);
}

cv::Rect backPlacement(int vertical) {
    return vertical == 0 ? cv::Rect(1162, 1260, kCardWidth, kCardHeight)
                         : cv::Rect(644, 1935, kCardWidth, kCardHeight);
}

cv::Mat composeCardPage(const cv::Mat& front, const cv::Mat& back, int vertical) {
    cv::Mat page = makePageCanvas();
    cv::Mat frontScaled;
    cv::Mat backScaled;
    // The size is forced, so an input with proportions other than 912 to 589 is stretched.
    cv::resize(front, frontScaled, cv::Size(kCardWidth, kCardHeight), 0, 0, cv::INTER_LINEAR);
    cv::resize(back, backScaled, cv::Size(kCardWidth, kCardHeight), 0, 0, cv::INTER_LINEAR);
    // The rectangle selects a view onto the page's own pixels, so the copy lands in page; the
    // resized side matches its size exactly.
    frontScaled.copyTo(page(frontPlacement(vertical)));
    backScaled.copyTo(page(backPlacement(vertical)));
    return page;
}

}  // namespace vellora::imgproc
