// USB identity of a V4L2 node from sysfs, and the device path built from it.
#pragma once

#include <cstdint>
#include <string>

namespace zelk::camctl {

struct UsbIdentity {
    bool hasIds = false;
    uint16_t vid = 0;
    uint16_t pid = 0;
    std::string busPath;  // the USB device's sysfs name ("1-1.4"), or the node's parent name
};

// Reads <sysRoot>/class/video4linux/<node>/device and walks up from its target
// to the first directory holding idVendor and idProduct.
UsbIdentity readUsbIdentity(const std::string& sysRoot, const std::string& nodeName);

// "usb#vid_xxxx&pid_yyyy#<bus path>#<node path>#" (lower-case hex); without
// ids "v4l2#<bus path>#<node path>#", so no vid/pid markers appear. The path
// ends with the separator, so no node's path is a prefix of another's.
std::string buildDevicePath(const UsbIdentity& id, const std::string& nodePath);

}  // namespace zelk::camctl
