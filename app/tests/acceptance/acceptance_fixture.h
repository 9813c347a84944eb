// The acceptance suite's window: the program's main window with the demo
// cameras (the document camera showing one of the demo scenes, the face
// camera beside it), driven by key presses and mouse clicks, its files
// checked on disk.
#pragma once

#include <QImage>
#include <QString>

#include <memory>

#include "CPreConfigBar.h"
#include "window_test_fixture.h"

class AcceptanceTest : public WindowTest {
protected:
    enum Tab { DocTab = 0, IdCardTab = 1, SheetTab = 2, BookTab = 3 };

    void SetUp() override;

    // The demo scene of that file name (scenes/document/ of the demo camera).
    static QString demoScene(const QString& name);
    // Writes the demo manifest with the document camera showing `scene`
    // alone and, when given, a "faults" block of that camera (YAML flow
    // map, e.g. "{ removed: 1 }"); rewriting it while the window runs is
    // how a camera is unplugged and plugged in again.
    void useDemoCamera(const QString& scene, const QString& faults = QString());

    // Starts the window, waits for the preview and clicks the mode's tab.
    std::unique_ptr<MainWindow> startOn(Tab tab);
    void clickTab(MainWindow& window, int index);
    // Waits until `count` files were reported saved and exist on disk.
    bool waitForSaved(int count, int ms = 30000);
    QImage savedImage(int index) const;

    CPreConfigBar* bar_ = nullptr;
    QString manifest_;
};

// Largest difference between the colour channels of any pixel.
int greyDeviation(const QImage& image);
// Mean absolute difference of the grey levels of two pictures, both scaled
// to 160 pixels across.
double meanDifference(const QImage& a, const QImage& b);
