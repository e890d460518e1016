/*
 * Sorts a chart's tiles by time into equal slices of the song and counts each slice.
 */
#include "game/menu/TileDensity.h"

#include <algorithm>
#include <cmath>

namespace quartet {

std::vector<int> TileDensity::count(const SongData& chart, int slices, double endSeconds) {
    std::vector<int> counts(static_cast<std::size_t>(std::max(slices, 0)), 0);
    // Written as a negation so that a NaN end also returns the zeros.
    if (counts.empty() || chart.speed <= 0 || !(endSeconds > 0)) return counts;
    const double width = endSeconds / static_cast<double>(slices);
    for (const TileData& entry : chart.tileData) {
        const double seconds = entry.time / chart.speed;
        if (entry.tileCount < 1 || seconds < 0 || seconds > endSeconds) continue;
        // With 4 slices over 8 seconds, a tile at 8 gives 4, held to slice 3.
        const auto slice = std::min(static_cast<std::size_t>(std::floor(seconds / width)), counts.size() - 1);
        counts[slice] += 1;
    }
    return counts;
}

}  // namespace quartet
