/*
 * Checks the order in which the content folder is chosen: the environment variable, then
 * share/quartet beside the program's bin folder, then the folder given by the build.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/ContentFolder.h"
#include "support/ScopedEnv.h"

using quartet::engine::contentFolder;
using quartet::engine::programFile;
using quartet::testing::ScopedEnv;
namespace fs = std::filesystem;

TEST(ContentFolder, EnvironmentThenTheTreeBesideTheProgramThenTheBuild) {
    std::string pattern = (fs::temp_directory_path() / "quartet-content-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself, so the path is taken from it only
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path installed = pattern;
    fs::create_directories(installed / "bin");
    fs::create_directories(installed / "share" / "quartet");
    const fs::path bare = installed / "bare";
    fs::create_directories(bare / "bin");

    struct Case {
        const char* environment;
        fs::path program;
        fs::path expected;
    };
    // The variable is used without checking that the folder exists, and an empty value counts as
    // unset. An empty program path goes straight to the build's folder.
    const Case cases[] = {
        {"/chosen", installed / "bin" / "quartet", "/chosen"},
        {nullptr, installed / "bin" / "quartet", installed / "share" / "quartet"},
        {"", installed / "bin" / "quartet", installed / "share" / "quartet"},
        {nullptr, bare / "bin" / "quartet", "/build/content"},
        {nullptr, fs::path(), "/build/content"},
    };
    for (const Case& c : cases) {
        ScopedEnv chosen("QUARTET_CONTENT_DIR", c.environment);
        EXPECT_EQ(contentFolder(c.program, "/build/content"), c.expected) << c.program;
    }
    fs::remove_all(installed);
}

TEST(ContentFolder, TheProgramFileIsThisTestProgram) {
    // Tied to the name of the test executable; renaming that breaks this check.
    EXPECT_EQ(programFile().filename(), "quartet_tests");
    EXPECT_TRUE(programFile().is_absolute());
}
