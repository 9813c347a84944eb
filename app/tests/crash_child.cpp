// Helper for the crash-reporter test. Without arguments' environment it
// installs the reporter and dies of the fault named by argv[1]; started as the
// reporter it writes what it was told into $CRASH_REPORT_FILE.
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "CrashReporter.h"

int main(int argc, char** argv) {
    CrashReporter::install();
    if (CrashReporter::isReporterProcess()) {
        QFile out(QString::fromLocal8Bit(std::getenv("CRASH_REPORT_FILE")));
        if (!out.open(QIODevice::WriteOnly)) return 2;
        out.write(CrashReporter::messageText(CrashReporter::reportedCode(),
                                             CrashReporter::reportedAddress())
                      .toUtf8());
        return 0;
    }
    const char* fault = argc > 1 ? argv[1] : "segv";
    if (std::string(fault) == "segv") {
        volatile int* bad = reinterpret_cast<volatile int*>(0x1234);
        *bad = 1;
    } else if (std::string(fault) == "fpe") {
        volatile int zero = 0;
        volatile int x = 7 / zero;
        (void)x;
    } else if (std::string(fault) == "abort") {
        std::abort();
    }
    return 0;
}
