// Internal pieces tested directly: the drop rule, the media-type table, the
// property ids, the button callback store and the frame slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "camera_library.h"
#include "frame_slot.h"
#include "media_type.h"
#include "property_ids.h"
#include "sample_grabber_cb.h"

namespace zelk::camctl {
namespace {

// Counters start at 1, so at width 3264 the fourth and eighth samples are dropped, and above it
// the even ones. Width 0 drops the four counters tested, while 2592 keeps all eight.
TEST(DropRule, ByWidthAndCounter) {
    struct Row {
        const char* name;
        int32_t width;
        std::vector<bool> dropped;  // counters 1, 2, 3, ...
    };
    const Row rows[] = {
        {"above3264", 4000, {false, true, false, true, false, true, false, true}},
        {"exactly3264", 3264, {false, false, false, true, false, false, false, true}},
        {"below3264", 2592, {false, false, false, false, false, false, false, false}},
        {"widthZero", 0, {true, true, true, true}},
        {"justAbove", 3265, {false, true, false, true}},
    };
    for (const Row& r : rows) {
        for (size_t i = 0; i < r.dropped.size(); ++i) {
            EXPECT_EQ(dropSample(static_cast<uint32_t>(i + 1), r.width), r.dropped[i])
                << r.name << " counter " << i + 1;
        }
    }
    // The counter wraps without changing the pattern.
    EXPECT_FALSE(dropSample(0xFFFFFFFFu, 3264));
    // The wrap is seamless because 2 to the power 32 is divisible by 4: 0xFFFFFFFF leaves
    // remainder 3 and is kept, and 0 follows as the next multiple of 4 and is dropped.
    EXPECT_TRUE(dropSample(0u, 3264));
}

TEST(MediaTypeTable, SubtypesByFormatAndMode) {
    struct Row {
        const char* name;
        uint16_t format;
        int32_t mode;
        Subtype grabber;
        int32_t kind;
        Subtype device;
    };
    // The grabber and device subtypes differ in two rows. MJPG in mode 2 is grabbed as RGB24 while
    // the device still sends MJPG, and an unknown format grabs MJPG from a device set to RGB24.
    const Row rows[] = {
        {"yuy2Mode1", 2, 1, Subtype::YUY2, 2, Subtype::YUY2},
        {"yuy2Mode2", 2, 2, Subtype::YUY2, 2, Subtype::YUY2},
        {"mjpgMode1", 1, 1, Subtype::MJPG, 1, Subtype::MJPG},
        {"mjpgMode0DecodedByTheLibrary", 1, 0, Subtype::MJPG, 1, Subtype::MJPG},
        {"mjpgMode2Bitmaps", 1, 2, Subtype::RGB24, 1, Subtype::MJPG},
        {"otherFormat", 7, 1, Subtype::MJPG, 1, Subtype::RGB24},
    };
    for (const Row& r : rows) {
        const MediaTypeChoice c = chooseMediaType(r.format, r.mode);
        EXPECT_EQ(c.grabberSubtype, r.grabber) << r.name;
        EXPECT_EQ(c.mediaKind, r.kind) << r.name;
        EXPECT_EQ(c.deviceSubtype, r.device) << r.name;
    }
}

TEST(PropertyIds, VideoTenIsThirteenAndTheRestPassOrFail) {
    for (int32_t id = 0; id <= 9; ++id) EXPECT_EQ(videoPropertyFromId(id), id);
    EXPECT_EQ(videoPropertyFromId(10), 13);
    EXPECT_EQ(videoPropertyFromId(11), -1);
    // Inputs are ids, not property numbers, so 13 is refused even though id 10 yields it.
    EXPECT_EQ(videoPropertyFromId(13), -1);
    EXPECT_EQ(videoPropertyFromId(-1), -1);
    for (int32_t id = 0; id <= 6; ++id) EXPECT_EQ(cameraPropertyFromId(id), id);
    EXPECT_EQ(cameraPropertyFromId(7), -1);
    EXPECT_EQ(cameraPropertyFromId(-1), -1);
}

void firstButton() {}
void secondButton() {}

TEST(ButtonCallback, NullKeepsTheStoredFunction) {
    // Set before the library object is built, and the final 1 replaces a value already in the
    // environment.
    setenv("ZELK_CAMCTL_VIRTUAL", "/nonexistent/camctl-test.json", 1);
    CameraLibrary lib;
    EXPECT_EQ(lib.buttonCallback(), nullptr);
    EXPECT_EQ(lib.setButtonCallback(&firstButton), 1);
    // Null is accepted with a result of 1 but does not clear the stored function, so a callback
    // can be replaced but not removed this way.
    EXPECT_EQ(lib.setButtonCallback(nullptr), 1);
    EXPECT_EQ(lib.buttonCallback(), &firstButton);
    EXPECT_EQ(lib.setButtonCallback(&secondButton), 1);
    EXPECT_EQ(lib.buttonCallback(), &secondButton);
}

TEST(FrameSlot, ReusesItsImageWhileTheLengthStaysAndChecksTheSize) {
    FrameSlot slot;
    std::vector<uint8_t> a(4 * 2 * 3, 1), b(4 * 2 * 3, 2), out(4 * 2 * 3);
    int32_t w = 0, h = 0, len = 0;
    EXPECT_EQ(slot.copyOut(out.data(), 4, 2, &w, &h, &len), -1) << "empty";
    slot.store(a.data(), 4, 2, static_cast<int32_t>(a.size()));
    ASSERT_EQ(slot.copyOut(out.data(), 4, 2, &w, &h, &len), 1);
    EXPECT_EQ(out, a);
    EXPECT_EQ(len, 24);
    // A size of 2 x 4 needs the same 24 bytes as 4 x 2, so this shows that width and height are
    // compared, not just the length.
    EXPECT_EQ(slot.copyOut(out.data(), 2, 4, &w, &h, &len), -1) << "other negotiated size";
    slot.store(b.data(), 4, 2, static_cast<int32_t>(b.size()));
    ASSERT_EQ(slot.copyOut(out.data(), 4, 2, &w, &h, &len), 1);
    EXPECT_EQ(out, b);
    // Resetting the length is enough to refuse copies, yet the image stays allocated. The release
    // further down is what frees it.
    slot.resetLength();
    EXPECT_EQ(slot.copyOut(out.data(), 4, 2, &w, &h, &len), -1) << "length reset by a stop";
    EXPECT_TRUE(slot.hasImage());
    slot.resetLengthAndRelease();
    EXPECT_FALSE(slot.hasImage());
    // A frame longer than the image the length implies never overruns it.
    slot.store(a.data(), 4, 2, 6);
    // The 4 x 2 frame needs 24 bytes but was declared with 6. It leaves no usable length behind:
    // the slot reports 0, not 6.
    EXPECT_EQ(slot.lastLength(), 0);
}

}  // namespace
}  // namespace zelk::camctl
