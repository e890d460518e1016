#pragma once
// A song chart as the chart editor writes it: header values, tiles, theme cues and speed.
#include "engine/core/Result.h"
#include "engine/json/JsonRecord.h"
#include "game/board/ColorChangeData.h"
#include "game/board/TileData.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quartet {

/// Song-level values of a chart; the game reads difficultyLevel, gemsToEarn and gemsToUnlock.
struct SongDataHeader {
    int tap = 0;
    int spawnCount = 0;
    float laneSpeed = 0;
    int starCount = 0;
    std::string difficultyLevel;  // "Easy", "Medium", anything else is hard
    int gemsToEarn = 0;
    int gemsToUnlock = 0;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("tap", &SongDataHeader::tap),
                          engine::field("spawnCount", &SongDataHeader::spawnCount),
                          engine::field("laneSpeed", &SongDataHeader::laneSpeed),
                          engine::field("starCount", &SongDataHeader::starCount),
                          engine::field("difficultyLevel", &SongDataHeader::difficultyLevel),
                          engine::field("gemsToEarn", &SongDataHeader::gemsToEarn),
                          engine::field("gemsToUnlock", &SongDataHeader::gemsToUnlock)};
    }
    bool operator==(const SongDataHeader&) const = default;
};

/// The chart root: tiles in the order the board creates them, theme cues in ascending changeTime.
struct SongData {
    SongDataHeader header;
    std::string songName;
    std::vector<TileData> tileData;
    std::vector<ColorChangeData> colorChange;
    float speed = 0;  // world units per second

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("header", &SongData::header), engine::field("songName", &SongData::songName),
                          engine::field("tileData", &SongData::tileData),
                          engine::field("colorChange", &SongData::colorChange),
                          engine::field("speed", &SongData::speed)};
    }
    bool operator==(const SongData&) const = default;

    /// Reads a chart text; refuses text that is not a chart and a tile outside the lanes.
    static engine::Result<SongData> Parse(std::string_view text);
};

}  // namespace quartet
