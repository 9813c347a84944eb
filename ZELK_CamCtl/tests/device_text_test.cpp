// Prefix test, vid/pid parsing and fixed-field copies of device strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device_text.h"

namespace zelk::camctl {
namespace {

// The match runs one way: the candidate has to be a prefix of the wanted path or equal to it, and
// a longer candidate fails. Empty and null candidates are refused separately, since an empty
// string is formally a prefix of anything.
TEST(DeviceText, PrefixTest) {
    struct Row {
        const char* name;
        const char* candidate;
        const char* wanted;
        bool match;
    };
    const Row rows[] = {
        {"equal", "usb#vid_1#a", "usb#vid_1#a", true},
        {"candidateIsPrefix", "usb#vid_1", "usb#vid_1#a", true},
        {"candidateLonger", "usb#vid_1#a#b", "usb#vid_1#a", false},
        {"emptyCandidate", "", "usb", false},
        {"differs", "usb#vid_2", "usb#vid_1#a", false},
        {"nullCandidate", nullptr, "usb", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(pathMatchesPrefix(r.candidate, r.wanted), r.match) << r.name;
}

// Digits are read from the first lower-case marker up to the first non-hex character, so
// "vid_12g4" gives 0x12. A missing marker, a marker without digits and ffff all give 0, so 0
// stands for "no id".
TEST(DeviceText, VendorAndProductIds) {
    struct Row {
        const char* name;
        const char* path;
        uint16_t vid, pid;
    };
    const Row rows[] = {
        {"usual", "usb#vid_046d&pid_0825&mi_00#6&1", 0x046D, 0x0825},
        {"upperCaseHexDigits", "usb#vid_04AB&pid_00Cd", 0x04AB, 0x00CD},
        {"upperCaseMarker", "USB#VID_046D&PID_0825", 0, 0},
        {"noMarkers", "v4l2#platform#/dev/video0", 0, 0},
        {"ffffMeansNone", "usb#vid_ffff&pid_FFFF", 0, 0},
        {"stopsAtNonHex", "usb#vid_12g4&pid_3", 0x12, 0x3},
        {"markerAtEnd", "usb#vid_", 0, 0},
        {"firstOccurrence", "vid_0001 vid_0002 pid_0003", 0x0001, 0x0003},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(parseVendorId(r.path), r.vid) << r.name;
        EXPECT_EQ(parseProductId(r.path), r.pid) << r.name;
    }
}

TEST(DeviceText, NamesAreCutAt511BytesAndZeroFilled) {
    char field[512];
    // Filled with 'x' so that the checks for zeros see what the copy wrote, not bytes that
    // happened to be zero.
    std::memset(field, 'x', sizeof field);
    copyDeviceString(std::string(600, 'N'), field, sizeof field);
    EXPECT_EQ(std::strlen(field), 511u);
    EXPECT_EQ(field[511], '\0');

    std::memset(field, 'x', sizeof field);
    copyDeviceString("Cam", field, sizeof field);
    EXPECT_STREQ(field, "Cam");
    for (size_t i = 3; i < sizeof field; ++i) ASSERT_EQ(field[i], '\0') << i;
}

TEST(DeviceText, NamesEndAtAnInvalidSequenceAndNeverSplitACharacter) {
    char field[512];
    // The byte 0xFF cannot occur in UTF-8, so the copy ends in front of it and drops "tail" too.
    copyDeviceString("Cam\xFFtail", field, sizeof field);
    EXPECT_STREQ(field, "Cam");
    copyDeviceString("Kamera \xC3\xA9t\xC3\xA9", field, sizeof field);
    EXPECT_STREQ(field, "Kamera \xC3\xA9t\xC3\xA9");
    // 510 ASCII bytes and a two-byte character: the character does not fit.
    copyDeviceString(std::string(510, 'a') + "\xC3\xA9", field, sizeof field);
    // The field has room for 511 bytes and a terminator. 510 + 2 = 512 is one too many, so the
    // whole character goes and the length is 510, not 511.
    EXPECT_EQ(std::strlen(field), 510u);
}

}  // namespace
}  // namespace zelk::camctl
