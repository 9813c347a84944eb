// The virtual-camera manifest reader: every field of a YAML manifest, the
// schema errors with their line and field, the seed corpus, and files that
// must be refused at once instead of read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "property_ids.h"
#include "virtual/virtual_manifest.h"
#include "virtual_camera_fixture.h"

namespace zelk::camctl {
namespace {

// Writes manifests into a temporary folder, reads them back through readVirtualManifest and
// compares the status, the devices and the error text. The first tests cover manifests that must
// be read, with their defaults and path rules; a parameterised table then covers faults in the
// schema and the reason given for each. The last two tests use files from the fuzz corpus and
// paths that are not regular files. The helper here writes in binary mode, so line ends stay as
// given, and its stream is a temporary that is closed before the path is returned, so the reader
// sees the whole text.
std::string writeFile(const camtest::TempDir& dir, const std::string& name,
                      const std::string& text) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The first device sets nearly everything to values that differ from one another, so a field
// stored in the wrong place shows up. The second gives little more than a name, a path and a
// colour, to show what the reader fills in by itself. Block maps, flow maps, quoted and bare words
// are mixed on purpose of coverage: the same reader must accept them side by side, including a
// flow map that continues on the next line.
TEST(ManifestReader, ReadsEveryFieldOfAnOpenCvStyleYamlManifest) {
    camtest::TempDir dir;
    const std::string path = writeFile(dir, "cams.yml",
                                       "%YAML:1.0\n"
                                       "---\n"
                                       "devices:\n"
                                       "  - name: \"Desk Camera\"\n"
                                       "    path: \"usb#vid_1d6b&pid_0102#port1#/dev/video-v0\"\n"
                                       "    fps: 7.5\n"
                                       "    source: \"scenes\"\n"
                                       "    framesPerImage: 3\n"
                                       "    jpegQuality: 77\n"
                                       "    frameLimit: 9\n"
                                       "    capabilities:\n"
                                       "      - { format: \"MJPG\", width: 3264, height: 2448 }\n"
                                       "      - { format: YUYV, width: 640, height: 480 }\n"
                                       "      - { format: \"RGB24\", width: 33, height: 17 }\n"
                                       "    videoProcAmp: 1\n"
                                       "    cameraControl: false\n"
                                       "    videoProperties:\n"
                                       "      whiteBalance: { min: 2800, max: 6500, step: 10, "
                                       "default: 4600, value: 4000,\n"
                                       "                      flags: 1, capsFlags: 3 }\n"
                                       "      gain: { min: -5 }\n"
                                       "    cameraProperties:\n"
                                       "      focus: { min: 0, max: 250, step: 5 }\n"
                                       "    faults:\n"
                                       "      unbindable: true\n"
                                       "      corruptJpegEvery: 4\n"
                                       "      stopRefusals: 2\n"
                                       "  - name: Second\n"
                                       "    path: p2\n"
                                       "    colour: [ 255, 0, 7 ]\n");
    std::vector<VirtualDevice> devices;
    std::string error;
    // An assertion rather than an expectation, since the checks below index into the devices; the
    // reader's reason is printed when it refuses the text.
    ASSERT_EQ(readVirtualManifest(path, devices, &error), ManifestStatus::Read) << error;
    ASSERT_EQ(devices.size(), 2u);
    const VirtualDevice& d = devices[0];
    EXPECT_EQ(d.name, "Desk Camera");
    EXPECT_EQ(d.path, "usb#vid_1d6b&pid_0102#port1#/dev/video-v0");
    EXPECT_DOUBLE_EQ(d.fps, 7.5);
    EXPECT_EQ(d.source, dir.path() + "/scenes") << "relative to the manifest";
    EXPECT_EQ(d.framesPerImage, 3);
    EXPECT_EQ(d.jpegQuality, 77);
    EXPECT_EQ(d.frameLimit, 9);
    ASSERT_EQ(d.capabilities.size(), 3u);
    EXPECT_EQ(d.capabilities[0].subtype, Subtype::MJPG);
    EXPECT_EQ(d.capabilities[0].width, 3264);
    EXPECT_EQ(d.capabilities[0].height, 2448);
    // The manifest says YUYV here, and the reader maps that spelling to the same subtype as YUY2.
    EXPECT_EQ(d.capabilities[1].subtype, Subtype::YUY2);
    EXPECT_EQ(d.capabilities[2].subtype, Subtype::RGB24);
    EXPECT_EQ(d.capabilities[2].width, 33);
    EXPECT_TRUE(d.hasVideoProcAmp);
    EXPECT_FALSE(d.hasCameraControl);
    // Stops the test if the control is absent, because at() would throw on a missing key in the
    // next line.
    ASSERT_EQ(d.video.count(kVideoWhiteBalance), 1u);
    const VirtualProperty& wb = d.video.at(kVideoWhiteBalance);
    EXPECT_EQ(wb.min, 2800);
    EXPECT_EQ(wb.max, 6500);
    EXPECT_EQ(wb.step, 10);
    EXPECT_EQ(wb.defaultValue, 4600);
    // The current value, 4000, differs from the default, 4600, so reading one into the other would
    // be caught.
    EXPECT_EQ(wb.value, 4000);
    EXPECT_EQ(wb.flags, 1);
    EXPECT_EQ(wb.capsFlags, 3);
    ASSERT_EQ(d.video.count(kVideoGain), 1u);
    const VirtualProperty& gain = d.video.at(kVideoGain);
    // The manifest gives gain nothing but min: -5. The defaults then chain: the default value
    // takes the minimum, -5, the current value takes the default, again -5, and the capability
    // flags take whatever the flags are. The maximum is independent of these and becomes 255.
    EXPECT_EQ(gain.max, 255) << "defaults: max 255, default min, value default, caps flags";
    EXPECT_EQ(gain.defaultValue, -5);
    EXPECT_EQ(gain.value, -5);
    EXPECT_EQ(gain.capsFlags, gain.flags);
    ASSERT_EQ(d.camera.count(kCameraFocus), 1u);
    EXPECT_EQ(d.camera.at(kCameraFocus).step, 5);
    EXPECT_TRUE(d.faults.unbindable);
    // A fault that the map does not mention stays off, even though other faults of the same device
    // are set.
    EXPECT_FALSE(d.faults.removed);
    EXPECT_EQ(d.faults.corruptJpegEvery, 4);
    EXPECT_EQ(d.faults.stopRefusals, 2);
    const VirtualDevice& s = devices[1];
    EXPECT_TRUE(s.hasColour);
    EXPECT_EQ(s.colour[0], 255);
    EXPECT_EQ(s.colour[2], 7);
    EXPECT_DOUBLE_EQ(s.fps, 30.0) << "default rate";
    // A device without a capabilities key is accepted, and its list is left empty rather than
    // filled with a default format.
    EXPECT_TRUE(s.capabilities.empty());
}

// JSON goes through the same reader as YAML, so the fixture's generated text must stay within what
// the reader accepts. The camera is listed twice and the checks look at the second entry, which
// shows that parsing carries on correctly past the first device. The fault "removed" is written as
// 1 here, the numeric form of true.
TEST(ManifestReader, ReadsTheJsonTheTestsWrite) {
    camtest::TempDir dir;
    camtest::VirtualCamera cam;
    cam.colour = std::array<int, 3>{1, 2, 3};
    cam.capabilities = {{"YUY2", 8, 2}, {"MJPG", 16, 8}};
    cam.extra = "\"faults\": {\"removed\": 1, \"shortSampleEvery\": 5}";
    const std::string path = writeFile(dir, "cams.json", camtest::manifestJson({cam, cam}));
    std::vector<VirtualDevice> devices;
    std::string error;
    ASSERT_EQ(readVirtualManifest(path, devices, &error), ManifestStatus::Read) << error;
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1].name, cam.name);
    EXPECT_EQ(devices[1].capabilities.size(), 2u);
    EXPECT_DOUBLE_EQ(devices[1].fps, cam.fps);
    EXPECT_TRUE(devices[1].faults.removed);
    EXPECT_EQ(devices[1].faults.shortSampleEvery, 5);
}

// The three steps cover the two path rules and two ways of writing a step. A relative image is
// joined to the manifest's folder, an absolute one is kept as it stands, and the third step is a
// block map while the others are flow maps. The second device puts its whole sequence on one line.
TEST(ManifestReader, ReadsASequenceOfStepsRelativeToTheManifest) {
    camtest::TempDir dir;
    const std::string path = writeFile(dir, "cams.yml",
                                       "devices:\n"
                                       "  - name: Book\n"
                                       "    path: p\n"
                                       "    fps: 15\n"
                                       "    sequence:\n"
                                       "      - { image: \"pages/rest-01.jpg\", seconds: 3 }\n"
                                       "      - { image: /abs/turn.png, seconds: 0.2 }\n"
                                       "      - image: pages/rest-02.jpg\n"
                                       "        seconds: 86400\n"
                                       "    loop: true\n"
                                       "  - { name: Still, path: q, sequence: [ { image: a.png, "
                                       "seconds: 1 } ] }\n");
    std::vector<VirtualDevice> devices;
    std::string error;
    ASSERT_EQ(readVirtualManifest(path, devices, &error), ManifestStatus::Read) << error;
    ASSERT_EQ(devices.size(), 2u);
    const std::vector<VirtualStep>& steps = devices[0].sequence;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].image, dir.path() + "/pages/rest-01.jpg");
    EXPECT_DOUBLE_EQ(steps[0].seconds, 3);
    EXPECT_EQ(steps[1].image, "/abs/turn.png");
    EXPECT_DOUBLE_EQ(steps[1].seconds, 0.2);
    EXPECT_EQ(steps[2].image, dir.path() + "/pages/rest-02.jpg");
    // 86400 is the largest duration the schema allows, so this checks that the upper limit itself
    // is accepted.
    EXPECT_DOUBLE_EQ(steps[2].seconds, 86400);
    EXPECT_TRUE(devices[0].loop);
    // A sequence excludes a source and a colour, so both must still be unset after reading one.
    EXPECT_TRUE(devices[0].source.empty());
    EXPECT_FALSE(devices[0].hasColour);
    EXPECT_FALSE(devices[1].loop) << "a sequence plays once by default";
    ASSERT_EQ(devices[1].sequence.size(), 1u);
}

// One faulty manifest and a part of the reason it must produce. The error may be a fragment, so a
// row can pin the exact line and column where that matters and leave them out elsewhere.
struct BadManifest {
    const char* name;
    std::string text;
    std::string error;  // the reason must contain this
};

class ManifestSchema : public ::testing::TestWithParam<BadManifest> {};

// Beyond the status, a refused manifest must hand back no devices and a reason that names the
// faulty place, such as devices[0].capabilities[0].width, so that whoever wrote the file can find
// it.
TEST_P(ManifestSchema, RejectsTheManifestAndNamesTheFault) {
    const BadManifest& row = GetParam();
    camtest::TempDir dir;
    const std::string path = writeFile(dir, "bad.yml", row.text);
    std::vector<VirtualDevice> devices;
    std::string error;
    EXPECT_EQ(readVirtualManifest(path, devices, &error), ManifestStatus::Invalid);
    // Nothing read before the fault may leak out: in the row with an oversized second capability,
    // the device's name, path and first capability are valid, yet the list must be empty.
    EXPECT_TRUE(devices.empty());
    // Positions count from 1. An unknown key is reported where the key starts, a bad or
    // conflicting value where the value starts: in "    source: a" the key begins at column 5, but
    // the conflict with a sequence is reported at column 13, where the "a" stands.
    EXPECT_NE(error.find(row.error), std::string::npos) << "reason: " << error;
}

// One good device; each row spoils it in one place.
const std::string kHead = "%YAML:1.0\n---\ndevices:\n  - name: cam\n    path: p\n";

// Some numbers sit just past a limit. Width 4294967360 is 2^32 + 64, which would pass as 64 if cut
// to 32 bits. 8193 x 8193 is 67125249 pixels, just above the 67108864 of the frame buffer, which
// is 8192 x 8192. The 2147483647 x 1 format passes the range check on its sides and fails on the
// pixel count alone. Conflicting keys appear in both orders for source and colour, because the
// message names the key that comes later. The 5000 open brackets test the nesting limit.
INSTANTIATE_TEST_SUITE_P(
    Faults, ManifestSchema,
    ::testing::Values(
        BadManifest{"misspeltKey",
                    kHead + "    capabilities:\n      - { format: MJPG, wth: 32, height: 24 }\n",
                    "line 7, column 25: devices[0].capabilities[0] has an unknown key \"wth\""},
        BadManifest{"widthNotANumber",
                    kHead + "    capabilities:\n      - { format: MJPG, width: big, height: 24 }\n",
                    "devices[0].capabilities[0].width must be an integer"},
        BadManifest{"widthZero",
                    kHead + "    capabilities:\n      - { format: MJPG, width: 0, height: 24 }\n",
                    "width must be an integer from 1 to 2147483647, not \"0\""},
        BadManifest{"widthBeyond32Bits",
                    kHead + "    capabilities:\n      - { format: MJPG, width: 4294967360, "
                            "height: 2 }\n",
                    "width must be an integer from 1"},
        BadManifest{"capabilityWithoutHeight",
                    kHead + "    capabilities:\n      - { format: MJPG, width: 8 }\n",
                    "devices[0].capabilities[0] needs format, width and height"},
        BadManifest{"unknownFormat",
                    kHead + "    capabilities:\n      - { format: H264, width: 8, height: 8 }\n",
                    "format must be MJPG, YUY2, YUYV or RGB24, not \"H264\""},
        BadManifest{"qualityOutOfRange", kHead + "    jpegQuality: 101\n",
                    "devices[0].jpegQuality must be an integer from 1 to 100"},
        BadManifest{"fpsZero", kHead + "    fps: 0\n", "devices[0].fps must be a number from"},
        BadManifest{"fpsNotANumber", kHead + "    fps: .nan\n", "devices[0].fps must be a number"},
        BadManifest{"unknownControl", kHead + "    videoProperties:\n      zoom: { min: 0 }\n",
                    "devices[0].videoProperties has an unknown control \"zoom\""},
        BadManifest{"propertyField",
                    kHead + "    cameraProperties:\n      focus: { min: 0, vafue: 3 }\n",
                    "devices[0].cameraProperties.focus has an unknown key \"vafue\""},
        BadManifest{"faultsAsAList", kHead + "    faults: [ 1, 2, 3 ]\n",
                    "devices[0].faults must be a map"},
        BadManifest{"flagWord", kHead + "    faults: { removed: maybe }\n",
                    "devices[0].faults.removed must be 0, 1, true or false"},
        BadManifest{"negativeFaultCount", kHead + "    faults: { stopRefusals: -1 }\n",
                    "devices[0].faults.stopRefusals must be an integer from 0"},
        BadManifest{"twoColours", kHead + "    colour: [ 1, 2 ]\n",
                    "devices[0].colour must be a list of B, G, R"},
        BadManifest{"colourAbove255", kHead + "    colour: [ 1, 2, 300 ]\n",
                    "devices[0].colour[2] must be an integer from 0 to 255"},
        BadManifest{"keyTwice", kHead + "    fps: 5\n    fps: 6\n", "devices[0] has \"fps\" twice"},
        BadManifest{"nameMissing", "devices:\n  - { path: p }\n",
                    "devices[0] needs a name and a path"},
        BadManifest{"nameEmpty", "devices:\n  - { name: , path: p }\n",
                    "devices[0].name must be text"},
        BadManifest{"deviceNotAMap", "devices: [ 1 ]\n", "devices[0] must be a map"},
        BadManifest{"devicesNotAList", "devices: { name: a }\n", "devices must be a list"},
        BadManifest{"unknownTopLevelKey", "cameras: []\n",
                    "the manifest has an unknown key \"cameras\""},
        BadManifest{"noDevicesKey", "{}\n", "the manifest has no \"devices\" list"},
        BadManifest{"emptyFile", "", "the manifest must be a map"},
        BadManifest{"topLevelList", "- devices\n", "the manifest must be a map"},
        BadManifest{"nestedTooDeeply", "devices: " + std::string(5000, '[') + "\n",
                    "the manifest is nested too deeply"},
        BadManifest{
            "capabilityLargerThanTheFrameBuffer",
            kHead + "    capabilities:\n      - { format: MJPG, width: 64, height: 48 }\n"
                    "      - { format: MJPG, width: 8193, height: 8193 }\n",
            "line 8, column 9: devices[0].capabilities[1] is 8193 x 8193, larger than the frame "
            "buffer of a virtual camera holds (67108864 pixels)"},
        BadManifest{
            "capabilityOfTwoGigapixels",
            kHead + "    capabilities:\n      - { format: YUY2, width: 2147483647, height: 1 }\n",
            "devices[0].capabilities[0] is 2147483647 x 1, larger than the frame buffer"},
        BadManifest{"sequenceWithSource",
                    kHead + "    source: a\n    sequence:\n      - { image: a.png, seconds: 1 }\n",
                    "line 8, column 7: devices[0].sequence cannot be given together with source"},
        BadManifest{"sourceAfterSequence",
                    kHead + "    sequence: [ { image: a.png, seconds: 1 } ]\n    source: a\n",
                    "line 7, column 13: devices[0].source cannot be given together with sequence"},
        BadManifest{"sequenceWithColour",
                    kHead + "    colour: [ 1, 2, 3 ]\n    sequence: [ { image: a, seconds: 1 } ]\n",
                    "devices[0].sequence cannot be given together with colour"},
        BadManifest{"colourAfterSequence",
                    kHead + "    sequence: [ { image: a, seconds: 1 } ]\n    colour: [ 1, 2, 3 ]\n",
                    "devices[0].colour cannot be given together with sequence"},
        BadManifest{"sequenceWithFramesPerImage",
                    kHead + "    sequence: [ { image: a, seconds: 1 } ]\n    framesPerImage: 2\n",
                    "devices[0].framesPerImage cannot be given together with sequence"},
        BadManifest{"emptySequence", kHead + "    sequence: []\n",
                    "line 6, column 15: devices[0].sequence must be a list of at least one"},
        BadManifest{"sequenceAsAMap", kHead + "    sequence: { image: a, seconds: 1 }\n",
                    "devices[0].sequence must be a list of at least one"},
        BadManifest{"stepWithoutImage", kHead + "    sequence:\n      - { seconds: 1 }\n",
                    "line 7, column 9: devices[0].sequence[0] needs an image and seconds"},
        BadManifest{
            "stepWithoutSeconds",
            kHead + "    sequence:\n      - { image: a, seconds: 1 }\n      - { image: b }\n",
            "line 8, column 9: devices[0].sequence[1] needs an image and seconds"},
        BadManifest{"stepEmptyImage", kHead + "    sequence: [ { image: \"\", seconds: 1 } ]\n",
                    "devices[0].sequence[0].image must name an image file"},
        BadManifest{"stepUnknownKey",
                    kHead + "    sequence:\n      - { image: a, seconds: 1, second: 2 }\n",
                    "line 7, column 33: devices[0].sequence[0] has an unknown key \"second\""},
        BadManifest{"stepNotAMap", kHead + "    sequence: [ a.png ]\n",
                    "devices[0].sequence[0] must be a map"},
        BadManifest{"secondsZero", kHead + "    sequence: [ { image: a, seconds: 0 } ]\n",
                    "devices[0].sequence[0].seconds must be a number from above 0 to 86400, "
                    "not \"0\""},
        BadManifest{"secondsNegative", kHead + "    sequence: [ { image: a, seconds: -2 } ]\n",
                    "devices[0].sequence[0].seconds must be a number from above 0"},
        BadManifest{"secondsAbsurd", kHead + "    sequence: [ { image: a, seconds: 1e9 } ]\n",
                    "devices[0].sequence[0].seconds must be a number from above 0 to 86400, "
                    "not \"1e9\""},
        BadManifest{"secondsWord", kHead + "    sequence: [ { image: a, seconds: soon } ]\n",
                    "devices[0].sequence[0].seconds must be a number"},
        BadManifest{"loopWithoutSequence", kHead + "    source: a\n    loop: true\n",
                    "line 7, column 11: devices[0].loop needs a sequence to repeat"},
        BadManifest{"loopWord",
                    kHead + "    sequence: [ { image: a, seconds: 1 } ]\n    loop: often\n",
                    "devices[0].loop must be 0, 1, true or false"},
        BadManifest{"unclosedFlowMap", "devices: [ {name: \"x\", \n  this is not : : yaml {{{\n",
                    "line "}),
    [](const auto& info) { return std::string(info.param.name); });

// Files on which the former parser never returned, or which would block or
// never end when read: each is refused, and the ctest timeout of this
// program turns a hang into a failure.
TEST(ManifestReader, RefusesAtOnceWhatCannotBeAManifest) {
    camtest::TempDir dir;
    const std::string fifo = dir.file("fifo.yml");
    // Without the FIFO the row below would test a missing path instead. Opening a FIFO for reading
    // normally blocks until a writer appears, and none does here, so the reader has to refuse it
    // without waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::mkdir(dir.file("folder.yml").c_str(), 0700);
    // The macro gives the corpus folder as text; wrapping it in std::string makes the + join the
    // file name to it.
    const std::string hanging = std::string(CAMCTL_FUZZ_CORPUS) + "/regression-hang.yml";
    struct Row {
        const char* name;
        std::string path;
    };
    // Each path is a different trap: a seed that is hard on a parser, a FIFO that may block on
    // opening, a folder that is no file, and a device that delivers zeros without end, so reading
    // until end of file would not finish.
    const Row rows[] = {
        {"theSeedThatHung", hanging},
        {"aFifoWithoutWriter", fifo},
        {"aFolder", dir.file("folder.yml")},
        {"aDevice", "/dev/zero"},
    };
    for (const Row& r : rows) {
        std::vector<VirtualDevice> devices;
        std::string error;
        // The expected status is Invalid, not Missing, since these paths exist; the caller must
        // also get a reason, whose wording is left open here.
        EXPECT_EQ(readVirtualManifest(r.path, devices, &error), ManifestStatus::Invalid) << r.name;
        EXPECT_FALSE(error.empty()) << r.name;
    }
    // Checks the seed itself, because the row above proves little if the file's content has
    // changed: other text could be refused for a simpler reason. Binary mode keeps the line ends
    // unaltered. The three lines hold 10, 10 and 2 bytes with their newlines, 22 in total.
    std::ifstream seed(hanging, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(seed)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "%YAML:1.0\n   -{a:2}\n0\n") << "the seed is the 22-byte file that hung";
}

// Runs the reader over the corpus files by name, so a seed is also checked for its exact result in
// the ordinary tests. A new seed needs its own row, since the folder is not scanned.
TEST(ManifestReader, SeedCorpus) {
    struct Row {
        const char* file;
        ManifestStatus status;
        size_t devices;
    };
    // The last row names a file that must not exist in the corpus: it separates Missing, for a
    // path with nothing there, from Invalid, for a file that was found but refused.
    const Row rows[] = {
        {"devices.yml", ManifestStatus::Read, 1},
        {"devices.json", ManifestStatus::Read, 1},
        {"sequence.yml", ManifestStatus::Read, 1},
        {"regression-length-error.yml", ManifestStatus::Invalid, 0},
        {"regression-hang.yml", ManifestStatus::Invalid, 0},
        {"absent.yml", ManifestStatus::Missing, 0},
    };
    for (const Row& r : rows) {
        // Declared inside the loop so that devices or an error from one file cannot be mistaken
        // for the result of the next.
        std::vector<VirtualDevice> devices;
        std::string error;
        EXPECT_EQ(
            readVirtualManifest(std::string(CAMCTL_FUZZ_CORPUS) + "/" + r.file, devices, &error),
            r.status)
            << r.file << ": " << error;
        // For refused and missing files the expected count is 0, so this also checks that no
        // partly read device is returned.
        EXPECT_EQ(devices.size(), r.devices) << r.file;
    }
}

}  // namespace
}  // namespace zelk::camctl
