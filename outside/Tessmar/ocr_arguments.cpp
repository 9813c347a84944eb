/*
 * Turns the command line into Options or an error text. parseArguments walks the list once,
 * decoding each image path and attaching a --source to the image before it, and checks the whole
 * only when all images are known. wantsHeadless scans the raw arguments separately and has to step
 * over option values in the same way, or the two would disagree about the mode.
 */
#include "ocr_arguments.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <cstring>

namespace tessmar {

// An empty text is a valid, empty path, while nullopt means the text is malformed. "L3RtcA=="
// gives "/tmp"; without its padding it is refused.
std::optional<QString> decodeBase64Path(const QString& text) {
    if (text.isEmpty()) return QString();
    // Strict: standard alphabet, whole quads, padding only at the end.
    static const QRegularExpression strict(
        QStringLiteral("\\A(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?\\z"));
    // fromBase64 by default skips characters outside the alphabet, so without this check a
    // mistyped text would decode to some other path.
    if (!strict.match(text).hasMatch()) return std::nullopt;
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    if (bytes.contains('\0')) return std::nullopt;  // no path holds a zero byte
    return QString::fromLocal8Bit(bytes);
}

QString encodeBase64Path(const QString& path) {
    return QString::fromLatin1(path.toLocal8Bit().toBase64());
}

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tessmar::Arguments", text);
}

// Each plus must be followed by a letter, so "eng+" fails. The \z, unlike $, also refuses a
// newline at the end.
bool validLanguage(const QString& language) {
    // "eng", "eng+deu", "chi_sim"; nothing that reads as a path or option.
    static const QRegularExpression pattern(
        QStringLiteral("\\A[A-Za-z][A-Za-z0-9_]*(?:\\+[A-Za-z][A-Za-z0-9_]*)*\\z"));
    return pattern.match(language).hasMatch();
}

}  // namespace

// result.options is filled only at the very end, so whatever fail returns has no options.
ParseResult parseArguments(const QStringList& arguments) {
    ParseResult result;
    Options options;
    bool optionsDone = false;
    auto fail = [&](const QString& error) {
        result.error = error;
        return result;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After a lone "--" even a text starting with "--" is taken as an image.
        const bool isOption = !optionsDone && argument.startsWith(QLatin1String("--"));
        if (isOption && argument == QLatin1String("--")) {
            optionsDone = true;
            continue;
        }
        if (isOption) {
            if (argument != QLatin1String("--text-dir") && argument != QLatin1String("--pdf") &&
                argument != QLatin1String("--lang") && argument != QLatin1String("--source")) {
                return fail(tr("Unknown option %1.").arg(argument));
            }
            if (i + 1 >= arguments.size()) return fail(tr("%1 needs a value.").arg(argument));
            // The next argument is the value whatever it looks like: "--lang --pdf" makes "--pdf"
            // the language, which validLanguage then refuses. The reference argument still names
            // the option, as it was bound before i moved on.
            const QString value = arguments[++i];
            if (argument == QLatin1String("--source")) {
                // Refuses a --source before the first image and a second one for the same image.
                if (options.images.empty() || options.images.back().hasSource) {
                    return fail(tr("--source must follow the image it belongs to."));
                }
                ImageJob& job = options.images.back();
                job.hasSource = true;
                job.sourceText = value;
                const std::optional<QString> path = decodeBase64Path(value);
                if (path) {
                    job.sourcePath = *path;
                } else if (job.decodeError.isEmpty()) {
                    // A bad path does not end the parsing; the message stays with its job, so the
                    // other images can still be handled. An earlier message about the copy is
                    // kept.
                    job.decodeError =
                        tr("the original's path \"%1\" is not valid Base64").arg(value);
                }
            } else if (value.isEmpty()) {
                return fail(tr("%1 needs a value.").arg(argument));
            } else if (argument == QLatin1String("--text-dir")) {
                options.headless = true;
                options.textDir = value;
            } else if (argument == QLatin1String("--pdf")) {
                options.pdfPath = value;
            } else {
                if (!validLanguage(value)) return fail(tr("Invalid language %1.").arg(value));
                options.language = value;
            }
            continue;
        }
        ImageJob job;
        job.copyText = argument;
        const std::optional<QString> path = decodeBase64Path(argument);
        if (path) {
            job.copyPath = *path;
        } else {
            job.decodeError = tr("the image path \"%1\" is not valid Base64").arg(argument);
        }
        options.images.push_back(job);
    }
    if (options.images.empty()) return fail(tr("No images given."));
    // Checked after the loop because --pdf may come before --text-dir.
    if (!options.pdfPath.isEmpty() && !options.headless) {
        return fail(tr("--pdf is used with --text-dir; in the window use \"Searchable PDF...\"."));
    }
    for (const ImageJob& job : options.images) {
        // An empty copy is accepted if --source gave a path. Jobs with a decoding error are passed
        // over, since they already carry a message.
        if (job.decodeError.isEmpty() && job.copyPath.isEmpty() && job.sourcePath.isEmpty()) {
            return fail(tr("An image has neither a path nor an original."));
        }
    }
    result.options = options;
    return result;
}

// A --text-dir without a value still counts, so parseArguments reports that mistake in headless
// mode.
bool wantsHeadless(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // What follows "--" are images, so a later "--text-dir" is no option.
        if (std::strcmp(argv[i], "--") == 0) return false;
        if (std::strcmp(argv[i], "--text-dir") == 0) return true;
        // Skip the value of options that take one, so a value is never read as an option.
        if (std::strcmp(argv[i], "--pdf") == 0 || std::strcmp(argv[i], "--lang") == 0 ||
            std::strcmp(argv[i], "--source") == 0) {
            // In "--lang --text-dir DIR" the second word is the language, and the answer is false.
            ++i;
        }
    }
    return false;
}

QString usageText() {
    return QCoreApplication::translate(
        "tessmar::Arguments",
        "Usage:\n"
        "  Tessmar [--lang L] BASE64 [--source BASE64] ...\n"
        "  Tessmar --text-dir DIR [--pdf FILE] [--lang L] BASE64 [--source BASE64] ...\n"
        "\n"
        "Each BASE64 is the Base64 text of an image path in the local 8-bit encoding:\n"
        "the reduced copy, then after --source the original it was made from. The\n"
        "original is recognised when it can be read, else the copy.\n"
        "  --text-dir DIR  recognise without a window; one UTF-8 .txt per image in DIR\n"
        "  --pdf FILE      also write a searchable PDF of all images (never overwritten)\n"
        "  --lang L        Tesseract language(s), e.g. eng or eng+deu (default eng)\n");
}

}  // namespace tessmar
