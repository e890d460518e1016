#pragma once
// The project's own includes of a source tree: every `#include "..."` line of the .h and .cpp
// files under engine/, game/, backends/ and app/, with the file and line it stands on. System
// and library headers (`#include <...>`) are not the project's and are left out.
#include <filesystem>
#include <string>
#include <vector>

namespace quartet::includecheck {

/// One include line: the including file (relative to the tree's root, '/' separated), its line
/// number and the path it includes, as written.
struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

class IncludeScan {
public:
    /// The folders whose files are scanned, relative to the root.
    static constexpr const char* FOLDERS[] = {"engine", "game", "backends", "app"};

    /// Every project include under root's FOLDERS, ordered by file and line.
    static std::vector<Include> of(const std::filesystem::path& root);
    /// The path a line includes when it is a project include ("..."), else empty.
    static std::string targetOf(const std::string& line);
};

}  // namespace quartet::includecheck
