// Crash reporter: a real fault in a child process is reported with its code
// and address, the reporter process is started, and the child dies of it.
#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "CrashReporter.h"
#include "qt_test_support.h"

namespace {

struct ChildRun {
    QString stderrText;
    QString report;
    QProcess::ExitStatus status;
};

ChildRun runChild(const QString& fault) {
    QTemporaryDir dir;
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("CRASH_REPORT_FILE", dir.path() + "/report.txt");
    child.setProcessEnvironment(env);
    child.start(CRASH_CHILD_PATH, {fault});
    child.waitForFinished(30000);
    QFile report(dir.path() + "/report.txt");
    report.open(QIODevice::ReadOnly);
    return {QString::fromUtf8(child.readAllStandardError()), QString::fromUtf8(report.readAll()),
            child.exitStatus()};
}

TEST(CrashReporter, SegmentationFaultIsReportedWithCodeAndAddress) {
    const ChildRun run = runChild("segv");
    EXPECT_EQ(run.status, QProcess::CrashExit);
    EXPECT_TRUE(run.stderrText.contains("The Error Code:c0000005")) << run.stderrText.toStdString();
    EXPECT_TRUE(run.stderrText.contains("The Error Address:1234")) << run.stderrText.toStdString();
    // The reporter process received the same code and address.
    EXPECT_TRUE(
        run.report.contains("<div>The Error Code:c0000005</div><div>The Error Address:1234</div>"))
        << run.report.toStdString();
}

TEST(CrashReporter, OtherFatalSignals) {
    const ChildRun fpe = runChild("fpe");
    EXPECT_EQ(fpe.status, QProcess::CrashExit);
    EXPECT_TRUE(fpe.report.contains("The Error Code:c0000094")) << fpe.report.toStdString();

    const ChildRun abrt = runChild("abort");
    EXPECT_EQ(abrt.status, QProcess::CrashExit);
    EXPECT_TRUE(abrt.report.contains("The Error Code:6<")) << abrt.report.toStdString();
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
