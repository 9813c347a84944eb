// The V4L2 layer's pure parts without hardware: sysfs reading from a fixture
// tree, device paths, node filtering, formats, frame sizes, control mapping.
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <filesystem>
#include <fstream>

#include "device_text.h"
#include "v4l2/v4l2_backend.h"
#include "v4l2/v4l2_controls.h"
#include "v4l2/v4l2_formats.h"
#include "v4l2/v4l2_sysfs.h"
#include "virtual_camera_fixture.h"

namespace zelk::camctl {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders. The temporary stream closes at the end of the statement, so
// the text is in the file before the code under test reads it.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A sysfs tree as the kernel lays it out: class links to the interface
// directory, whose parent USB device holds the ids.
class SysfsTree : public ::testing::Test {
protected:
    // Builds two nodes: video0 on a USB interface and video7 on a platform device without id
    // files. The ids of video0 lie one level above the target of its device link, in 1-4 and not
    // in 1-4:1.0, so a reader has to climb to find them.
    void SetUp() override {
        root = dir.path() + "/sys";
        const fs::path usbDevice = fs::path(root) / "devices/pci0000:00/0000:00:14.0/usb1/1-4";
        const fs::path iface = usbDevice / "1-4:1.0";
        // Written as sysfs shows it: hexadecimal digits without a prefix and with a line feed at
        // the end, both of which the reader must cope with.
        writeFile(usbDevice / "idVendor", "046d\n");
        writeFile(usbDevice / "idProduct", "0825\n");
        fs::create_directories(iface / "video4linux/video0");
        fs::create_directories(fs::path(root) / "class/video4linux/video0");
        fs::create_directory_symlink(iface, fs::path(root) / "class/video4linux/video0/device");

        const fs::path platform = fs::path(root) / "devices/platform/vivid.0";
        fs::create_directories(platform);
        fs::create_directories(fs::path(root) / "class/video4linux/video7");
        fs::create_directory_symlink(platform, fs::path(root) / "class/video4linux/video7/device");
    }
    camtest::TempDir dir;
    std::string root;
};

TEST_F(SysfsTree, ReadsIdsFromTheUsbDevice) {
    const UsbIdentity id = readUsbIdentity(root, "video0");
    EXPECT_TRUE(id.hasIds);
    // The text 046d has to be read as hexadecimal, which is 1133 in decimal.
    EXPECT_EQ(id.vid, 0x046D);
    EXPECT_EQ(id.pid, 0x0825);
    EXPECT_EQ(id.busPath, "1-4");
    // A round trip: the path built here goes through the parsers below, so a change to the vid_
    // and pid_ markers must be made on both sides.
    const std::string path = buildDevicePath(id, "/dev/video0");
    EXPECT_EQ(path, "usb#vid_046d&pid_0825#1-4#/dev/video0#");
    EXPECT_EQ(parseVendorId(path.c_str()), 0x046D);
    EXPECT_EQ(parseProductId(path.c_str()), 0x0825);
}

TEST_F(SysfsTree, NodesWithoutUsbIdsGetNoMarkers) {
    const UsbIdentity id = readUsbIdentity(root, "video7");
    EXPECT_FALSE(id.hasIds);
    // Without a USB parent the bus path is the name of the directory that the device link leads
    // to.
    EXPECT_EQ(id.busPath, "vivid.0");
    const std::string path = buildDevicePath(id, "/dev/video7");
    EXPECT_EQ(path, "v4l2#vivid.0#/dev/video7#");
    // A path without the marker parses as 0, which callers get in place of an error.
    EXPECT_EQ(parseVendorId(path.c_str()), 0);
    // The tree has no video9: the lookup then returns an identity without ids, and the path uses
    // "unknown" for the bus.
    const UsbIdentity missing = readUsbIdentity(root, "video9");
    EXPECT_FALSE(missing.hasIds);
    EXPECT_EQ(buildDevicePath(missing, "/dev/video9"), "v4l2#unknown#/dev/video9#");
}

// Enumeration over a fixture /dev: files named like nodes that are not video
// devices are skipped, other names are not looked at, and a missing folder
// is an enumerator that cannot be created.
TEST_F(SysfsTree, EnumerationSkipsWhatIsNotACaptureNode) {
    // These names match the pattern of a video node, but they are regular files, so they have to
    // be rejected by more than their name.
    const fs::path dev = fs::path(dir.path()) / "dev";
    writeFile(dev / "video0", "not a device");
    writeFile(dev / "video12", "not a device");
    writeFile(dev / "null", "");
    V4l2Backend backend(dev.string(), root);
    std::vector<DeviceMoniker> devices;
    // Finding no camera counts as success with an empty list; only the missing folder below gives
    // a negative result.
    EXPECT_EQ(backend.enumerate(devices), 0);
    EXPECT_TRUE(devices.empty());
    V4l2Backend missing((fs::path(dir.path()) / "no-dev").string(), root);
    EXPECT_LT(missing.enumerate(devices), 0);
}

// The capabilities describe the whole device and deviceCaps the single node. When
// V4L2_CAP_DEVICE_CAPS is set the node's own value decides, which is why metadataNode is left out
// although its device can capture. Without that flag the first value is used, as in noDeviceCaps.
// Capture alone is not enough: readOnlyCapture lacks streaming.
TEST(V4l2Formats, CaptureNodesOnly) {
    struct Row {
        const char* name;
        uint32_t caps, deviceCaps;
        bool listed;
    };
    const uint32_t capture = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    const Row rows[] = {
        {"captureNode", capture | V4L2_CAP_DEVICE_CAPS | V4L2_CAP_META_CAPTURE, capture, true},
        {"metadataNode", capture | V4L2_CAP_DEVICE_CAPS | V4L2_CAP_META_CAPTURE,
         V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING, false},
        {"noDeviceCaps", capture, 0, true},
        {"outputOnly", V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING, 0, false},
        {"readOnlyCapture", V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE, 0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(isVideoCaptureNode(r.caps, r.deviceCaps), r.listed) << r.name;
}

TEST(V4l2Formats, PixelFormats) {
    EXPECT_EQ(subtypeFromFourcc(V4L2_PIX_FMT_YUYV), Subtype::YUY2);
    EXPECT_EQ(subtypeFromFourcc(V4L2_PIX_FMT_MJPEG), Subtype::MJPG);
    // A format without a subtype gives an empty optional, so callers can pass over it.
    EXPECT_FALSE(subtypeFromFourcc(V4L2_PIX_FMT_H264).has_value());
    EXPECT_FALSE(subtypeFromFourcc(V4L2_PIX_FMT_NV12).has_value());
    EXPECT_EQ(fourccFromSubtype(Subtype::YUY2), V4L2_PIX_FMT_YUYV);
    EXPECT_EQ(fourccFromSubtype(Subtype::MJPG), V4L2_PIX_FMT_MJPEG);
    // RGB24 corresponds to the V4L2 format that stores blue first in memory; a swap here would
    // exchange red and blue.
    EXPECT_EQ(fourccFromSubtype(Subtype::RGB24), V4L2_PIX_FMT_BGR24);
}

TEST(V4l2Formats, StepwiseSizes) {
    // The values are minimum, maximum and step, first for the width and then for the height. Both
    // maxima lie on the grid: 1600 / 16 is 100 steps and 840 / 8 is 105, so 1920x1080 can be the
    // last entry.
    const auto sizes = expandFrameSizeRange({320, 1920, 16, 240, 1080, 8});
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), std::make_pair(320, 240));
    EXPECT_EQ(sizes.back(), std::make_pair(1920, 1080));
    // A driver accepts only sizes on its grid, so each one offered must be a whole number of steps
    // from the minimum.
    for (const auto& s : sizes) {
        EXPECT_EQ((s.first - 320) % 16, 0);
        EXPECT_EQ((s.second - 240) % 8, 0);
        EXPECT_LE(s.first, 1920);
    }
    // Continuous ranges (step 1) and a range holding no usual size.
    EXPECT_EQ(expandFrameSizeRange({1, 4000, 1, 1, 3000, 1}).back(), std::make_pair(4000, 3000));
    // No usual size fits between 100x50 and 101x51, so the largest size stands in and the list is
    // not left empty.
    const auto odd = expandFrameSizeRange({100, 101, 1, 50, 51, 1});
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0], std::make_pair(101, 51));
    // A minimum above the maximum describes no size at all and yields an empty list.
    EXPECT_TRUE(expandFrameSizeRange({10, 5, 1, 10, 5, 1}).empty());
}

TEST(V4l2Controls, Mapping) {
    struct Row {
        const char* name;
        // Property numbers count separately in each set: 0 is brightness in VideoProcAmp but pan
        // in CameraControl, so a lookup needs both values.
        PropertySet set;
        int32_t property;
        uint32_t cid;
        // 0 means that the property has no control for switching between automatic and manual.
        uint32_t autoCid;
    };
    const Row rows[] = {
        {"brightness", PropertySet::VideoProcAmp, 0, V4L2_CID_BRIGHTNESS, 0},
        {"gamma", PropertySet::VideoProcAmp, 5, V4L2_CID_GAMMA, 0},
        {"whiteBalance", PropertySet::VideoProcAmp, 7, V4L2_CID_WHITE_BALANCE_TEMPERATURE,
         V4L2_CID_AUTO_WHITE_BALANCE},
        {"gain", PropertySet::VideoProcAmp, 9, V4L2_CID_GAIN, 0},
        {"powerLine", PropertySet::VideoProcAmp, 13, V4L2_CID_POWER_LINE_FREQUENCY, 0},
        {"pan", PropertySet::CameraControl, 0, V4L2_CID_PAN_ABSOLUTE, 0},
        {"zoom", PropertySet::CameraControl, 3, V4L2_CID_ZOOM_ABSOLUTE, 0},
        {"exposure", PropertySet::CameraControl, 4, V4L2_CID_EXPOSURE_ABSOLUTE,
         V4L2_CID_EXPOSURE_AUTO},
        {"focus", PropertySet::CameraControl, 6, V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO},
    };
    for (const Row& r : rows) {
        const auto m = controlFor(r.set, r.property);
        // ASSERT and not EXPECT, because the next lines dereference m.
        ASSERT_TRUE(m.has_value()) << r.name;
        EXPECT_EQ(m->cid, r.cid) << r.name;
        EXPECT_EQ(m->autoCid, r.autoCid) << r.name;
    }
    EXPECT_FALSE(controlFor(PropertySet::VideoProcAmp, 6).has_value()) << "colour enable";
    EXPECT_FALSE(controlFor(PropertySet::VideoProcAmp, 10).has_value()) << "10 is not a number";
    EXPECT_FALSE(controlFor(PropertySet::CameraControl, 2).has_value()) << "roll";
}

TEST(V4l2Controls, AutoFlags) {
    // In these rows flag 1 stands for automatic and 2 for manual. A control without an automatic
    // mode is manual whatever value is passed.
    EXPECT_EQ(flagsFromAutoValue(AutoKind::None, 1), 2);
    EXPECT_EQ(flagsFromAutoValue(AutoKind::Boolean, 1), 1);
    EXPECT_EQ(flagsFromAutoValue(AutoKind::Boolean, 0), 2);
    EXPECT_EQ(flagsFromAutoValue(AutoKind::ExposureMenu, V4L2_EXPOSURE_MANUAL), 2);
    // Two menu entries count as automatic, but the way back knows one: V4L2_EXPOSURE_AUTO becomes
    // flag 1, and flag 1 becomes V4L2_EXPOSURE_APERTURE_PRIORITY. Reading a value and writing it
    // back can therefore change the menu entry.
    EXPECT_EQ(flagsFromAutoValue(AutoKind::ExposureMenu, V4L2_EXPOSURE_APERTURE_PRIORITY), 1);
    EXPECT_EQ(flagsFromAutoValue(AutoKind::ExposureMenu, V4L2_EXPOSURE_AUTO), 1);
    EXPECT_EQ(autoValueFromFlags(AutoKind::Boolean, 1), 1);
    EXPECT_EQ(autoValueFromFlags(AutoKind::Boolean, 2), 0);
    EXPECT_EQ(autoValueFromFlags(AutoKind::ExposureMenu, 2), V4L2_EXPOSURE_MANUAL);
    EXPECT_EQ(autoValueFromFlags(AutoKind::ExposureMenu, 1), V4L2_EXPOSURE_APERTURE_PRIORITY);
}

}  // namespace
}  // namespace zelk::camctl
