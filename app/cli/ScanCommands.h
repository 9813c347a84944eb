// The sub-commands of vellora-scan, each over a list of input files.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "CImageProcess.h"
#include "CQRCodeProcess.h"

// Exit codes.
enum ScanExit {
    ExitOk = 0,          // every input done
    ExitSomeFailed = 1,  // at least one input failed; the others were processed
    ExitUsage = 2,       // bad command line
    ExitNoLibrary = 3,   // a processing library or one of its functions is missing
    ExitOutputDir = 4,   // the output folder cannot be created or written into
};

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
    bool json = false;
    // qr: zbar first, zxing where zbar finds nothing.
    CQRCodeProcess::Readers qrReaders = CQRCodeProcess::ZbarAndZxing;
    int detectMode = 0;
    // corners: print the outline the program uses (the library's finder, then
    // the second finder) instead of the image library's exact answer.
    bool finderAuto = false;
    bool book = false;  // corners --finder auto: the open book's outline
};

// What the user can do about a failed book split, by the status the split
// returned.
QString bookFailureText(int status);

class ScanCommands {
public:
    ScanCommands(QTextStream& out, QTextStream& err);

    int doc(const ScanOptions& options);
    int id(const ScanOptions& options);
    int book(const ScanOptions& options);
    int qr(const ScanOptions& options);
    int corners(const ScanOptions& options);

    // A progress line is drawn on stderr from this many inputs on, when
    // stderr is a terminal.
    static constexpr int kProgressFrom = 4;

private:
    bool loadImageLibrary(bool needBook);
    bool prepareOutputDir(const QString& dir);
    QImage readImage(const QString& path, QString* error);
    bool save(const QImage& image, const ScanOptions& options, const QString& input,
              const QString& suffix);
    void writeLine(const QString& line);
    void fail(const QString& file, const QString& message);
    void progress(int index, int count, const QString& file);
    void clearProgress();
    // Reads each input in turn (with the progress line) and hands the readable
    // ones to work, which returns false on failure; unreadable ones are
    // reported and passed to unreadable(file, error). Returns the exit code.
    template <typename Work, typename Unreadable>
    int forEachImage(const QStringList& files, Work work, Unreadable unreadable);
    template <typename Work>
    int forEachImage(const QStringList& files, Work work) {
        return forEachImage(files, work, [](const QString&, const QString&) {});
    }

    QTextStream& out_;
    QTextStream& err_;
    CImageProcess image_;
    int imageLoad_ = 0;
    bool terminal_ = false;       // stderr is a terminal
    bool progressShown_ = false;  // a progress line waits on stderr
};
