// Support of the main-window tests.
#include "window_test_fixture.h"

#include "CPreConfigBar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include "ConfigStore.h"
#include "qt_test_support.h"

// The capabilities are moved into the camera, so a caller that still needs its vector passes a
// copy.
camtest::VirtualCamera documentCamera(std::vector<camtest::Capability> caps) {
    camtest::VirtualCamera camera;
    camera.name = "Test Document Camera";
    camera.capabilities = std::move(caps);
    camera.fps = 10;
    camera.colour = std::array<int, 3>{200, 200, 200};
    return camera;
}

void WindowTest::SetUp() {
    testApplication();
    // Checked first because every path below hangs on this folder. A fatal failure in SetUp()
    // makes GoogleTest skip the test body.
    ASSERT_TRUE(temp_.isValid());
    // Environment variables hold for the whole process, so each test points them at its own folder
    // before any window exists.
    qputenv("HOME", temp_.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", temp_.filePath("config").toUtf8());
    QDir().mkpath(temp_.filePath("home"));
    QDir().mkpath(temp_.filePath("out"));
    QDir().mkpath(temp_.filePath("program"));
    configPath_ = temp_.filePath("Vellora.ini");
    ASSERT_TRUE(QFile::copy(VELLORA_SHIPPED_INI, configPath_));
    // QFile::copy() carries over the permissions of the source; from a read-only settings file the
    // copy could not be saved below.
    QFile::setPermissions(configPath_, QFile::ReadOwner | QFile::WriteOwner);
    // Loading, changing and saving keeps every other shipped setting as it is.
    AppConfig config;
    ASSERT_EQ(ConfigStore::load(config, configPath_), ConfigStore::Ok);
    config.baseDir = temp_.filePath("out") + "/";
    config.mainCamera.clear();
    ASSERT_EQ(ConfigStore::save(config, configPath_), ConfigStore::Ok);
    environment_.programDir = VELLORA_DIST_DIR;
    environment_.tempParentDir = temp_.filePath("program");
    environment_.configPath = configPath_;
    environment_.restartProgram = RESTART_PROBE_PATH;
    // Nothing of the desktop: opened files and started programs are only noted,
    // no printer is set up.
    environment_.openFile = [this](const QUrl& url) {
        // Returning true makes the window go on as if the desktop had opened the file.
        opened_ << url;
        return true;
    };
    environment_.setUpPrinter = [](QPrinter&, QWidget*) { return false; };
    environment_.startDetached = [this](const QString& program, const QStringList& arguments) {
        started_.append({program, arguments});
        return true;
    };
}

// Call this before capture(), which waits for photos_ to rise. The connections hold this fixture,
// so it must outlive the window's signals.
void WindowTest::countCaptures(MainWindow& window) {
    QObject::connect(&window, &MainWindow::Signal_GotTakePhoto, [this](QImage*) { ++photos_; });
    QObject::connect(&window, &MainWindow::imageSaved,
                     [this](const QString& path) { saved_ << path; });
}

void WindowTest::capture(MainWindow& window) {
    // Taken before the key press, so that earlier photos do not end the wait: with 3 counted, only
    // the fourth does.
    const int before = photos_;
    QTest::keyClick(&window, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return photos_ > before; })) << "no photo arrived";
    // The mode bar processes the photo on its worker; the result is back when
    // nothing is pending.
    ASSERT_TRUE(waitFor([&] { return window.modeBar()->processingPending() == 0; }, 20000))
        << "the capture was not processed";
}

// A failed ASSERT leaves only this helper; the calling test runs on unless it checks for the
// failure itself.
void WindowTest::setStored(const std::function<void(AppConfig&)>& change) {
    AppConfig config;
    ASSERT_EQ(ConfigStore::load(config, configPath_), ConfigStore::Ok);
    change(config);
    ASSERT_EQ(ConfigStore::save(config, configPath_), ConfigStore::Ok);
}

AppConfig WindowTest::stored() const {
    AppConfig config;
    // Read from the file on each call, so it shows what has been saved by now.
    ConfigStore::load(config, configPath_);
    return config;
}

QStringList WindowTest::outputFiles() const {
    return QDir(outputFolder()).entryList(QDir::Files, QDir::Name);
}

std::unique_ptr<MainWindow> WindowTest::start() {
    auto window = std::make_unique<MainWindow>(environment_);
    window->show();
    // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(waitFor([&] { return window->blinkTimer() && window->blinkTimer()->isActive(); }));
    return window;
}

MessageBoxWatcher::MessageBoxWatcher() {
    // A modal box runs its own event loop, in which this timer keeps firing, so the box is
    // answered while the code that opened it still waits. Other modal widgets fail the cast and
    // stay open.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->windowTitle() + ": " + box->text());
            box->accept();
        }
    });
    timer_.start(20);
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    // Qt reports no causing button for a move; buttons held during a drag are passed in `buttons`
    // alone.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->window()->mapFromGlobal(widget->mapToGlobal(local)),
                      widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void setBox(QCheckBox* box, bool on) {
    // On the tick itself: a short label leaves the box's middle empty.
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    // Catches a click that had no effect, for instance on a disabled box.
    ASSERT_EQ(box->isChecked(), on) << box->objectName().toStdString();
}
