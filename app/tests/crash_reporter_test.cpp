// Crash reporter: real faults in a child process are reported once with their
// code and the faulting instruction, the reporter process is started without
// handlers of its own, and the child dies of the signal.
#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <ostream>

#include "CrashReporter.h"
#include "qt_test_support.h"

namespace {

struct ChildRun {
    bool finished = false;  // false: still running when the harness gave up
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = 0;  // the signal number for a crash
    QString stdoutText;
    QString stderrText;
    QString report;  // what the reporter process wrote
};

// Runs program in its own process group under coreutils' timeout, so a hung
// child and anything it started are killed instead of blocking the test.
ChildRun runGuarded(const QString& program, const QStringList& args, QProcessEnvironment env) {
    QTemporaryDir dir;
    const QString reportPath = dir.path() + "/report.txt";
    env.insert("CRASH_REPORT_FILE", reportPath);
    QProcess child;
    child.setProcessEnvironment(env);
    child.start("timeout", QStringList{"-s", "KILL", "60", program} + args);
    ChildRun run;
    if (!child.waitForFinished(90000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    // timeout exits with 128 + 9 when it had to kill the child.
    run.finished = !(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 137);
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    run.stdoutText = QString::fromUtf8(child.readAllStandardOutput());
    run.stderrText = QString::fromUtf8(child.readAllStandardError());
    QFile report(reportPath);
    if (report.open(QIODevice::ReadOnly)) run.report = QString::fromUtf8(report.readAll());
    return run;
}

ChildRun runChild(const QString& fault) {
    return runGuarded(CRASH_CHILD_PATH, {fault}, QProcessEnvironment::systemEnvironment());
}

// Each fault: one report on stderr, one reporter started with the same code
// and address and no handlers of its own, and the child's status is the signal.
struct FaultCase {
    const char* fault;
    const char* code;
    int signal;
    // Sanitizer builds report this fault themselves and exit before the
    // signal is raised.
    bool sanitizerCatchesFirst;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.fault;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

class FatalSignal : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FatalSignal, IsReportedOnceAndEndsTheProcess) {
    const FaultCase& c = GetParam();
    if (kSanitizedBuild && c.sanitizerCatchesFirst) GTEST_SKIP() << "reported by the sanitizer";
    const ChildRun run = runChild(c.fault);
    ASSERT_TRUE(run.finished) << "the crashed process hung";
    EXPECT_EQ(run.status, QProcess::CrashExit);
    EXPECT_EQ(run.exitCode, c.signal);

    EXPECT_EQ(run.stderrText.count("The Error Code:"), 1) << run.stderrText.toStdString();
    EXPECT_TRUE(run.stderrText.contains(QString("The Error Code:%1\n").arg(c.code)))
        << run.stderrText.toStdString();
    const int at = run.stderrText.indexOf("The Error Address:");
    ASSERT_GE(at, 0);
    const QString address = run.stderrText.mid(at + 18).section('\n', 0, 0);
    EXPECT_NE(address, "0");

    EXPECT_EQ(run.report.count("<div>The Error Code:"), 1) << run.report.toStdString();
    EXPECT_TRUE(run.report.contains(QString("<div>The Error Code:%1</div><div>The Error "
                                            "Address:%2</div>")
                                        .arg(c.code, address)))
        << run.report.toStdString();
    EXPECT_TRUE(run.report.contains("handlers: none")) << run.report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, FatalSignal,
                         ::testing::Values(FaultCase{"null", "c0000005", SIGSEGV, false},
                                           FaultCase{"fpe", "c0000094", SIGFPE, true},
                                           FaultCase{"abort", "6", SIGABRT, false},
                                           // malloc aborts with its own lock held: starting the
                                           // reporter must not need that lock.
                                           FaultCase{"double-free-thread", "6", SIGABRT, true}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             std::string name = info.param.fault;
                             for (char& ch : name) {
                                 if (ch == '-') ch = '_';
                             }
                             return name;
                         });

TEST(CrashReporter, AddressIsTheFaultingInstruction) {
    // The child faults on the first instruction of a function that loads
    // through a null pointer: the address is that function's, not the 0 it read.
    const ChildRun run = runChild("null");
    ASSERT_TRUE(run.finished);
    const QString function = run.stdoutText.section("function:", 1, 1).section('\n', 0, 0);
    ASSERT_FALSE(function.isEmpty()) << run.stdoutText.toStdString();
    EXPECT_TRUE(run.stderrText.contains("The Error Address:" + function + "\n"))
        << run.stderrText.toStdString() << " expected " << function.toStdString();
    EXPECT_TRUE(run.report.contains("The Error Address:" + function + "</div>"))
        << run.report.toStdString();
}

TEST(CrashReporter, ProgramWithoutDisplayReportsOnceAndEnds) {
    // Started over a connection without a display, the program cannot create
    // its application object and aborts; the reporter it starts cannot show a
    // box either and must end without reporting again.
    QTemporaryDir home;
    auto env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_RUNTIME_DIR", home.path());
    const ChildRun run = runGuarded(VELLORA_PROGRAM_PATH, {}, env);
    ASSERT_TRUE(run.finished) << run.stderrText.toStdString();
    EXPECT_EQ(run.status, QProcess::CrashExit);
    EXPECT_EQ(run.exitCode, SIGABRT);
    EXPECT_EQ(run.stderrText.count("The Error Code:6\n"), 1) << run.stderrText.toStdString();
}

TEST(CrashReporter, MessageBoxOnlyWhereSomeoneCanSeeIt) {
    struct Row {
        const char* platform;
        const char* display;
        const char* wayland;
        bool expected;
    };
    const Row rows[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"xcb", "", "wayland-0", false},
        {"xcb", ":1", "", true},
        {"wayland", "", "", false},
        {"wayland-egl", "", "wayland-1", true},
        {"offscreen", ":0", "wayland-0", false},
        {"minimal", ":0", "", false},
        {"xcb;wayland", "", "wayland-0", true},
        {"vnc:size=800x600", "", "", true},
        {"linuxfb", "", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.platform) + " / " + row.display + " / " + row.wayland);
        EXPECT_EQ(CrashReporter::canShowMessageBox(row.platform, row.display, row.wayland),
                  row.expected);
    }
}

TEST(CrashReporter, CodesForSignals) {
    EXPECT_EQ(CrashReporter::codeFor(SIGSEGV, 0), "c0000005");
    EXPECT_EQ(CrashReporter::codeFor(SIGBUS, 0), "c0000005");
    EXPECT_EQ(CrashReporter::codeFor(SIGILL, 0), "c000001d");
    EXPECT_EQ(CrashReporter::codeFor(SIGFPE, FPE_INTDIV), "c0000094");
    EXPECT_EQ(CrashReporter::codeFor(SIGFPE, FPE_FLTDIV), "8");
    EXPECT_EQ(CrashReporter::codeFor(SIGABRT, 0), "6");
}

TEST(CrashReporter, MessageBox) {
    testApplication();
    auto box = CrashReporter::makeMessageBox("c0000005", "7f00dead");
    EXPECT_EQ(box->windowTitle(), "Error ");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_TRUE(box->isModal());
    EXPECT_EQ(box->text(),
              "<FONT size=4><div><b>Sorry,We have met one Error,Please connect the Administrator "
              "</b><br/></div><div>The Error Code:c0000005</div><div>The Error "
              "Address:7f00dead</div></FONT>");
}

}  // namespace
