#pragma once
// Plays the first song of the online list through the whole game headless: waits, in real time,
// for the song database's catalogue and icons, then plays as GameSim does. The engine behind
// `quartet sim --online`. With no song listed, the run ends with the reason; a run played with
// the default clip because the song's music could not be fetched is not the run asked for.
#include <optional>
#include <string>
#include <tuple>

#include "app/sim/GameSim.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Result.h"

namespace quartet {

/// The game's report, with the rows listed and where the catalogue came from.
struct OnlineSimReport : GameSimReport {
    int songs = 0;
    std::string catalogue;  // "network", "notModified" or "kept"

    static constexpr auto jsonFields() {
        return std::tuple_cat(GameSimReport::jsonFields(), std::tuple{engine::field("songs", &OnlineSimReport::songs),
                                                                      engine::field("catalogue", &OnlineSimReport::catalogue)});
    }
};

/// An online run: what it came to, and why the run asked for never started, never ended or lacked its music.
struct OnlineSimRun {
    OnlineSimReport report;
    std::optional<std::string> unplayed;  // none when the song was played with its music to its result
};

class OnlineSim {
public:
    /// Plays the menu scene the driver has loaded; an error says why no song is listed.
    static engine::Result<OnlineSimRun> run(headless::HeadlessDriver& driver, const GameSimOptions& options);
};

}  // namespace quartet
