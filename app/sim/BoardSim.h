#pragma once
// Runs the board scene headless until the run ends and reports the board's values: the
// engine behind `quartet sim`.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quartet {

/// How a headless run is played.
struct SimOptions {
    bool autoplay = false;
    std::optional<int> autoplayTiles;  // touch only the first N tiles
    std::uint64_t seed = 1;
    double seconds = 600;  // game time after which the run ends as neither outcome
    double frameTime = 1.0 / 60.0;
};

/// The board's values when the run ended, and the run's figures beyond them (RunSummary).
struct SimReport {
    bool completed = false;
    bool failed = false;
    int point = 0;
    int tapCount = 0;
    int recievedTile = 0;
    int maxTile = 0;
    int stars = 0;
    int perfectTap = 0;
    int greatTap = 0;
    int goodTap = 0;
    int frames = 0;
    int maxCombo = 0;
    float accuracy = 0;  // percent, two decimals
    int early = 0;       // judged taps shown as early
    int late = 0;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("completed", &SimReport::completed),
                          engine::field("failed", &SimReport::failed),
                          engine::field("point", &SimReport::point),
                          engine::field("tapCount", &SimReport::tapCount),
                          engine::field("recievedTile", &SimReport::recievedTile),
                          engine::field("maxTile", &SimReport::maxTile),
                          engine::field("stars", &SimReport::stars),
                          engine::field("perfectTap", &SimReport::perfectTap),
                          engine::field("greatTap", &SimReport::greatTap),
                          engine::field("goodTap", &SimReport::goodTap),
                          engine::field("frames", &SimReport::frames),
                          engine::field("maxCombo", &SimReport::maxCombo),
                          engine::field("accuracy", &SimReport::accuracy),
                          engine::field("early", &SimReport::early),
                          engine::field("late", &SimReport::late)};
    }
};

class BoardSim {
public:
    /// Copies the figures of the board's run (combo, accuracy, timing) into a report.
    static void takeRunFigures(SimReport& report);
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
