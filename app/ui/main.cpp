// Program entry: crash reporter first, then the application, the translation
// chosen by the per-user "Language" value (with Qt's own), and the main
// window.
#include <QApplication>

#include <memory>

#include "CrashReporter.h"
#include "Language.h"
#include "MainWindow.h"

int main(int argc, char* argv[]) {
    // Started by the crash handler, this process only shows the report; it
    // installs no handlers, so a failure of its own cannot start another one.
    if (CrashReporter::isReporterProcess()) return CrashReporter::runReporter(argc, argv);
    CrashReporter::install();

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    auto app = std::make_unique<QApplication>(argc, argv);
    auto translations = std::make_unique<Language::InstalledTranslations>(
        QApplication::applicationDirPath(), Language::storedValue());

    auto window = std::make_unique<MainWindow>();
    window->show();
    const int code = QApplication::exec();

    window.reset();
    translations.reset();
    app.reset();
    return code;
}
