#pragma once
// Plays the first song of the online list through the whole game headless: waits for the song
// database's catalogue and the list, then for the icons behind it, then plays as GameSim does.
// While it waits for the network, frames keep the wall clock's pace (each still of the fixed
// frame time), so the game waits what a player waits and the report's seconds are wall time.
// The engine behind `quartet sim --online`. With no song listed, the run ends with the reason; a
// run played with the default clip because the song's music could not be fetched is not the run
// asked for.
#include <chrono>
#include <optional>
#include <string>
#include <tuple>

#include "app/sim/GameSim.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Result.h"

namespace quartet {

/// The game's report, with the rows listed, where the catalogue came from, and when the list and its icons came.
struct OnlineSimReport : GameSimReport {
    int songs = 0;
    std::string catalogue;         // "network", "notModified" or "kept"
    float listedAfterSeconds = 0;  // wall time from the program's start to the list built
    float iconsAfterSeconds = 0;   // wall time from the program's start to the last icon shown (the list's, when none was)

    static constexpr auto jsonFields() {
        return std::tuple_cat(
            GameSimReport::jsonFields(),
            std::tuple{engine::field("songs", &OnlineSimReport::songs), engine::field("catalogue", &OnlineSimReport::catalogue),
                       engine::field("listedAfterSeconds", &OnlineSimReport::listedAfterSeconds),
                       engine::field("iconsAfterSeconds", &OnlineSimReport::iconsAfterSeconds)});
    }
};

/// An online run: what it came to, and why the run asked for never started, never ended or lacked its music.
struct OnlineSimRun {
    OnlineSimReport report;
    std::optional<std::string> unplayed;  // none when the song was played with its music to its result
};

class OnlineSim {
public:
    /// Plays the menu scene the driver has loaded, timing the list and its icons from programStart; an error says why no song is listed.
    static engine::Result<OnlineSimRun> run(headless::HeadlessDriver& driver, const GameSimOptions& options,
                                            std::chrono::steady_clock::time_point programStart);
};

}  // namespace quartet
