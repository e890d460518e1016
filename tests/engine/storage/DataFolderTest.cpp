#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/DataFolder.h"

using quartet::engine::dataFolder;

namespace {
// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST(DataFolder, OptionThenEnvironmentThenXdgThenHome) {
    struct Case {
        std::optional<std::filesystem::path> option;
        const char* quartetDir;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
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
