#pragma once
// Runs the board scene headless until the run ends and reports the board's values: the
// engine behind `quartet sim`.
#include <cstdint>
#include <optional>
#include <string>

#include "game/board/RunReport.h"

namespace quartet {

/// How a headless run is played.
struct SimOptions {
    bool autoplay = false;
    std::optional<int> autoplayTiles;  // touch only the first N tiles
    std::uint64_t seed = 1;
    double seconds = 600;  // game time after which the run ends as neither outcome
    double frameTime = 1.0 / 60.0;
    std::optional<double> practiceStart;  // the whole game: a practice run from this second of the song
    std::optional<int> practiceSpeed;     // ... at this percent of its speed
};

/// The board's values when the run ended, as every finished run logs them.
using SimReport = RunReport;

class BoardSim {
public:
    /// Plays the standalone board in the current engine (its scenes not yet registered).
    static SimReport run(const SimOptions& options);
    /// Why a run that neither completed nor failed never ended; none for a run that did.
    static std::optional<std::string> unfinished(const SimReport& report, const SimOptions& options);
    /// The words for a run given up after that many seconds without a result.
    static std::string neverEnded(double seconds);
    /// Seconds as the options give them ("600", "2.5").
    static std::string secondsText(double seconds);
};

}  // namespace quartet
