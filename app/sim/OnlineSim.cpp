#include "app/sim/OnlineSim.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/menu/GFWDataManager.h"

namespace quartet {

namespace {

// Frames run far faster than the network answers: each frame that waits for it gives the
// network thread a moment.
constexpr auto NETWORK_PAUSE = std::chrono::milliseconds(1);

// Learns when the data manager has raised onDataLoaded.
struct ListWatch : engine::Trackable {
    bool loaded = false;
};

}  // namespace

engine::Result<OnlineSimReport> OnlineSim::run(headless::HeadlessDriver& driver, const GameSimOptions& options) {
    GFWDataManager* data = GFWDataManager::instance;
    if (!data) return engine::Error{"no song is listed: the menu has no data manager"};
    ListWatch watch;
    data->onDataLoaded.add(&watch, [&watch] { watch.loaded = true; });
    // The download ends in a list or a failure; the client's time-outs bound the wait.
    while (!watch.loaded && data->failure.empty()) {
        if (!driver.step()) return engine::Error{"no song is listed: the game quit while the songs were loading"};
        std::this_thread::sleep_for(NETWORK_PAUSE);
    }
    if (!data->failure.empty()) return engine::Error{"no song is listed: " + data->failure};
    if (data->songName.empty()) return engine::Error{"no song is listed: the song catalogue has no song in the language in use"};
    OnlineSimReport report;
    static_cast<GameSimReport&>(report) = GameSim::run(driver, options);
    report.songs = static_cast<int>(data->songName.size());
    report.catalogue = data->catalogueOrigin;
    return report;
}

}  // namespace quartet
