// Helper for the crash-reporter test. Normally it installs the reporter and
// dies of the fault named by argv[1]; started as the reporter it appends what
// it was told, and whether fatal-signal handlers are installed in it, to
// $CRASH_REPORT_FILE.
#include <QFile>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "CrashReporter.h"

// A function whose first instruction loads through its pointer argument, so a
// null argument faults exactly at the function's address.
#if defined(__x86_64__)
asm(".text\n"
    ".p2align 4\n"
    ".globl crash_child_load_word\n"
    ".type crash_child_load_word, @function\n"
    "crash_child_load_word:\n"
    "  movl (%rdi), %eax\n"
    "  ret\n"
    ".size crash_child_load_word, .-crash_child_load_word\n");
#elif defined(__aarch64__)
asm(".text\n"
    ".p2align 2\n"
    ".globl crash_child_load_word\n"
    ".type crash_child_load_word, %function\n"
    "crash_child_load_word:\n"
    "  ldr w0, [x0]\n"
    "  ret\n"
    ".size crash_child_load_word, .-crash_child_load_word\n");
#else
#error "crash_child needs a load function for this architecture"
#endif
extern "C" int crash_child_load_word(const int* address);

namespace {

bool handlerInstalled(int signal) {
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL;
}

int runAsReporter() {
    QFile out(QString::fromLocal8Bit(std::getenv("CRASH_REPORT_FILE")));
    if (!out.open(QIODevice::Append)) return 2;
    const bool handlers = handlerInstalled(SIGSEGV) || handlerInstalled(SIGABRT);
    out.write(
        CrashReporter::messageText(CrashReporter::reportedCode(), CrashReporter::reportedAddress())
            .toUtf8() +
        (handlers ? "\nhandlers: installed\n" : "\nhandlers: none\n"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Installing first, as a careless entry function would: the reporter
    // process must still end up without handlers.
    CrashReporter::install();
    if (CrashReporter::isReporterProcess()) return runAsReporter();

    const std::string fault = argc > 1 ? argv[1] : "null";
    if (fault == "null") {
        // The function's address goes to stdout before it faults there.
        int (*volatile load)(const int*) = crash_child_load_word;
        std::printf("function:%llx\n",
                    static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(load)));
        std::fflush(stdout);
        load(nullptr);
    } else if (fault == "fpe") {
        volatile int zero = 0;
        volatile int x = 7 / zero;
        (void)x;
    } else if (fault == "abort") {
        std::abort();
    } else if (fault == "double-free-thread") {
        // A block too large for the per-thread cache, kept away from the top
        // chunk, freed twice in a second thread: malloc detects it while holding
        // that thread's arena lock and aborts.
        std::thread([] {
            void* volatile block = std::malloc(4096);
            void* volatile guard = std::malloc(4096);
            std::memset(block, 1, 4096);
            std::memset(guard, 1, 4096);
            std::free(block);
            std::free(block);
            std::free(guard);
        }).join();
    }
    return 0;
}
