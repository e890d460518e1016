/*
 * Turns a path from a request into a file under one root folder, or says why not. find() first
 * checks the path as text, then lets the file system resolve it, links included, and compares the
 * result with the canonical root from the constructor. It changes nothing after construction.
 */
#include "tools/songdb/MediaFolder.h"

#include <algorithm>
#include <system_error>

namespace quartet::songdb {

namespace {

// Checks the path as text first, before the file system is asked anything about it.
std::string refusalOf(std::string_view relative) {
    if (relative.empty()) return "an empty path";
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
        return "a NUL or backslash in the path";
    if (relative.front() == '/') return "an absolute path";
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, and
    // finds an empty segment. After the last segment start is size + 1 and the loop ends.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view segment = relative.substr(start, end - start);
        if (segment == "..") return "a '..' in the path";
        if (segment.empty() || segment == ".") return "an empty or '.' segment in the path";
        start = end + 1;
    }
    return {};
}

bool isInside(const std::filesystem::path& file, const std::filesystem::path& root) {
    // Compares whole path components, so /srv/media2/x is not inside /srv/media, as a comparison
    // of plain text would have it.
    const auto [stop, unused] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return stop == root.end();
}

}  // namespace

MediaFolder::MediaFolder(const std::filesystem::path& root) {
    std::error_code error;
    root_ = std::filesystem::canonical(root, error);
    if (error) root_.clear();
}

MediaLookup MediaFolder::find(std::string_view relative) const {
    // Comes before the look at root_, so a malformed path is Refused even when the folder does not
    // exist.
    if (std::string why = refusalOf(relative); !why.empty()) return {MediaLookup::Outcome::Refused, {}, std::move(why)};
    if (root_.empty()) return {};
    std::error_code error;
    // canonical() fails for a file that does not exist, which makes it Missing; otherwise every
    // link is resolved, so isInside() judges where the file really lies.
    const std::filesystem::path file = std::filesystem::canonical(root_ / std::filesystem::path(relative), error);
    if (error) return {};
    if (!isInside(file, root_)) return {MediaLookup::Outcome::Refused, {}, "a link that leads out of the media folder"};
    // A folder or a device counts as Missing, not as Refused.
    if (!std::filesystem::is_regular_file(file, error)) return {};
    return {MediaLookup::Outcome::Found, file, {}};
}

std::string MediaFolder::contentTypeOf(const std::filesystem::path& file) {
    // The comparison heeds case: ".OGG" falls through to application/octet-stream.
    const std::string extension = file.extension().string();
    if (extension == ".ogg") return "audio/ogg";
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".json") return "application/json";
    // The game's page in the browser.
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".js") return "text/javascript";
    if (extension == ".wasm") return "application/wasm";
    if (extension == ".css") return "text/css";
    if (extension == ".svg") return "image/svg+xml";
    if (extension == ".webmanifest") return "application/manifest+json";
    return "application/octet-stream";
}

}  // namespace quartet::songdb
