// The program's binding to the two document converters: "Carvelle" writes a
// PDF document, "Dumarin" a Word document, one image per page. Both are loaded
// at run time by file name from the program directory and stay loaded.
#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>
#include <QStringList>

#include "document_conversion.h"

class CJpegProcess : public QObject {
    Q_OBJECT
public:
    // The path table handed to the converters: 512 entries of 512 bytes, each
    // path ending with a zero byte (so at most 511 bytes of path).
    static constexpr int kMaxFiles = 512;
    static constexpr int kEntryBytes = 512;

    // Loads both libraries from libraryDir (the program directory when
    // empty); a failure is reported on the debug output.
    explicit CJpegProcess(const QString& libraryDir = QString(), QObject* parent = nullptr);

    // 1 when both libraries and their entry points are there, otherwise
    // -4 (no Carvelle), -5 (no ZELK_ConvertPDF), -6 (no Dumarin) or
    // -7 (no ZELK_Dumarin).
    int Load();
    bool IsLoaded() const { return loaded_; }

    // The converter's result (pages written, or negative), or -1 without the
    // entry point, with an empty list, more than kMaxFiles paths or a path of
    // kEntryBytes bytes or more in the local 8-bit encoding.
    int ToPdf(const QStringList& files, const QString& outputPath);
    int ToWord(const QStringList& files, const QString& outputPath);

    // The library file names on this platform ("Carvelle.so", "Dumarin.so").
    static QString PdfLibraryName();
    static QString WordLibraryName();

private:
    QString libraryDir_;
    QLibrary pdfLibrary_;
    QLibrary wordLibrary_;
    decltype(&ZELK_ConvertPDF) convertPdf_ = nullptr;
    decltype(&ZELK_Dumarin) convertWord_ = nullptr;
    bool loaded_ = false;
};
