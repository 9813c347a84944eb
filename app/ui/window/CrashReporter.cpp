// Fatal-signal handler (async-signal-safe part) and the reporter process.
#include "CrashReporter.h"

#include <QApplication>
#include <QMessageBox>

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace CrashReporter {
namespace {

constexpr const char* kCodeVar = "VELLORA_CRASH_CODE";
constexpr const char* kAddressVar = "VELLORA_CRASH_ADDRESS";
constexpr const char kReportPrefix[] = "VELLORA_CRASH_";
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler touches is prepared by install(), before any crash:
// the handler must not allocate (a crash inside malloc holds its locks).
char gReporterPath[4096];
char* gReporterArgv[] = {gReporterPath, nullptr};
char gAltStack[64 * 1024];
// "VELLORA_CRASH_CODE=" and "VELLORA_CRASH_ADDRESS=" followed by room for the
// digits the handler fills in.
char gCodeEnv[64];
char gAddressEnv[64];
size_t gCodePrefixLength = 0;
size_t gAddressPrefixLength = 0;
// The reporter's environment: the program's own at install time, without
// report variables, plus the two above. Allocated once and never freed, since
// the handler may need it until the process ends.
char** gReporterEnv = nullptr;

// Thread id of the thread that is reporting, 0 while nobody is.
std::atomic<long> gReportingThread{0};
static_assert(std::atomic<long>::is_always_lock_free, "the handler needs a lock-free flag");

// Lower-case hexadecimal, no prefix, no padding; returns the length.
size_t formatHex(unsigned long long value, char* out) {
    char digits[32];
    size_t n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    out[n] = '\0';
    return n;
}

unsigned long long codeValue(int signal, int siCode) {
    switch (signal) {
        case SIGSEGV:
        case SIGBUS:
            return 0xc0000005ULL;
        case SIGILL:
            return 0xc000001dULL;
        case SIGFPE:
            if (siCode == FPE_INTDIV) return 0xc0000094ULL;
            return static_cast<unsigned long long>(signal);
        default:
            return static_cast<unsigned long long>(signal);
    }
}

// The instruction that was executing when the signal arrived, read from the
// saved register context; si_addr is the data address for a fault (0 for a
// null dereference) and the sender's pid for a signal sent by kill.
unsigned long long faultingInstruction(const siginfo_t* info, const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (uc != nullptr) {
#if defined(__x86_64__)
        return static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
        return static_cast<unsigned long long>(
            static_cast<unsigned>(uc->uc_mcontext.gregs[REG_EIP]));
#elif defined(__aarch64__)
        return static_cast<unsigned long long>(uc->uc_mcontext.pc);
#elif defined(__arm__)
        return static_cast<unsigned long long>(uc->uc_mcontext.arm_pc);
#endif
    }
    return info != nullptr
               ? static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(info->si_addr))
               : 0;
}

void writeAll(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// A new process without running fork handlers: glibc's fork() takes malloc's
// locks, which a crash inside malloc may already hold.
pid_t forkForExec() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return _Fork();
#else
    return static_cast<pid_t>(syscall(SYS_fork));
#endif
}

void startReporterAndWait() {
    const pid_t child = forkForExec();
    if (child == 0) {
        // The handler runs with signals blocked; the reporter starts clean.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(gReporterPath, gReporterArgv, gReporterEnv);
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// Ends the process with the signal's own status once the handler returns.
void restoreDefaultAndRaise(int signal) {
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

void handleFatalSignal(int signal, siginfo_t* info, void* context) {
    const long self = syscall(SYS_gettid);
    long reporting = 0;
    if (!gReportingThread.compare_exchange_strong(reporting, self)) {
        if (reporting == self) {
            // A fault inside the handler: end at once.
            restoreDefaultAndRaise(signal);
            return;
        }
        // Another thread is reporting and will end the process.
        for (;;) pause();
    }

    char* code = gCodeEnv + gCodePrefixLength;
    char* address = gAddressEnv + gAddressPrefixLength;
    formatHex(codeValue(signal, info != nullptr ? info->si_code : 0), code);
    formatHex(faultingInstruction(info, context), address);

    writeAll(STDERR_FILENO,
             "Sorry,We have met one Error,Please connect the Administrator\nThe Error Code:");
    writeAll(STDERR_FILENO, code);
    writeAll(STDERR_FILENO, "\nThe Error Address:");
    writeAll(STDERR_FILENO, address);
    writeAll(STDERR_FILENO, "\n");

    if (gReporterPath[0] != '\0' && gReporterEnv != nullptr) startReporterAndWait();

    restoreDefaultAndRaise(signal);
}

size_t setPrefix(char* buffer, const char* name) {
    const size_t length = std::strlen(name);
    std::memcpy(buffer, name, length);
    buffer[length] = '=';
    buffer[length + 1] = '\0';
    return length + 1;
}

void prepareReporterEnvironment() {
    gCodePrefixLength = setPrefix(gCodeEnv, kCodeVar);
    gAddressPrefixLength = setPrefix(gAddressEnv, kAddressVar);

    size_t count = 0;
    size_t textSize = 0;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        if (std::strncmp(*e, kReportPrefix, sizeof kReportPrefix - 1) == 0) continue;
        ++count;
        textSize += std::strlen(*e) + 1;
    }
    // One block for the pointers and the copied strings.
    const size_t pointerBytes = (count + 3) * sizeof(char*);
    auto* block = static_cast<char*>(std::malloc(pointerBytes + textSize));
    if (block == nullptr) return;
    auto** vector = reinterpret_cast<char**>(block);
    char* text = block + pointerBytes;
    size_t n = 0;
    for (char** e = environ; e != nullptr && *e != nullptr && n < count; ++e) {
        if (std::strncmp(*e, kReportPrefix, sizeof kReportPrefix - 1) == 0) continue;
        const size_t length = std::strlen(*e) + 1;
        std::memcpy(text, *e, length);
        vector[n++] = text;
        text += length;
    }
    vector[n++] = gCodeEnv;
    vector[n++] = gAddressEnv;
    vector[n] = nullptr;

    char** previous = gReporterEnv;
    gReporterEnv = vector;
    std::free(previous);
}

}  // namespace

void install(const char* reporterExecutable) {
    if (isReporterProcess()) return;

    gReporterPath[0] = '\0';
    if (reporterExecutable != nullptr && *reporterExecutable != '\0') {
        std::strncpy(gReporterPath, reporterExecutable, sizeof gReporterPath - 1);
        gReporterPath[sizeof gReporterPath - 1] = '\0';
    } else {
        const ssize_t n = readlink("/proc/self/exe", gReporterPath, sizeof gReporterPath - 1);
        gReporterPath[n > 0 ? n : 0] = '\0';
    }
    prepareReporterEnvironment();

    stack_t stack = {};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = handleFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

bool isReporterProcess() {
    return std::getenv(kCodeVar) != nullptr;
}

bool canShowMessageBox(const QByteArray& platforms, const QByteArray& display,
                       const QByteArray& waylandDisplay) {
    const bool x11 = !display.isEmpty();
    const bool wayland = !waylandDisplay.isEmpty();
    if (platforms.trimmed().isEmpty()) return x11 || wayland;
    // Qt tries the entries of the list in order; one usable entry is enough.
    for (const QByteArray& entry : platforms.split(';')) {
        const QByteArray name = entry.split(':').first().trimmed().toLower();
        if (name.isEmpty()) continue;
        if (name == "xcb") {
            if (x11) return true;
        } else if (name.startsWith("wayland")) {
            if (wayland) return true;
        } else if (name != "offscreen" && name != "minimal" && name != "minimalegl") {
            // Frame buffer, EGL and VNC platforms need no display variable.
            return true;
        }
    }
    return false;
}

QString reportedCode() {
    return QString::fromLocal8Bit(std::getenv(kCodeVar));
}
QString reportedAddress() {
    return QString::fromLocal8Bit(std::getenv(kAddressVar));
}

QString codeFor(int signal, int siCode) {
    char text[32];
    formatHex(codeValue(signal, siCode), text);
    return QString::fromLatin1(text);
}

QString messageText(const QString& code, const QString& address) {
    return QStringLiteral(
               "<FONT size=4><div><b>Sorry,We have met one Error,Please connect the "
               "Administrator </b><br/></div>") +
           QStringLiteral("<div>The Error Code:%1</div><div>The Error Address:%2</div></FONT>")
               .arg(code, 0)
               .arg(address, 0);
}

std::unique_ptr<QMessageBox> makeMessageBox(const QString& code, const QString& address) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Error "),
                                             messageText(code, address), QMessageBox::Ok);
    box->setModal(true);
    return box;
}

int runReporter(int argc, char** argv) {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (!canShowMessageBox(platforms, display, wayland)) return 0;

    // A display that is named but cannot be reached would make Qt abort; the
    // offscreen fallback lets the reporter notice that and end quietly.
    if (platforms.trimmed().isEmpty()) platforms = display.isEmpty() ? "wayland" : "xcb";
    qputenv("QT_QPA_PLATFORM", platforms + ";offscreen");
    QApplication app(argc, argv);
    const QString platform = QGuiApplication::platformName();
    if (!canShowMessageBox(platform.toLatin1(), display, wayland)) return 0;

    auto box = makeMessageBox(reportedCode(), reportedAddress());
    box->exec();
    return 0;
}

}  // namespace CrashReporter
