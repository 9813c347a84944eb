// The main window under test: a program directory's worth of temporary
// files (settings, output folder, home), virtual cameras, and helpers that
// wait, send mouse events and accept message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMouseEvent>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#include <vector>
#include "wait_for.h"

#include "AppConfig.h"
#include "MainWindow.h"
#include "virtual_camera_fixture.h"

// A camera named "Test Document Camera" with these capabilities, showing a
// plain light grey picture at 10 frames per second.
camtest::VirtualCamera documentCamera(std::vector<camtest::Capability> caps);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Changes the settings file before the window starts.
    void setStored(const std::function<void(AppConfig&)>& change);
    AppConfig stored() const;
    QString outputFolder() const { return temp_.filePath("out"); }
    // Files of the output folder, sorted by name.
    QStringList outputFiles() const;

    // Shows the window and lets its start-up run.
    std::unique_ptr<MainWindow> start();

    QTemporaryDir temp_;
    camtest::TempDir cameraDir_;
    QString configPath_;
    MainWindowEnvironment environment_;
    QList<QUrl> opened_;  // what the window asked the desktop to open
    // Programs the window started as independent processes, with their
    // arguments; none is really started.
    QList<QPair<QString, QStringList>> started_;

    // Counts the photos the window hands to the mode bar (photos_) and keeps
    // the files it reports saved (saved_).
    void countCaptures(MainWindow& window);
    // Presses Space and waits until the mode bar has had the photo.
    void capture(MainWindow& window);
    int photos_ = 0;
    QStringList saved_;
};

// Accepts every message box that opens while it lives, keeping their texts.
class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    QStringList texts;

private:
    QTimer timer_;
};

// Clicks a check box on its tick until it shows `on`.
void setBox(QCheckBox* box, bool on);

// Sends a mouse event as the platform would, at a point of the widget.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons);
