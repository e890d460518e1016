#pragma once
// Turns a song maker's folder (one folder per song) into the database folder: the catalogue
// document with every language's songs and list variables, and the media tree its addresses name.
// A song with any problem is left out with its reasons; the rest is built. The folder is written
// whole or not at all: beside it first, then put in its place; with no song to build, nothing is written.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "game/charting/LevelRules.h"
#include "game/menu/LEServerData.h"
#include "tools/songdb/SongFolder.h"

namespace quartet::songdb {

/// What a build made: the identifiers of the songs built, why the others were left out, and the
/// charts' warnings (a song with only warnings is built).
struct BuildReport {
    std::vector<std::string> charted;  // "twinkle/music.ogg had no chart.json: wrote twinkle/chart.json (Medium, ...)"
    std::vector<std::string> built;
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
    bool settings = false;  // the remote settings document was written too
};

/// Called with each file's path before it is written (tests end the process there).
using BeforeWrite = std::function<void(const std::filesystem::path&)>;

class CatalogueBuilder {
public:
    /// The remote settings document, beside the song folders, when the song maker has one.
    static constexpr const char* SETTINGS_SOURCE = "ServerData.json";
    /// The author recorded with each chart.
    static constexpr const char* AUTHOR = "quartet-songdb";

    /// Builds the folder; an error (an unusable base address, a file that cannot be written) stops the
    /// build and leaves the folder as it was, and so does a report with no song built. A song folder
    /// with music but no chart.json gets one first, charted from its music at chartLevel and written
    /// into it, so the song maker can keep or edit it.
    static engine::Result<BuildReport> build(const std::filesystem::path& songsDir, const std::filesystem::path& outDir,
                                             std::string_view baseUrl, ChartLevel chartLevel = ChartLevel::Medium,
                                             const BeforeWrite& beforeWrite = {});
    /// The catalogue of clean songs already in list order, with media addresses under baseUrl/media/.
    static LEServerData catalogueOf(const std::vector<Song>& songs, std::string_view baseUrl);
};

}  // namespace quartet::songdb
