#pragma once
// The folder that `build` writes and `serve` and `export` read: the catalogue document, the media
// tree under media/ (one folder per song identifier) and the remote settings document.
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace quartet::songdb {

class DatabaseFolder {
public:
    static constexpr const char* DOCUMENT_FILE = "database.json";
    static constexpr const char* MEDIA_FOLDER = "media";
    /// Where the remote settings document lies, relative to the folder; served at the same path.
    static constexpr const char* SETTINGS_FILE = "settings/ServerData.json";

    /// The catalogue document's text, checked to read as a catalogue; an error names the file and the key path.
    static engine::Result<std::string> readDocument(const std::filesystem::path& folder);
};

}  // namespace quartet::songdb
