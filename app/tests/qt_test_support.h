// One QApplication for all tests of a test program (offscreen platform), and
// readable GoogleTest output for Qt strings.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

QApplication& testApplication();

// A file's bytes (empty when it cannot be read), and writing bytes as a whole
// file (false when any of them could not be written).
QByteArray contents(const QString& path);
bool writeBytes(const QString& path, const QByteArray& bytes);

// Runs an outside tool to its end (two minutes at most); its exit code, -1
// when it did not run or end normally. `output` gets stdout and stderr.
int runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}
