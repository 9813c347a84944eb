// The main window as the program creates it (offscreen).
#include <gtest/gtest.h>

#include <QFile>

#include "MainWindow.h"
#include "qt_test_support.h"

TEST(MainWindow, BasicPropertiesAndStartup) {
    testApplication();
    // No "Vellora.ini" beside the test program: the defaults stay.
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + "/Vellora.ini"));
    MainWindow window;
    EXPECT_EQ(window.objectName(), "MainWindow");
    EXPECT_EQ(window.windowTitle(), "Tolvan Kestrava");
    EXPECT_EQ(window.size(), QSize(1100, 700));
    EXPECT_EQ(window.minimumSize(), QSize(1100, 700));
    ASSERT_NE(window.centralWidget(), nullptr);
    EXPECT_EQ(window.centralWidget()->objectName(), "centralWidget");
    EXPECT_EQ(window.configLoadResult(), -2);
    EXPECT_EQ(window.config().mainResWidth, 3264);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}
