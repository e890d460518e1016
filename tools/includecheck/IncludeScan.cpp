/*
 * Walks the scanned folders for sources, sorts them, then reads each file line by line and keeps
 * the quoted target of each include directive. The matching is purely textual, with no
 * preprocessor behind it, so a directive inside a block comment or a disabled branch is reported
 * too.
 */
#include "tools/includecheck/IncludeScan.h"

#include <algorithm>
#include <fstream>

namespace quartet::includecheck {

namespace {

bool isSource(const std::filesystem::path& file) { return file.extension() == ".h" || file.extension() == ".cpp"; }

std::vector<std::filesystem::path> sourcesUnder(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> found;
    for (const char* folder : IncludeScan::FOLDERS) {
        // The error is fresh for each folder, so one that cannot be opened adds nothing and the
        // next is still walked.
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(root / folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file() && isSource(it->path())) found.push_back(it->path().lexically_relative(root));
    }
    // Directory iteration has no fixed order; sorting here is what makes the result ordered by
    // file.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::string IncludeScan::targetOf(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return {};
    const std::size_t close = line.find('"', at + 1);
    // In `#include "a/b.h"` the quotes stand at 9 and 15, so this takes 5 characters from 10.
    return close == std::string::npos ? std::string{} : line.substr(at + 1, close - at - 1);
}

std::vector<Include> IncludeScan::of(const std::filesystem::path& root) {
    std::vector<Include> includes;
    for (const std::filesystem::path& file : sourcesUnder(root)) {
        std::ifstream in(root / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
            if (std::string target = targetOf(text); !target.empty()) includes.push_back({file.generic_string(), line, std::move(target)});
    }
    return includes;
}

}  // namespace quartet::includecheck
