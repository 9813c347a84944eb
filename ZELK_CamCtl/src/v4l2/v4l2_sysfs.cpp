// sysfs reading for V4L2 nodes.
#include "v4l2_sysfs.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace zelk::camctl {
namespace {

// Finds the USB ids behind a video node by climbing its sysfs directories, then builds a device
// path string from them. readUsbIdentity resolves the node's device link and tries each directory
// with readHexFile, using parentOf to move up; buildDevicePath formats whatever was found. Missing
// ids are not an error: the path then takes its non-USB form.
bool readHexFile(const std::string& path, uint16_t& value) {
    std::ifstream in(path);
    std::string text;
    // Extraction drops the trailing newline; "1a2b" passes the length test and becomes 6699.
    if (!(in >> text) || text.empty() || text.size() > 4) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (end == nullptr || *end != '\0' || v > 0xFFFF) return false;
    value = static_cast<uint16_t>(v);
    return true;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // A path directly below the root has an empty parent, which ends the climb.
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

UsbIdentity readUsbIdentity(const std::string& sysRoot, const std::string& nodeName) {
    UsbIdentity id;
    const std::string link = sysRoot + "/class/video4linux/" + nodeName + "/device";
    char resolved[PATH_MAX];
    // Resolving the link gives the real device directory, whose parents are the hardware's;
    // without it the climb would go up through the class directory.
    if (::realpath(link.c_str(), resolved) == nullptr) return id;
    std::string dir = resolved;
    // Kept as the bus name when no directory on the way up has USB ids.
    id.busPath = baseName(dir);
    char rootResolved[PATH_MAX];
    // Resolved as well, so that the length comparison in the loop is between two real paths.
    const std::string root =
        ::realpath(sysRoot.c_str(), rootResolved) != nullptr ? rootResolved : sysRoot;
    // The interface directory ("1-1:1.0") sits below the USB device ("1-1").
    for (int depth = 0; depth < 8 && !dir.empty() && dir.size() > root.size(); ++depth) {
        uint16_t vid = 0, pid = 0;
        // Both files must be readable in the same directory, so a half-read pair never reaches id.
        if (readHexFile(dir + "/idVendor", vid) && readHexFile(dir + "/idProduct", pid)) {
            id.hasIds = true;
            id.vid = vid;
            id.pid = pid;
            id.busPath = baseName(dir);
            return id;
        }
        dir = parentOf(dir);
    }
    return id;
}

std::string buildDevicePath(const UsbIdentity& id, const std::string& nodePath) {
    const std::string bus = id.busPath.empty() ? "unknown" : id.busPath;
    // The closing separator keeps one node's path from being a prefix of
    // another's ("/dev/video1" of "/dev/video10").
    if (!id.hasIds) return "v4l2#" + bus + "#" + nodePath + "#";
    char ids[32];
    // Zero-padded to four digits, so ids 0x1a2b and 0x3c at "1-1" give
    // "usb#vid_1a2b&pid_003c#1-1#/dev/video0#".
    std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x", id.vid, id.pid);
    return std::string("usb#") + ids + "#" + bus + "#" + nodePath + "#";
}

}  // namespace zelk::camctl
