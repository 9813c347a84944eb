// vellora-scan's work: read each input, run the scanning modes' processing on it, write
// new files.
#include "ScanCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include "BookPages.h"
#include "CodeLines.h"
#include "FrameOutline.h"
#include "ModeProcessors.h"
#include "OutputFiles.h"
#include "PictureReader.h"
#include "WritableFolder.h"
#include "vellora/library_name.h"

namespace {

// Runs the sub-commands: each loads the libraries it needs, checks the output folder if it writes
// files, and then works through its inputs. doc, book, qr and corners go through forEachImage,
// which reads each picture, hands readable frames to the command's lambda and turns the number of
// failures into the exit code. id handles its two files itself, because they make one result.
// Results go to out_, messages and the progress line to err_; progressShown_ records whether a
// progress line must be erased before other text is printed.
QString libraryName(const char* baseName) {
    return QString::fromStdString(vellora::libraryFileName(baseName));
}

// Cut leaves the switch and shares the final return, so a value outside the enumerators also
// yields the cut-out.
DocumentImage documentImageFor(DocVariant variant) {
    switch (variant) {
        case DocVariant::Original:
            return DocumentImage::Original;
        case DocVariant::Enhance:
            return DocumentImage::Enhanced;
        case DocVariant::Grey:
            return DocumentImage::Grey;
        case DocVariant::Cut:
            break;
    }
    return DocumentImage::Cut;
}

}  // namespace

QString bookFailureText(int status) {
    switch (status) {
        case -1:
            return QStringLiteral(
                "the open book does not reach across the middle of the photo: centre the book "
                "under the camera with its fold near the middle");
        case -2:
            return QStringLiteral(
                "no outline of an open book found: lay the book open on a plain, darker "
                "background");
        case -7:
            return QStringLiteral(
                "the book touches the top or bottom edge of the photo: leave a margin");
        case -8:
            return QStringLiteral(
                "a page came out empty: light both pages evenly and keep them fully in view");
        case -9:
            return QStringLiteral(
                "the edges of the pages are too short or broken: let the open book fill more of "
                "the photo and keep its edges free");
        // book() passes the status on whenever pages.ok() is false, without looking at it, so 0
        // needs a text of its own here.
        case 0:
            return QStringLiteral("the pages could not be flattened");
        default:
            return QStringLiteral("the book could not be split");
    }
}

// Both streams are kept by reference and must outlive this object. Whether stderr is a terminal is
// asked once, since progress() needs it for each input.
ScanCommands::ScanCommands(QTextStream& out, QTextStream& err)
    : out_(out), err_(err), terminal_(isatty(STDERR_FILENO) != 0) {}

// The load result is kept in imageLoad_, where 0 means not tried yet, so a later call reuses the
// first answer. A missing book library counts as success unless needBook is set, which lets doc
// and id run without it.
bool ScanCommands::loadImageLibrary(bool needBook) {
    if (imageLoad_ == 0) imageLoad_ = image_.Load();
    const bool ok = imageLoad_ == CImageProcess::Loaded ||
                    (!needBook && imageLoad_ == CImageProcess::BookLibraryMissing);
    if (!ok) {
        // When only the book library is missing, it alone is named; otherwise the image library is
        // named, with the book library added if the command needs both.
        const QString needed =
            imageLoad_ == CImageProcess::BookLibraryMissing
                ? libraryName("ZELK_BookProcessingDll")
                : libraryName("ZELK_ImageProcessingMod") +
                      (needBook ? " and " + libraryName("ZELK_BookProcessingDll") : QString());
        err_ << "vellora-scan: the processing libraries cannot be loaded (code " << imageLoad_
             << "): " << needed << " must lie complete beside vellora-scan in "
             << QDir::toNativeSeparators(QCoreApplication::applicationDirPath())
             << "; -v names a missing function\n";
    }
    return ok;
}

// Runs before any picture is read, so an unusable folder ends the command with one message instead
// of one failure per input.
bool ScanCommands::prepareOutputDir(const QString& dir) {
    const QFileInfo info(dir);
    // Tested first because mkpath would fail on a plain file too, but only with the less fitting
    // advice about the parent folder.
    if (info.exists() && !info.isDir()) {
        err_ << "vellora-scan: the output folder " << escapeForLine(dir)
             << " is a file: give a folder with -o DIR\n";
        return false;
    }
    // mkpath creates missing parents as well and also succeeds when the folder already exists, so
    // existing folders still need the write test below.
    if (!QDir().mkpath(dir)) {
        err_ << "vellora-scan: cannot create the output folder " << escapeForLine(dir)
             << ": check that its parent exists as a folder and is writable\n";
        return false;
    }
    QString reason;
    if (!CanWriteInto(dir, &reason)) {
        err_ << "vellora-scan: cannot write into the output folder " << escapeForLine(dir) << " ("
             << escapeForLine(reason) << "): choose a folder you may write into\n";
        return false;
    }
    return true;
}

// Returns a null image on failure, after already reporting it through fail(); callers must not
// print the error again. The text in *error is for callers that also need it elsewhere, such as
// the JSON output of qr.
QImage ScanCommands::readImage(const QString& path, QString* error) {
    PictureReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A damaged picture is refused even if the reader returned an image, so a partly decoded photo
    // is never processed.
    if (image.isNull() || reader.damaged()) {
        *error = reader.errorString();
        fail(path, *error);
        return {};
    }
    // Every command thus gets frames in one layout, 8 bits each of red, green and blue, whatever
    // the file held; an alpha channel is dropped.
    return image.convertToFormat(QImage::Format_RGB888);
}

// The carriage return moves to the start of the line and the escape sequence erases from there to
// its end. Nothing is sent unless a progress line is showing, so redirected stderr stays free of
// control codes.
void ScanCommands::clearProgress() {
    if (!progressShown_) return;
    err_ << "\r\x1b[K";
    err_.flush();
    progressShown_ = false;
}

void ScanCommands::writeLine(const QString& line) {
    // Only a terminal shared with the progress line needs it out of the way.
    if (isatty(STDOUT_FILENO)) clearProgress();
    out_ << line << "\n";
    // Flushed line by line, so that a reader on a pipe gets each result at once and the lines keep
    // their order with the messages on stderr.
    out_.flush();
}

// Escapes both parts itself, because file names may contain line breaks or control characters.
// Callers must pass plain text; text already escaped would get its backslashes doubled.
void ScanCommands::fail(const QString& file, const QString& message) {
    clearProgress();
    err_ << "vellora-scan: " << escapeForLine(file) << ": " << escapeForLine(message) << "\n";
    err_.flush();
}

// The line has no line feed, so the next call overwrites it, and the erase at the end removes what
// is left of a longer previous name. The index counts from 0: index 0 of 5 files shows [1/5],
// while 3 files show nothing.
void ScanCommands::progress(int index, int count, const QString& file) {
    if (!terminal_ || count < kProgressFrom) return;
    err_ << "\r[" << index + 1 << "/" << count << "] " << escapeForLine(QFileInfo(file).fileName())
         << "\x1b[K";
    err_.flush();
    progressShown_ = true;
}

// completeBaseName drops only the last extension, so "a.b.jpg" with "_cut" gives "a.b_cut.jpg".
// The path actually written, which may carry a number, is printed on stdout.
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
    writeLine(escapeForLine(written));
    return true;
}

// A failure does not stop the loop; it is only counted. Unreadable files reach the unreadable
// callback after readImage has reported them, while work must report its own failures before it
// returns false.
template <typename Work, typename Unreadable>
int ScanCommands::forEachImage(const QStringList& files, Work work, Unreadable unreadable) {
    int failed = 0;
    for (int i = 0; i < files.size(); ++i) {
        progress(i, files.size(), files[i]);
        QString error;
        const QImage frame = readImage(files[i], &error);
        if (frame.isNull()) {
            unreadable(files[i], error);
            ++failed;
        } else if (!work(files[i], frame)) {
            ++failed;
        }
    }
    // Uses the same conditions as progress(). The total is drawn even if fail() has just erased
    // the last progress line: 5 files with 2 failures end as "[5/5] done, 2 failed". Its line feed
    // completes the line, so nothing is left to clear.
    if (terminal_ && files.size() >= kProgressFrom) {
        err_ << "\r[" << files.size() << "/" << files.size() << "] done";
        if (failed > 0) err_ << ", " << failed << " failed";
        err_ << "\x1b[K\n";
        err_.flush();
        progressShown_ = false;
    }
    return failed == 0 ? ExitOk : ExitSomeFailed;
}

int ScanCommands::doc(const ScanOptions& options) {
    if (!loadImageLibrary(false)) return ExitNoLibrary;
    if (!prepareOutputDir(options.outputDir)) return ExitOutputDir;
    // Indexed by the value of DocVariant, so the order must follow that enum: Cut, Enhance, Grey,
    // Original.
    static const char* kSuffix[] = {"_cut", "_enhanced", "_grey", "_original"};
    const DocumentImage kind = documentImageFor(options.docVariant);
    return forEachImage(options.files, [&](const QString& file, const QImage& frame) {
        const QImage result = MakeDocumentImage(image_, frame, kind, options.rotation);
        if (result.isNull()) {
            fail(file, QStringLiteral("no document found: lay the page on a plain, darker "
                                      "background with a margin around it"));
            return false;
        }
        return save(result, options, file, kSuffix[static_cast<int>(options.docVariant)]);
    });
}

// Needs exactly two entries in options.files, front first; parse() refuses any other count for
// this command.
int ScanCommands::id(const ScanOptions& options) {
    if (!loadImageLibrary(false)) return ExitNoLibrary;
    if (!prepareOutputDir(options.outputDir)) return ExitOutputDir;
    // MakeCardPage takes the sides as file paths, so they are stored here in between. The folder
    // is deleted with its contents when scratch goes out of scope, hence the page must be composed
    // before this method returns.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        err_ << "vellora-scan: cannot create a temporary folder\n";
        return ExitSomeFailed;
    }
    // Both sides are tried, so that every bad one is named in one run.
    QStringList sides;
    const char* names[] = {"front", "back"};
    for (int i = 0; i < 2; ++i) {
        QString error;
        const QImage frame = readImage(options.files[i], &error);
        // readImage has already named the file on stderr.
        if (frame.isNull()) continue;
        CardOptions cardOptions;
        cardOptions.identify = options.identify;
        const QImage card = MakeCardSide(image_, frame, cardOptions);
        if (card.isNull()) {
            fail(options.files[i], QStringLiteral("no card found: lay the card on a plain, darker "
                                                  "background with a margin around it"));
            continue;
        }
        const QString path = scratch.filePath(QString::fromLatin1(names[i]) + ".png");
        if (!card.save(path, "PNG")) {
            fail(options.files[i], QStringLiteral("cannot write the straightened side"));
            continue;
        }
        sides << path;
    }
    // Only finished sides are in the list, so two entries also mean that sides[0] is the front and
    // sides[1] the back. With one missing, the positions would say nothing about which side is
    // left.
    if (sides.size() != 2) return ExitSomeFailed;
    CardPageOptions pageOptions;
    pageOptions.frontPath = sides[0];
    pageOptions.backPath = sides[1];
    const QImage page = MakeCardPage(image_, pageOptions);
    if (page.isNull()) {
        fail(options.files[0], QStringLiteral("the card page cannot be composed"));
        return ExitSomeFailed;
    }
    // The page is named after the front photo: "front.jpg" gives "front_card.jpg".
    return save(page, options, options.files[0], QStringLiteral("_card")) ? ExitOk : ExitSomeFailed;
}

// The only command that always asks for the book library as well. A photo yields two files, or one
// with merge set, and counts as a single failure even if both pages cannot be saved.
int ScanCommands::book(const ScanOptions& options) {
    if (!loadImageLibrary(true)) return ExitNoLibrary;
    if (!prepareOutputDir(options.outputDir)) return ExitOutputDir;
    BookOptions bookOptions;
    bookOptions.flatten = options.flatten;
    bookOptions.blackWhite = !options.color;
    return forEachImage(options.files, [&](const QString& file, const QImage& frame) {
        const BookResult pages = MakeBookPages(image_, frame, bookOptions);
        if (!pages.ok()) {
            fail(file, QStringLiteral("no open book found (code %1): %2")
                           .arg(pages.status)
                           .arg(bookFailureText(pages.status)));
            return false;
        }
        if (options.merge) {
            return save(MergePages(pages.left, pages.right), options, file,
                        QStringLiteral("_PAGES"));
        }
        // The right page is saved before leftSaved is tested. Written the other way round, &&
        // would skip the right page whenever the left one failed.
        const bool leftSaved = save(pages.left, options, file, QStringLiteral("_LEFT"));
        return save(pages.right, options, file, QStringLiteral("_RIGHT")) && leftSaved;
    });
}

int ScanCommands::qr(const ScanOptions& options) {
    CQRCodeProcess decoder;
    decoder.SetReaders(options.qrReaders);
    // zxing is linked in; only zbar comes from the library.
    if (options.qrReaders != CQRCodeProcess::ZxingOnly && decoder.Load() != 1) {
        err_ << "vellora-scan: the QR-code library cannot be loaded: " << libraryName("ZELK_QRCode")
             << " must lie complete beside vellora-scan in "
             << QDir::toNativeSeparators(QCoreApplication::applicationDirPath())
             << "; -v names a missing function\n";
        return ExitNoLibrary;
    }
    return forEachImage(
        options.files,
        [&](const QString& file, const QImage& frame) {
            const std::vector<DecodedSymbol> symbols = decoder.DecodeSymbols(frame);
            // A picture without a code is a success and does not change the exit code. JSON output
            // says so with an empty list; plain output prints nothing for that file.
            if (options.json && symbols.empty()) writeLine(noCodeJsonLine(file));
            for (const DecodedSymbol& symbol : symbols) {
                if (options.json) {
                    writeLine(codeJsonLine(file, symbol));
                } else {
                    // The explicit size keeps text that follows a zero byte.
                    const QString text =
                        QString::fromUtf8(symbol.data.constData(), symbol.data.size());
                    writeLine(escapeForLine(file) + QStringLiteral(": ") + escapeForLine(text));
                }
            }
            return true;
        },
        [&](const QString& file, const QString& error) {
            // Adds a record on stdout to the message already on stderr, so a script gets at least
            // one JSON line for each input.
            if (options.json) writeLine(errorJsonLine(file, error));
        });
}

// Prints one line per readable photo in one of two layouts. Finding no outline is an answer here,
// not a failure, so only unreadable files lead to ExitSomeFailed.
int ScanCommands::corners(const ScanOptions& options) {
    if (!loadImageLibrary(options.book)) return ExitNoLibrary;
    if (options.finderAuto) {
        // Book is tested before card; parse() refuses the two together.
        const OutlineTarget target = options.book              ? OutlineTarget::Book
                                     : options.detectMode == 1 ? OutlineTarget::Card
                                                               : OutlineTarget::Document;
        return forEachImage(options.files, [&](const QString& file, const QImage& frame) {
            const FrameOutline outline = FindFrameOutline(image_, frame, target);
            // The line holds the file, the finder's name, the library's status and then x and y of
            // each corner, rounded to whole pixels: a corner at (10.6, 20.2) is printed as "11
            // 20".
            QString line = escapeForLine(file) + QLatin1Char(' ') +
                           QLatin1String(vellora::outline::OutlineSourceName(outline.source)) +
                           QLatin1Char(' ') + QString::number(outline.libraryStatus);
            for (const cv::Point2f& corner : outline.corners) {
                line += QLatin1Char(' ') + QString::number(qRound(corner.x)) + QLatin1Char(' ') +
                        QString::number(qRound(corner.y));
            }
            writeLine(line);
            return true;
        });
    }
    return forEachImage(options.files, [&](const QString& file, const QImage& frame) {
        int status = 0;
        // This layout has no finder name: the status follows the file directly, and the values are
        // printed as the library returned them.
        const CornerQuad quad = image_.DetectCorners(frame, options.detectMode, &status);
        QString line = escapeForLine(file) + QLatin1Char(' ') + QString::number(status);
        for (int v : quad.q) line += QLatin1Char(' ') + QString::number(v);
        writeLine(line);
        return true;
    });
}
