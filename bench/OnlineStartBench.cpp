// The online start: the menu in online mode against a loopback song database, frames paced at
// 60 per second as the desktop loop paces them, from loading the menu to the list built with
// every song ("listed_s", the goal), to the last icon shown ("icons_s") and to the first frame
// of the home list ("home_s": the splash holds the list back a fixed time). Cold: nothing held
// before; warm: everything held and answered "not modified"; offline: everything held and no
// server. 200 songs each way, and 10,000 warm. Each also reports the frame that built the list,
// the longest frame while the icons come and, as the baseline of the same run, the longest frame
// of the menu at rest afterwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>
#include <vector>

#include "bench/BenchSongDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/storage/Resources.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Loading.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/MenuScene.h"

namespace {

using namespace quartet;
using Clock = std::chrono::steady_clock;

constexpr double FRAME_SECONDS = 1.0 / 60;
constexpr int QUIET_FRAMES = 60;
constexpr double PATIENCE_SECONDS = 900;  // a start that has not ended by then is a failure
constexpr const char* SECRET = "benchSecret0123456789";

// One frame at the desktop loop's pace; its own time, in seconds, without the wait for the next.
double pacedFrame(engine::Engine& engine) {
    const auto start = Clock::now();
    engine.runFrame(FRAME_SECONDS);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_until(start + std::chrono::duration<double>(FRAME_SECONDS));
    return took;
}

// Learns when the catalogue has been read (the list is built in the same call) and when an icon was last shown.
struct StartWatch : engine::Trackable {
    bool loaded = false;
    std::optional<Clock::time_point> lastIcon;
};

bool overlayShown() { return Loading::instance && Loading::instance->loadingPanel && Loading::instance->loadingPanel->activeInHierarchy(); }

bool homeShown() {
    const GFWUIManager* ui = GFWUIManager::instance;
    return ui && ui->HomePanel && ui->HomePanel->activeInHierarchy();
}

// The kept catalogue and the media cache of a bench run, emptied at its start and its end.
struct CacheFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("quartet-online-bench-" + std::to_string(::getpid()));
    CacheFolder() { std::filesystem::remove_all(path); }
    ~CacheFolder() { std::filesystem::remove_all(path); }
};

struct StartFigures {
    double listed = 0, icons = 0, home = 0, listFrame = 0, longestIconFrame = 0, longestQuiet = 0;
    bool ended = false;
};

double secondsSince(Clock::time_point start, Clock::time_point now = Clock::now()) {
    return std::chrono::duration<double>(now - start).count();
}

// One start of the menu against the address, over the folder's caches, until the list is built,
// its icons are in and the home list shows; then the menu at rest.
StartFigures startToIcons(const std::string& databaseUrl, const std::filesystem::path& folder) {
    StartFigures figures;
    engine::Engine engine;
    engine.log().setSink({});
    engine.setResources(engine::Resources(QUARTET_CONTENT_DIR));
    MenuScene::Settings settings;
    settings.persistent.apiData = std::make_shared<APIData>();
    settings.persistent.production = false;
    settings.persistent.databaseUrl = databaseUrl;
    settings.persistent.databaseSecret = SECRET;
    settings.catalogue = engine.resources().text("catalogue").value();
    settings.keptCatalogue.folder = folder / "catalogue";
    settings.mediaCache.folder = folder / "cache";
    MenuScene::registerIn(engine.scenes(), settings);
    BoardScene::registerIn(engine.scenes());
    const auto start = Clock::now();
    engine.scenes().loadScene(MenuScene::NAME);
    engine.settle();
    StartWatch watch;
    GFWDataManager& data = *GFWDataManager::instance;
    data.onDataLoaded.add(&watch, [&watch] { watch.loaded = true; });
    data.onSongIconLoaded.add(&watch, [&watch](int) { watch.lastIcon = Clock::now(); });
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PATIENCE_SECONDS));
    bool listed = false, iconsIn = false, homeIn = false;
    while (!iconsIn || !homeIn) {
        if (Clock::now() > deadline) return figures;
        const double frame = pacedFrame(engine);
        if (!listed && watch.loaded && !overlayShown()) {
            listed = true;
            figures.listed = secondsSince(start);
            figures.listFrame = frame;
        } else if (listed && !iconsIn) {
            figures.longestIconFrame = std::max(figures.longestIconFrame, frame);
        }
        if (!listed) continue;
        if (!iconsIn && data.IconsWaiting() == 0) {
            iconsIn = true;
            figures.icons = std::max(figures.listed, watch.lastIcon ? secondsSince(start, *watch.lastIcon) : 0.0);
        }
        if (!homeIn && homeShown()) {
            homeIn = true;
            figures.home = secondsSince(start);
        }
    }
    for (int i = 0; i < QUIET_FRAMES; ++i) figures.longestQuiet = std::max(figures.longestQuiet, pacedFrame(engine));
    figures.ended = true;
    return figures;
}

void report(benchmark::State& state, const StartFigures& figures) {
    if (!figures.ended) state.SkipWithError("the start did not end in time");
    state.counters["listed_s"] = figures.listed;
    state.counters["icons_s"] = figures.icons;
    state.counters["home_s"] = figures.home;
    state.counters["list_frame_ms"] = figures.listFrame * 1000;
    state.counters["longest_icon_frame_ms"] = figures.longestIconFrame * 1000;
    state.counters["longest_quiet_frame_ms"] = figures.longestQuiet * 1000;
}

int songsOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_OnlineStartCold(benchmark::State& state) {
    bench::BenchSongDatabase database(songsOf(state));
    StartFigures figures;
    for (auto _ : state) {
        CacheFolder empty;
        figures = startToIcons(database.url(), empty.path);
    }
    report(state, figures);
}

void BM_OnlineStartWarm(benchmark::State& state) {
    bench::BenchSongDatabase database(songsOf(state));
    CacheFolder held;
    startToIcons(database.url(), held.path);
    StartFigures figures;
    for (auto _ : state) figures = startToIcons(database.url(), held.path);
    report(state, figures);
}

void BM_OfflineStartFromTheKeptCatalogue(benchmark::State& state) {
    CacheFolder held;
    std::optional<bench::BenchSongDatabase> database(std::in_place, songsOf(state));
    const std::string url = database->url();
    startToIcons(url, held.path);
    database.reset();
    StartFigures figures;
    for (auto _ : state) figures = startToIcons(url, held.path);
    report(state, figures);
}

}  // namespace

// The argument is the number of songs.
BENCHMARK(BM_OnlineStartCold)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OnlineStartWarm)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfflineStartFromTheKeptCatalogue)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
