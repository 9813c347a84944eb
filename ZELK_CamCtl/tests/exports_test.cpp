// The exports' argument checks, states and small utilities, through the
// built library with virtual cameras.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <numeric>
#include <vector>

#include "virtual_camera_fixture.h"

namespace camtest {
namespace {

// Two virtual cameras with different format lists back the tests built on this fixture. Device 0
// offers one size, MJPG 32 x 24. Device 1 offers YUY2 16 x 8, MJPG 64 x 48 and YUY2 32 x 24, in
// that order. Tests pick formats by position in these lists, so adding or reordering an entry
// changes expected counts, sizes and return codes.
class Exports : public ::testing::Test {
protected:
    void SetUp() override {
        VirtualCamera small;
        small.name = "Small";
        small.path = "usb#vid_1111&pid_0001#a#/dev/video-a";
        small.capabilities = {{"MJPG", 32, 24}};
        small.colour = std::array<int, 3>{10, 20, 30};
        VirtualCamera big;
        big.name = "Big";
        big.path = "usb#vid_2222&pid_0002#b#/dev/video-b";
        big.capabilities = {{"YUY2", 16, 8}, {"MJPG", 64, 48}, {"YUY2", 32, 24}};
        big.colour = std::array<int, 3>{200, 100, 50};
        cameras = {small, big};
        // Members are constructed before SetUp runs, so the CamApi object already exists here. The
        // manifest has to be in place before the first call that lists devices.
        installManifest(dir, cameras);
    }
    // Some tests end with a preview still running. Stopping it here ends the stream before the
    // members are destroyed, and a stop without a preview is harmless because it just returns 1.
    void TearDown() override { api.StopPreview(); }

    // Declared first and therefore destroyed last, so the directory outlives the api object that
    // works with the manifest.
    TempDir dir;
    std::vector<VirtualCamera> cameras;
    CamApi api;
};

TEST_F(Exports, QueryAndInitBeforeAnyConfigurationFailAndTouchNothing) {
    std::vector<unsigned char> buf(64, 0xAB);
    // The odd start values 7, 8 and 9, like the 0xAB fill, make a write by a failing query
    // visible.
    int32_t w = 7, h = 8, len = 9;
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, &h, &len), -1);
    EXPECT_EQ(api.Init(nullptr), -1);
    // Repeated after the refused Init: had the null record set mode 0, this would return -14
    // instead of -1.
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, &h, &len), -1);
    EXPECT_EQ(api.QueryFrame(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(len, 9);
    EXPECT_EQ(buf, std::vector<unsigned char>(64, 0xAB));
    EXPECT_EQ(api.GetCameraStatus(), 0) << "a null record does not initialise";
}

TEST_F(Exports, ResolutionListBeforeAnyDeviceListIsRefused) {
    ResolutionRecord res[64];
    EXPECT_EQ(api.GetResolutionList(0, res, 64), -1);
}

TEST_F(Exports, ResolutionListArguments) {
    DeviceRecord devices[32];
    ASSERT_EQ(api.GetDeviceList(devices, 32), 2);
    ResolutionRecord res[64];
    struct Row {
        const char* name;
        int32_t device;
        ResolutionRecord* out;
        int32_t max;
        int32_t expected;
    };
    // A device index equal to the count (2) gives -2, while a negative one is taken as 0 and finds
    // the single entry of Small. The result is the number of records copied, not the number
    // available: Big has three entries, but a max of 2 returns 2.
    const Row rows[] = {
        {"nullOut", 0, nullptr, 64, -1},
        {"deviceTooLarge", 2, res, 64, -2},
        {"negativeDeviceIsDeviceZero", -5, res, 64, 1},
        {"secondDevice", 1, res, 64, 3},
        {"maxLimitsTheCopy", 1, res, 2, 2},
        {"zeroMaxCopiesNothing", 1, res, 0, 0},
        {"negativeMaxCopiesNothing", 1, res, -3, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(api.GetResolutionList(r.device, r.out, r.max), r.expected) << r.name;
    }
    // The rows above share one buffer, so the list is fetched again before its content is checked.
    // The 32 x 24 entry proves that -1 selected Small, since the first entry of Big is 16 x 8.
    ASSERT_EQ(api.GetResolutionList(-1, res, 64), 1);
    EXPECT_EQ(res[0].width, 32);
    EXPECT_EQ(res[0].height, 24);
}

TEST_F(Exports, DeviceListArguments) {
    EXPECT_EQ(api.GetDeviceList(nullptr, 32), -1);
    DeviceRecord devices[3];
    // Filling with one repeated byte makes an untouched vid read 0x5A5A whatever the byte order.
    std::memset(devices, 0x5A, sizeof devices);
    EXPECT_EQ(api.GetDeviceList(devices, 1), 1);
    EXPECT_STREQ(devices[0].friendlyName, "Small");
    EXPECT_EQ(devices[1].vid, 0x5A5A) << "only max records are written";
    EXPECT_EQ(api.GetDeviceList(devices, 0), 0);
    EXPECT_EQ(api.GetDeviceList(devices, -1), 0);
    // With room for three records and two cameras present, the count of cameras is returned.
    EXPECT_EQ(api.GetDeviceList(devices, 3), 2);
    EXPECT_STREQ(devices[1].friendlyName, "Big");
}

// The return codes show the order of the checks: the device index first (-2), then the resolution
// index against the list fetched last (-3), then whether the device offers that size (-12). The
// library holds a single resolution list, and StartPreview applies it to whichever device it is
// given.
TEST_F(Exports, StartChecksIndexesInOrder) {
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    EXPECT_EQ(api.StartPreview(0, 0), -2) << "no device listed";
    DeviceRecord devices[32];
    ASSERT_EQ(api.GetDeviceList(devices, 32), 2);
    EXPECT_EQ(api.StartPreview(0, 0), -3) << "no resolution listed";
    ResolutionRecord res[64];
    // The stored list now belongs to device 1 and has three entries, so index 3 below is one past
    // its end.
    ASSERT_EQ(api.GetResolutionList(1, res, 64), 3);
    EXPECT_EQ(api.StartPreview(2, 0), -2);
    EXPECT_EQ(api.StartPreview(1, 3), -3);
    // Both indexes become 0, which pairs device 0 with YUY2 16 x 8. Both pass the range checks,
    // and the start fails only later because Small has just MJPG 32 x 24.
    EXPECT_EQ(api.StartPreview(-1, -1), -12)
        << "device 0 with entry 0 of device 1's list: a size device 0 does not offer";
    EXPECT_EQ(api.GetCameraStatus(), 1)
        << "two devices and no current one: the failed start set none";
    // Fetching the list of device 0 replaces the stored one, so the same arguments now name a size
    // the device has.
    ASSERT_EQ(api.GetResolutionList(0, res, 64), 1);
    EXPECT_EQ(api.StartPreview(-1, -1), 1) << "negative indexes are taken as 0";
    EXPECT_EQ(api.GetCameraStatus(), 4);
}

TEST_F(Exports, StartWhilePreviewingIsRefusedAndTheRunningCameraContinues) {
    ASSERT_EQ(api.openCamera(1, nullptr, 1, 1), 1);  // Big, MJPG 64 x 48
    int32_t w = 0, h = 0, len = 0;
    // Waiting for a frame makes sure the stream is really delivering before the competing starts
    // are tried.
    ASSERT_FALSE(waitForQueriedFrame(api, w, h, len, 64 * 48 * 3).empty());
    ResolutionRecord res[64];
    ASSERT_EQ(api.GetResolutionList(1, res, 64), 3);
    // Device and entry are both in range here and in the next call, so -4 can only come from the
    // running preview. Entry 0 would have switched Big to 16 x 8, which the size checks below
    // would reveal.
    EXPECT_EQ(api.StartPreview(1, 0), -4);
    EXPECT_EQ(api.StartPreview(0, 0), -4);
    EXPECT_EQ(api.GetCameraStatus(), 4);
    std::vector<unsigned char> frame = waitForQueriedFrame(api, w, h, len, 64 * 48 * 3);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(w, 64) << "the running format is untouched";
    EXPECT_EQ(h, 48);
    EXPECT_EQ(len, 64 * 48 * 3);
}

TEST_F(Exports, QueryAfterStopFails) {
    ASSERT_EQ(api.openCamera(1), 1);
    int32_t w = 0, h = 0, len = 0;
    // A frame is known to be in the slot before the stop, so the -1 below means that the stop made
    // it unavailable, not that none had arrived.
    ASSERT_FALSE(waitForQueriedFrame(api, w, h, len, 32 * 24 * 3).empty());
    EXPECT_EQ(api.StopPreview(), 1);
    std::vector<unsigned char> buf(32 * 24 * 3);
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, &h, &len), -1);
    EXPECT_EQ(api.StopPreview(), 1) << "stop while not previewing";
    EXPECT_EQ(api.GetCameraStatus(), 3);
}

// The first field of the config is the mode. In mode 0 the refusal comes before the pointer
// checks: four null pointers give -14 here, where mode 1 would give -1.
TEST_F(Exports, ModeZeroQueryIsAlwaysMinus14) {
    const CameraInitConfig config{0, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    EXPECT_EQ(api.QueryFrame(nullptr, nullptr, nullptr, nullptr), -14);
    std::vector<unsigned char> buf(32 * 24 * 3);
    int32_t w = 0, h = 0, len = 0;
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, &h, &len), -14);
}

TEST_F(Exports, ModeOneQueryChecksEveryPointer) {
    ASSERT_EQ(api.openCamera(1), 1);
    std::vector<unsigned char> buf(32 * 24 * 3);
    int32_t w = 0, h = 0, len = 0;
    // A frame must be available first. Otherwise an empty slot would also return -1 and the
    // pointer checks would prove nothing.
    ASSERT_FALSE(waitForQueriedFrame(api, w, h, len, buf.size()).empty());
    EXPECT_EQ(api.QueryFrame(nullptr, &w, &h, &len), -1);
    EXPECT_EQ(api.QueryFrame(buf.data(), nullptr, &h, &len), -1);
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, nullptr, &len), -1);
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, &h, nullptr), -1);
}

TEST_F(Exports, TakePhotoOnlyChecksThePath) {
    EXPECT_EQ(api.TakePhoto(nullptr), -1);
    EXPECT_EQ(api.TakePhoto(""), -1);
    // A result of 1 means that the path was accepted, not that a photo exists.
    EXPECT_EQ(api.TakePhoto((dir.path() + "/never-written.jpg").c_str()), 1);
    EXPECT_FALSE(std::ifstream(dir.path() + "/never-written.jpg").good());
}

TEST_F(Exports, RGB2BGRDataSwapsOrRefuses) {
    struct Row {
        const char* name;
        int32_t rows, cols, channels;
        bool nullBuffer;
        int32_t expected;
    };
    // The channel count is checked for being positive but does not set the pixel size: with 1
    // channel the 2 x 2 image is still swapped as four pixels of three bytes.
    const Row rows[] = {
        {"swaps", 2, 2, 3, false, 1},          {"channelsOnlyPositive", 2, 2, 1, false, 1},
        {"zeroChannels", 2, 2, 0, false, -1},  {"zeroRows", 0, 2, 3, false, -1},
        {"negativeCols", 2, -1, 3, false, -1}, {"nullBuffer", 2, 2, 3, true, -1},
    };
    for (const Row& r : rows) {
        // Four pixels take 12 of the 16 bytes, and the last four act as a guard. Counting up from
        // 1 makes the bytes distinct, so the first pixel 1, 2, 3 must become 3, 2, 1.
        std::vector<unsigned char> buf(16);
        std::iota(buf.begin(), buf.end(), 1);
        const std::vector<unsigned char> before = buf;
        EXPECT_EQ(api.RGB2BGR_Data(r.rows, r.cols, r.channels, r.nullBuffer ? nullptr : buf.data()),
                  r.expected)
            << r.name;
        // A refused call must leave the buffer as it was, and the swap checks below do not apply
        // to it.
        if (r.expected != 1) {
            EXPECT_EQ(buf, before) << r.name;
            continue;
        }
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(buf[p * 3], before[p * 3 + 2]) << r.name;
            EXPECT_EQ(buf[p * 3 + 1], before[p * 3 + 1]) << r.name;
            EXPECT_EQ(buf[p * 3 + 2], before[p * 3]) << r.name;
        }
        EXPECT_EQ(std::vector<unsigned char>(buf.begin() + 12, buf.end()),
                  std::vector<unsigned char>(before.begin() + 12, before.end()))
            << r.name << ": bytes after rows x cols pixels";
    }
}

// The parameters are a width and the padding expected per row. A width of 641 gives 1923 bytes, so
// one more byte reaches 1924, and 643 gives 1929, which needs three to reach 1932.
class AutoAddStrote : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(AutoAddStrote, PadsRowsToAMultipleOfFour) {
    const auto [width, expectedPad] = GetParam();
    TempDir dir;
    installManifest(dir, {});
    CamApi api;
    const int height = 3;
    const int rowBytes = width * 3;
    const int length = rowBytes * height;
    std::vector<unsigned char> src(length);
    // The values wrap after 255, but neighbouring rows still start with different bytes, so a row
    // copied from the wrong offset is noticed.
    std::iota(src.begin(), src.end(), 0);
    const int stride = rowBytes + expectedPad;
    // Eight bytes beyond the last padded row catch an overrun, and the 0xCC fill shows which bytes
    // were left alone.
    std::vector<unsigned char> dst(stride * height + 8, 0xCC);
    // The result is the padding of one row, not the total for the image.
    ASSERT_EQ(api.AutoAddStrote(width, height, length, src.data(), dst.data()), expectedPad);
    for (int r = 0; r < height; ++r) {
        ASSERT_EQ(std::memcmp(dst.data() + r * stride, src.data() + r * rowBytes, rowBytes), 0)
            << "row " << r;
        for (int p = 0; p < expectedPad; ++p) {
            EXPECT_EQ(dst[r * stride + rowBytes + p], 0xCC) << "pad bytes are left as they were";
        }
    }
    for (size_t i = static_cast<size_t>(stride) * height; i < dst.size(); ++i) {
        EXPECT_EQ(dst[i], 0xCC) << "nothing past the last row";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, AutoAddStrote,
                         ::testing::Values(std::make_pair(640, 0), std::make_pair(641, 1),
                                           std::make_pair(642, 2), std::make_pair(643, 3),
                                           std::make_pair(1, 1), std::make_pair(4, 0)),
                         [](const auto& info) {
                             return "width" + std::to_string(info.param.first);
                         });

TEST_F(Exports, AutoAddStroteRefusesBadArguments) {
    // The source holds exactly one row of four pixels, so in each call below a single argument is
    // at fault.
    unsigned char src[12] = {}, dst[16] = {};
    EXPECT_EQ(api.AutoAddStrote(0, 1, 12, src, dst), -1);
    EXPECT_EQ(api.AutoAddStrote(4, -1, 12, src, dst), -1);
    EXPECT_EQ(api.AutoAddStrote(4, 1, 0, src, dst), -1);
    EXPECT_EQ(api.AutoAddStrote(4, 1, 12, nullptr, dst), -1);
    EXPECT_EQ(api.AutoAddStrote(4, 1, 12, src, nullptr), -1);
}

TEST_F(Exports, AutoAddStroteReadsNoFurtherThanTheSourceLength) {
    // 641-pixel rows, but only one row's worth of source: one row is copied.
    std::vector<unsigned char> src(1923, 7);
    std::vector<unsigned char> dst(1924 * 3, 0);
    // Three rows are asked for, yet the result is still the padding of one row. Byte 1922 is the
    // last source byte and 1924 would start the second row, which stays zero.
    EXPECT_EQ(api.AutoAddStrote(641, 3, 1923, src.data(), dst.data()), 1);
    EXPECT_EQ(dst[1922], 7);
    EXPECT_EQ(dst[1924], 0);
}

TEST_F(Exports, SmallCallsReturnOne) {
    EXPECT_EQ(api.BGR2RGB(1), 1);
    EXPECT_EQ(api.BGR2RGB(0), 1);
    EXPECT_EQ(api.SetButtonCallBack(nullptr), 1);
    // Stop and Dispose succeed even though no Init or start came before them.
    EXPECT_EQ(api.StopPreview(), 1);
    EXPECT_EQ(api.Dispose(), 1);
}

// Status 0 means not initialised, 1 initialised without a current device, 4 previewing and 3
// stopped. Initialisation is tracked apart from the stream, which is why Dispose can hide a
// running preview.
TEST_F(Exports, StatusFollowsTheLibraryStates) {
    EXPECT_EQ(api.GetCameraStatus(), 0) << "before Init";
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    EXPECT_EQ(api.GetCameraStatus(), 1) << "two devices, no start: no current device";
    ASSERT_EQ(api.openCamera(1), 1);
    EXPECT_EQ(api.GetCameraStatus(), 4);
    EXPECT_EQ(api.Dispose(), 1);
    EXPECT_EQ(api.GetCameraStatus(), 0) << "after Dispose";
    // A new Init makes the stream state visible again: 4 here shows that the camera kept running
    // while the status read 0.
    ASSERT_EQ(api.Init(&config), 1);
    EXPECT_EQ(api.GetCameraStatus(), 4) << "Dispose does not stop the preview";
    api.StopPreview();
    EXPECT_EQ(api.GetCameraStatus(), 3);
}

TEST_F(Exports, DisposeReleasesTheFrameSlot) {
    ASSERT_EQ(api.openCamera(1, nullptr, 1, 1), 1);
    int32_t w = 0, h = 0, len = 0;
    ASSERT_FALSE(waitForQueriedFrame(api, w, h, len, 64 * 48 * 3).empty());
    api.StopPreview();
    api.Dispose();
    std::vector<unsigned char> buf(64 * 48 * 3);
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, &h, &len), -1);
}

}  // namespace
}  // namespace camtest
