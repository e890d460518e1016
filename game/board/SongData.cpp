/*
 * Reads a chart and vets it. Parse turns text into a SongData and refuses one that breaks a count
 * limit or names a lane the board lacks. Whether the chart holds anything to play is a separate
 * question, which callers must put to checkPlayable because Parse does not ask it.
 */
#include "game/board/SongData.h"

#include "engine/json/JsonReader.h"

#include <algorithm>

#include <fmt/format.h>

namespace quartet {

engine::Result<SongData> SongData::Parse(std::string_view text) {
    engine::Result<SongData> chart = engine::readJson<SongData>(text);
    if (!chart) return chart;
    if (const std::vector<std::string> problems = chart->limitProblems(); !problems.empty()) return engine::Error{problems.front()};
    // The board indexes its lane table with column; an entry that creates no tile is never placed.
    for (std::size_t i = 0; i < chart->tileData.size(); ++i) {
        const TileData& tile = chart->tileData[i];
        // With LANE_COUNT 4, an entry with tileCount 1 and column 4 is refused, while column 4
        // with tileCount 0 passes.
        if (tile.tileCount >= 1 && (tile.column < 0 || tile.column >= LANE_COUNT))
            return engine::Error{
                fmt::format("tileData[{}].column: {} is outside the lanes 0 to {}", i, tile.column, LANE_COUNT - 1)};
    }
    return chart;
}

// The limits themselves are allowed: a tile of 64 pieces passes, one of 65 is reported. Parse
// shows the first message alone, so the order here decides which one that is.
std::vector<std::string> SongData::limitProblems() const {
    std::vector<std::string> problems;
    if (tileData.size() > static_cast<std::size_t>(MAX_ENTRIES))
        problems.push_back(fmt::format("tileData: {} entries are more than a chart may hold (at most {})", tileData.size(), MAX_ENTRIES));
    for (std::size_t i = 0; i < tileData.size(); ++i)
        if (tileData[i].tileCount > MAX_LONG_TILE_PIECES)
            problems.push_back(fmt::format("tileData[{}].tileCount: {} pieces are more than a long tile may have (at most {})", i,
                                           tileData[i].tileCount, MAX_LONG_TILE_PIECES));
    if (header.gemsToEarn > MAX_GEMS)
        problems.push_back(
            fmt::format("header.gemsToEarn: {} gems are more than a board lays out (at most {})", header.gemsToEarn, MAX_GEMS));
    return problems;
}

engine::Result<void> SongData::checkPlayable() const {
    if (tileData.empty()) return engine::Error{"tileData: the chart has no entries, so there is nothing to play"};
    // One entry with a tile is enough; entries without one may stand beside it.
    const bool anyTile = std::any_of(tileData.begin(), tileData.end(), [](const TileData& t) { return t.tileCount >= 1; });
    if (!anyTile) return engine::Error{"tileData: every entry's tileCount is 0 or less, so there is nothing to play"};
    return {};
}

}  // namespace quartet
