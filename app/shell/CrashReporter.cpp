// Fatal-signal handler (async-signal-safe part) and the reporter process.
#include "CrashReporter.h"

#include <QApplication>
#include <QMessageBox>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

// Turns a fatal signal into a report on stderr and a message box shown by a second process.
// install stores the reporter's path and registers the handler; the handler formats code and
// address into static buffers, starts the reporter with both in its environment, waits for it, and
// raises the signal again with the default action. In the new process isReporterProcess finds the
// code variable and runReporter shows the values. The handler itself allocates no heap memory,
// because a crash may have left the heap damaged or locked.
extern char** environ;

namespace CrashReporter {
namespace {

constexpr const char* kCodeVar = "VELLORA_CRASH_CODE";
constexpr const char* kAddressVar = "VELLORA_CRASH_ADDRESS";
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs is prepared here, before any crash.
char gReporterPath[4096];
// The handler runs on this memory, so a crash caused by an exhausted stack can still be reported.
char gAltStack[64 * 1024];
char gCodeEnv[64];
char gAddressEnv[64];
char* gReporterEnv[512];
volatile sig_atomic_t gHandling = 0;

// Lower-case hexadecimal, no prefix, no padding; returns the length.
size_t formatHex(unsigned long long value, char* out) {
    char digits[32];
    size_t n = 0;
    do {
        // Digits come out lowest first and are reversed below: 0x1f yields f, then 1, and ends as
        // "1f". The do loop runs once even for zero, giving "0".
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
            // Only an integer divide has its own code here; another SIGFPE reports its signal
            // number, 8 on Linux.
            if (siCode == FPE_INTDIV) return 0xc0000094ULL;
            return static_cast<unsigned long long>(signal);
        default:
            return static_cast<unsigned long long>(signal);
    }
}

void appendText(char* buffer, size_t size, const char* text) {
    const size_t used = std::strlen(buffer);
    const size_t len = std::strlen(text);
    // Text that does not fit with its terminator is dropped whole, so the buffer stays a valid
    // string.
    if (used + len + 1 > size) return;
    std::memcpy(buffer + used, text, len + 1);
}

void writeAll(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        // write may take only part of the text; the loop goes on from the first unwritten byte and
        // gives up on an error.
        const ssize_t n = write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void startReporter() {
    // The environment of the crashed process plus the two report variables.
    size_t n = 0;
    // At most 509 inherited entries are copied, which leaves slots 509 and 510 for the two report
    // variables and 511 for the closing null of the 512-entry array.
    for (char** e = environ; e != nullptr && *e != nullptr && n < 509; ++e) {
        // Inherited report variables are left out, since getenv in the reporter could otherwise
        // find an old value before the new one.
        if (std::strncmp(*e, "VELLORA_CRASH_", 14) != 0) gReporterEnv[n++] = *e;
    }
    gReporterEnv[n++] = gCodeEnv;
    gReporterEnv[n++] = gAddressEnv;
    gReporterEnv[n] = nullptr;

    const pid_t child = fork();
    if (child == 0) {
        char* argv[] = {gReporterPath, nullptr};
        execve(gReporterPath, argv, gReporterEnv);
        // Reached only when execve failed. _exit ends the child without running the exit handlers
        // or flushing the stdio buffers copied from the crashed process.
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated; the crashed process stays until
        // the message box is closed.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void handleFatalSignal(int signal, siginfo_t* info, void*) {
    if (gHandling) {
        // A fault inside the handler: end at once.
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    gHandling = 1;

    char code[32];
    char address[32];
    formatHex(codeValue(signal, info ? info->si_code : 0), code);
    formatHex(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), address);

    gCodeEnv[0] = '\0';
    appendText(gCodeEnv, sizeof gCodeEnv, kCodeVar);
    appendText(gCodeEnv, sizeof gCodeEnv, "=");
    appendText(gCodeEnv, sizeof gCodeEnv, code);
    gAddressEnv[0] = '\0';
    appendText(gAddressEnv, sizeof gAddressEnv, kAddressVar);
    appendText(gAddressEnv, sizeof gAddressEnv, "=");
    appendText(gAddressEnv, sizeof gAddressEnv, address);

    writeAll(STDERR_FILENO,
             "Sorry,We have met one Error,Please connect the Administrator\nThe Error Code:");
    writeAll(STDERR_FILENO, code);
    writeAll(STDERR_FILENO, "\nThe Error Address:");
    writeAll(STDERR_FILENO, address);
    writeAll(STDERR_FILENO, "\n");

    if (gReporterPath[0] != '\0') startReporter();

    // End with the signal's own status.
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    // The signal is blocked while its handler runs, so this one stays pending and ends the process
    // once the handler returns.
    raise(signal);
}

}  // namespace

void install(const char* reporterExecutable) {
    gReporterPath[0] = '\0';
    if (reporterExecutable != nullptr && *reporterExecutable != '\0') {
        // strncpy may leave a long path unterminated; the last byte is never written and stays
        // zero from static initialization.
        std::strncpy(gReporterPath, reporterExecutable, sizeof gReporterPath - 1);
    } else {
        const ssize_t n = readlink("/proc/self/exe", gReporterPath, sizeof gReporterPath - 1);
        // readlink adds no terminator. On failure n is -1 and the path becomes empty, which makes
        // the handler skip the reporter and write to stderr only.
        gReporterPath[n > 0 ? n : 0] = '\0';
    }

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
    // The application object must exist before the message box, as Qt allows no widget without it.
    QApplication app(argc, argv);
    auto box = makeMessageBox(reportedCode(), reportedAddress());
    box->exec();
    return 0;
}

}  // namespace CrashReporter
