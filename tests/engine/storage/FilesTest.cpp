/*
 * Checks how text and byte files are read and replaced in a scratch folder: whole contents, no
 * leftovers, a size cap, and errors that name the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/Files.h"
#include "support/ScratchFolder.h"

using namespace quartet::engine;

namespace {

struct TextFileTest : ::testing::Test {
    const quartet::testing::ScratchFolder scratch{"textfile"};
    // Refers into the scratch folder object, which must therefore be declared first.
    const std::filesystem::path& folder = scratch.path();
};

}  // namespace

TEST_F(TextFileTest, ReplacingWritesTheWholeTextAndLeavesNothingBeside) {
    const auto file = folder / "catalogue.json";
    // The first text is longer, so overwriting in place without truncating would leave its tail
    // behind. The count of one entry then shows that no temporary file remains.
    ASSERT_TRUE(replaceTextFile(file, "old text that is longer").ok());
    ASSERT_TRUE(replaceTextFile(file, "new").ok());
    EXPECT_EQ(readTextFile(file).value(), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// A FIFO would block the reader in open() for ever, and a device never ends: both are refused by
// their type, and so is a folder, each named as what it is.
TEST_F(TextFileTest, OnlyRegularFilesAreReadAndOthersAreNamedAsWhatTheyAre) {
    // The name looks like an ordinary JSON file, so only the file's type can give it away. The
    // text and byte readers must both refuse it, with the same message.
    const auto fifo = folder / "chart.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::filesystem::path path;
        std::string message;
    } cases[] = {{fifo, fifo.string() + " is a FIFO (named pipe), not a regular file"},
                 {"/dev/zero", "/dev/zero is a character device, not a regular file"},
                 {folder, folder.string() + " is a directory, not a regular file"}};
    for (const auto& c : cases) {
        const auto text = readTextFile(c.path);
        ASSERT_FALSE(text.ok()) << c.path;
        EXPECT_EQ(text.error().message, c.message);
        const auto bytes = readFileBytes(c.path);
        ASSERT_FALSE(bytes.ok()) << c.path;
        EXPECT_EQ(bytes.error().message, c.message);
    }
}

TEST_F(TextFileTest, AFileOverItsCapIsRefusedWithItsSizeAndTheCap) {
    const auto file = folder / "song.json";
    ASSERT_TRUE(replaceTextFile(file, "0123456789").ok());
    // The cap is inclusive: 10 bytes pass a cap of 10 and fail one of 9.
    EXPECT_EQ(readTextFile(file, 10).value(), "0123456789") << "a file of exactly the cap is read";
    const auto refused = readTextFile(file, 9);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, file.string() + " is 10 bytes, more than the 9 bytes a file of its kind may have");
    EXPECT_FALSE(readFileBytes(file, 9).ok());
}

TEST_F(TextFileTest, FailuresNameTheFile) {
    // The parent folder is missing too, so the write fails: replacing a file does not create its
    // folder.
    const auto missing = folder / "no such folder" / "file.json";
    const auto written = replaceTextFile(missing, "text");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message.find(missing.string()), std::string::npos) << written.error().message;
    const auto read = readTextFile(missing);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find(missing.string()), std::string::npos);
}
