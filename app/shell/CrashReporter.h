// Last-chance crash reporting: fatal signals are caught on an alternate stack,
// the report goes to stderr, and a separate reporter process (this executable
// again, told by the environment) shows the message box; then the process ends
// with the signal's status.
#pragma once

#include <QString>

#include <memory>

class QMessageBox;

namespace CrashReporter {

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
// reporterExecutable is started for the message box; empty means this
// executable (/proc/self/exe).
void install(const char* reporterExecutable = nullptr);

// True in the reporter process started by the handler.
bool isReporterProcess();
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

// Reporter process: shows the box modally; returns when it is closed.
int runReporter(int argc, char** argv);

}  // namespace CrashReporter
