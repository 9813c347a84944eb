// The command line of Tessmar: Base64 path texts as the main program forms
// them, their pairing with --source, and the command lines refused.
#include <gtest/gtest.h>

#include "ocr_arguments.h"
#include "recognition_run.h"

namespace tessmar {
namespace {

// Checks both directions: encoding has to equal plain Base64 of the path's local 8-bit form, and
// decoding has to give the path back. The path with non-ASCII letters therefore needs a locale
// whose encoding can hold them.
TEST(TessmarArguments, Base64PathTextsDecodeToThePathsTheyWereMadeFrom) {
    const QString paths[] = {
        QStringLiteral("/opt/vellora/tmp/2026_12_16_08_00_00_123.tif"),
        QStringLiteral("/home/ana/Pictures/IMG 20261216 (1).jpg"),  // spaces, brackets
        QStringLiteral("/tmp/a"),                                   // padding "=="
        QStringLiteral("/tmp/ab"),                                  // padding "="
        QString::fromUtf8("/home/jörg/Scans/Übersicht_页.jpg"),     // 8-bit encoding (UTF-8 here)
        QStringLiteral("/tmp/?>?>"),                                // bytes that give "+" and "/"
    };
    for (const QString& path : paths) {
        // Names the path in a failure message, as the same checks run for each one.
        SCOPED_TRACE(path.toStdString());
        const QString text = QString::fromLatin1(path.toLocal8Bit().toBase64());
        EXPECT_EQ(encodeBase64Path(path), text);
        const std::optional<QString> decoded = decodeBase64Path(text);
        // Stops here on a refusal, since the next line reads the value.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, path);
    }
    // Confirms that the sample really covers the "/" case: its bytes "p/?" encode to "cC8/".
    EXPECT_TRUE(encodeBase64Path(QStringLiteral("/tmp/?>?>")).contains(QLatin1Char('/')));
}

// QByteArray's default Base64 decoding skips characters outside the alphabet, so damaged text
// would turn into some other path; these inputs require a refusal instead.
TEST(TessmarArguments, TextsThatAreNotStrictBase64AreRefused) {
    // Several entries are "L3RtcC9h", the text for "/tmp/a", with one thing spoiled. "AA==" is
    // valid Base64 and is refused for its content. "--source" has eight characters, a multiple of
    // four, so its length alone would not rule it out.
    const char* bad[] = {
        "L3RtcC9h=",     // wrong padding
        "L3RtcC9hYg",    // padding missing
        "L3Rt cC9h",     // space inside
        "L3RtcC9h\n",    // line break
        "L3RtcC-_",      // URL alphabet
        "L3RtcC9h====",  // padding alone
        "QUJD=REF",      // padding in the middle
        "AA==",          // decodes to a zero byte
        "--source",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(decodeBase64Path(QString::fromLatin1(text)).has_value());
    }
}

// One row of the table below. headless and images are compared only for accepted rows, and
// errorPart only for refused ones, so the other values in a row have no effect.
struct CommandLine {
    const char* name;
    QStringList arguments;
    bool accepted;
    bool headless;
    int images;
    const char* errorPart;  // in the usage error, when refused
};

// Runs whole command lines through parseArguments(). An accepted line must yield options with the
// right mode and image count, a refused one an error that names the cause.
TEST(TessmarArguments, CommandLinesAreParsedOrRefusedWithAReason) {
    // Properly encoded paths keep the refused rows from failing for a reason other than the one
    // they are named after.
    const QString copy1 = encodeBase64Path(QStringLiteral("/tmp/vellora/tmp/1.tif"));
    const QString src1 = encodeBase64Path(QStringLiteral("/data/IMG_1.jpg"));
    const QString copy2 = encodeBase64Path(QStringLiteral("/tmp/vellora/tmp/2.tif"));
    const QString src2 = encodeBase64Path(QStringLiteral("/data/IMG_2.jpg"));
    // An empty or undecodable copy text does not refuse the line when a source follows, so one bad
    // image leaves the others usable. Misplaced or incomplete options do refuse it.
    const CommandLine table[] = {
        {"two pairs", {copy1, "--source", src1, copy2, "--source", src2}, true, false, 2, ""},
        {"copy without original", {copy1, copy2, "--source", src2}, true, false, 2, ""},
        {"headless with pdf and languages",
         {"--text-dir", "/tmp/out", "--pdf", "/tmp/out.pdf", "--lang", "eng+deu", copy1, "--source",
          src1},
         true,
         true,
         1,
         ""},
        {"copy not written (empty text)", {"", "--source", src1}, true, false, 1, ""},
        {"bad Base64 is kept for a message", {"@@@", "--source", src1}, true, false, 1, ""},
        {"no arguments", {}, false, false, 0, "No images"},
        {"options only", {"--text-dir", "/tmp/out"}, false, true, 0, "No images"},
        {"missing --source value", {copy1, "--source"}, false, false, 0, "--source"},
        {"--source first", {"--source", src1, copy1}, false, false, 0, "--source"},
        {"two --source for one image",
         {copy1, "--source", src1, "--source", src2},
         false,
         false,
         0,
         "--source"},
        {"unknown option", {"--fast", copy1}, false, false, 0, "--fast"},
        {"missing --text-dir value", {copy1, "--text-dir"}, false, false, 0, "--text-dir"},
        {"language with a path", {"--lang", "../eng", copy1}, false, false, 0, "../eng"},
        {"language with a line break",
         {"--lang", "eng\n", copy1},
         false,
         false,
         0,
         "Invalid language"},
        {"pdf without text folder", {"--pdf", "/tmp/a.pdf", copy1}, false, false, 0, "--pdf"},
        {"image with neither path", {"", "--source", ""}, false, false, 0, "neither"},
    };
    for (const CommandLine& line : table) {
        SCOPED_TRACE(line.name);
        const ParseResult result = parseArguments(line.arguments);
        // A mismatch ends the whole test, because the checks below read the options of accepted
        // rows.
        ASSERT_EQ(result.options.has_value(), line.accepted) << result.error.toStdString();
        if (!line.accepted) {
            // Only a fragment is compared, so the rest of the message can be reworded without
            // touching the table.
            EXPECT_TRUE(result.error.contains(QString::fromLatin1(line.errorPart)))
                << result.error.toStdString();
            continue;
        }
        EXPECT_EQ(result.options->headless, line.headless);
        EXPECT_EQ(static_cast<int>(result.options->images.size()), line.images);
    }
}

// Three images in one line: a full pair, a copy alone and a pair whose copy text is not Base64.
// Each --source belongs to the image text just before it, and the order of the images is kept.
TEST(TessmarArguments, PairsKeepTheirPathsAndNames) {
    const QStringList arguments = {"--lang",
                                   "eng+deu",
                                   "--text-dir",
                                   "/tmp/out",
                                   encodeBase64Path("/tmp/t/2026_12_16_08_00_00_001.tif"),
                                   "--source",
                                   encodeBase64Path("/d/page.one.jpg"),
                                   encodeBase64Path("/tmp/t/2026_12_16_08_00_00_002.tif"),
                                   "%%%",
                                   "--source",
                                   encodeBase64Path("/d/three.png")};
    const ParseResult result = parseArguments(arguments);
    ASSERT_TRUE(result.options.has_value()) << result.error.toStdString();
    const Options& options = *result.options;
    EXPECT_EQ(options.language, "eng+deu");
    EXPECT_EQ(options.textDir, "/tmp/out");
    ASSERT_EQ(options.images.size(), 3u);
    EXPECT_EQ(options.images[0].copyPath, "/tmp/t/2026_12_16_08_00_00_001.tif");
    EXPECT_EQ(options.images[0].sourcePath, "/d/page.one.jpg");
    // The source names the job, and only its last suffix is cut, so the inner dot stays.
    EXPECT_EQ(jobName(options.images[0]), "page.one");
    // No --source followed this copy, so the name comes from the copy's own file.
    EXPECT_FALSE(options.images[1].hasSource);
    EXPECT_EQ(jobName(options.images[1]), "2026_12_16_08_00_00_002");
    // The message quotes the offending text, and the source path is still decoded beside it.
    EXPECT_TRUE(options.images[2].decodeError.contains("%%%"));
    EXPECT_EQ(options.images[2].sourcePath, "/d/three.png");
}

// wantsHeadless() works on raw argv, before any parsing. --text-dir selects the headless mode
// before or after the images, but not when it is the value of --lang or stands behind "--".
TEST(TessmarArguments, TheModeIsReadFromTheRawCommandLine) {
    struct Case {
        std::vector<const char*> argv;
        bool headless;
    } cases[] = {
        {{"Tessmar", "QUJD", "--source", "REVG"}, false},
        {{"Tessmar", "--text-dir", "/tmp/x", "QUJD"}, true},
        {{"Tessmar", "QUJD", "--text-dir", "/tmp/x"}, true},
        {{"Tessmar", "--lang", "--text-dir", "QUJD"}, false},  // a value, not an option
        {{"Tessmar", "--", "--text-dir"}, false},
    };
    for (auto& c : cases) {
        // The vectors have no closing null pointer, unlike the argv of main, so the count is the
        // only bound. The cast merely fits the parameter type.
        EXPECT_EQ(wantsHeadless(static_cast<int>(c.argv.size()), const_cast<char**>(c.argv.data())),
                  c.headless);
    }
}

}  // namespace
}  // namespace tessmar
