#pragma once
// Built-in resources: files packaged with the program under one folder, looked up by a name
// without extension ("Icon/1001" finds Icon/1001.png). Names come from catalogue data, so a name
// that would leave the folder (absolute, or with a ".." part) is refused.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/storage/Files.h"

namespace quartet::engine {

class Resources {
public:
    /// Resources under a folder; with an empty folder nothing is found.
    explicit Resources(std::filesystem::path root = {}) : root_(std::move(root)) {}

    /// Names one more file, wherever it lies (a file given on the command line); it wins over the folder's.
    void add(std::string name, std::filesystem::path file) { added_[std::move(name)] = std::move(file); }
    /// The file a name stands for, if there is one.
    Result<std::filesystem::path> locate(std::string_view name) const;
    /// The whole file as bytes; a file over maxBytes is refused with its size.
    Result<std::vector<unsigned char>> bytes(std::string_view name, std::uintmax_t maxBytes = DEFAULT_MAX_FILE_BYTES) const;
    /// The whole file as text; a file over maxBytes is refused with its size.
    Result<std::string> text(std::string_view name, std::uintmax_t maxBytes = DEFAULT_MAX_FILE_BYTES) const;
    /// The folder the resources are found under.
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::map<std::string, std::filesystem::path, std::less<>> added_;
};

}  // namespace quartet::engine
