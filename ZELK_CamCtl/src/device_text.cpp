// Prefix test, identifier parsing and fixed-field copies of device strings.
#include "device_text.h"

#include <cstring>

namespace zelk::camctl {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Shared by parseVendorId and parseProductId, which differ only in the marker. For "vid_04f2&" the
// value grows 0, 4, 0x4F, 0x4F2 and the '&' is never reached. A marker with no hex digit after it
// also gives 0, so callers cannot tell that from a literal 0000.
uint16_t parseId(const char* path, const char* marker) {
    if (path == nullptr) return 0;
    const char* at = std::strstr(path, marker);
    if (at == nullptr) return 0;
    at += std::strlen(marker);
    unsigned value = 0;
    // Four digits reach at most 0xFFFF, so the narrowing cast below loses nothing.
    for (int i = 0; i < 4 && at[i] != '\0'; ++i) {
        const int digit = hexValue(at[i]);
        if (digit < 0) break;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value == 0xFFFF ? 0 : static_cast<uint16_t>(value);
}

// Length of the valid UTF-8 character starting at s (at most `left` bytes
// available), or 0 when the bytes there are not one.
size_t utf8CharLength(const unsigned char* s, size_t left) {
    const unsigned char c = s[0];
    size_t n = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2, minimum = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, minimum = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, minimum = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (n > left) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (s[i] & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogates and
    // codes past U+10FFFF are refused too.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

bool pathMatchesPrefix(const char* candidate, const char* wanted) {
    if (candidate == nullptr || wanted == nullptr || candidate[0] == '\0') return false;
    // The length of the candidate decides, so the arguments cannot be swapped: candidate "cam1"
    // matches wanted "cam10", but not the reverse.
    const size_t n = std::strlen(candidate);
    if (std::strlen(wanted) < n) return false;
    return std::strncmp(candidate, wanted, n) == 0;
}

uint16_t parseVendorId(const char* devicePath) {
    return parseId(devicePath, "vid_");
}
uint16_t parseProductId(const char* devicePath) {
    return parseId(devicePath, "pid_");
}

void copyDeviceString(const std::string& text, char* field, size_t capacity) {
    if (field == nullptr || capacity == 0) return;
    std::memset(field, 0, capacity);
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    // One byte is kept back for the terminator, which the memset has already written. With
    // capacity 4, "ab" followed by a two-byte character stops at 2 bytes, because 2 + 2 exceeds 3.
    const size_t limit = capacity - 1;
    size_t used = 0;
    while (used < text.size()) {
        if (s[used] == 0) break;
        const size_t n = utf8CharLength(s + used, text.size() - used);
        if (n == 0 || used + n > limit) break;
        used += n;
    }
    std::memcpy(field, text.data(), used);
}

}  // namespace zelk::camctl
