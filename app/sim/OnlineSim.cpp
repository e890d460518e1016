#include "app/sim/OnlineSim.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/menu/GFWDataManager.h"

namespace quartet {

namespace {

using Clock = std::chrono::steady_clock;

// Learns when the data manager has raised onDataLoaded, and when it last showed an icon.
struct ListWatch : engine::Trackable {
    bool loaded = false;
    std::optional<Clock::time_point> lastIcon;
};

float secondsBetween(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<float>(to - from).count(); }

// The default clip stood in for the song's music, which could not be fetched.
std::optional<std::string> withoutItsMusic(const GFWDataManager& data, int song) {
    const auto index = static_cast<std::size_t>(song);
    if (index >= data.songClip.size() || !data.songClip[index] || data.songClip[index] != data.defaultClip) return std::nullopt;
    return "the music of " + data.songName[index] + " could not be fetched: the run was played with the default clip in its place";
}

}  // namespace

engine::Result<OnlineSimRun> OnlineSim::run(headless::HeadlessDriver& driver, const GameSimOptions& options,
                                            Clock::time_point programStart) {
    GFWDataManager* data = GFWDataManager::instance;
    if (!data) return engine::Error{"no song is listed: the menu has no data manager"};
    ListWatch watch;
    data->onDataLoaded.add(&watch, [&watch] { watch.loaded = true; });
    data->onSongIconLoaded.add(&watch, [&watch](int) { watch.lastIcon = Clock::now(); });
    // The download ends in a list or a failure, the icons each in a picture or the default; the
    // client's time-outs bound the waits.
    while (!watch.loaded && data->failure.empty())
        if (!driver.stepInWallTime()) return engine::Error{"no song is listed: the game quit while the songs were loading"};
    const Clock::time_point listed = Clock::now();
    if (!data->failure.empty()) return engine::Error{"no song is listed: " + data->failure};
    if (data->songName.empty()) return engine::Error{"no song is listed: the song catalogue has no song in the language in use"};
    // A quit meanwhile is the play's to report: the list was there.
    while (data->IconsWaiting() > 0 && driver.stepInWallTime()) {}
    OnlineSimRun run;
    run.report.listedAfterSeconds = secondsBetween(programStart, listed);
    // Kept icons may be in place before the list is built; none shows before it.
    run.report.iconsAfterSeconds = secondsBetween(programStart, std::max(listed, watch.lastIcon.value_or(listed)));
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
