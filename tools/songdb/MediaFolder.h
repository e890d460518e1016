#pragma once
// The media tree the server hands out without the secret. A request names a file relative to the
// folder; anything that could leave it (`..`, an absolute path, a symbolic link out) is refused.
#include <filesystem>
#include <string>
#include <string_view>

namespace quartet::songdb {

/// The outcome of looking a requested path up.
struct MediaLookup {
    enum class Outcome { Found, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    std::filesystem::path file;  // when found: the file's canonical path
    std::string why;             // when refused: what was wrong with the path
};

class MediaFolder {
public:
    /// The folder need not exist; every lookup is then missing.
    explicit MediaFolder(const std::filesystem::path& root);

    /// Finds a regular file under the folder by its relative path, as the request gave it.
    MediaLookup find(std::string_view relative) const;
    /// The Content-Type of a media file, or of a file of the game's web page, by its extension.
    static std::string contentTypeOf(const std::filesystem::path& file);

private:
    std::filesystem::path root_;  // canonical, or empty when the folder does not exist
};

}  // namespace quartet::songdb
