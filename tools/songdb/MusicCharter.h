#pragma once
// quartet-songdb's charts made from music: an Ogg Vorbis file read and checked, charted at a level
// by the game's own chart maker, and the chart checked as any song maker's chart is before it is
// handed back, so a chart that would not build is never written.
#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "game/charting/LevelRules.h"

namespace quartet::songdb {

/// A chart made from music: its text and a line that sums it up.
struct MadeChart {
    std::string text;
    std::string summary;  // "Medium, 132.0 beats a minute: 120 tiles, 8 long tiles, 4 pairs, 3 colour cues"
};

class MusicCharter {
public:
    /// The chart of the music file at a level, its songName the file's own name; an error says what
    /// is wrong with the file (not Ogg Vorbis, damaged, silent, too long, no note in it).
    static engine::Result<MadeChart> chart(const std::filesystem::path& music, ChartLevel level);
};

}  // namespace quartet::songdb
