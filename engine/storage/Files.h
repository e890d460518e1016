#pragma once
// Whole files: read at once, and replaced at once, so a reader never finds half a file: the new
// content goes to a file beside the old one, is flushed to the disk and renamed over it. Only
// regular files are read (a FIFO or a device is refused by its type, never opened), and none
// larger than the reader's cap.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quartet::engine {

/// The cap of a reader that names none: above any file the game reads, below what memory holds.
inline constexpr std::uintmax_t DEFAULT_MAX_FILE_BYTES = std::uintmax_t{256} << 20;

/// The whole file as text; an error names the file when it cannot be opened or read, is not a
/// regular file, or is larger than maxBytes (then with its size and the cap).
Result<std::string> readTextFile(const std::filesystem::path& path, std::uintmax_t maxBytes = DEFAULT_MAX_FILE_BYTES);
/// The whole file as bytes; errors as readTextFile's.
Result<std::vector<unsigned char>> readFileBytes(const std::filesystem::path& path,
                                                 std::uintmax_t maxBytes = DEFAULT_MAX_FILE_BYTES);

/// Replaces the file's content with the text, whole or not at all; an error names the file.
Result<void> replaceTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace quartet::engine
