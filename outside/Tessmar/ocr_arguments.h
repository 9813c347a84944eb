// The command line of Tessmar. The main program passes the Base64 text of
// each reduced copy's path, each followed by "--source" and the Base64 text
// of the original image's path; both paths are in the local 8-bit encoding
// and the Base64 alphabet is the standard one ("+", "/", "=" padding).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessmar {

// One image handed over: the reduced copy and the original it came from.
// A path is empty when its argument was an empty text (the main program
// hands over an empty text for a copy it could not write). decodeError says
// which argument was not valid Base64; such an image is not recognised.
struct ImageJob {
    QString copyText;  // the arguments as given, for messages
    QString sourceText;
    QString copyPath;
    QString sourcePath;
    bool hasSource = false;
    QString decodeError;
};

struct Options {
    bool headless = false;  // --text-dir given
    QString textDir;
    QString pdfPath;  // headless only; empty: no PDF
    QString language = QStringLiteral("eng");
    std::vector<ImageJob> images;
};

struct ParseResult {
    std::optional<Options> options;  // empty: usage error
    QString error;                   // what was wrong with the command line
};

// Decodes one Base64 path text; nullopt when it is not strict standard
// Base64 (other characters, wrong padding or length).
std::optional<QString> decodeBase64Path(const QString& text);

// The inverse, as the main program forms it (for tests and tools).
QString encodeBase64Path(const QString& path);

// Parses the arguments after the program name.
ParseResult parseArguments(const QStringList& arguments);

// True when the arguments ask for the headless mode (decided before any
// application object exists).
bool wantsHeadless(int argc, char** argv);

QString usageText();

}  // namespace tessmar
