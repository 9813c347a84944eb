// One QApplication for all tests of a test program (offscreen platform), and
// readable GoogleTest output for Qt strings.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <ostream>

QApplication& testApplication();

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}
