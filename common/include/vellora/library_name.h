// The file name of a library of this system on this platform: the base name
// with the platform suffix and no "lib" prefix.
#pragma once

#include <string>

namespace vellora {

#if defined(_WIN32)
inline constexpr const char* kLibrarySuffix = ".dll";
#else
inline constexpr const char* kLibrarySuffix = ".so";
#endif

inline std::string libraryFileName(const std::string& baseName) {
    return baseName + kLibrarySuffix;
}

}  // namespace vellora
