// Device path and name handling: the prefix test, vid/pid parsing and the
// copy of names into fixed record fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelk::camctl {

// A candidate path matches a wanted path when the candidate is not empty, the
// wanted path is at least as long, and the candidate equals the leading
// characters of the wanted path.
bool pathMatchesPrefix(const char* candidate, const char* wanted);

// Finds the first "vid_" / "pid_" (lower case only) and reads up to four hex
// digits after it, stopping at the first non-hex character. A missing marker
// or the value 0xFFFF gives 0.
uint16_t parseVendorId(const char* devicePath);
uint16_t parseProductId(const char* devicePath);

// Copies a device string into a record field of `capacity` bytes (NUL
// included). The text is UTF-8: it ends at the first byte sequence that is not
// valid UTF-8 (the counterpart of a character the code page cannot hold), and
// when cut for length it is cut before a whole character. The rest of the
// field is zero-filled.
void copyDeviceString(const std::string& text, char* field, size_t capacity);

}  // namespace zelk::camctl
