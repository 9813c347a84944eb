// Device listing, resolution listing, binding, status and the property calls
// through the built library with virtual cameras.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "virtual/virtual_manifest.h"
#include "virtual_camera_fixture.h"

namespace camtest {
namespace {

// The number goes into the name, port, node and colour, so a failed check shows which camera
// answered. The '#' after the port keeps one path from being a prefix of another: "#port1#" does
// not begin "#port12#", which matters because devices are matched by path prefix.
VirtualCamera camera(int n, const std::string& ids = "vid_1d6b&pid_0102") {
    VirtualCamera c;
    c.name = "Camera " + std::to_string(n);
    c.path = "usb#" + ids + "#port" + std::to_string(n) + "#/dev/video-v" + std::to_string(n);
    c.colour = std::array<int, 3>{n, n, n};
    return c;
}

TEST(DeviceList, ListsAtMost32Devices) {
    TempDir dir;
    std::vector<VirtualCamera> cams;
    for (int i = 0; i < 40; ++i) cams.push_back(camera(i));
    installManifest(dir, cams);
    CamApi api;
    // Room for 64 records and 40 cameras to list, so the 32 expected below is the library's own
    // limit and not the size of the caller's array.
    std::vector<DeviceRecord> out(64);
    EXPECT_EQ(api.GetDeviceList(out.data(), 64), 32);
    EXPECT_STREQ(out[0].friendlyName, "Camera 0");
    EXPECT_STREQ(out[31].friendlyName, "Camera 31");
}

TEST(DeviceList, RecordFields) {
    TempDir dir;
    VirtualCamera longName = camera(1, "vid_046d&pid_0825");
    longName.name = std::string(600, 'N');
    VirtualCamera upper = camera(2);
    // Upper-case markers cost the device its ids but not its place in the list.
    upper.path = "USB#VID_046D&PID_0825#x";
    VirtualCamera bare = camera(3);
    bare.path = "v4l2#platform-1#/dev/video3";
    installManifest(dir, {longName, upper, bare});
    CamApi api;
    DeviceRecord out[3];
    ASSERT_EQ(api.GetDeviceList(out, 3), 3);
    EXPECT_EQ(out[0].vid, 0x046D);
    EXPECT_EQ(out[0].pid, 0x0825);
    EXPECT_EQ(std::strlen(out[0].friendlyName), 511u) << "names are cut at 511 bytes";
    EXPECT_EQ(std::string(out[0].friendlyName), std::string(511, 'N'));
    EXPECT_STREQ(out[0].devicePath, longName.path.c_str());
    EXPECT_EQ(out[1].vid, 0) << "the upper-case marker is not recognised";
    EXPECT_EQ(out[1].pid, 0);
    EXPECT_EQ(out[2].vid, 0);
    EXPECT_EQ(out[2].pid, 0);
}

// Skipped devices leave no gap: of the four in the manifest, the second and the fourth become
// records 0 and 1. An index therefore counts listed devices, not manifest entries.
TEST(DeviceList, SkipsDevicesWithoutNameOrPathAndRemovedOnes) {
    TempDir dir;
    VirtualCamera noBag = camera(1);
    noBag.extra = "\"faults\": {\"noPropertyBag\": 1}";
    VirtualCamera removed = camera(2);
    removed.extra = "\"faults\": {\"removed\": 1}";
    installManifest(dir, {noBag, camera(3), removed, camera(4)});
    CamApi api;
    DeviceRecord out[8];
    ASSERT_EQ(api.GetDeviceList(out, 8), 2);
    EXPECT_STREQ(out[0].friendlyName, "Camera 3");
    EXPECT_STREQ(out[1].friendlyName, "Camera 4");
}

TEST(DeviceList, EnumeratorFailuresAndMissingManifests) {
    TempDir dir;
    {
        // The inner block closes the stream, so the text is on disk before the library reads the
        // file.
        std::ofstream bad(dir.file("broken.yml"));
        bad << "devices: [ {name: \"x\", \n  this is not : : yaml {{{\n";
    }
    setenv("ZELK_CAMCTL_VIRTUAL", dir.file("broken.yml").c_str(), 1);
    CamApi api;
    DeviceRecord out[4];
    EXPECT_EQ(api.GetDeviceList(out, 4), -5);
    // The same loaded library gets a new path here and has to answer 0 instead of -5, so the
    // variable must be read again for each listing and not once at load time.
    setenv("ZELK_CAMCTL_VIRTUAL", dir.file("absent.yml").c_str(), 1);
    EXPECT_EQ(api.GetDeviceList(out, 4), 0) << "no manifest: no cameras, and no real one either";
}

// A manifest found by fuzzing that breaks the schema in several places (a map
// given as a list, misspelt keys, an empty key): an enumerator failure, not an
// escaped exception.
TEST(DeviceList, ManifestTheParserThrowsOnIsAnEnumeratorFailure) {
    TempDir dir;
    const std::string original = dir.file("thrown.yml");
    std::ifstream fuzzCase(std::string(CAMCTL_FUZZ_CORPUS) + "/regression-length-error.yml",
                           std::ios::binary);
    ASSERT_TRUE(fuzzCase.good());
    {
        std::ofstream copy(original, std::ios::binary);
        // Copied in binary mode, byte for byte, because the parser's failure depends on the exact
        // content of the case.
        copy << fuzzCase.rdbuf();
    }
    setenv("ZELK_CAMCTL_VIRTUAL", original.c_str(), 1);
    CamApi api;
    DeviceRecord out[4];
    EXPECT_EQ(api.GetDeviceList(out, 4), -5);
}

TEST(DeviceList, ReadsYamlManifests) {
    TempDir dir;
    {
        std::ofstream yml(dir.file("cams.yml"));
        // The "%YAML:1.0" first line and the "---" are the header form that OpenCV's file storage
        // writes.
        yml << "%YAML:1.0\n---\ndevices:\n"
               "  - name: \"Yaml Camera\"\n"
               "    path: \"usb#vid_abcd&pid_0001#y#/dev/video-y\"\n"
               "    fps: 100\n"
               "    colour: [ 1, 2, 3 ]\n"
               "    capabilities:\n"
               "      - { format: \"YUY2\", width: 8, height: 2 }\n"
               "      - { format: \"MJPG\", width: 16, height: 8 }\n";
    }
    setenv("ZELK_CAMCTL_VIRTUAL", dir.file("cams.yml").c_str(), 1);
    CamApi api;
    DeviceRecord out[4];
    ASSERT_EQ(api.GetDeviceList(out, 4), 1);
    EXPECT_STREQ(out[0].friendlyName, "Yaml Camera");
    EXPECT_EQ(out[0].vid, 0xABCD);
    ResolutionRecord res[4];
    ASSERT_EQ(api.GetResolutionList(0, res, 4), 2);
    // The format codes are 2 for YUY2 and 1 for MJPG, and the order is that of the manifest.
    EXPECT_EQ(res[0].format, 2);
    EXPECT_EQ(res[1].format, 1);
}

// The expected codes in `formats` are repeated cyclically over the capabilities: {1, 2} covers any
// length of alternating MJPG and YUY2, while a list as long as the capabilities is used entry by
// entry.
struct ResolutionRow {
    const char* name;
    std::vector<Capability> capabilities;
    std::vector<uint16_t> formats;
};

class ResolutionList : public ::testing::TestWithParam<ResolutionRow> {};

TEST_P(ResolutionList, KeepsTheDriverOrderAndDuplicates) {
    const ResolutionRow& row = GetParam();
    TempDir dir;
    VirtualCamera cam = camera(1);
    cam.capabilities = row.capabilities;
    installManifest(dir, {cam});
    CamApi api;
    DeviceRecord devs[2];
    ASSERT_EQ(api.GetDeviceList(devs, 2), 1);
    std::vector<ResolutionRecord> res(64);
    // All bits set beforehand, so the check for `reserved` being 0 holds only if the library
    // writes that field itself.
    std::memset(res.data(), 0xFF, res.size() * sizeof(ResolutionRecord));
    // 70 capabilities give min(70, 64) = 64 expected records; shorter lists are expected whole.
    const int32_t expected = static_cast<int32_t>(std::min<size_t>(row.capabilities.size(), 64));
    ASSERT_EQ(api.GetResolutionList(0, res.data(), 64), expected);
    for (int32_t i = 0; i < expected; ++i) {
        EXPECT_EQ(res[i].width, row.capabilities[i].width) << i;
        EXPECT_EQ(res[i].height, row.capabilities[i].height) << i;
        EXPECT_EQ(res[i].reserved, 0) << i;
        // For the 70-entry row the last record is i = 63, and 63 % 2 = 1 picks code 2. That agrees
        // with manySizes(), which makes odd entries YUY2.
        EXPECT_EQ(res[i].format, row.formats[i % row.formats.size()]) << i;
    }
    // The last entry can be started.
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    // Code 1 alone does not prove MJPG, because RGB24 is reported as 1 as well. The capability's
    // own format string has to decide: in "otherFormatsAreOne" the last entry is RGB24 with code
    // 1, so the start is expected to fail with -12.
    if (row.formats[(expected - 1) % row.formats.size()] == 2 ||
        std::string(row.capabilities[expected - 1].format) == "MJPG") {
        EXPECT_EQ(api.StartPreview(0, expected - 1), 1);
    } else {
        EXPECT_EQ(api.StartPreview(0, expected - 1), -12) << "an RGB24-only size has no MJPG pin";
    }
    api.StopPreview();
}

// Even entries are MJPG and odd ones YUY2, with widths 16, 18, 20 and so on. The step of 2 keeps
// the widths even, as YUY2 stores pixels in pairs, and gives each entry a size of its own, so a
// shifted or lost record shows up.
std::vector<Capability> manySizes(int n) {
    std::vector<Capability> caps;
    for (int i = 0; i < n; ++i) caps.push_back({i % 2 ? "YUY2" : "MJPG", 16 + 2 * i, 8});
    return caps;
}

INSTANTIATE_TEST_SUITE_P(
    Capabilities, ResolutionList,
    ::testing::Values(
        ResolutionRow{"fourInDriverOrder",
                      {{"YUY2", 64, 48}, {"YUY2", 32, 24}, {"MJPG", 128, 96}, {"MJPG", 64, 48}},
                      {2, 2, 1, 1}},
        ResolutionRow{"oneCapability", {{"MJPG", 32, 24}}, {1}},
        ResolutionRow{
            "duplicatesKept", {{"MJPG", 32, 24}, {"MJPG", 32, 24}, {"YUY2", 32, 24}}, {1, 1, 2}},
        ResolutionRow{"otherFormatsAreOne", {{"YUY2", 16, 8}, {"RGB24", 16, 8}}, {2, 1}},
        ResolutionRow{"atMost64", manySizes(70), {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolutionList, ListsEveryDeviceWhosePathIsAPrefixOfTheWantedOne) {
    TempDir dir;
    VirtualCamera shortPath = camera(1);
    shortPath.path = "usb#vid_1d6b&pid_0102#port";
    shortPath.capabilities = {{"MJPG", 16, 8}};
    VirtualCamera longPath = camera(2);
    longPath.path = "usb#vid_1d6b&pid_0102#port2";
    longPath.capabilities = {{"YUY2", 32, 8}, {"MJPG", 64, 8}};
    // The long path is installed first and so gets index 0; both calls below rely on that.
    installManifest(dir, {longPath, shortPath});
    CamApi api;
    DeviceRecord devs[2];
    ASSERT_EQ(api.GetDeviceList(devs, 2), 2);
    ResolutionRecord res[8];
    // The long path's own entries, then the short path's (a prefix of it).
    ASSERT_EQ(api.GetResolutionList(0, res, 8), 3);
    // For index 0 the wanted path ends in "port2". The device ending in "port" is a prefix of it
    // and adds its single entry after the two own ones: 2 + 1 = 3, with width 16 last.
    EXPECT_EQ(res[2].width, 16);
    // The other way round the long path is no prefix of the short one, so a single entry remains.
    ASSERT_EQ(api.GetResolutionList(1, res, 8), 1);
    EXPECT_EQ(res[0].width, 16);
}

TEST(Binding, FailuresOfEnumerationAndBinding) {
    TempDir dir;
    VirtualCamera unbindable = camera(1);
    unbindable.extra = "\"faults\": {\"unbindable\": 1}";
    installManifest(dir, {unbindable});
    CamApi api;
    DeviceRecord devs[2];
    ASSERT_EQ(api.GetDeviceList(devs, 2), 1);
    ResolutionRecord res[4];
    // Such a device is still listed; the failure appears when its resolutions are asked for, which
    // needs the device bound.
    EXPECT_EQ(api.GetResolutionList(0, res, 4), -7);

    // A listed device that vanished before the start cannot be bound.
    VirtualCamera good = camera(2);
    installManifest(dir, {good});
    ASSERT_EQ(api.GetDeviceList(devs, 2), 1);
    ASSERT_EQ(api.GetResolutionList(0, res, 4), 1);
    good.extra = "\"faults\": {\"removed\": 1}";
    // The manifest changes after the listing, so StartPreview works from records of a device that
    // is no longer there. Do not list again in between, or the index would refer to the new state.
    installManifest(dir, {good});
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    EXPECT_EQ(api.StartPreview(0, 0), -13) << "empty category";
    // With another camera present the category is not empty, so the search runs and ends without a
    // match: -7 instead of -13. Camera 3 now stands at position 0 but must not be started in place
    // of the one listed there.
    installManifest(dir, {camera(3), good});
    EXPECT_EQ(api.StartPreview(0, 0), -7) << "no device matches";
    EXPECT_EQ(api.GetCameraStatus(), 1);
}

TEST(Start, RefusedFormatSetsTheErrorUntilTheNextGoodStart) {
    TempDir dir;
    VirtualCamera refusing = camera(1);
    refusing.extra = "\"faults\": {\"refuseFormat\": 1}";
    installManifest(dir, {refusing});
    CamApi api;
    EXPECT_EQ(api.openCamera(1), -12);
    EXPECT_EQ(api.GetCameraStatus(), 2);
    installManifest(dir, {camera(1)});
    // No listing by the test comes before this call: it relies on the device list that the failed
    // openCamera left behind.
    EXPECT_EQ(api.StartPreview(0, 0), 1);
    EXPECT_EQ(api.GetCameraStatus(), 4);
    api.StopPreview();
}

// One loaded library lives through all the manifest changes, and no listing is made between them,
// so GetCameraStatus itself has to notice what was plugged in or removed. The steps build on each
// other: the result after each change depends on which camera became the current one earlier.
TEST(Status, FollowsPlugAndUnplug) {
    TempDir dir;
    const CameraInitConfig config{1, 0, nullptr};
    installManifest(dir, {});
    CamApi api;
    ASSERT_EQ(api.Init(&config), 1);
    EXPECT_EQ(api.GetCameraStatus(), 1) << "no camera";

    installManifest(dir, {camera(1)});
    // The status call does more than report: a camera that is the sole one present is adopted as
    // the current one, which turns 1 into 3 without a listing or a start.
    EXPECT_EQ(api.GetCameraStatus(), 3) << "one camera appears: listed, current, not previewing";
    ASSERT_EQ(api.openCamera(1), 1);
    EXPECT_EQ(api.GetCameraStatus(), 4);

    VirtualCamera gone = camera(1);
    gone.extra = "\"faults\": {\"removed\": 1}";
    installManifest(dir, {gone});
    EXPECT_EQ(api.GetCameraStatus(), 1) << "the camera in use is unplugged";

    // The camera in use comes back at position 1 instead of 0, so it has to be recognised by its
    // identity and not by its index.
    installManifest(dir, {camera(2), camera(1)});
    EXPECT_EQ(api.GetCameraStatus(), 4) << "back, among two";
    // Adoption of a single camera applies as long as none is in use. Here camera 1 was started, so
    // camera 2 alone does not replace it and the status falls to 1.
    installManifest(dir, {camera(2)});
    EXPECT_EQ(api.GetCameraStatus(), 1) << "another single camera is not ours";
    api.StopPreview();
}

// The counterpart to the single camera that is adopted on sight: with two present and none started
// there is no current one, and listing them does not choose one either.
TEST(Status, TwoCamerasWithoutAStartAreOne) {
    TempDir dir;
    installManifest(dir, {camera(1), camera(2)});
    CamApi api;
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    DeviceRecord devs[2];
    ASSERT_EQ(api.GetDeviceList(devs, 2), 2);
    EXPECT_EQ(api.GetCameraStatus(), 1);
}

// Properties of a device with a handful of controls.
class Properties : public ::testing::Test {
protected:
    void SetUp() override {
        VirtualCamera cam = camera(1);
        // "flags" is the mode in force, 1 for automatic and 2 for manual, and "capsFlags" the
        // modes the control can take, 3 being 1 | 2. White balance and focus differ in the two
        // values on purpose, so a mix-up of them is visible in a read.
        cam.extra =
            "\"videoProperties\": {"
            "\"brightness\": {\"min\": -64, \"max\": 64, \"step\": 1, \"default\": 0, \"value\": "
            "5, "
            "\"flags\": 2},"
            "\"whiteBalance\": {\"min\": 2800, \"max\": 6500, \"step\": 10, \"default\": 4600, "
            "\"value\": 4000, \"flags\": 1, \"capsFlags\": 3},"
            "\"powerLineFrequency\": {\"min\": 0, \"max\": 2, \"step\": 1, \"default\": 1, "
            "\"value\": 2, \"flags\": 2}},"
            "\"cameraProperties\": {"
            "\"focus\": {\"min\": 0, \"max\": 250, \"step\": 5, \"default\": 0, \"value\": 30, "
            "\"flags\": 1, \"capsFlags\": 3}}";
        // Both members exist before SetUp runs, so the library is created ahead of its manifest.
        // That works because it looks at the manifest during the calls.
        installManifest(dir, {cam});
    }
    // Declared before `api` and therefore destroyed after it: the directory outlives the library
    // object that reads from it.
    TempDir dir;
    CamApi api;
};

// The codes show the order of the checks: first the record pointer (-1), then whether a device is
// started (-15), then the id. Id 11 is thus -15 here but -1 once a camera is open.
TEST_F(Properties, EveryCallBeforeAStartIsMinus15) {
    PropertyRecord rec{};
    EXPECT_EQ(api.GetVideoProp(0, &rec), -15);
    EXPECT_EQ(api.SetVideoProp(0, &rec), -15);
    EXPECT_EQ(api.GetCameraProp(6, &rec), -15);
    EXPECT_EQ(api.SetCameraProp(6, &rec), -15);
    EXPECT_EQ(api.GetVideoProp(11, &rec), -15) << "the interface is checked before the id";
    EXPECT_EQ(api.GetVideoProp(0, nullptr), -1) << "the record is checked first";
}

// Valid ids run up to 10 for video and 6 for camera properties; beyond them the answer is -1. A
// valid id that the device does not offer gives -16. The value column counts only in rows that
// expect 1, the zeros elsewhere being fillers.
TEST_F(Properties, IdsAndReads) {
    ASSERT_EQ(api.openCamera(1), 1);
    struct Row {
        const char* name;
        bool camera;
        int32_t id;
        int32_t expected;
        int32_t value;
    };
    const Row rows[] = {
        {"brightness", false, 0, 1, 5},
        {"powerLineFrequencyIsId10", false, 10, 1, 2},
        {"id11", false, 11, -1, 0},
        {"negativeId", false, -1, -1, 0},
        {"contrastNotOffered", false, 1, -16, 0},
        {"focus", true, 6, 1, 30},
        {"cameraId7", true, 7, -1, 0},
        {"panNotOffered", true, 0, -16, 0},
    };
    for (const Row& r : rows) {
        // No control in the manifest has a value of -9, so a successful call that left the record
        // alone would fail the comparison.
        PropertyRecord rec{-9, -9, -9, -9, -9, -9};
        const int32_t got = r.camera ? api.GetCameraProp(r.id, &rec) : api.GetVideoProp(r.id, &rec);
        EXPECT_EQ(got, r.expected) << r.name;
        if (got == 1) {
            EXPECT_EQ(rec.value, r.value) << r.name;
        }
    }
    PropertyRecord rec{};
    ASSERT_EQ(api.GetVideoProp(10, &rec), 1);
    EXPECT_EQ(rec.min, 0);
    EXPECT_EQ(rec.max, 2);
    EXPECT_EQ(rec.defaultValue, 1);
    EXPECT_EQ(api.GetVideoProp(0, nullptr), -1);
}

TEST_F(Properties, FlagsHoldTheCurrentModeNotTheCapabilities) {
    ASSERT_EQ(api.openCamera(1), 1);
    PropertyRecord rec{};
    ASSERT_EQ(api.GetVideoProp(7, &rec), 1);
    EXPECT_EQ(rec.flags, 1) << "automatic now, though both modes are possible";
    EXPECT_EQ(rec.step, 10);
    // The record from the read is reused with a new value and mode. 5000 lies in 2800..6500 and on
    // the step of 10, so the write is acceptable, and 2 takes the control out of automatic.
    rec.value = 5000;
    rec.flags = 2;
    ASSERT_EQ(api.SetVideoProp(7, &rec), 1);
    PropertyRecord back{};
    ASSERT_EQ(api.GetVideoProp(7, &back), 1);
    EXPECT_EQ(back.value, 5000);
    EXPECT_EQ(back.flags, 2);

    PropertyRecord focus{};
    ASSERT_EQ(api.GetCameraProp(6, &focus), 1);
    EXPECT_EQ(focus.flags, 1);
    focus.value = 100;
    focus.flags = 2;
    ASSERT_EQ(api.SetCameraProp(6, &focus), 1);
    ASSERT_EQ(api.GetCameraProp(6, &focus), 1);
    EXPECT_EQ(focus.value, 100);
}

TEST_F(Properties, RefusedWritesAndReads) {
    ASSERT_EQ(api.openCamera(1), 1);
    // The fifth member is the value and the sixth the mode. 999 is above both the 64 of brightness
    // and the 250 of focus, so one record serves both refused writes.
    PropertyRecord rec{0, 0, 0, 0, 999, 2};
    EXPECT_EQ(api.SetVideoProp(0, &rec), -17) << "value out of range";
    // The two setters report a refusal by the device differently: -17 for video properties, -16
    // for camera properties.
    EXPECT_EQ(api.SetCameraProp(6, &rec), -16);
    EXPECT_EQ(api.SetVideoProp(1, &rec), -17) << "control not offered";
    api.StopPreview();
    // Stopping gives up the control interfaces, so the answer is again the one from before a
    // start.
    EXPECT_EQ(api.GetVideoProp(0, &rec), -15) << "after the stop";

    VirtualCamera refusing = camera(1);
    refusing.extra =
        "\"faults\": {\"refuseProperty\": 1}, \"videoProperties\": {\"brightness\": {\"min\": 0, "
        "\"max\": 9}}";
    installManifest(dir, {refusing});
    // The second start is what brings the refusing device into use, since property calls go to the
    // device that was started.
    ASSERT_EQ(api.openCamera(1), 1);
    PropertyRecord untouched{1, 2, 3, 4, 5, 2};
    EXPECT_EQ(api.GetVideoProp(0, &untouched), -16);
    EXPECT_EQ(untouched.min, 1) << "a refused range read writes nothing";
    // The same refusing device answers -16 to a read and -17 to a write, so the code tells the
    // direction for video properties.
    EXPECT_EQ(api.SetVideoProp(0, &untouched), -17);
}

// Missing control interfaces do not prevent a start. The property calls then answer as if nothing
// had been started, so -15 alone does not tell a caller which of the two it is.
TEST_F(Properties, DeviceWithoutControlInterfaces) {
    VirtualCamera bare = camera(1);
    bare.extra = "\"videoProcAmp\": 0, \"cameraControl\": 0";
    installManifest(dir, {bare});
    ASSERT_EQ(api.openCamera(1), 1);
    PropertyRecord rec{};
    EXPECT_EQ(api.GetVideoProp(0, &rec), -15);
    EXPECT_EQ(api.SetCameraProp(0, &rec), -15);
}

}  // namespace
}  // namespace camtest

namespace camtest {
namespace {

// The shipped demo manifest, as scripts/run uses it.
// The hands-free demos the build draws: the shipped document camera's sizes,
// playing once a sequence whose resting steps (listed beside it) alternate
// with about a second of motion frames, every image present.
TEST(DemoManifest, HandsFreeDemosRestAndMoveAsListed) {
    // `startsAtRest` tells whether step 0 is one of the listed pages. If it is not, step 0 is an
    // opening picture that counts neither as a page nor as motion.
    struct Row {
        const char* name;
        size_t pages;
        bool startsAtRest;
    };
    const Row rows[] = {{"handsfree-book", 12, true}, {"handsfree-sheets", 6, false}};
    const std::string demo = vellora::testing::distDir() + "/demo/camera/";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string manifest = demo + r.name + ".yml";
        // GTEST_SKIP returns from the whole test, so one absent manifest also ends the loop over
        // the remaining rows.
        if (!std::ifstream(manifest).good()) GTEST_SKIP() << "demo not part of this build";
        std::vector<zelk::camctl::VirtualDevice> devices;
        std::string error;
        // Read with the parser directly instead of through the library, because the sequence, its
        // timing and the loop flag are not part of the listing records.
        ASSERT_EQ(zelk::camctl::readVirtualManifest(manifest, devices, &error),
                  zelk::camctl::ManifestStatus::Read)
            << error;
        ASSERT_FALSE(devices.empty());
        const zelk::camctl::VirtualDevice& camera = devices[0];
        EXPECT_EQ(camera.name, "Vellora Demo Document Camera");
        // Without looping the sequence ends on its last step, which is why that step has to be a
        // resting one further down.
        EXPECT_FALSE(camera.loop);
        std::set<std::pair<int, int>> mjpg;
        for (const auto& c : camera.capabilities) {
            if (c.subtype == zelk::camctl::Subtype::MJPG) mjpg.insert({c.width, c.height});
        }
        EXPECT_EQ(mjpg.count({3264, 2448}), 1u);
        EXPECT_EQ(mjpg.count({1600, 1200}), 1u);

        std::ifstream list(demo + r.name + ".resting.yml");
        ASSERT_TRUE(list.good());
        std::set<size_t> resting;
        // The raw string needs its own delimiter "re", because the pattern contains )" and would
        // otherwise end there. Group 1 is the step number, group 2 the image name.
        const std::regex entry(R"re(step: (\d+), image: "([^"]+)")re");
        for (std::string line; std::getline(list, line);) {
            std::smatch m;
            // Lines of the list that carry no entry are passed over; the page count below notices
            // if real entries were lost this way.
            if (!std::regex_search(line, m, entry)) continue;
            const size_t step = std::stoul(m[1]);
            ASSERT_LT(step, camera.sequence.size());
            // The list names images relative to the demo directory, while the parsed sequence
            // holds full paths, so the directory is put in front before comparing.
            EXPECT_EQ(camera.sequence[step].image, demo + m[2].str()) << "step " << step;
            resting.insert(step);
        }
        // An assertion, not an expectation: it also ensures that the set is not empty before
        // rbegin() is dereferenced.
        ASSERT_EQ(resting.size(), r.pages);
        EXPECT_EQ(resting.count(0), r.startsAtRest ? 1u : 0u);
        EXPECT_EQ(*resting.rbegin(), camera.sequence.size() - 1) << "the last page stays";
        std::set<std::string> images;
        // Seconds of motion since the last resting step. It is checked and set back to 0 at each
        // resting step, so four frames of 0.25 s between two pages would give 1.0, inside the 0.8
        // to 1.5 allowed.
        double motion = 0;
        for (size_t i = 0; i < camera.sequence.size(); ++i) {
            const zelk::camctl::VirtualStep& step = camera.sequence[i];
            EXPECT_TRUE(std::ifstream(step.image).good()) << step.image;
            images.insert(step.image);
            if (resting.count(i) != 0) {
                EXPECT_GE(step.seconds, 2.5) << "step " << i;
                // Step 0 has nothing before it. In the sheets demo the first page comes later, so
                // the motion leading to it is checked as well, counted from step 1.
                if (i > 0) {
                    EXPECT_GE(motion, 0.8) << "motion before step " << i;
                    EXPECT_LE(motion, 1.5) << "motion before step " << i;
                }
                motion = 0;
            } else if (i > 0 || r.startsAtRest) {
                EXPECT_LE(step.seconds, 0.5) << "a motion frame is brief, step " << i;
                // The duration in camera frames: at 30 fps a step would need at least 0.05 s,
                // since 0.05 * 30 = 1.5. A shorter one could fall between two frames and not be
                // seen.
                EXPECT_GE(step.seconds * camera.fps, 1.5) << "and shown a few frames, step " << i;
                motion += step.seconds;
            }
        }
        // The set drops repeated paths, so equal sizes mean that no image is used by two steps.
        EXPECT_EQ(images.size(), camera.sequence.size()) << "a frame of its own for each step";
    }
}

TEST(DemoManifest, OffersTheLargeMjpgCameraAndASmallFaceCamera) {
    const std::string manifest = vellora::testing::distDir() + "/demo/camera/manifest.yml";
    if (!std::ifstream(manifest).good()) GTEST_SKIP() << "demo not part of this build";
    setenv("ZELK_CAMCTL_VIRTUAL", manifest.c_str(), 1);
    CamApi api;
    DeviceRecord devs[4];
    ASSERT_EQ(api.GetDeviceList(devs, 4), 2);
    ResolutionRecord res[64];
    const int32_t n0 = api.GetResolutionList(0, res, 64);
    ASSERT_GT(n0, 0);
    bool large = false;
    // A match needs size and format in the same record; the size offered as YUY2 alone would not
    // do.
    for (int32_t i = 0; i < n0; ++i) {
        large = large || (res[i].width == 3264 && res[i].height == 2448 && res[i].format == 1);
    }
    EXPECT_TRUE(large);
    const int32_t n1 = api.GetResolutionList(1, res, 64);
    // Stops here if the list is empty, as the loop below starts from record 0 as the smallest so
    // far. `res` still holds records of the first camera past n1, so n1 has to bound the loop.
    ASSERT_GT(n1, 0);
    // The face camera: YUY2 for the window's picture, MJPG 640 x 480 for the
    // face-matching panel, nothing larger.
    int32_t smallest = 0;
    bool yuy2 = false, mjpgVga = false;
    for (int32_t i = 0; i < n1; ++i) {
        EXPECT_LE(res[i].width, 640);
        yuy2 = yuy2 || res[i].format == 2;
        mjpgVga = mjpgVga || (res[i].format == 1 && res[i].width == 640 && res[i].height == 480);
        // Keeps the index and not the width, because StartPreview takes a position in the list.
        // Among equal widths the first one stays.
        if (res[i].width < res[smallest].width) smallest = i;
    }
    EXPECT_TRUE(yuy2);
    EXPECT_TRUE(mjpgVga);
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(api.Init(&config), 1);
    ASSERT_EQ(api.StartPreview(1, smallest), 1);
    int32_t w = 0, h = 0, len = 0;
    // The buffer is sized for three bytes per pixel of the chosen entry. The cast comes first so
    // that the product is formed in size_t.
    EXPECT_FALSE(
        waitForQueriedFrame(api, w, h, len,
                            static_cast<size_t>(res[smallest].width) * res[smallest].height * 3)
            .empty());
    EXPECT_EQ(w, res[smallest].width);
    api.StopPreview();
}

}  // namespace
}  // namespace camtest
