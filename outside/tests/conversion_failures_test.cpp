// Failures of both converters, run against each built library: bad
// arguments, unreadable images, unwritable output, a disk filling up midway.
// Whatever fails, no output and no temporary file is left behind, and an
// existing file at the output path keeps its contents.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "conversion_fixtures.h"
#include "document_conversion.h"
#include "document_tools.h"

namespace vellora::testing {
namespace {

class ConversionFailureTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        converter_ = GetParam() == "Carvelle" ? pdfConverter(carvelle_) : wordConverter(dumarin_);
        writeImage(good_, noiseImage(64, 48, 3, 1));
        writeImage(good2_, noiseImage(48, 64, 3, 2));
    }

    // Nothing was written into the output folder.
    void expectOutputFolderEmpty() const { EXPECT_TRUE(out_.entries().empty()); }

    LoadedLibrary carvelle_{"Carvelle"};
    LoadedLibrary dumarin_{"Dumarin"};
    Converter converter_;
    TempFolder in_;
    TempFolder out_;
    std::string good_ = in_.file("good.jpg");
    std::string good2_ = in_.file("good2.png");
};

TEST_P(ConversionFailureTest, BadArguments) {
    const std::string output = out_.file("out");
    const char* good = good_.c_str();
    const char* withNull[] = {good, nullptr, good};
    const char* withEmpty[] = {good, ""};
    const char* one[] = {good};
    struct Row {
        const char* name;
        const char* const* paths;
        int32_t count;
        const char* output;
    };
    const Row rows[] = {
        {"null table", nullptr, 1, output.c_str()},
        {"count zero", one, 0, output.c_str()},
        {"negative count", one, -1, output.c_str()},
        {"null entry", withNull, 3, output.c_str()},
        {"empty entry", withEmpty, 2, output.c_str()},
        {"null output path", one, 1, nullptr},
        {"empty output path", one, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(converter_.raw(row.paths, row.count, row.output), ZELK_CONVERT_BAD_ARGUMENT);
    }
    expectOutputFolderEmpty();
}

TEST_P(ConversionFailureTest, UnreadableImageLeavesNoFile) {
    const std::vector<uint8_t> jpeg = readBytes(good_);
    writeBytes(in_.file("empty.jpg"), {});
    writeBytes(in_.file("text.jpg"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    writeBytes(in_.file("cut.jpg"), std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20));
    const std::vector<uint8_t> png = readBytes(good2_);
    writeBytes(in_.file("cut.png"), std::vector<uint8_t>(png.begin(), png.begin() + 12));
    ASSERT_EQ(::mkdir(in_.file("folder.jpg").c_str(), 0755), 0);
    const char* rows[] = {"missing.jpg", "empty.jpg", "text.jpg",
                          "cut.jpg",     "cut.png",   "folder.jpg"};
    const std::string output = out_.file("out");
    for (const char* name : rows) {
        SCOPED_TRACE(name);
        // The bad image second, so that a page has already been made.
        EXPECT_EQ(converter_.convert({good_, in_.file(name), good2_}, output),
                  ZELK_CONVERT_UNREADABLE_IMAGE);
        expectOutputFolderEmpty();
    }
}

TEST_P(ConversionFailureTest, PictureDeclaringMoreThanTheBoundIsRefused) {
    // The good pictures with their headers claiming far more pixels than any
    // picture may have: a JPEG frame header of 60000 x 60000 and a PNG header
    // of 20000 x 10000 (a PNG is stored as it stands, so nothing else stops it).
    std::vector<uint8_t> jpeg = readBytes(good_);
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = jpeg[i + 7] = 0xEA;  // height and width 0xEA60
            jpeg[i + 6] = jpeg[i + 8] = 0x60;
            break;
        }
    }
    writeBytes(in_.file("huge.jpg"), jpeg);
    std::vector<uint8_t> png = readBytes(good2_);
    ASSERT_GE(png.size(), 24u);
    const uint8_t size[8] = {0, 0, 0x4E, 0x20, 0, 0, 0x27, 0x10};
    std::copy(size, size + 8, png.begin() + 16);
    writeBytes(in_.file("huge.png"), png);
    for (const char* name : {"huge.jpg", "huge.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(converter_.convert({good_, in_.file(name)}, out_.file("out")),
                  ZELK_CONVERT_UNREADABLE_IMAGE);
        expectOutputFolderEmpty();
    }
}

TEST_P(ConversionFailureTest, ImageWithoutReadPermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string locked = in_.file("locked.jpg");
    writeImage(locked, noiseImage(8, 8, 3, 1));
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(converter_.convert({good_, locked}, out_.file("out")), ZELK_CONVERT_UNREADABLE_IMAGE);
    expectOutputFolderEmpty();
}

TEST_P(ConversionFailureTest, UnwritableOutput) {
    writeBytes(out_.file("plain"), {'x'});
    ASSERT_EQ(::mkdir(out_.file("existing-folder").c_str(), 0755), 0);
    const std::string rows[] = {
        out_.file("missing/out"),
        out_.file("plain/out"),
        out_.file("existing-folder"),
        out_.file("trailing-slash/"),
    };
    for (const std::string& output : rows) {
        SCOPED_TRACE(output);
        EXPECT_EQ(converter_.convert({good_, good2_}, output), ZELK_CONVERT_WRITE_FAILED);
        EXPECT_EQ(out_.entries(), (std::vector<std::string>{"existing-folder", "plain"}));
    }
}

TEST_P(ConversionFailureTest, ReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into every folder";
    ASSERT_EQ(::chmod(out_.path().c_str(), 0555), 0);
    EXPECT_EQ(converter_.convert({good_}, out_.file("out")), ZELK_CONVERT_WRITE_FAILED);
    ::chmod(out_.path().c_str(), 0755);
    expectOutputFolderEmpty();
}

// An unreadable image is reported before the output is even tried.
TEST_P(ConversionFailureTest, UnreadableImageComesBeforeUnwritableOutput) {
    EXPECT_EQ(converter_.convert({good_, in_.file("missing.jpg")}, out_.file("missing/out")),
              ZELK_CONVERT_UNREADABLE_IMAGE);
}

// The disk fills up while the document is written: a file size limit makes
// writes fail past 20 KB, in a child process so the limit stays there.
TEST_P(ConversionFailureTest, DiskFullMidwayKeepsTheExistingFile) {
    std::vector<std::string> images;
    for (int i = 0; i < 4; ++i) {
        images.push_back(in_.file("noise" + std::to_string(i) + ".jpg"));
        writeImage(images.back(), noiseImage(160, 120, 3, static_cast<uint32_t>(i)));
    }
    const std::string output = out_.file("out");
    writeBytes(output, {'o', 'l', 'd'});

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20 * 1024, 20 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const int32_t result = converter_.convert(images, output);
        ::_exit(result == ZELK_CONVERT_WRITE_FAILED ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the conversion did not report -4";
    EXPECT_EQ(out_.entries(), std::vector<std::string>{"out"});
    EXPECT_EQ(readBytes(output), (std::vector<uint8_t>{'o', 'l', 'd'}));

    // Without the limit the conversion still never replaces the file, and
    // succeeds under a free name.
    EXPECT_EQ(converter_.convert(images, output), ZELK_CONVERT_WRITE_FAILED);
    EXPECT_EQ(readBytes(output), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(converter_.convert(images, out_.file("out2")), 4);
    EXPECT_EQ(out_.entries(), (std::vector<std::string>{"out", "out2"}));
    EXPECT_GT(readBytes(out_.file("out2")).size(), 20u * 1024u);
}

// No state is shared between calls: two conversions at once into one folder.
TEST_P(ConversionFailureTest, ConcurrentConversionsIntoOneFolder) {
    int32_t results[2] = {0, 0};
    std::thread first([&] { results[0] = converter_.convert({good_, good2_}, out_.file("a")); });
    std::thread second([&] {
        results[1] = converter_.convert({good2_, good_, good_}, out_.file("b"));
    });
    first.join();
    second.join();
    EXPECT_EQ(results[0], 2);
    EXPECT_EQ(results[1], 3);
    EXPECT_EQ(out_.entries(), (std::vector<std::string>{"a", "b"}));
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, ConversionFailureTest,
                         ::testing::Values("Carvelle", "Dumarin"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vellora::testing
