#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/Files.h"
#include "support/ScratchFolder.h"

using namespace quartet::engine;

namespace {

struct TextFileTest : ::testing::Test {
    const quartet::testing::ScratchFolder scratch{"textfile"};
    const std::filesystem::path& folder = scratch.path();
};

}  // namespace

TEST_F(TextFileTest, ReplacingWritesTheWholeTextAndLeavesNothingBeside) {
    const auto file = folder / "catalogue.json";
    ASSERT_TRUE(replaceTextFile(file, "old text that is longer").ok());
    ASSERT_TRUE(replaceTextFile(file, "new").ok());
    EXPECT_EQ(readTextFile(file).value(), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(TextFileTest, FailuresNameTheFile) {
    const auto missing = folder / "no such folder" / "file.json";
    const auto written = replaceTextFile(missing, "text");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message.find(missing.string()), std::string::npos) << written.error().message;
    const auto read = readTextFile(missing);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find(missing.string()), std::string::npos);
}
