// The sub-commands of vellora-scan, each over a list of input files.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "CImageProcess.h"
#include "CQRCodeProcess.h"

// Exit codes.
enum ScanExit { ExitOk = 0, ExitSomeFailed = 1, ExitUsage = 2, ExitNoLibrary = 3 };

enum class DocVariant { Cut, Enhance, Grey, Original };

struct ScanOptions {
    QStringList files;
    QString outputDir;
    DocVariant docVariant = DocVariant::Cut;
    int rotation = 0;
    bool identify = false;
    bool flatten = true;
    bool color = false;
    bool merge = false;
    int detectMode = 0;
};

class ScanCommands {
public:
    ScanCommands(QTextStream& out, QTextStream& err);

    int doc(const ScanOptions& options);
    int id(const ScanOptions& options);
    int book(const ScanOptions& options);
    int qr(const ScanOptions& options);
    int corners(const ScanOptions& options);

private:
    bool loadImageLibrary(bool needBook);
    bool prepareOutputDir(const QString& dir);
    QImage readImage(const QString& path);
    bool save(const QImage& image, const ScanOptions& options, const QString& input,
              const QString& suffix);
    void progress(int index, int count, const QString& file);
    void fail(const QString& file, const QString& message);
    // Reads each input in turn (with the progress line) and hands the readable
    // ones to work, which returns false on failure. Returns the exit code.
    template <typename Work>
    int forEachImage(const QStringList& files, Work work);

    QTextStream& out_;
    QTextStream& err_;
    CImageProcess image_;
    int imageLoad_ = 0;
    bool showProgress_ = false;
};
