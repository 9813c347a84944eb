// ZELK_ResetImageStyle through the built .so: quarter turns, rescaling and
// placement on the white 2200 x 3110 page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "cards_pages_fixtures.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::CardsPagesExports;
using testing::identical;
using testing::kPagePixels;
using testing::OutputImage;

// An R, G, B image of one colour whose four corner pixels are marked.
cv::Mat markedImage(cv::Size size, const cv::Vec3b& colour) {
    cv::Mat image(size, CV_8UC3, cv::Scalar(colour[0], colour[1], colour[2]));
    // Four different marks let a test tell a turn from a mirror image or a misplaced copy, which a
    // plain colour would hide.
    image.at<cv::Vec3b>(0, 0) = cv::Vec3b(255, 0, 0);
    image.at<cv::Vec3b>(0, size.width - 1) = cv::Vec3b(0, 255, 0);
    image.at<cv::Vec3b>(size.height - 1, 0) = cv::Vec3b(0, 0, 255);
    image.at<cv::Vec3b>(size.height - 1, size.width - 1) = cv::Vec3b(1, 2, 3);
    return image;
}

struct Styled {
    std::int16_t status = 0;
    cv::Mat image;
};

// Passes the library a private copy of the pixels, so the caller's image survives the call. The
// capacity counts pixels of the result, not of the input: a whole page needs kPagePixels even for
// a small image.
Styled resetStyle(const cv::Mat& rgb, int rotation, int newWidth, int newHeight, int style,
                  std::size_t capacityPixels) {
    std::vector<std::uint8_t> input = bytesOf(rgb);
    OutputImage out(capacityPixels);
    Styled s;
    s.status = CardsPagesExports::instance().resetImageStyle(
        input.data(), rgb.cols, rgb.rows, &out.record, rotation, newWidth, newHeight, style);
    // The clone is needed because `out` ends with this function. On any other status the image
    // stays empty, so tests assert the status before they read a pixel.
    if (s.status == 1) s.image = out.view().clone();
    return s;
}

const cv::Vec3b kWhite(255, 255, 255);

TEST(ResetImageStyle, StyleTwoCentresTheImageOnThePage) {
    const cv::Vec3b colour(40, 90, 140);
    const Styled s = resetStyle(markedImage({1000, 500}, colour), 0, 0, 0, 2, kPagePixels);
    ASSERT_EQ(s.status, 1);
    ASSERT_EQ(s.image.size(), cv::Size(2200, 3110));
    // The 1000 x 500 image keeps its size: left is (2200 - 1000) / 2 = 600 and top is (3110 - 500)
    // / 2 = 1305, so its last column is 1599 and its last row 1804.
    EXPECT_EQ(s.image.at<cv::Vec3b>(1305, 600), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(s.image.at<cv::Vec3b>(1305, 1599), cv::Vec3b(0, 255, 0));
    EXPECT_EQ(s.image.at<cv::Vec3b>(1804, 600), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(s.image.at<cv::Vec3b>(1804, 1599), cv::Vec3b(1, 2, 3));
    EXPECT_EQ(s.image.at<cv::Vec3b>(1500, 1000), colour);
    // cv::Point is (x, y), the reverse of at(row, column). The first four points lie one pixel
    // beyond the left, right, top and bottom edges.
    for (const cv::Point& p : {cv::Point(599, 1305), cv::Point(1600, 1305), cv::Point(600, 1304),
                               cv::Point(600, 1805), cv::Point(0, 0), cv::Point(2199, 3109)}) {
        EXPECT_EQ(s.image.at<cv::Vec3b>(p), kWhite) << p;
    }
}

TEST(ResetImageStyle, StyleOneScalesAWideImageToThePageWidthAtTheCorner) {
    const cv::Vec3b colour(200, 30, 60);
    const cv::Mat image(2200, 4400, CV_8UC3, cv::Scalar(colour[0], colour[1], colour[2]));
    const Styled page = resetStyle(image, 0, 0, 0, 1, kPagePixels);
    ASSERT_EQ(page.status, 1);
    ASSERT_EQ(page.image.size(), cv::Size(2200, 3110));
    EXPECT_EQ(page.image.at<cv::Vec3b>(0, 0), colour);
    // The width is halved from 4400 to 2200, so the height becomes 1100: row 1099 is the last of
    // the image and row 1100 the first white one.
    EXPECT_EQ(page.image.at<cv::Vec3b>(1099, 2199), colour);
    EXPECT_EQ(page.image.at<cv::Vec3b>(1100, 0), kWhite);
    EXPECT_EQ(page.image.at<cv::Vec3b>(3109, 2199), kWhite);

    // Style 0: the image as it came, 4400 x 2200.
    const Styled plain = resetStyle(image, 0, 0, 0, 0, image.total());
    ASSERT_EQ(plain.status, 1);
    EXPECT_TRUE(identical(plain.image, image));
}

TEST(ResetImageStyle, TallImageIsFittedToThePageHeight) {
    // 1000 x 6220: r = 6.22, so 3110 rows and 3110 / 6.22 = 500 columns, centred.
    const cv::Mat image(6220, 1000, CV_8UC3, cv::Scalar(10, 20, 30));
    const Styled s = resetStyle(image, 0, 0, 0, 2, kPagePixels);
    ASSERT_EQ(s.status, 1);
    // Centred columns start at (2200 - 500) / 2 = 850 and end at 1349.
    EXPECT_EQ(s.image.at<cv::Vec3b>(0, 850), cv::Vec3b(10, 20, 30));
    EXPECT_EQ(s.image.at<cv::Vec3b>(3109, 1349), cv::Vec3b(10, 20, 30));
    EXPECT_EQ(s.image.at<cv::Vec3b>(1500, 849), kWhite);
    EXPECT_EQ(s.image.at<cv::Vec3b>(1500, 1350), kWhite);
}

struct TurnRow {
    std::string name;
    int rotation;
    // cv::flip would take 2 as a left-right flip like any positive code, so the test must check
    // for it and skip the call.
    int flipCode;  // after a transpose when transposed, else alone; 2 = unchanged
    bool transposed;
};

void PrintTo(const TurnRow& row, std::ostream* os) {
    *os << row.name;
}

class ResetImageStyleTurns : public ::testing::TestWithParam<TurnRow> {};

TEST_P(ResetImageStyleTurns, TurnsByTheRequestedAngle) {
    const TurnRow& row = GetParam();
    // Width and height differ, so a missing or needless transpose already shows in the size of the
    // result.
    const cv::Mat image = markedImage({5, 3}, cv::Vec3b(7, 8, 9));
    cv::Mat expected = image.clone();
    if (row.transposed) cv::transpose(image, expected);
    if (row.flipCode != 2) cv::flip(expected, expected, row.flipCode);
    const Styled s = resetStyle(image, row.rotation, 0, 0, 0, image.total());
    ASSERT_EQ(s.status, 1);
    EXPECT_TRUE(identical(s.image, expected));
}

// A transpose leaves the red top-left mark in place; flip code 1 then moves it to the top right, a
// clockwise quarter turn, while code 0 moves it to the bottom left. The last two rows show that
// -90 is not read as 270.
INSTANTIATE_TEST_SUITE_P(Angles, ResetImageStyleTurns,
                         ::testing::Values(TurnRow{"Ninety", 90, 1, true},
                                           TurnRow{"HalfTurn", 180, -1, false},
                                           TurnRow{"TwoSeventy", 270, 0, true},
                                           TurnRow{"FortyFiveIsNoTurn", 45, 2, false},
                                           TurnRow{"MinusNinetyIsNoTurn", -90, 2, false}),
                         [](const auto& info) { return info.param.name; });

TEST(ResetImageStyle, RescalesOnlyWhenBothNewSizesArePositive) {
    const cv::Mat image(40, 60, CV_8UC3, cv::Scalar(90, 90, 90));
    const Styled both = resetStyle(image, 0, 30, 10, 0, image.total());
    ASSERT_EQ(both.status, 1);
    EXPECT_EQ(both.image.size(), cv::Size(30, 10));
    for (const auto& [w, h] : {std::pair{30, 0}, std::pair{0, 10}, std::pair{-30, 10}}) {
        const Styled one = resetStyle(image, 0, w, h, 0, image.total());
        ASSERT_EQ(one.status, 1);
        EXPECT_EQ(one.image.size(), image.size()) << w << " x " << h;
    }
    // Turned first, then rescaled to the requested size.
    const Styled turned = resetStyle(image, 90, 100, 20, 0, 2000);
    // The turn makes the 60 x 40 image 40 x 60 before the rescale. In the opposite order the
    // result would be 20 x 100.
    ASSERT_EQ(turned.status, 1);
    EXPECT_EQ(turned.image.size(), cv::Size(100, 20));
}

TEST(ResetImageStyle, RescaleTooLargeToCreateIsRefused) {
    const cv::Mat image(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    std::vector<std::uint8_t> input = bytesOf(image);
    OutputImage out(16);
    // Both sizes are positive, so the rescale really is requested. The export is called directly
    // because resetStyle does not hand back the input buffer, which is compared below.
    EXPECT_EQ(CardsPagesExports::instance().resetImageStyle(input.data(), 4, 4, &out.record, 0,
                                                            2000000, 2000000, 0),
              -1);
    EXPECT_TRUE(testing::untouched(out));
    EXPECT_EQ(input, bytesOf(image)) << "refused before the caller's bytes are exchanged";
}

}  // namespace
}  // namespace vellora::imgproc
