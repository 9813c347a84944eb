// Loads a built library of this system from the program directory by file
// name and resolves exports by name, exactly as the program does. Tests use it
// so that they exercise the delivered .so file, not objects linked in.
#pragma once

#include <stdexcept>
#include <string>

namespace vellora::testing {

// The program directory of the build under test: $VELLORA_DIST_DIR, set by
// CTest for every test.
std::string distDir();

class LoadedLibrary {
public:
    // baseName without suffix, e.g. "ZELK_QRCode"; loaded with RTLD_LOCAL.
    explicit LoadedLibrary(const std::string& baseName);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    void* rawSymbol(const char* name) const;

    template <typename Fn>
    Fn* symbol(const char* name) const {
        return reinterpret_cast<Fn*>(rawSymbol(name));
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace vellora::testing
