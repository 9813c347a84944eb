// vellora-scan: the command-line counterpart of the scanning modes, for photos
// that are already on disk.
#include <QCoreApplication>
#include <QTextStream>
#include <QtGlobal>

#include <cstdio>

#include "CodeLines.h"
#include "ScanCommands.h"

namespace {

// Turns the command line into a ScanOptions and hands it to the matching ScanCommands method,
// whose return value becomes the exit code. main installs the message filter first, then takes -v
// out of the arguments, answers requests for help and only then calls parse. parse stops at the
// first bad option and checks combinations after its loop; any error makes main print it with the
// usage on stderr and return ExitUsage. parse does not check the command name itself, so an
// unknown one is refused at the end of main.
const char kUsage[] =
    "Usage:\n"
    "  vellora-scan doc [--enhance|--grey|--original] [--rotate 0|90|180|270] FILES... -o DIR\n"
    "      cut out and straighten the document of each photo (default), colour-optimise it\n"
    "      (--enhance), make it grey (--grey) or keep the whole photo (--original)\n"
    "  vellora-scan id FRONT BACK -o DIR [--identify]\n"
    "      straighten both sides of an identity card and compose them on one page;\n"
    "      --identify also turns each side landscape and upright\n"
    "  vellora-scan book [--no-flatten] [--color] [--merge] FILES... -o DIR\n"
    "      split each photo of an open book into its left and right page, each flattened\n"
    "      and black and white; --color keeps their colours, --no-flatten with --color\n"
    "      keeps the pages as split (black and white pages are always flattened, as in\n"
    "      the program's Book tab), --merge puts both pages side by side\n"
    "  vellora-scan qr [--json] [--reader zbar|zxing|both] FILES...\n"
    "      print one line per code, \"file: text\", with backslashes, line breaks, tabs and\n"
    "      other control characters escaped (\\\\, \\n, \\r, \\t, \\xHH); --json prints JSON\n"
    "      Lines instead: {\"file\",\"type\",\"text\",\"points\",\"reader\"} per code,\n"
    "      {\"file\",\"codes\":[]} for a file without a code and {\"file\",\"error\"} for\n"
    "      one that cannot be read; --reader picks the reader: zbar, zxing, or both\n"
    "      (default: both read every file and their codes are merged)\n"
    "  vellora-scan corners [--card] FILES...\n"
    "      print the detection status and the eight corner values of each photo, as the\n"
    "      image library's document (or --card: card) finder gives them\n"
    "  vellora-scan corners --finder auto [--card|--book] FILES...\n"
    "      print the outline the program cuts along: \"file finder status\" and the\n"
    "      top-left, top-right, bottom-right and bottom-left corner (x y each); finder\n"
    "      is library (the library's answer is used), second (the program's own finder\n"
    "      on light, patterned or cluttered desks) or none (all corners 0); status is\n"
    "      the library finder's; --book gives an open book's outer corners\n"
    "\n"
    "Options for every command:\n"
    "  -v, --verbose   also print the processing libraries' debug messages\n"
    "  --              end of the options: every later argument is a file\n"
    "\n"
    "Outputs are named after the inputs and never replace an existing file. From four\n"
    "inputs on, a progress line is shown on stderr when it is a terminal.\n"
    "\n"
    "Exit codes:\n"
    "  0  every input done\n"
    "  1  some inputs failed (each named on stderr; the others were processed): missing,\n"
    "     a folder or special file, not a picture, a JPEG with corrupt or missing data,\n"
    "     or a picture of more than 100 megapixels\n"
    "  2  usage error\n"
    "  3  processing libraries missing\n"
    "  4  the output folder cannot be created or written into\n";

// The options may be used only while error is empty; after an error they can be half filled.
struct Parsed {
    QString command;
    ScanOptions options;
    QString error;
};

// The first argument is always taken as the command, so options must follow it. After that,
// options and files may be mixed in any order.
Parsed parse(const QStringList& args) {
    Parsed p;
    if (args.isEmpty()) {
        p.error = "no command given";
        return p;
    }
    p.command = args[0];
    ScanOptions& o = p.options;
    int variants = 0;
    bool optionsEnded = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Past "--" nothing is interpreted any more, so a file called "-x.jpg" can be given.
        if (optionsEnded) {
            o.files << a;
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Takes the next argument as it stands, even if it begins with a dash. Advancing i, which
        // is captured by reference, keeps the loop from reading the value again as an option or a
        // file.
        auto needValue = [&](QString* value) {
            if (i + 1 >= args.size()) {
                p.error = a + " needs a value";
                return false;
            }
            *value = args[++i];
            return true;
        };
        if (a == "-o" || a == "--output") {
            if (!needValue(&o.outputDir)) return p;
        } else if (p.command == "doc" && a == "--enhance") {
            // The variants are counted here and judged after the loop: "--enhance --grey" leaves 2
            // and is refused, where docVariant alone would just hold the last one.
            o.docVariant = DocVariant::Enhance, ++variants;
        } else if (p.command == "doc" && a == "--grey") {
            o.docVariant = DocVariant::Grey, ++variants;
        } else if (p.command == "doc" && a == "--original") {
            o.docVariant = DocVariant::Original, ++variants;
        } else if (p.command == "doc" && a == "--rotate") {
            QString value;
            if (!needValue(&value)) return p;
            bool ok = false;
            // toInt returns 0 for text that is not a number, and 0 is a valid rotation, so only ok
            // tells "--rotate abc" from "--rotate 0".
            o.rotation = value.toInt(&ok);
            if (!ok ||
                (o.rotation != 0 && o.rotation != 90 && o.rotation != 180 && o.rotation != 270)) {
                p.error = "--rotate takes 0, 90, 180 or 270";
                return p;
            }
        } else if (p.command == "id" && a == "--identify") {
            o.identify = true;
        } else if (p.command == "book" && a == "--no-flatten") {
            o.flatten = false;
        } else if (p.command == "book" && a == "--color") {
            o.color = true;
        } else if (p.command == "book" && a == "--merge") {
            o.merge = true;
        } else if (p.command == "qr" && a == "--json") {
            o.json = true;
        } else if (p.command == "qr" && a == "--reader") {
            QString value;
            if (!needValue(&value)) return p;
            if (value == "zbar") {
                o.qrReaders = CQRCodeProcess::ZbarOnly;
            } else if (value == "zxing") {
                o.qrReaders = CQRCodeProcess::ZxingOnly;
            } else if (value == "both") {
                o.qrReaders = CQRCodeProcess::ZbarAndZxing;
            } else {
                p.error = "--reader takes zbar, zxing or both";
                return p;
            }
        } else if (p.command == "corners" && a == "--card") {
            o.detectMode = 1;
        } else if (p.command == "corners" && a == "--book") {
            o.book = true;
        } else if (p.command == "corners" && a == "--finder") {
            QString value;
            if (!needValue(&value)) return p;
            if (value == "auto") {
                o.finderAuto = true;
            } else if (value == "library") {
                o.finderAuto = false;
            } else {
                p.error = "--finder takes library or auto";
                return p;
            }
        } else if (a.startsWith("-") && a != "-") {
            // Most options are matched together with their command, so one that belongs to another
            // command also ends here, such as --merge with doc.
            p.error = "unknown option " + a + " for " + p.command;
            return p;
        } else {
            // A lone "-" arrives here too and is treated as an ordinary file name.
            o.files << a;
        }
    }
    // The checks form one chain, so only the first problem is reported: conflicting options come
    // before missing files, and a missing output folder comes last. They have to wait for the end
    // of the loop because options may come in any order.
    if (variants > 1)
        p.error = "choose one of --enhance, --grey, --original";
    else if (o.book && o.detectMode == 1)
        p.error = "choose one of --card, --book";
    else if (o.book && !o.finderAuto)
        p.error = "--book needs --finder auto";
    else if (o.files.isEmpty())
        p.error = "no input files";
    else if (p.command == "id" && o.files.size() != 2)
        p.error = "id takes exactly two files: FRONT BACK";
    else if ((p.command == "doc" || p.command == "id" || p.command == "book") &&
             o.outputDir.isEmpty())
        p.error = "no output folder given (-o DIR)";
    return p;
}

// The bindings report through qDebug; without -v only warnings and worse
// reach stderr.
bool verbose = false;
// Holds the handler that was active before filterMessages; null until main has stored it.
QtMessageHandler defaultHandler = nullptr;

// Drops debug and info messages unless verbose is set and passes the rest to the previous handler,
// which keeps its format and destination. The null test covers a message that arrives after the
// filter is installed but before defaultHandler is assigned.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!verbose && (type == QtDebugMsg || type == QtInfoMsg)) return;
    if (defaultHandler) defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Installed before the application object, so that messages from its construction are filtered
    // too.
    defaultHandler = qInstallMessageHandler(filterMessages);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Drops the program's own name, which leaves the command at index 0 for parse().
    QStringList args = QCoreApplication::arguments().mid(1);
    // -v may stand anywhere among the options; after "--" it is a file name.
    const int optionsEnd = args.indexOf(QStringLiteral("--"));
    // Runs backwards so that removing an entry does not shift those still to be visited, and
    // starts just before "--" if there is one. In "doc -v a.jpg -- -v" the marker is at index 3,
    // so the -v at index 1 is removed and the last one stays a file name.
    for (int i = (optionsEnd < 0 ? args.size() : optionsEnd) - 1; i >= 0; --i) {
        if (args[i] == QLatin1String("-v") || args[i] == QLatin1String("--verbose")) {
            verbose = true;
            args.removeAt(i);
        }
    }
    // Help is recognised only as the first remaining argument. Asked for, it goes to stdout with
    // ExitOk; an empty command line, including one that held only -v, gets the same text on stderr
    // with ExitUsage.
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.isEmpty() ? err : out) << kUsage;
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const Parsed p = parse(args);
    if (!p.error.isEmpty()) {
        err << "vellora-scan: " << escapeForLine(p.error) << "\n\n" << kUsage;
        return ExitUsage;
    }
    // Declared after out and err, so it is destroyed before the streams it refers to.
    ScanCommands commands(out, err);
    if (p.command == "doc") return commands.doc(p.options);
    if (p.command == "id") return commands.id(p.options);
    if (p.command == "book") return commands.book(p.options);
    if (p.command == "qr") return commands.qr(p.options);
    if (p.command == "corners") return commands.corners(p.options);
    // Reached only when parse() accepted everything else: "foo a.jpg" ends here, while "foo" alone
    // is already refused for having no input files.
    err << "vellora-scan: unknown command " << escapeForLine(p.command) << "\n\n" << kUsage;
    return ExitUsage;
}
