// Creates the shared QApplication on first use.
#include "qt_test_support.h"

#include <QFile>
#include <QProcess>

#include <cstdlib>

// QApplication keeps references to argc and argv, so both are static and live as long as the
// application. The zero passed to setenv leaves a platform already chosen in the environment in
// force.
QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "shell_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static QApplication app(argc, argv);
    }
    return *static_cast<QApplication*>(QApplication::instance());
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int runTool(const QString& program, const QStringList& arguments, QByteArray* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False covers a tool that could not start as well as one still running after 120000 ms.
    // Either way `output` keeps its old value.
    if (!process.waitForFinished(120000)) return -1;
    if (output != nullptr) *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
