#pragma once
// One file on its way to the My songs tab: read and checked at once (Ogg Vorbis, at most
// MAX_SECONDS long), named from its TITLE and ARTIST comments or else its file name, then charted a
// slice at a time so that a frame takes only a few milliseconds of it (a slice is a millisecond or
// so of decoding and analysis, or up to some ten of measuring onsets near the end). Every error names the file
// and says what was wrong with it; nothing is stored by this class.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MusicAnalyser.h"
#include "engine/core/Result.h"
#include "game/charting/LevelRules.h"
#include "game/charting/SongCharter.h"
#include "game/menu/OwnSong.h"

namespace quartet {

class OwnSongCharting {
public:
    /// The longest song that can be added, in seconds: ten minutes, as long as the charter analyses.
    static constexpr double MAX_SECONDS = engine::MusicAnalyser::MAX_SECONDS;
    /// The level own songs are charted at.
    static constexpr ChartLevel LEVEL = ChartLevel::Medium;

    /// Reads and checks a file of at most maxBytes; an error says which file and what is wrong with it.
    static engine::Result<std::unique_ptr<OwnSongCharting>> open(const std::filesystem::path& file, std::uintmax_t maxBytes);

    /// Charts the next slice of the music; false once only finish is left.
    bool advance();
    /// Charts slices for about that many milliseconds of work (at least one slice), so a frame
    /// takes a bounded share of it; false once only finish is left.
    bool advanceFor(double milliseconds);
    /// True once only finish is left.
    bool ready() const { return ready_; }
    /// The share of the charting done, 0 to 1.
    double progress() const { return charter_->progress(); }
    /// The chart's text, once advance has returned false; an error (silent music, no note in it) names the file.
    engine::Result<std::string> finish();

    /// The song as it will be listed (no id yet).
    const OwnSong& song() const { return song_; }
    /// The file's bytes, to be copied into the data folder.
    const std::vector<unsigned char>& music() const { return music_; }

    /// What the message about a file calls it: its name, quoted.
    static std::string quoted(const std::filesystem::path& file);

private:
    OwnSongCharting(OwnSong song, std::vector<unsigned char> music, std::unique_ptr<SongCharter> charter)
        : song_(std::move(song)), music_(std::move(music)), charter_(std::move(charter)) {}

    OwnSong song_;
    std::vector<unsigned char> music_;
    std::unique_ptr<SongCharter> charter_;
    bool ready_ = false;
};

}  // namespace quartet
