#pragma once
// Turns a melody into a chart: one tile per tune note, lanes that follow the pitch, long tiles for
// held notes, a colour cue every few bars, and the melody's difficulty and gem values.
#include "game/common/SongData.h"
#include "tools/demosongs/Melody.h"

#include <vector>

namespace quartet::demosongs {

/// A chart and, position for position with its tiles, the tune note each tile plays.
struct BuiltChart {
    SongData song;
    std::vector<TimedNote> notes;
};

class ChartBuilder {
public:
    /// World units of one tile piece; a beat scrolls by one piece, so quarter-note tiles stack edge to edge.
    static constexpr double TILE_HEIGHT = 2.4;
    /// Notes closer than this to the previous tile are heard but get no tile of their own.
    static constexpr double MIN_NOTE_GAP = 0.18;
    /// Notes held at least this long become long tiles.
    static constexpr double HELD_NOTE = 0.6;
    /// Slack for float rounding when tiles meet edge to edge.
    static constexpr double EDGE_TOLERANCE = 1e-3;

    /// The chart of a melody; the board scrolls one tile height per beat.
    static BuiltChart build(const Melody& melody);
};

}  // namespace quartet::demosongs
