#pragma once
// How many tiles a chart sets in each slice of its song: what the practice screen draws along its
// scrubber, so a player sees where the busy passages are.
#include <vector>

#include "game/common/SongData.h"

namespace quartet {

class TileDensity {
public:
    /// The tiles (entries of one piece or more) in each of `slices` equal slices of the song from
    /// 0 to endSeconds; a tile at endSeconds counts in the last slice, one after it in none.
    static std::vector<int> count(const SongData& chart, int slices, double endSeconds);
};

}  // namespace quartet
