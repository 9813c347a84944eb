// Last-chance crash reporting: fatal signals are caught on an alternate stack,
// the report goes to stderr, and a separate reporter process (this executable
// again, told by the environment) shows the message box; then the process ends
// with the signal's status.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QMessageBox;

namespace CrashReporter {

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT and
// prepares everything the handler needs (reporter path, argument vector,
// environment), so the handler itself only formats numbers, writes to stderr,
// starts the reporter and waits for it. reporterExecutable is started for the
// message box; empty means this executable (/proc/self/exe). Does nothing in
// the reporter process: a crash there must never start another reporter.
void install(const char* reporterExecutable = nullptr);

// True in the reporter process started by the handler.
bool isReporterProcess();

// Whether a message box can reach a person, judged from the platform list
// (QT_QPA_PLATFORM, empty for Qt's default), DISPLAY and WAYLAND_DISPLAY:
// X11 needs DISPLAY, Wayland needs WAYLAND_DISPLAY, offscreen and minimal
// platforms show nothing.
bool canShowMessageBox(const QByteArray& platforms, const QByteArray& display,
                       const QByteArray& waylandDisplay);

// The code and address handed to the reporter process.
QString reportedCode();
QString reportedAddress();

// Windows-style exception code for a signal, as lower-case hex text:
// c0000005 for SIGSEGV/SIGBUS, c0000094 for an integer divide, c000001d for
// SIGILL, else the signal number.
QString codeFor(int signal, int siCode);

// The rich-text report for the message box.
QString messageText(const QString& code, const QString& address);
std::unique_ptr<QMessageBox> makeMessageBox(const QString& code, const QString& address);

// Reporter process: shows the box modally and returns when it is closed.
// Without a usable display it returns at once; the report is already on the
// crashed process's stderr.
int runReporter(int argc, char** argv);

}  // namespace CrashReporter
