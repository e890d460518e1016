#pragma once
// A folder of one test's own, made by mkdtemp under the temporary folder and removed with
// everything in it afterwards: two suite runs on one machine, or two tests in parallel, never meet.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace quartet::testing {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("quartet-" + purpose + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        else ADD_FAILURE() << "cannot make a scratch folder from " << pattern << ": " << std::strerror(errno);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace quartet::testing
