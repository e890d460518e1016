/*
 * Builds the database folder from the song folders. Missing charts are made first, then the songs
 * are read, put in list order, and written with their settings and the catalogue document into a
 * staged folder that one commit puts in place. Faults of a single song are gathered in the report
 * and the build goes on, whereas a failing write while staging ends it with an error. The media
 * paths on disk and the addresses in the catalogue come from the same helper, so they stay in
 * step.
 */
#include "tools/songdb/CatalogueBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "game/integration/ServerData.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/MusicCharter.h"
#include "tools/songdb/StagedFolder.h"

namespace quartet::songdb {

namespace {

engine::Result<std::string> checkedBaseUrl(std::string_view url) {
    std::string base(url);
    while (base.ends_with('/')) base.pop_back();
    const bool web = base.starts_with("http://") || base.starts_with("https://");
    // Without "//" in the text, npos + 2 wraps to a small number; the value does no harm, since
    // web is false in that case and is tested first.
    const std::size_t hostStart = base.find("//") + 2;
    if (!web || base.size() <= hostStart || base.find_first_of("?# ") != std::string::npos)
        return engine::Error{fmt::format("--base-url: \"{}\" is not an http:// or https:// address without query", url)};
    return base;
}

engine::Result<std::vector<std::filesystem::path>> songFolders(const std::filesystem::path& songsDir) {
    std::error_code error;
    std::filesystem::directory_iterator entries(songsDir, error);
    if (error) return engine::Error{fmt::format("cannot list the songs folder {}: {}", songsDir.string(), error.message())};
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : entries)
        if (entry.is_directory()) folders.push_back(entry.path());
    // This order decides which of two songs with the same UID is kept, and it is the order that
    // unordered songs keep in the lists.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Charts each song folder that has music but no chart, into the folder; a music file that cannot be
// charted is a problem of its song, which is then left out for want of a chart.
void chartUnchartedSongs(const std::vector<std::filesystem::path>& folders, ChartLevel level, BuildReport& report) {
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path music = folder / SongFolder::MUSIC_FILE, chart = folder / SongFolder::CHART_FILE;
        // An existing chart is left alone, so a song maker's edits survive later builds. A folder
        // without music is passed over here without a report.
        if (std::filesystem::exists(chart) || !std::filesystem::exists(music)) continue;
        const std::string name = folder.filename().string();
        const engine::Result<MadeChart> made = MusicCharter::chart(music, level);
        if (!made) {
            report.problems.push_back(fmt::format("{}/{}: has no {} and cannot be charted: {}", name, SongFolder::MUSIC_FILE,
                                                  SongFolder::CHART_FILE, made.error().message));
            continue;
        }
        if (auto written = engine::replaceTextFile(chart, made->text); !written) {
            report.problems.push_back(fmt::format("{}/{}: {}", name, SongFolder::CHART_FILE, written.error().message));
            continue;
        }
        report.charted.push_back(fmt::format("{0}/{1} had no {2}: wrote {0}/{2} ({3})", name, SongFolder::MUSIC_FILE, SongFolder::CHART_FILE,
                                             made->summary));
    }
}

// Reads the folders in the order given and keeps the first song of each UID; a later one with the
// same UID becomes a problem that names the folder already holding it.
std::vector<Song> readSongs(const std::vector<std::filesystem::path>& folders, BuildReport& report) {
    std::vector<Song> songs;
    std::map<std::string, std::string> folderOfUid;
    for (const std::filesystem::path& folder : folders) {
        SongReading reading = SongFolder::read(folder);
        for (std::string& warning : reading.warnings) report.warnings.push_back(std::move(warning));
        if (reading.song) {
            // When the UID is taken, emplace changes nothing and at points to the earlier entry,
            // which the message below quotes.
            const auto [at, fresh] = folderOfUid.emplace(reading.song->info.UID, reading.song->folderName);
            if (fresh) {
                songs.push_back(std::move(*reading.song));
                continue;
            }
            reading.problems.push_back(fmt::format("{}/{}: UID: \"{}\" is already the UID of {}", reading.song->folderName,
                                                   SongFolder::INFO_FILE, at->first, at->second));
        }
        for (std::string& problem : reading.problems) report.problems.push_back(std::move(problem));
    }
    return songs;
}

// Songs with an order come first, by order; the rest follow by folder name.
void sortForLists(std::vector<Song>& songs) {
    // The sort must be stable: songs with equal order, and all those without one, compare as equal
    // and so keep the folder order they arrived in. Orders 2, none, 1, none come out as 1, 2,
    // none, none.
    std::stable_sort(songs.begin(), songs.end(), [](const Song& a, const Song& b) {
        if (a.ordered != b.ordered) return a.ordered;
        return a.ordered && a.info.order < b.info.order;
    });
}

// Relative to both the output folder and the base address; copyMedia and gameDataOf share it, so a
// change here moves the files and their addresses together.
std::string mediaFolderOf(const Song& song) { return std::string(DatabaseFolder::MEDIA_FOLDER) + "/" + song.info.UID; }

engine::Result<void> writeFile(const std::filesystem::path& to, std::string_view bytes, const BeforeWrite& beforeWrite) {
    std::error_code error;
    std::filesystem::create_directories(to.parent_path(), error);
    if (error) return engine::Error{fmt::format("cannot create the folder {}: {}", to.parent_path().string(), error.message())};
    // Runs once the parent folder exists and just before the file is replaced, so a hook that ends
    // the process leaves this file unwritten.
    if (beforeWrite) beforeWrite(to);
    return engine::replaceTextFile(to, bytes);
}

// Holds the whole file in memory and goes through writeFile, so media files reach the beforeWrite
// hook like the generated documents do.
engine::Result<void> copyFile(const std::filesystem::path& from, const std::filesystem::path& to, const BeforeWrite& beforeWrite) {
    const engine::Result<std::string> bytes = engine::readTextFile(from);
    if (!bytes) return bytes.error();
    return writeFile(to, *bytes, beforeWrite);
}

engine::Result<void> copyMedia(const std::vector<Song>& songs, const std::filesystem::path& outDir, const BeforeWrite& beforeWrite) {
    for (const Song& song : songs) {
        const std::filesystem::path folder = outDir / mediaFolderOf(song);
        if (auto copied = copyFile(song.music, folder / song.music.filename(), beforeWrite); !copied) return copied;
        if (auto copied = copyFile(song.icon, folder / song.icon.filename(), beforeWrite); !copied) return copied;
    }
    return {};
}

// Settings are optional: with no source file this succeeds and writes nothing. Text that does not
// parse is reported as a problem and the songs are still built, but a file that exists and cannot
// be read stops the build.
engine::Result<void> copySettings(const std::filesystem::path& songsDir, const std::filesystem::path& outDir, BuildReport& report,
                                  const BeforeWrite& beforeWrite) {
    const std::filesystem::path source = songsDir / CatalogueBuilder::SETTINGS_SOURCE;
    if (!std::filesystem::exists(source)) return {};
    const engine::Result<std::string> text = engine::readTextFile(source);
    if (!text) return text.error();
    if (const auto settings = ServerData::Parse(*text); !settings) {
        report.problems.push_back(fmt::format("{}: {}", CatalogueBuilder::SETTINGS_SOURCE, settings.error().message));
        return {};
    }
    report.settings = true;
    // The parse above only checks the text; what is written is the song maker's own text,
    // unchanged.
    return writeFile(outDir / DatabaseFolder::SETTINGS_FILE, *text, beforeWrite);
}

GameData gameDataOf(const Song& song, const std::string& baseUrl) {
    const std::string media = baseUrl + "/" + mediaFolderOf(song) + "/";
    GameData data;
    data.SongIconURL = media + song.icon.filename().string();
    data.SongName = song.info.SongName;
    data.SongURL = media + song.music.filename().string();
    data.ArtistName = song.info.ArtistName;
    data.EditData.Author = CatalogueBuilder::AUTHOR;
    data.EditData.Json = song.chart;
    data.UID = song.info.UID;
    return data;
}

// Comma only between entries: "" plus "a" gives "a", and "a" plus "b" gives "a,b".
void addToList(std::string& list, const std::string& uid) { list += (list.empty() ? "" : ",") + uid; }

}  // namespace

LEServerData CatalogueBuilder::catalogueOf(const std::vector<Song>& songs, std::string_view baseUrl) {
    LEServerData catalogue;
    const std::string base(baseUrl);
    for (const Song& song : songs) {
        // std::tie yields references, so list and variables write straight into the catalogue
        // although auto has no ampersand. Any language other than "ko" or "ja" lands in the
        // English lists.
        auto [list, variables] = song.info.language == "ko"   ? std::tie(catalogue.KorGameData, catalogue.KorVariables)
                                  : song.info.language == "ja" ? std::tie(catalogue.JapGameData, catalogue.JapVariables)
                                                               : std::tie(catalogue.EngGameData, catalogue.EngVariables);
        list.push_back(gameDataOf(song, base));
        addToList(variables.SongsOrder, song.info.UID);
        if (song.info.unlocked) addToList(variables.SongsUnlocked, song.info.UID);
    }
    // Copied only after the loop above, when each SongsOrder is complete. A language without songs
    // gets empty lists.
    for (GameVariable* variables : {&catalogue.EngVariables, &catalogue.KorVariables, &catalogue.JapVariables}) {
        variables->FinalList = variables->SongsOrder;
        variables->ShowList = variables->SongsOrder;
    }
    return catalogue;
}

// The base address and the songs folder are checked first because charting already writes into the
// song folders. Those charts stay there even if a later step fails; only the output folder is
// protected by staging.
engine::Result<BuildReport> CatalogueBuilder::build(const std::filesystem::path& songsDir, const std::filesystem::path& outDir,
                                                    std::string_view baseUrl, ChartLevel chartLevel, const BeforeWrite& beforeWrite) {
    const engine::Result<std::string> base = checkedBaseUrl(baseUrl);
    if (!base) return base.error();
    const engine::Result<std::vector<std::filesystem::path>> folders = songFolders(songsDir);
    if (!folders) return folders.error();

    BuildReport report;
    // Must come before readSongs, so that a chart made now is found when its folder is read.
    chartUnchartedSongs(*folders, chartLevel, report);
    std::vector<Song> songs = readSongs(*folders, report);
    // Returns before staging begins, so the output folder is not touched; the report still carries
    // the reasons.
    if (songs.empty()) return report;
    sortForLists(songs);
    engine::Result<StagedFolder> staged = StagedFolder::begin(outDir);
    if (!staged) return staged.error();
    // Until the commit all writes go under this path, not outDir. It is a reference into staged,
    // which must therefore outlive it.
    const std::filesystem::path& stage = staged->path();
    if (auto copied = copyMedia(songs, stage, beforeWrite); !copied) return copied.error();
    if (auto copied = copySettings(songsDir, stage, report, beforeWrite); !copied) return copied.error();
    const std::string document = engine::writeJson(catalogueOf(songs, *base));
    if (auto written = writeFile(stage / DatabaseFolder::DOCUMENT_FILE, document, beforeWrite); !written) return written.error();
    if (auto committed = staged->commit(); !committed) return committed.error();
    // Filled only after the commit, so a UID listed as built is one whose folder is in place.
    for (const Song& song : songs) report.built.push_back(song.info.UID);
    return report;
}

}  // namespace quartet::songdb
