// Program entry: crash reporter first, then the application, the translation
// chosen by the per-user "Language" value, and the main window.
#include <QApplication>
#include <QTranslator>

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
    auto translator = std::make_unique<QTranslator>();
    // A missing translation leaves the interface in English.
    translator->load(
        Language::translationPath(QApplication::applicationDirPath(), Language::storedValue()));
    QApplication::installTranslator(translator.get());

    auto window = std::make_unique<MainWindow>();
    window->show();
    const int code = QApplication::exec();

    window.reset();
    translator.reset();
    app.reset();
    return code;
}
