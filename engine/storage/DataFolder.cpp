/*
 * Picks the data folder from the first source that is set and not empty; it only names the folder
 * and creates nothing.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>

namespace quartet::engine {

namespace {
std::optional<std::filesystem::path> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}
}  // namespace

std::filesystem::path dataFolder(const std::optional<std::filesystem::path>& chosen) {
    if (chosen && !chosen->empty()) return *chosen;
    if (auto dir = fromEnvironment("QUARTET_DATA_DIR")) return *dir;
    if (auto xdg = fromEnvironment("XDG_DATA_HOME")) return *xdg / "quartet";
    if (auto home = fromEnvironment("HOME")) return *home / ".local" / "share" / "quartet";
    // The last resort depends on the directory the program was started in, so another start
    // directory means other files.
    return std::filesystem::current_path() / ".quartet";
}

}  // namespace quartet::engine
