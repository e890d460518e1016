#pragma once
// How a chart made from music plays at each level: how close taps may come, how many a stretch of
// four seconds may hold, whether two tiles may stand side by side, from how long a held note is a
// long tile, and what the song pays.
namespace quartet {

/// The levels a chart is made at.
enum class ChartLevel { Easy, Medium, Hard };

struct LevelRules {
    /// The stretch of music the density cap counts taps in.
    static constexpr double WINDOW_SECONDS = 4;

    const char* difficultyLevel;  // the header's text: "Easy", "Medium", "Hard"
    double minGapSeconds;         // between two tap times
    int maxTapsPerWindow;         // tap times (a pair side by side is one) within any WINDOW_SECONDS
    double chordGapSeconds;       // between two pairs of tiles side by side; 0: no pairs
    double minHoldSeconds;        // a note ringing at least this long (and free that long) is a long tile
    int gemsToEarn;

    /// The rules of a level.
    static const LevelRules& of(ChartLevel level);
};

}  // namespace quartet
