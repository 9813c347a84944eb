// The atomic output file: nothing at the target until commit, nothing left
// over on failure, an existing file never replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "atomic_file.h"
#include "conversion_failure.h"
#include "conversion_fixtures.h"

namespace vellora::outside {
namespace {

using testing::TempFolder;

// Tests write through AtomicFile into a scratch folder and judge the outcome from outside: the
// folder listing shows a leftover temporary file, and contentOf shows which bytes the target
// holds. Inner braces end an AtomicFile's life before the checks, so that what its destructor does
// is part of what is tested. Refused or failed operations are expected to surface as
// ConversionFailure.
std::string contentOf(const std::string& path) {
    const std::vector<uint8_t> bytes = testing::readBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST(AtomicFile, AppearsOnlyWhenCommitted) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.write("hello ", 6));
        ASSERT_TRUE(file.write("world", 5));
        EXPECT_FALSE(testing::exists(target));
        ASSERT_EQ(folder.entries().size(), 1u);  // the temporary file only
        // The size assertion above ends the test on an empty listing, so entry 0 exists here. The
        // leading dot keeps the unfinished file out of ordinary directory listings.
        EXPECT_EQ(folder.entries()[0][0], '.');
        file.commit();
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(contentOf(target), "hello world");
}

TEST(AtomicFile, DiscardedWithoutCommitLeavesAnExistingFileAlone) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    testing::writeBytes(target, {'o', 'l', 'd'});
    {
        // No commit before the closing brace: the destructor has to drop the temporary file and
        // leave "old" in place.
        AtomicFile file(target);
        ASSERT_TRUE(file.write("new", 3));
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(contentOf(target), "old");

    {
        AtomicFile file(target);
        ASSERT_TRUE(file.write("new", 3));
        // The target already exists, so commit must throw rather than replace it; the temporary
        // file must be gone after the block as well.
        EXPECT_THROW(file.commit(), ConversionFailure);
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(contentOf(target), "old");
}

TEST(AtomicFile, SeekingBackRewritesEarlierBytes) {
    TempFolder folder;
    const std::string target = folder.file("out.zip");
    AtomicFile file(target);
    ASSERT_TRUE(file.write("AAAAbbbb", 8));
    EXPECT_EQ(file.tell(), 8);
    // Overwrites offsets 2 and 3, giving "AAXYbbbb"; the seek to the end then puts "!" at offset 8
    // instead of over the first 'b' at offset 4.
    ASSERT_TRUE(file.seek(2, SEEK_SET));
    ASSERT_TRUE(file.write("XY", 2));
    ASSERT_TRUE(file.seek(0, SEEK_END));
    ASSERT_TRUE(file.write("!", 1));
    file.commit();
    EXPECT_EQ(contentOf(target), "AAXYbbbb!");
}

TEST(AtomicFile, CreatedWithTheUsualPermissions) {
    TempFolder folder;
    // The umask belongs to the whole process, so it is fixed for this test and put back
    // afterwards. With 022 an ordinary new file gets 0666 & ~022 = 0644, whereas a file made by
    // mkstemp would keep 0600.
    const mode_t previous = ::umask(022);
    {
        AtomicFile file(folder.file("out.pdf"));
        file.commit();
    }
    ::umask(previous);
    struct stat st {};
    ASSERT_EQ(::stat(folder.file("out.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicFile, RefusesTargetsItCannotCreate) {
    TempFolder folder;
    testing::writeBytes(folder.file("plain"), {'x'});
    // In order: a parent folder that does not exist, a parent that is a plain file, a target that
    // is itself a folder, and a path with no file name after the slash.
    const std::string rows[] = {
        folder.file("missing/out.pdf"),
        folder.file("plain/out.pdf"),
        folder.path(),
        folder.file("sub/"),
    };
    for (const std::string& target : rows) {
        SCOPED_TRACE(target);
        try {
            AtomicFile file(target);
            ADD_FAILURE() << "created";
        } catch (const ConversionFailure& failure) {
            EXPECT_EQ(failure.code(), ZELK_CONVERT_WRITE_FAILED);
        }
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"plain"});
}

TEST(AtomicFile, AFailedCommitRemovesTheTemporaryFile) {
    TempFolder folder;
    // The rename cannot replace a non-empty folder that appears meanwhile.
    const std::string target = folder.file("out.pdf");
    AtomicFile file(target);
    ASSERT_TRUE(file.write("x", 1));
    // The folder is made after the constructor has run, because an existing folder is refused
    // there already; this way the failure falls in commit.
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    testing::writeBytes(target + "/keep", {'k'});
    EXPECT_THROW(file.commit(), ConversionFailure);
    // The AtomicFile is still alive here, so commit itself must have removed the temporary file,
    // not the destructor.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.pdf"});
}

}  // namespace
}  // namespace vellora::outside
