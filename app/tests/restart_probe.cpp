// Helper for the restart test: writes how many arguments it was started with
// to the file named by $RESTART_PROBE_FILE (through a temporary name and a
// rename, so a reader never sees half a file).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    (void)argv;
    const char* target = std::getenv("RESTART_PROBE_FILE");
    if (target == nullptr) return 2;
    const std::string partial = std::string(target) + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (out == nullptr) return 3;
    std::fprintf(out, "%d\n", argc - 1);
    if (std::fclose(out) != 0) return 3;
    return std::rename(partial.c_str(), target) == 0 ? 0 : 3;
}
