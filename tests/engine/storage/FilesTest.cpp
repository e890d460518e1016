#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/storage/Files.h"

using namespace quartet::engine;

namespace {

struct TextFileTest : ::testing::Test {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quartet-textfile-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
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
