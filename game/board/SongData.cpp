#include "game/board/SongData.h"

#include "engine/json/JsonReader.h"

#include <fmt/format.h>

namespace quartet {

engine::Result<SongData> SongData::Parse(std::string_view text) {
    engine::Result<SongData> chart = engine::readJson<SongData>(text);
    if (!chart) return chart;
    // The board indexes its lane table with column; an entry that creates no tile is never placed.
    for (std::size_t i = 0; i < chart->tileData.size(); ++i) {
        const TileData& tile = chart->tileData[i];
        if (tile.tileCount >= 1 && (tile.column < 0 || tile.column >= LANE_COUNT))
            return engine::Error{
                fmt::format("tileData[{}].column: {} is outside the lanes 0 to {}", i, tile.column, LANE_COUNT - 1)};
    }
    return chart;
}

}  // namespace quartet
