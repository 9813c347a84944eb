// Reading of one picture file by every part that opens pictures named by the
// user or found on disk: the file must be a regular file, its declared size
// must stay within the picture bound before anything is decoded, and a JPEG
// that libjpeg decodes only with corrupt-data or premature-end warnings is
// reported as damaged.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

class PictureReader {
public:
    enum Problem {
        NoProblem,
        Missing,      // nothing at the path, or it cannot be examined
        Directory,    // a folder
        SpecialFile,  // a named pipe, device or socket: never opened
        TooLarge,     // declares more pixels than the picture bound
        Unreadable,   // not a picture the toolkit can decode
        Damaged,      // decoded, but parts of a JPEG were missing or corrupt
    };

    explicit PictureReader(const QString& path);

    void setAutoTransform(bool enabled) { reader_.setAutoTransform(enabled); }
    void setDecideFormatFromContent(bool enabled) { reader_.setDecideFormatFromContent(enabled); }
    void setScaledSize(const QSize& size) { reader_.setScaledSize(size); }

    // The stored size (before any transform or scaling) and format; invalid
    // and empty when the file fails the checks.
    QSize size();
    QByteArray format();

    // The picture; null for every problem but Damaged, where the picture is
    // what libjpeg could decode (missing parts grey).
    QImage read();

    Problem problem() const { return problem_; }
    bool damaged() const { return problem_ == Damaged; }
    // One sentence about the problem, without the file name; empty without one.
    QString errorString() const { return error_; }

private:
    bool check();
    bool fail(Problem problem, const QString& error);

    QString path_;
    QImageReader reader_;
    bool checked_ = false;
    bool jpeg_ = false;
    QSize size_;
    Problem problem_ = NoProblem;
    QString error_;
};
