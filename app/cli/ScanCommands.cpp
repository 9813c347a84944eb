// vellora-scan's work: read each input, run the bindings, write new files.
#include "ScanCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTransform>

#include <unistd.h>

#include "BookPages.h"
#include "OutputFiles.h"

ScanCommands::ScanCommands(QTextStream& out, QTextStream& err)
    : out_(out), err_(err), showProgress_(isatty(STDERR_FILENO) != 0) {}

bool ScanCommands::loadImageLibrary(bool needBook) {
    if (imageLoad_ == 0) imageLoad_ = image_.Load();
    const bool ok = imageLoad_ == CImageProcess::Loaded ||
                    (!needBook && imageLoad_ == CImageProcess::BookLibraryMissing);
    if (!ok) {
        err_ << "vellora-scan: the processing libraries cannot be loaded (code " << imageLoad_
             << ")\n";
    }
    return ok;
}

bool ScanCommands::prepareOutputDir(const QString& dir) {
    if (dir.isEmpty()) {
        err_ << "vellora-scan: no output folder given (-o DIR)\n";
        return false;
    }
    if (!QDir().mkpath(dir)) {
        err_ << "vellora-scan: cannot create the output folder " << dir << "\n";
        return false;
    }
    return true;
}

QImage ScanCommands::readImage(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        fail(path, QStringLiteral("cannot read the image (%1)").arg(reader.errorString()));
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

void ScanCommands::fail(const QString& file, const QString& message) {
    if (showProgress_) err_ << "\n";
    err_ << "vellora-scan: " << file << ": " << message << "\n";
    err_.flush();
}

void ScanCommands::progress(int index, int count, const QString& file) {
    if (!showProgress_ || count < 2) return;
    err_ << "\r[" << index + 1 << "/" << count << "] " << QFileInfo(file).fileName() << "\x1b[K";
    if (index + 1 == count) err_ << "\n";
    err_.flush();
}

bool ScanCommands::save(const QImage& image, const ScanOptions& options, const QString& input,
                        const QString& suffix) {
    QString written;
    QString error;
    const QString name = QFileInfo(input).completeBaseName() + suffix;
    if (!writeNewImage(image, options.outputDir, name, outputExtensionFor(input), &written,
                       &error)) {
        fail(input, error);
        return false;
    }
    out_ << written << "\n";
    out_.flush();
    return true;
}

template <typename Work>
int ScanCommands::forEachImage(const QStringList& files, Work work) {
    int failed = 0;
    for (int i = 0; i < files.size(); ++i) {
        progress(i, files.size(), files[i]);
        const QImage frame = readImage(files[i]);
        if (frame.isNull() || !work(files[i], frame)) ++failed;
    }
    return failed == 0 ? ExitOk : ExitSomeFailed;
}

int ScanCommands::doc(const ScanOptions& options) {
    if (!prepareOutputDir(options.outputDir) || !loadImageLibrary(false)) return ExitNoLibrary;
    static const char* kSuffix[] = {"_cut", "_enhanced", "_grey", "_original"};
    return forEachImage(options.files, [&](const QString& file, const QImage& frame) {
        QImage result;
        switch (options.docVariant) {
            case DocVariant::Original:
                result = frame;
                break;
            case DocVariant::Cut:
                result = image_.CutDocument(frame, false);
                break;
            case DocVariant::Enhance:
                result = image_.CutDocument(frame, true);
                break;
            case DocVariant::Grey:
                result = CImageProcess::ToGrey(image_.CutDocument(frame, false));
                break;
        }
        if (result.isNull()) {
            fail(file, QStringLiteral("no document found"));
            return false;
        }
        if (options.rotation != 0) {
            result =
                result.transformed(QTransform().rotate(options.rotation), Qt::FastTransformation);
        }
        return save(result, options, file, kSuffix[static_cast<int>(options.docVariant)]);
    });
}

int ScanCommands::id(const ScanOptions& options) {
    if (!prepareOutputDir(options.outputDir) || !loadImageLibrary(false)) return ExitNoLibrary;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        err_ << "vellora-scan: cannot create a temporary folder\n";
        return ExitSomeFailed;
    }
    QStringList sides;
    const char* names[] = {"front", "back"};
    for (int i = 0; i < 2; ++i) {
        const QImage frame = readImage(options.files[i]);
        if (frame.isNull()) return ExitSomeFailed;
        const QImage card = image_.CalibrateCard(frame, options.identify);
        if (card.isNull()) {
            fail(options.files[i], QStringLiteral("no card found"));
            return ExitSomeFailed;
        }
        const QString path = scratch.filePath(QString::fromLatin1(names[i]) + ".png");
        if (!card.save(path, "PNG")) {
            fail(options.files[i], QStringLiteral("cannot write the straightened side"));
            return ExitSomeFailed;
        }
        sides << path;
    }
    const QImage page = image_.ComposeCardPage(sides[0], sides[1]);
    if (page.isNull()) {
        fail(options.files[0], QStringLiteral("the card page cannot be composed"));
        return ExitSomeFailed;
    }
    return save(page, options, options.files[0], QStringLiteral("_card")) ? ExitOk : ExitSomeFailed;
}

int ScanCommands::book(const ScanOptions& options) {
    if (!prepareOutputDir(options.outputDir) || !loadImageLibrary(true)) return ExitNoLibrary;
    return forEachImage(options.files, [&](const QString& file, const QImage& frame) {
        QImage left, right;
        const int status = image_.SplitBook(frame, options.flatten, !options.color, &left, &right);
        if (status <= 0 || left.isNull() || right.isNull()) {
            fail(file, QStringLiteral("no open book found (code %1)").arg(status));
            return false;
        }
        if (options.merge) {
            return save(MergePages(left, right), options, file, QStringLiteral("_PAGES"));
        }
        const bool leftSaved = save(left, options, file, QStringLiteral("_LEFT"));
        return save(right, options, file, QStringLiteral("_RIGHT")) && leftSaved;
    });
}

int ScanCommands::qr(const ScanOptions& options) {
    CQRCodeProcess decoder;
    if (decoder.Load() != 1) {
        err_ << "vellora-scan: the QR-code library cannot be loaded\n";
        return ExitNoLibrary;
    }
    return forEachImage(options.files, [&](const QString& file, const QImage& frame) {
        for (const QString& text : decoder.Decode(frame)) out_ << file << ": " << text << "\n";
        out_.flush();
        return true;
    });
}

int ScanCommands::corners(const ScanOptions& options) {
    if (!loadImageLibrary(false)) return ExitNoLibrary;
    return forEachImage(options.files, [&](const QString& file, const QImage& frame) {
        int status = 0;
        const CornerQuad quad = image_.DetectCorners(frame, options.detectMode, &status);
        out_ << file << " " << status;
        for (int v : quad.q) out_ << " " << v;
        out_ << "\n";
        out_.flush();
        return true;
    });
}
