#pragma once
// Turns the analysis of a song's music into a chart at a level. The onsets that start notes (not
// drum hits) are the candidates; those on the beat first, then the stronger, are taken as long as
// the level's closest gap and its cap on tiles in four seconds allow. Lanes follow the melody: a
// higher note moves right, a lower one left, a wide leap two lanes, and no tile shares a lane with
// the tiles just before it; where a note rings long enough it is a long tile, held until it fades
// or the next tile comes, and the softer notes of the accompaniment well under it get no tiles. At the higher levels a note struck with
// others on the beat becomes a pair of tiles side by side now and then. The board scrolls one tile a beat; the colour theme changes where
// the music's sections begin.
#include <string>

#include "engine/audio/MusicAnalysis.h"
#include "engine/core/Result.h"
#include "game/board/SongData.h"
#include "game/charting/LevelRules.h"

namespace quartet {

class ChartMaker {
public:
    /// No tile comes before this, so the first one scrolls in rather than starting under the finger.
    static constexpr double FIRST_TILE_SECONDS = 1.0;
    /// The board's pace when the music shows no tempo.
    static constexpr double DEFAULT_BPM = 120;
    /// Semitones from which the next tile moves two lanes.
    static constexpr float WIDE_INTERVAL = 5;
    /// A softer note this many semitones or more below a held one, starting while it rings, is its accompaniment.
    static constexpr float BELOW_HELD = 5;
    /// The last tile ends this far before the music does at the latest.
    static constexpr double END_MARGIN_SECONDS = 0.05;

    /// The chart of a song's music at a level; an error when no note of it can be a tile.
    static engine::Result<SongData> make(const engine::MusicAnalysis& music, ChartLevel level, const std::string& songName);
};

}  // namespace quartet
