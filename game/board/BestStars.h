#pragma once
// The best star count of the song being played, kept under "Star Count" + the song's name and
// never lowered; completed and failed runs both record it.

namespace quartet {

/// Stores the run's stars as the song's best unless a larger count is already stored.
void storeBestStars(int stars);

}  // namespace quartet
