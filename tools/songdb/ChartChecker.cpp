#include "tools/songdb/ChartChecker.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/json/JsonReader.h"
#include "game/common/SongData.h"
#include "game/scenes/BoardScene.h"

namespace quartet::songdb {

namespace {

using Findings = std::vector<std::string>;

// A short tile is one piece tall; a long tile of n pieces is n.
double heightOf(const TileData& tile) { return std::max(tile.tileCount, 1) * static_cast<double>(BoardScene::TILE_HEIGHT); }

void checkEntries(const SongData& chart, Findings& problems) {
    if (chart.tileData.empty()) problems.push_back("tileData: the chart has no entries, so the song can never complete");
    else if (const engine::Result<void> playable = chart.checkPlayable(); !playable) problems.push_back(playable.error().message);
    for (std::size_t i = 0; i < chart.tileData.size(); ++i) {
        const TileData& tile = chart.tileData[i];
        if (tile.column < 0 || tile.column >= LANE_COUNT)
            problems.push_back(fmt::format("tileData[{}].column: {} is outside the lanes 0 to {}", i, tile.column, LANE_COUNT - 1));
        if (tile.tileCount <= 0)
            problems.push_back(
                fmt::format("tileData[{}].tileCount: {} makes no tile, so the song can never complete", i, tile.tileCount));
        if (i > 0 && tile.time < chart.tileData[i - 1].time)
            problems.push_back(fmt::format("tileData[{}].time: {} comes before the previous entry's {}", i, tile.time,
                                           chart.tileData[i - 1].time));
    }
}

// Entries are walked in chart order; each lane remembers the top of its last tile.
void checkOverlaps(const SongData& chart, Findings& problems) {
    struct LaneTop {
        std::size_t entry = 0;
        double top = 0;
        bool used = false;
    };
    std::array<LaneTop, LANE_COUNT> lanes{};
    for (std::size_t i = 0; i < chart.tileData.size(); ++i) {
        const TileData& tile = chart.tileData[i];
        if (tile.tileCount <= 0 || tile.column < 0 || tile.column >= LANE_COUNT) continue;
        LaneTop& lane = lanes[static_cast<std::size_t>(tile.column)];
        if (lane.used && tile.time < lane.top - ChartChecker::EDGE_TOLERANCE)
            problems.push_back(fmt::format("tileData[{}].time: {} overlaps tileData[{}], which reaches {:g} in lane {}", i, tile.time,
                                           lane.entry, lane.top, tile.column));
        lane = {i, tile.time + heightOf(tile), true};
    }
}

// The board scrolls on once the music has ended, so such tiles are played in silence.
void checkMusicLength(const SongData& chart, double musicSeconds, Findings& warnings) {
    for (std::size_t i = 0; i < chart.tileData.size(); ++i) {
        const double at = chart.tileData[i].time / chart.speed;
        if (at > musicSeconds)
            warnings.push_back(fmt::format("tileData[{}].time: {} comes {:.2f} s into the song, after the music ends at {:.2f} s", i,
                                           chart.tileData[i].time, at, musicSeconds));
    }
}

// A cue that falls due early fires the frame after the one before it: the themes change out of time.
void checkCues(const SongData& chart, Findings& warnings) {
    for (std::size_t i = 1; i < chart.colorChange.size(); ++i)
        if (chart.colorChange[i].changeTime < chart.colorChange[i - 1].changeTime)
            warnings.push_back(fmt::format("colorChange[{}].changeTime: {} comes before the previous cue's {}", i,
                                           chart.colorChange[i].changeTime, chart.colorChange[i - 1].changeTime));
}

// The board stands one gem above every (entries / gems)-th entry; with fewer entries than gems
// they stack on the first, though a completed run still pays them all. Gems outside their limits
// are a problem already.
void checkGemsToEarn(const SongData& chart, Findings& warnings) {
    const int gems = chart.header.gemsToEarn;
    const std::size_t entries = chart.tileData.size();
    if (gems >= 0 && gems <= SongData::MAX_GEMS && static_cast<std::size_t>(gems) > entries)
        warnings.push_back(
            fmt::format("header.gemsToEarn: {} gems to earn, but the chart has only {} entries to hold them", gems, entries));
}

ChartSummary summarise(const SongData& chart) {
    ChartSummary summary;
    double end = 0;
    for (const TileData& tile : chart.tileData) {
        ++summary.tiles;
        if (tile.tileCount > 1) ++summary.longTiles;
        // The last entry need not end last, since an earlier long tile can reach beyond it, so the
        // highest top is kept.
        end = std::max(end, tile.time + heightOf(tile));
    }
    summary.seconds = end / chart.speed;
    // With an end of 120 and speed 4 the chart lasts 30 s, and 60 tiles give 2 notes per second. A
    // length of 0 leaves the rate at its default.
    if (summary.seconds > 0) summary.notesPerSecond = summary.tiles / summary.seconds;
    return summary;
}

}  // namespace

std::string ChartSummary::line() const {
    return fmt::format("{} tiles, {} long tiles, {:.1f} s, {:.2f} notes per second", tiles, longTiles, seconds, notesPerSecond);
}

ChartReport ChartChecker::check(std::string_view chartText, std::optional<double> musicSeconds) {
    ChartReport report;
    const engine::Result<SongData> chart = engine::readJson<SongData>(chartText);
    if (!chart) {
        report.problems.push_back(chart.error().message);
        return report;
    }
    report.problems = chart->limitProblems();
    checkEntries(*chart, report.problems);
    checkOverlaps(*chart, report.problems);
    if (chart->speed <= 0)
        report.problems.push_back(fmt::format("speed: {} does not scroll the board; it must be above 0", chart->speed));
    else if (musicSeconds)
        checkMusicLength(*chart, *musicSeconds, report.warnings);
    checkCues(*chart, report.warnings);
    checkGemsToEarn(*chart, report.warnings);
    if (report.clean()) report.summary = summarise(*chart);
    return report;
}

}  // namespace quartet::songdb
