/*
 * Turns a resource name into a file and reads that file whole. Both readers go through locate,
 * which searches anew at each call, and they hand back its error before reading anything.
 */
#include "engine/storage/Resources.h"

#include "engine/storage/Files.h"

#include <algorithm>

namespace quartet::engine {

namespace {

bool staysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return false;
    // Parts are compared whole: "a/../b" is refused although it ends up inside, while "a..b"
    // passes.
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}


}  // namespace

Result<std::filesystem::path> Resources::locate(std::string_view name) const {
    // An added name is returned without a look at the disk, so a missing file shows only when it
    // is read.
    if (const auto found = added_.find(name); found != added_.end()) return found->second;
    const std::filesystem::path relative(name);
    if (!staysInside(relative)) return Error{"the resource name \"" + std::string(name) + "\" leaves the resource folder"};
    const std::filesystem::path wanted = root_ / relative;
    std::error_code error;
    const std::filesystem::path folder = wanted.parent_path();
    if (root_.empty() || !std::filesystem::is_directory(folder, error)) return Error{"no resource is named " + std::string(name)};
    // Several files may share the name with other extensions; the first in name order is taken.
    std::vector<std::filesystem::path> matches;
    // The stem drops only the last extension: "Icon/1001" finds 1001.png, but "Icon/1001.png" does
    // not.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().stem() == wanted.filename()) matches.push_back(entry.path());
    if (matches.empty()) return Error{"no resource is named " + std::string(name)};
    // Directory order is unspecified; sorting makes the choice repeatable, 1001.jpg before
    // 1001.png.
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

Result<std::vector<unsigned char>> Resources::bytes(std::string_view name, std::uintmax_t maxBytes) const {
    auto file = locate(name);
    if (!file) return file.error();
    return readFileBytes(*file, maxBytes);
}

Result<std::string> Resources::text(std::string_view name, std::uintmax_t maxBytes) const {
    auto file = locate(name);
    if (!file) return file.error();
    return readTextFile(*file, maxBytes);
}

}  // namespace quartet::engine
