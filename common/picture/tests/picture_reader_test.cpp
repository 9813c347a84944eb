// The picture reader: what it refuses before decoding and what it reports
// about damaged JPEGs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <string>

#include "PictureReader.h"
#include "bad_pictures.h"

namespace {

using namespace picture_testing;

// Googletest builds a new fixture object for each test, so folder_ is a fresh directory every
// time. Files with the same name, such as huge.jpg, cannot leak from one test into another.
class PictureReaderTest : public ::testing::Test {
protected:
    // QCoreApplication keeps using argc and argv for as long as it lives, so they are static
    // rather than locals of this function. The object is left alive until the process ends, and an
    // application that already exists is reused because Qt allows only one.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "picture_reader_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    QTemporaryDir folder_;
};

TEST_F(PictureReaderTest, EachFileKindGetsItsOwnAnswer) {
    ASSERT_TRUE(writeFile(path("clean.jpg"), smallJpeg()));
    ASSERT_TRUE(writeFile(path("huge.jpg"), jpegDeclaring(60000, 60000)));
    ASSERT_TRUE(writeFile(path("huge.png"), pngDeclaring(20000, 10000)));
    ASSERT_TRUE(writeFile(path("truncated.jpg"), truncatedJpeg()));
    ASSERT_TRUE(writeFile(path("corrupt.jpg"), corruptJpeg()));
    ASSERT_TRUE(writeFile(path("words.jpg"), "not a picture at all"));
    ASSERT_TRUE(QDir(folder_.path()).mkdir("folder.jpg"));
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever.
    // The case therefore also shows that the answer comes from the file type and not from trying
    // to read.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.jpg")).constData(), 0600), 0);

    // Each row pairs a file with its expected answer. The two damaged files still give a picture,
    // so a problem other than NoProblem does not imply a null image. Nothing creates missing.jpg.
    const struct {
        const char* file;
        PictureReader::Problem problem;
        const char* message;  // part of errorString()
        bool picture;         // read() gives a picture
    } cases[] = {
        {"clean.jpg", PictureReader::NoProblem, "", true},
        {"huge.jpg", PictureReader::TooLarge,
         "declares 60000 x 60000 pixels, more than the 100 megapixels", false},
        {"huge.png", PictureReader::TooLarge, "declares 20000 x 10000 pixels", false},
        {"truncated.jpg", PictureReader::Damaged, "is a damaged JPEG (", true},
        {"corrupt.jpg", PictureReader::Damaged, "is a damaged JPEG (Corrupt JPEG data", true},
        {"words.jpg", PictureReader::Unreadable, "cannot read the image (", false},
        {"folder.jpg", PictureReader::Directory, "is a directory", false},
        {"pipe.jpg", PictureReader::SpecialFile, "is not a regular file", false},
        {"missing.jpg", PictureReader::Missing, "does not exist", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PictureReader reader(path(QString::fromLatin1(c.file)));
        const QImage image = reader.read();
        EXPECT_EQ(reader.problem(), c.problem) << reader.errorString().toStdString();
        // An empty message is contained in any string, so for clean.jpg this check passes whatever
        // the reader says. The emptiness check below is what pins that row.
        EXPECT_TRUE(reader.errorString().contains(QString::fromLatin1(c.message)))
            << reader.errorString().toStdString();
        EXPECT_EQ(reader.errorString().isEmpty(), c.problem == PictureReader::NoProblem);
        EXPECT_EQ(!image.isNull(), c.picture);
        if (c.picture) {
            EXPECT_EQ(image.size(), QSize(320, 240));
        }
    }
}

// Here size() and format() are asked without any read() before them. A refused file must give an
// invalid size and an empty format, and the reason must be available through problem() all the
// same.
TEST_F(PictureReaderTest, SizeAndFormatAreRefusedLikeTheRead) {
    ASSERT_TRUE(writeFile(path("huge.jpg"), jpegDeclaring(60000, 60000)));
    ASSERT_TRUE(writeFile(path("clean.jpg"), smallJpeg()));
    PictureReader huge(path("huge.jpg"));
    EXPECT_FALSE(huge.size().isValid());
    EXPECT_TRUE(huge.format().isEmpty());
    EXPECT_EQ(huge.problem(), PictureReader::TooLarge);
    PictureReader clean(path("clean.jpg"));
    EXPECT_EQ(clean.size(), QSize(320, 240));
    EXPECT_EQ(clean.format(), QByteArray("jpeg"));
}

// Current address space of this process in bytes.
unsigned long long addressSpace() {
    // The first number in statm is the total program size, counted in pages, hence the
    // multiplication by the page size.
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

TEST_F(PictureReaderTest, AHugeDeclaredSizeIsRefusedWithoutTheMemoryADecodeNeeds) {
    ASSERT_TRUE(writeFile(path("huge.jpg"), jpegDeclaring(60000, 60000)));
    const QString file = path("huge.jpg");
    // The child may grow by 512 MB: a decode of 60000 x 60000 pixels (over
    // 10 GB) cannot happen there, so only a refusal before decoding answers.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits all mappings of the parent, so the limit is what is already mapped
        // plus 512 MB. A fixed limit could already be exceeded at this point.
        const rlimit limit{addressSpace() + (512ull << 20), addressSpace() + (512ull << 20)};
        // Exit code 100 tells a limit that could not be set from a wrong answer of the reader,
        // which gives 1.
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
        PictureReader reader(file);
        const QImage image = reader.read();
        const bool refused = image.isNull() && reader.problem() == PictureReader::TooLarge &&
                             reader.errorString().contains(QLatin1String("60000 x 60000"));
        // _exit skips destructors and exit handlers. With a normal return the child would carry on
        // as a second test run and remove the temporary folder that the parent still uses.
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that dies from a signal, for example by aborting after a failed allocation, has no
    // exit code, so this must hold before WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(status)) << "the reader was killed, signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
