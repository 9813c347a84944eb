// Tessmar: recognises the text of the images Vellora hands over, in a small
// window or, with --text-dir, without one.
#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "headless.h"
#include "ocr_arguments.h"
#include "ocr_window.h"

namespace {

QStringList rawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Tesseract's OpenMP threads spin while they wait; next to the camera
// preview (and on a busy machine) one thread per page is faster overall and
// keeps the main program responsive (a page took 2.3 s instead of 7 s on a
// loaded two-core machine). The OpenMP runtime reads its limit when it is
// loaded, before main, so the program starts itself once more with the limit
// set, unless the user has set one. If that fails it simply goes on.
void limitRecognitionThreads(char** argv) {
    if (std::getenv("OMP_THREAD_LIMIT") != nullptr) return;
    if (setenv("OMP_THREAD_LIMIT", "1", 0) != 0) return;
    execv("/proc/self/exe", argv);
}

int usage(const QString& error) {
    if (!error.isEmpty()) std::fprintf(stderr, "Tessmar: %s\n", error.toLocal8Bit().constData());
    std::fprintf(stderr, "%s", tessmar::usageText().toLocal8Bit().constData());
    return 2;
}

int run(int argc, char** argv) {
    // The mode is chosen before any application object exists: the headless
    // mode never touches a display.
    if (tessmar::wantsHeadless(argc, argv)) {
        QCoreApplication app(argc, argv);
        const tessmar::ParseResult parsed = tessmar::parseArguments(app.arguments().mid(1));
        if (!parsed.options) return usage(parsed.error);
        return tessmar::runHeadless(*parsed.options);
    }
    // Bad command lines are answered without opening a window.
    const tessmar::ParseResult early = tessmar::parseArguments(rawArguments(argc, argv));
    if (!early.options) return usage(early.error);

    // Without any display the toolkit would abort; say what to do instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(
            stderr, "Tessmar: %s\n",
            QCoreApplication::translate("tessmar::Main",
                                        "No display to show the window on. Use --text-dir DIR "
                                        "to recognise without a window.")
                .toLocal8Bit()
                .constData());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessmar"));
    // Toolkit options (-platform, -style, ...) are gone from the list now.
    const tessmar::ParseResult parsed = tessmar::parseArguments(app.arguments().mid(1));
    if (!parsed.options) return usage(parsed.error);
    tessmar::OcrWindow window(*parsed.options);
    window.show();
    window.startRecognition();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    limitRecognitionThreads(argv);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tessmar: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Tessmar: unexpected failure\n");
    }
    return 1;
}
