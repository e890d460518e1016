/*
 * Keeps songs as numbered folders, where the folder's name alone decides whether it counts as
 * stored. add fills a folder under a temporary name and renames it to the id as its last step,
 * while remove renames first and deletes afterwards. list begins by deleting folders with
 * temporary names, so it must not run while an add or a remove is under way. Errors in walking the
 * data folder are not reported: a folder that does not exist yet reads as holding no songs.
 */
#include "game/menu/OwnSongStore.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"

namespace quartet {

namespace fs = std::filesystem;

namespace {

// Folders being written or removed carry these names until the rename that ends the step.
constexpr std::string_view ADDING = ".adding-";
constexpr std::string_view REMOVING = ".removing-";
constexpr std::uintmax_t RECORD_BYTES = 64 << 10;

// The id a folder name stands for; none for any other name.
std::optional<int> idOf(const std::string& name) {
    int id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // Writing the number back and comparing lets one spelling stand for an id: "7" is accepted,
    // "007" is not. "12a" fails because parsing stops early, "-3" because ids start at 1, and a
    // number too large for int because from_chars reports an error.
    if (error != std::errc{} || end != name.data() + name.size() || id <= 0 || std::to_string(id) != name) return std::nullopt;
    return id;
}

std::string problem(const std::error_code& error) { return error.message(); }

}  // namespace

std::vector<OwnSong> OwnSongStore::list() const {
    clearLeftovers();
    std::vector<std::pair<int, OwnSong>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const std::optional<int> id = idOf(entry.path().filename().string());
        if (!id || !entry.is_directory(error)) continue;
        const auto text = engine::readTextFile(entry.path() / RECORD_FILE, RECORD_BYTES);
        auto record = text ? engine::readJson<OwnSong>(*text) : engine::Result<OwnSong>(text.error());
        if (!record) {
            engine::logWarning("the own song in " + entry.path().string() + " is left out: " + record.error().message);
            continue;
        }
        // The folder's name overrides any id in the record, so musicOf, chartOf and remove lead
        // back to this folder.
        record->id = std::to_string(*id);
        found.emplace_back(*id, std::move(*record));
    }
    // Directory order is unspecified, and the ids are compared as numbers, so 10 comes after 9 and
    // not before it as text would.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<OwnSong> songs;
    for (auto& [id, song] : found) songs.push_back(std::move(song));
    return songs;
}

// Looks at names without reading records, so a folder that list leaves out for a bad record still
// holds its number. With folders 3 and 7 the result is 7, even if the record in 7 is unreadable.
int OwnSongStore::highestId() const {
    int highest = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error))
        if (const std::optional<int> id = idOf(entry.path().filename().string())) highest = std::max(highest, *id);
    return highest;
}

engine::Result<OwnSong> OwnSongStore::add(OwnSong song, int id, const std::vector<unsigned char>& music, const std::string& chart) const {
    song.id = std::to_string(id);
    const fs::path building = folder_ / (std::string(ADDING) + song.id);
    const fs::path done = folder_ / song.id;
    std::error_code error;
    // Clears what an earlier attempt at the same id may have left, so no old file gets mixed into
    // the new song.
    fs::remove_all(building, error);
    if (fs::create_directories(building, error); error) return engine::Error{"cannot make " + building.string() + ": " + problem(error)};
    const auto fail = [&](const engine::Error& cause) -> engine::Result<OwnSong> {
        std::error_code ignored;
        fs::remove_all(building, ignored);
        return cause;
    };
    // The view carries its length, so zero bytes within the music do not end it early.
    const std::string_view bytes(reinterpret_cast<const char*>(music.data()), music.size());
    if (auto written = engine::replaceTextFile(building / MUSIC_FILE, bytes); !written) return fail(written.error());
    if (auto written = engine::replaceTextFile(building / CHART_FILE, chart); !written) return fail(written.error());
    if (auto written = engine::replaceTextFile(building / RECORD_FILE, engine::writeJson(song)); !written) return fail(written.error());
    // Checked before the rename because on POSIX systems renaming a folder onto an empty one
    // replaces it without an error.
    if (fs::exists(done, error)) return fail(engine::Error{done.string() + " is taken already"});
    if (fs::rename(building, done, error); error) return fail(engine::Error{"cannot rename " + building.string() + ": " + problem(error)});
    return song;
}

engine::Result<void> OwnSongStore::remove(const OwnSong& song) const {
    const fs::path removing = folder_ / (std::string(REMOVING) + song.id);
    std::error_code error;
    if (fs::rename(folder_ / song.id, removing, error); error)
        return engine::Error{"cannot remove " + (folder_ / song.id).string() + ": " + problem(error)};
    fs::remove_all(removing, error);
    // The song is already out of the list once renamed, so files that cannot be deleted cause a
    // warning and the removal still succeeds.
    if (error)
        engine::logWarning("the files of a removed own song stay in " + removing.string() + " until the next start: " + problem(error));
    return {};
}

void OwnSongStore::clearLeftovers() const {
    std::error_code error;
    // Paths are collected first, since it is unspecified what a directory iterator shows of
    // entries deleted during the walk.
    std::vector<fs::path> leftovers;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(ADDING) || name.starts_with(REMOVING)) leftovers.push_back(entry.path());
    }
    for (const fs::path& leftover : leftovers) fs::remove_all(leftover, error);
}

}  // namespace quartet
