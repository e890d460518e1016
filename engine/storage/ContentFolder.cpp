/*
 * Picks the content folder from the environment, the program's location or the build, in that
 * order; only the installed candidate is checked to exist.
 */
#include "engine/storage/ContentFolder.h"

#include <cstdlib>
#include <system_error>

namespace quartet::engine {

std::filesystem::path programFile() {
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : file;
}

std::filesystem::path contentFolder(const std::filesystem::path& program, const std::filesystem::path& built) {
    if (const char* chosen = std::getenv("QUARTET_CONTENT_DIR"); chosen && *chosen) return chosen;
    if (!program.empty()) {
        // Two parents up from the program file: /opt/game/bin/quartet gives
        // /opt/game/share/quartet.
        const std::filesystem::path installed = program.parent_path().parent_path() / "share" / "quartet";
        std::error_code error;
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
    return built;
}

}  // namespace quartet::engine
