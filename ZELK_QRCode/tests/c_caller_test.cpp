// The C header used from C: a caller compiled as C decodes through the
// library and sees the same records.
#include <gtest/gtest.h>

#include <string>

#include "qr_frames.h"
#include "qr_library.h"

extern "C" int32_t decodeFirstTextFromC(decltype(ZELK_QRCode_Decoding)* decoding,
                                        unsigned char* rgb, int32_t width, int32_t height,
                                        char* text, size_t capacity, int32_t* symbolType);

namespace zelk::qrcode::testing {
namespace {

TEST(CCallerTest, ReadsTextAndTypeThroughTheCLayout) {
    const std::string payload = "read from C";
    cv::Mat frame = frameWithCodes({800, 600}, {bytesOf("first " + payload), bytesOf(payload)}, 4);
    char text[64] = {};
    int32_t type = 0;
    const int32_t found = decodeFirstTextFromC(qrExports().decoding, frame.data, frame.cols,
                                               frame.rows, text, sizeof text, &type);
    ASSERT_EQ(found, 2);
    EXPECT_EQ(type, ZELK_QRCODE_TYPE_QR);
    const auto reference = referenceDecode(frame);
    ASSERT_EQ(reference.size(), 2u);
    EXPECT_EQ(std::string(text), std::string(reference[0].data.begin(), reference[0].data.end()));
}

}  // namespace
}  // namespace zelk::qrcode::testing
