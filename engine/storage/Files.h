#pragma once
// Whole files: read at once, and replaced at once, so a reader never finds half a file: the new
// content goes to a file beside the old one, is flushed to the disk and renamed over it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quartet::engine {

/// The whole file as text; an error names the file when it cannot be opened or read.
Result<std::string> readTextFile(const std::filesystem::path& path);
/// The whole file as bytes; an error names the file when it cannot be opened or read.
Result<std::vector<unsigned char>> readFileBytes(const std::filesystem::path& path);

/// Replaces the file's content with the text, whole or not at all; an error names the file.
Result<void> replaceTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace quartet::engine
