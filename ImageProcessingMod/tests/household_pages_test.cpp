// The household-register exports through the built .so: byte exchange into
// one or two outputs, the blank page of the path composition, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <opencv2/imgcodecs.hpp>

#include "cards_pages_fixtures.h"

namespace vellora::imgproc {
namespace {

using testing::bytesOf;
using testing::CardsPagesExports;
using testing::kPagePixels;
using testing::OutputImage;
using testing::swapped;
using testing::untouched;

// Fills the three channels with patterns that run differently over x and y, so a shifted row, a
// transposed picture or an exchanged channel changes the bytes. At x = 12, y = 6 the pixel is (84,
// 66, 18).
cv::Mat gradientImage(cv::Size size) {
    cv::Mat image(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(x * 7 % 256, y * 11 % 256, (x + y) % 256);
        }
    }
    // The formula gives (0, 0, 0) here, which looks the same after an exchange; three different
    // values make the exchange visible in a single pixel.
    image.at<cv::Vec3b>(0, 0) = cv::Vec3b(10, 20, 30);
    return image;
}

TEST(GetHouseholderPage, ReturnsTheInputWithFirstAndThirdByteExchanged) {
    const cv::Mat image = gradientImage({13, 7});
    // The export exchanges bytes in the buffer it is given, so it gets this copy and `image` keeps
    // the original order as the reference for swapped().
    std::vector<std::uint8_t> input = bytesOf(image);
    OutputImage out(image.total());
    ASSERT_EQ(CardsPagesExports::instance().getHouseholderPage(input.data(), 13, 7, &out.record),
              1);
    EXPECT_EQ(out.record.width, 13);
    EXPECT_EQ(out.record.height, 7);
    EXPECT_EQ(out.view().at<cv::Vec3b>(0, 0), cv::Vec3b(30, 20, 10));
    EXPECT_TRUE(testing::identical(out.view(), swapped(image)));
    // The caller's pixel reads (30, 20, 10) too.
    EXPECT_EQ(input[0], 30);
    EXPECT_EQ(input[1], 20);
    EXPECT_EQ(input[2], 10);
}

TEST(GetMemberPage, WritesTheSameExchangedBytesIntoBothOutputs) {
    const cv::Mat image = gradientImage({5, 9});
    std::vector<std::uint8_t> input = bytesOf(image);
    OutputImage first(image.total()), second(image.total());
    ASSERT_EQ(CardsPagesExports::instance().getMemberPage(input.data(), 5, 9, &first.record,
                                                          &second.record),
              1);
    EXPECT_TRUE(testing::identical(first.view(), swapped(image)));
    // Exchanging twice restores the original order, so a second output made from already exchanged
    // bytes by another exchange would fail here.
    EXPECT_TRUE(testing::identical(second.view(), swapped(image)));
}

class HouseholdPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test has its own folder: ctest runs the tests of this fixture side by
        // side, and one test's TearDown must not take another's pages away.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id also keeps two runs of the same test apart.
        dir_ =
            std::filesystem::path(::testing::TempDir()) /
            ("vellora_household_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        page1_ = (dir_ / "page1.jpg").string();
        page2_ = (dir_ / "page2.png").string();
        // One landscape JPEG and one portrait PNG: neither has the size or the proportions of the
        // page the test expects.
        cv::imwrite(page1_, gradientImage({64, 48}));
        cv::imwrite(page2_, gradientImage({30, 90}));
    }
    // Also removes files that a test adds to the folder itself, such as notes.png.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string page1_, page2_;
};

TEST_F(HouseholdPathTest, TwoReadableFilesGiveABlankWhitePage) {
    OutputImage out(kPagePixels);
    ASSERT_EQ(CardsPagesExports::instance().synthesisHMPageFromPath(page1_.c_str(), page2_.c_str(),
                                                                    &out.record),
              1);
    ASSERT_EQ(out.record.width, 2200);
    ASSERT_EQ(out.record.height, 3110);
    // countNonZero takes one channel only, so the page is viewed as 6600 single bytes per row. The
    // comparison marks each byte other than 255, and a count of 0 means pure white throughout.
    EXPECT_EQ(cv::countNonZero(out.view().reshape(1) != 255), 0);
}

TEST_F(HouseholdPathTest, AnUnreadableFileFailsAndLeavesTheOutputUntouched) {
    const std::string missing = (dir_ / "missing.png").string();
    // This file exists and can be opened but holds plain text, so it fails at decoding, unlike the
    // missing one.
    const std::string text = (dir_ / "notes.png").string();
    { std::ofstream(text) << "household notes"; }
    auto& lib = CardsPagesExports::instance();
    // Each pair holds one readable page, so the failure comes from the other path. The type is
    // spelled out where nullptr would otherwise deduce a different pair type, which a braced list
    // cannot mix.
    for (const auto& [a, b] :
         {std::pair{page1_.c_str(), missing.c_str()}, std::pair{missing.c_str(), page2_.c_str()},
          std::pair{page1_.c_str(), text.c_str()},
          std::pair<const char*, const char*>{page1_.c_str(), nullptr},
          std::pair<const char*, const char*>{"", page2_.c_str()}}) {
        // A fresh output for each pair keeps a stray write from being blamed on a later one.
        OutputImage out(kPagePixels);
        EXPECT_EQ(lib.synthesisHMPageFromPath(a, b, &out.record), -1);
        EXPECT_TRUE(untouched(out));
    }
}

}  // namespace
}  // namespace vellora::imgproc
