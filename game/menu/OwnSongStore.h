#pragma once
// The player's own songs in the data folder: one folder each, named by its id, holding its music
// (a copy of the file added), its chart and its record. A song is written whole into a folder of a
// temporary name, then renamed into place, and removed by a rename out of place before its files
// go, so a crash at any moment leaves either the whole song or none of it listed; the leftovers of
// a step cut short are cleared when the songs are next listed.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/menu/OwnSong.h"

namespace quartet {

class OwnSongStore {
public:
    static constexpr const char* MUSIC_FILE = "music.ogg";
    static constexpr const char* CHART_FILE = "chart.json";
    static constexpr const char* RECORD_FILE = "song.json";

    explicit OwnSongStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// The songs stored whole, in the order they were added; a folder whose record cannot be read is left out, with a warning.
    std::vector<OwnSong> list() const;
    /// The highest id a stored song has; 0 when there is none.
    int highestId() const;
    /// Stores a song under the id given (its files written, then renamed into place); an error
    /// says what failed, and then nothing of the song is left.
    engine::Result<OwnSong> add(OwnSong song, int id, const std::vector<unsigned char>& music, const std::string& chart) const;
    /// Removes a stored song; an error says what failed.
    engine::Result<void> remove(const OwnSong& song) const;

    /// Where a stored song's music is.
    std::filesystem::path musicOf(const OwnSong& song) const { return folder_ / song.id / MUSIC_FILE; }
    /// Where a stored song's chart is.
    std::filesystem::path chartOf(const OwnSong& song) const { return folder_ / song.id / CHART_FILE; }

private:
    void clearLeftovers() const;

    std::filesystem::path folder_;
};

}  // namespace quartet
