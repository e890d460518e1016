#pragma once
// One chart entry: where along the board a tile goes, in which lane, and how many pieces long.
#include "engine/json/JsonRecord.h"

#include <tuple>

namespace quartet {

/// Lanes of the board; a chart entry's column indexes them from 0.
inline constexpr int LANE_COUNT = 4;

/// A chart entry; tileCount 1 is a short tile, n >= 2 a long tile of n pieces, 0 or less no tile.
struct TileData {
    float time = 0;     // world units along the board, not seconds
    int column = 0;
    int tileCount = 0;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("time", &TileData::time), engine::field("column", &TileData::column),
                          engine::field("tileCount", &TileData::tileCount)};
    }
    bool operator==(const TileData&) const = default;
};

}  // namespace quartet
