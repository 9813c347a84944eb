// Run-time loading of the built libraries for tests, benchmarks and fuzzers.
#include "loaded_library.h"

#include <dlfcn.h>

#include <cstdlib>

#include "vellora/library_name.h"

namespace vellora::testing {

std::string distDir() {
    const char* dir = std::getenv("VELLORA_DIST_DIR");
    // An empty variable counts as unset; otherwise the library path would start at the root
    // directory.
    if (dir == nullptr || *dir == '\0') {
        throw std::runtime_error("VELLORA_DIST_DIR is not set");
    }
    return dir;
}

LoadedLibrary::LoadedLibrary(const std::string& baseName)
    : path_(distDir() + "/" + libraryFileName(baseName)) {
    // RTLD_NOW resolves all undefined symbols here, so a missing dependency fails at load and not
    // at the first call.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* err = dlerror();
        throw std::runtime_error("cannot load " + path_ + ": " + (err ? err : "?"));
    }
}

LoadedLibrary::~LoadedLibrary() {
    // Pointers obtained from rawSymbol() must not be used after this.
    if (handle_ != nullptr) dlclose(handle_);
}

void* LoadedLibrary::rawSymbol(const char* name) const {
    void* sym = dlsym(handle_, name);
    if (sym == nullptr) {
        throw std::runtime_error(std::string("missing export ") + name + " in " + path_);
    }
    return sym;
}

}  // namespace vellora::testing
