#include "game/common/SongData.h"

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
        if (tile.tileCount >= 1 && (tile.column < 0 || tile.column >= LANE_COUNT))
            return engine::Error{
                fmt::format("tileData[{}].column: {} is outside the lanes 0 to {}", i, tile.column, LANE_COUNT - 1)};
    }
    return chart;
}

namespace {

// Gems go into the wallet as they stand, so a value below 0 would take from it.
void checkGems(std::string_view key, int gems, std::string_view beyond, std::vector<std::string>& problems) {
    if (gems < 0) problems.push_back(fmt::format("header.{}: {} is below 0", key, gems));
    else if (gems > SongData::MAX_GEMS)
        problems.push_back(fmt::format("header.{}: {} gems are more than {} (at most {})", key, gems, beyond, SongData::MAX_GEMS));
}

}  // namespace

std::vector<std::string> SongData::limitProblems() const {
    std::vector<std::string> problems;
    if (tileData.size() > static_cast<std::size_t>(MAX_ENTRIES))
        problems.push_back(fmt::format("tileData: {} entries are more than a chart may hold (at most {})", tileData.size(), MAX_ENTRIES));
    for (std::size_t i = 0; i < tileData.size(); ++i) {
        // The board begins at 0: a tile below that is behind the player from the start.
        if (tileData[i].time < 0) problems.push_back(fmt::format("tileData[{}].time: {} is below 0", i, tileData[i].time));
        if (tileData[i].tileCount > MAX_LONG_TILE_PIECES)
            problems.push_back(fmt::format("tileData[{}].tileCount: {} pieces are more than a long tile may have (at most {})", i,
                                           tileData[i].tileCount, MAX_LONG_TILE_PIECES));
    }
    checkGems("gemsToEarn", header.gemsToEarn, "a board lays out", problems);
    checkGems("gemsToUnlock", header.gemsToUnlock, "a song may cost", problems);
    return problems;
}

engine::Result<void> SongData::checkPlayable() const {
    if (tileData.empty()) return engine::Error{"tileData: the chart has no entries, so there is nothing to play"};
    const bool anyTile = std::any_of(tileData.begin(), tileData.end(), [](const TileData& t) { return t.tileCount >= 1; });
    if (!anyTile) return engine::Error{"tileData: every entry's tileCount is 0 or less, so there is nothing to play"};
    return {};
}

}  // namespace quartet
