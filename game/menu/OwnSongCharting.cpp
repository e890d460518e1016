/*
 * Turns one Ogg Vorbis file into a song with a chart, in three steps whose order matters. open
 * does the reading, the checks and the naming, advance or advanceFor is then called until it
 * returns false, and finish writes the chart as JSON text. A failure in open or finish goes
 * through notAdded, so its message names the file.
 */
#include "game/menu/OwnSongCharting.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/audio/OggVorbis.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"

namespace quartet {

namespace {

std::string minutesOf(double seconds) {
    const auto whole = static_cast<long>(seconds);
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

engine::Error notAdded(const std::filesystem::path& file, const std::string& why) {
    return engine::Error{OwnSongCharting::quoted(file) + " was not added: " + why};
}

// The loader's message starts by naming the clip, which the message about the file names already.
std::string problemOf(const std::string& message, const std::filesystem::path& file) {
    // Must use the same stem that open hands the loader as the clip's name. A message that starts
    // otherwise is kept whole.
    const std::string named = "Ogg Vorbis clip '" + file.stem().string() + "' ";
    return message.starts_with(named) ? message.substr(named.size()) : message;
}

// Keys match exactly and the first value with text wins, so an empty TITLE does not hide a later
// filled one. With no match the result is empty: open then titles the song by the file's stem, but
// leaves the artist empty.
std::string comment(const std::vector<std::pair<std::string, std::string>>& comments, const std::string& name) {
    for (const auto& [key, value] : comments)
        if (key == name && !value.empty()) return value;
    return {};
}

}  // namespace

std::string OwnSongCharting::quoted(const std::filesystem::path& file) { return "\"" + file.filename().string() + "\""; }

engine::Result<std::unique_ptr<OwnSongCharting>> OwnSongCharting::open(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    auto bytes = engine::readFileBytes(file, maxBytes);
    if (!bytes) return notAdded(file, bytes.error().message);
    auto clip = engine::loadOggVorbis(*bytes, file.stem().string());
    if (!clip) return notAdded(file, "it is not an Ogg Vorbis file that plays (it " + problemOf(clip.error().message, file) + ")");
    if ((*clip)->length() > MAX_SECONDS)
        return notAdded(file,
                        fmt::format("it lasts {}; songs of up to {} can be added", minutesOf((*clip)->length()), minutesOf(MAX_SECONDS)));
    const auto comments = engine::oggVorbisComments(*bytes);
    OwnSong song;
    song.title = comment(comments, "TITLE");
    if (song.title.empty()) song.title = file.stem().string();
    song.artist = comment(comments, "ARTIST");
    song.fileName = file.filename().string();
    auto charter = SongCharter::open(*clip, LEVEL, song.title);
    if (!charter) return notAdded(file, charter.error().message);
    // The bytes are moved only here, after the clip and the comments have been read from them.
    return std::unique_ptr<OwnSongCharting>(new OwnSongCharting(std::move(song), std::move(*bytes), std::move(*charter)));
}

bool OwnSongCharting::advance() {
    // Once the charter reports its end, ready_ stays true and the charter is not advanced again.
    if (!ready_ && !charter_->advance()) ready_ = true;
    return !ready_;
}

bool OwnSongCharting::advanceFor(double milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (advance())
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= milliseconds) return true;
    return false;
}

engine::Result<std::string> OwnSongCharting::finish() {
    auto chart = charter_->finish();
    if (!chart) return notAdded(song_.fileName, chart.error().message);
    return engine::writeJson(*chart);
}

}  // namespace quartet
