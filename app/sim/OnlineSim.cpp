#include "app/sim/OnlineSim.h"

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/menu/GFWDataManager.h"

namespace quartet {

namespace {

// Learns when the data manager has raised onDataLoaded.
struct ListWatch : engine::Trackable {
    bool loaded = false;
};

// The default clip stood in for the song's music, which could not be fetched.
std::optional<std::string> withoutItsMusic(const GFWDataManager& data, int song) {
    const auto index = static_cast<std::size_t>(song);
    if (index >= data.songClip.size() || !data.songClip[index] || data.songClip[index] != data.defaultClip) return std::nullopt;
    return "the music of " + data.songName[index] + " could not be fetched: the run was played with the default clip in its place";
}

}  // namespace

engine::Result<OnlineSimRun> OnlineSim::run(headless::HeadlessDriver& driver, const GameSimOptions& options) {
    GFWDataManager* data = GFWDataManager::instance;
    if (!data) return engine::Error{"no song is listed: the menu has no data manager"};
    ListWatch watch;
    data->onDataLoaded.add(&watch, [&watch] { watch.loaded = true; });
    // The download ends in a list or a failure; the client's time-outs bound the wait.
    while (!watch.loaded && data->failure.empty()) {
        if (!driver.step()) return engine::Error{"no song is listed: the game quit while the songs were loading"};
        std::this_thread::sleep_for(GameSim::NETWORK_PAUSE);
    }
    if (!data->failure.empty()) return engine::Error{"no song is listed: " + data->failure};
    if (data->songName.empty()) return engine::Error{"no song is listed: the song catalogue has no song in the language in use"};
    OnlineSimRun run;
    GameSimOptions paced = options;
    paced.paceForNetwork = true;
    GameSimRun played = GameSim::play(driver, paced);
    static_cast<GameSimReport&>(run.report) = played.report;
    run.report.songs = static_cast<int>(data->songName.size());
    run.report.catalogue = data->catalogueOrigin;
    run.unplayed = played.unplayed ? played.unplayed : withoutItsMusic(*data, options.song);
    return run;
}

}  // namespace quartet
