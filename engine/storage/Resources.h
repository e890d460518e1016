#pragma once
// Built-in resources: files packaged with the program under one folder, looked up by a name
// without extension ("Icon/1001" finds Icon/1001.png). Names come from catalogue data, so a name
// that would leave the folder (absolute, or with a ".." part) is refused.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quartet::engine {

class Resources {
public:
    /// Resources under a folder; with an empty folder nothing is found.
    explicit Resources(std::filesystem::path root = {}) : root_(std::move(root)) {}

    /// The file a name stands for, if there is one.
    Result<std::filesystem::path> locate(std::string_view name) const;
    /// The whole file as bytes.
    Result<std::vector<unsigned char>> bytes(std::string_view name) const;
    /// The whole file as text.
    Result<std::string> text(std::string_view name) const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace quartet::engine
