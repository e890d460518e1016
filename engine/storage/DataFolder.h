#pragma once
// Where the game keeps its files: the folder given on the command line, else QUARTET_DATA_DIR,
// else $XDG_DATA_HOME/quartet, else ~/.local/share/quartet.
#include <filesystem>
#include <optional>

namespace quartet::engine {

/// The data folder for an optional command-line choice, read from the environment otherwise.
std::filesystem::path dataFolder(const std::optional<std::filesystem::path>& chosen);

}  // namespace quartet::engine
