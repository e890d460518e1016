#pragma once
// Plays the first song of the online list through the whole game headless: waits, in real time,
// for the song database's catalogue and icons, then plays as GameSim does. The engine behind
// `quartet sim --online`. With no song listed, the run ends with the reason.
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

class OnlineSim {
public:
    /// Plays the menu scene the driver has loaded; an error says why no song is listed.
    static engine::Result<OnlineSimReport> run(headless::HeadlessDriver& driver, const GameSimOptions& options);
};

}  // namespace quartet
