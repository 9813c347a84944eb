// One QApplication for all tests of a test program (offscreen platform).
#pragma once

#include <QApplication>

QApplication& testApplication();
