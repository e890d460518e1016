#pragma once
// What a finished run came to, as `quartet sim` prints it and as every finished run logs it, in
// every mode: one line "run " followed by the report as JSON, written whatever the log's switches
// say, so a player, a script or a browser test reads the outcome off the terminal or the console.
#include <optional>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quartet {

class SingleTileGenerator;

/// The board's values when a run ended.
struct RunReport {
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

    /// The board's score, taps, tiles, stars, combo, accuracy and timing as they stand; the
    /// outcome and the frames are the caller's.
    static RunReport of(const SingleTileGenerator& board);

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("completed", &RunReport::completed),
                          engine::field("failed", &RunReport::failed),
                          engine::field("point", &RunReport::point),
                          engine::field("tapCount", &RunReport::tapCount),
                          engine::field("recievedTile", &RunReport::recievedTile),
                          engine::field("maxTile", &RunReport::maxTile),
                          engine::field("stars", &RunReport::stars),
                          engine::field("perfectTap", &RunReport::perfectTap),
                          engine::field("greatTap", &RunReport::greatTap),
                          engine::field("goodTap", &RunReport::goodTap),
                          engine::field("frames", &RunReport::frames),
                          engine::field("maxCombo", &RunReport::maxCombo),
                          engine::field("accuracy", &RunReport::accuracy),
                          engine::field("early", &RunReport::early),
                          engine::field("late", &RunReport::late)};
    }
};

/// A run of the whole game: the board's values and the gem balance once the run has paid or cost its gems.
struct GameRunReport : RunReport {
    int gems = 0;

    static constexpr auto jsonFields() {
        return std::tuple_cat(RunReport::jsonFields(), std::tuple{engine::field("gems", &GameRunReport::gems)});
    }
};

/// Logs the run that just ended on the board: its values, the frames since the board was built,
/// and the balance when the menu's wallet is there (the whole game, not the standalone board).
/// A score given is the one game over was handed (taken at the last tile, before a hold's last
/// points), in place of the board's running count.
void logFinishedRun(bool completed, std::optional<int> score = std::nullopt);

}  // namespace quartet
