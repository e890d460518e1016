#pragma once
// The chart checker for song makers: every problem that would make a chart misplay or never
// complete, and apart from them every warning of what is suspicious but plays, each named by the
// key path of the entry it is about.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quartet::songdb {

/// What a clean chart holds, for the one-line summary.
struct ChartSummary {
    int tiles = 0;
    int longTiles = 0;
    double seconds = 0;  // until the last tile has passed
    double notesPerSecond = 0;

    /// "120 tiles, 14 long tiles, 62.5 s, 1.92 notes per second".
    std::string line() const;
};

/// The problems of one chart (none when clean), its warnings and its summary.
struct ChartReport {
    std::vector<std::string> problems;  // it cannot be played as written: "tileData[3].column: 7 is outside the lanes 0 to 3"
    std::vector<std::string> warnings;  // it plays, but likely not as meant: "colorChange[1].changeTime: 1 comes before ..."
    ChartSummary summary;

    /// True when the chart has no problem; warnings do not count.
    bool clean() const { return problems.empty(); }
};

class ChartChecker {
public:
    /// Slack for float rounding when tiles of one lane meet edge to edge.
    static constexpr double EDGE_TOLERANCE = 1e-3;

    /// Checks a chart text; with the music's length it also finds tiles after the music ends.
    static ChartReport check(std::string_view chartText, std::optional<double> musicSeconds = std::nullopt);
};

}  // namespace quartet::songdb
