#pragma once
// A song chart as the chart editor writes it: header values, tiles, theme cues and speed.
#include "engine/core/Result.h"
#include "engine/json/JsonRecord.h"
#include "game/common/ColorChangeData.h"
#include "game/common/TileData.h"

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
    // What a board holds; a real song stays far below (the demo songs have at most 128 entries,
    // holds of 8 pieces and 30 gems; a long real song some 3,000 tiles).
    static constexpr int MAX_ENTRIES = 10000;            // tileData entries
    static constexpr int MAX_LONG_TILE_PIECES = 64;      // tileCount of one long tile
    // The most gems a chart may pay (header.gemsToEarn, all laid out at the start; half of it is
    // the revive price) or cost (header.gemsToUnlock). The demo songs pay 5 to 30 and cost up to
    // 150, the first balance: 1000 leaves song makers room for dearer songs while every price stays
    // within reach of play and no sum of a wallet's rewards comes near wrapping.
    static constexpr int MAX_GEMS = 1000;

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

    /// Reads a chart text; refuses text that is not a chart, a tile outside the lanes and a value
    /// outside its limits, naming the key path.
    static engine::Result<SongData> Parse(std::string_view text);
    /// Every value outside its limits (a count beyond what a board holds, gems outside 0 to
    /// MAX_GEMS, a tile before the board's start), each with its key path; empty when all fit.
    std::vector<std::string> limitProblems() const;
    /// Refuses a chart with no tile to play (no entries, or every tileCount 0 or less).
    engine::Result<void> checkPlayable() const;
};

}  // namespace quartet
