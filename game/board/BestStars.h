#pragma once
// The best star count of the song being played, kept under "Star Count" + the song's name and
// never lowered; completed and failed runs both record it, together with the run's other bests.

namespace quartet {

/// Stores the run's stars as the song's best unless a larger count is already stored.
void storeBestStars(int stars);
/// Stores the best stars and, from the board's run statistics, the song's better bests (score,
/// accuracy, combo: SongBests), all in one commit.
void storeRunBests(int stars, int score);

}  // namespace quartet
