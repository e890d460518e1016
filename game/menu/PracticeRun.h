#pragma once
// A practice run: a song played from a chosen point at a chosen speed, to learn a passage. The
// board begins a lead-in before the point, so the music leads up to the first tiles instead of
// dropping them on the player at once; the chart's tiles before the point are left out. Music and
// board play at the speed together (the board's time scale is the speed), so the judgement, which
// reads where on a tile a touch lands, is the same as in any run. A practice run pays nothing and
// stores nothing: no gems, stars, bests, high score, completed songs or milestones.
#include <cstddef>

#include "game/common/SongData.h"

namespace quartet {

struct PracticeRun {
    static constexpr int SLOWEST_PERCENT = 50;
    static constexpr int FASTEST_PERCENT = 100;
    static constexpr int STEP_PERCENT = 5;
    static constexpr double LEAD_IN_SECONDS = 2.0;  // of song time, before the chosen point

    double startSeconds = 0;  // the chosen point, in seconds of the song
    int speedPercent = FASTEST_PERCENT;

    /// The speed as a share of the song's own: 0.5 to 1.
    float speed() const { return static_cast<float>(speedPercent) / 100.0f; }
    /// Where in the song the board and the music begin: the lead-in before the point, never before the song.
    double runStartSeconds() const;
    /// The first chart entry at or after the point: where along the board it lies ÷ the chart's speed.
    std::size_t firstEntry(const SongData& chart) const;

    /// A percentage on the speed's steps, within its range; false when it is neither.
    static bool validPercent(int percent);
    /// The song time of the chart's last entry: the latest point a practice run can start from.
    static double lastEntrySeconds(const SongData& chart);

    /// The practice run the board is playing; nullptr on a normal run and on the standalone board.
    static const PracticeRun* ofThisRun();
    /// The time scale of the board while it runs: the practice run's speed, else 1.
    static float boardTimeScale();
};

}  // namespace quartet
