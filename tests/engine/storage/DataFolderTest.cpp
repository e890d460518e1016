/*
 * Checks which source decides the data folder: the option wins, then QUARTET_DATA_DIR, then
 * XDG_DATA_HOME, then HOME.
 */
#include <gtest/gtest.h>

#include "engine/storage/DataFolder.h"
#include "support/ScopedEnv.h"

using quartet::engine::dataFolder;
using quartet::testing::ScopedEnv;

TEST(DataFolder, OptionThenEnvironmentThenXdgThenHome) {
    struct Case {
        std::optional<std::filesystem::path> option;
        const char* quartetDir;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    // The option and QUARTET_DATA_DIR are used as they stand, while the shared XDG and home
    // locations get a quartet folder appended. An empty variable is passed over like an unset one.
    const Case cases[] = {
        {"/opt/saves", "/env", "/xdg", "/home/p", "/opt/saves"},
        {std::nullopt, "/env", "/xdg", "/home/p", "/env"},
        {std::nullopt, "", "/xdg", "/home/p", "/xdg/quartet"},
        {std::nullopt, nullptr, nullptr, "/home/p", "/home/p/.local/share/quartet"},
    };
    for (const auto& c : cases) {
        ScopedEnv a("QUARTET_DATA_DIR", c.quartetDir), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(dataFolder(c.option), c.expected);
    }
}
