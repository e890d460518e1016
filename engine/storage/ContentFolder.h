#pragma once
// Where the content shipped with the program lies: the folder QUARTET_CONTENT_DIR names, else
// share/quartet beside the program's bin folder (an installed tree, wherever it was moved), else
// the folder the build wrote it to (a program run from its build tree).
#include <filesystem>

namespace quartet::engine {

/// The running program's own file, from /proc/self/exe; empty when the system does not say.
std::filesystem::path programFile();

/// The content folder of a program file, with the build's own folder as the last resort.
std::filesystem::path contentFolder(const std::filesystem::path& program, const std::filesystem::path& built);

}  // namespace quartet::engine
