// The online start: the menu in online mode against a loopback song database of 200 songs, from
// loading the menu to the first frame of the home list with all 200 rows, frames paced at 60 per
// second as the desktop loop paces them; the splash holds the home list back for a fixed time,
// so the moment every row is built is reported beside it. Cold: nothing held before; warm: everything held and
// answered "not modified"; offline: everything held and no server. Each reports the start's
// seconds, the longest frame while the songs load and, as the baseline of the same run, the
// longest frame of the menu at rest afterwards.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/LEServerData.h"
#include "game/menu/Loading.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/MenuScene.h"

namespace {

using namespace quartet;
using Clock = std::chrono::steady_clock;

constexpr int SONGS = 200;
constexpr int DEMO_SONGS = 6;
constexpr double FRAME_SECONDS = 1.0 / 60;
constexpr int QUIET_FRAMES = 60;
constexpr const char* SECRET = "benchSecret0123456789";
constexpr const char* TAG = "\"v1\"";  // every document's entity tag: nothing changes between starts

std::string demoFile(const std::string& folder, int song, const char* extension) {
    const auto path = std::filesystem::path(QUARTET_CONTENT_DIR) / folder / (std::to_string(1001 + song % DEMO_SONGS) + extension);
    auto text = engine::readTextFile(path);
    return text ? *text : std::string();
}

// A document with its tag, or "not modified" for a request that holds the tag already.
void answer(const httplib::Request& req, httplib::Response& res, const std::string& body, const char* type) {
    res.set_header("ETag", TAG);
    if (req.get_header_value("If-None-Match") == TAG) res.status = 304;
    else res.set_content(body, type);
}

// A song database of SONGS English songs, each with a demo icon and chart, on a free loopback port.
class SongDatabase {
public:
    SongDatabase() {
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(100000);
        for (int i = 0; i < DEMO_SONGS; ++i) icons_.push_back(demoFile("Icon", i, ".png"));
        port_ = server_.bind_to_any_port("127.0.0.1");
        LEServerData catalogue;
        for (int i = 0; i < SONGS; ++i) {
            const std::string uid = std::to_string(100000 + i);
            catalogue.EngGameData.push_back({url() + "/media/icons/" + std::to_string(i) + ".png",
                                             "Song " + uid,
                                             url() + "/media/" + uid + ".ogg",
                                             "Artist " + uid,
                                             {"editor", demoFile("Chart", i, ".json")},
                                             uid});
        }
        catalogue_ = engine::writeJson(catalogue);
        server_.Get(R"(/media/icons/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            answer(req, res, icons_[static_cast<std::size_t>(std::stoi(req.matches[1])) % icons_.size()], "image/png");
        });
        server_.Get("/.json",
                    [this](const httplib::Request& req, httplib::Response& res) { answer(req, res, catalogue_, "application/json"); });
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~SongDatabase() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::vector<std::string> icons_;
    std::string catalogue_;
    int port_ = 0;
    std::thread thread_;
};

// One frame at the desktop loop's pace; its own time, in seconds, without the wait for the next.
double pacedFrame(engine::Engine& engine) {
    const auto start = Clock::now();
    engine.runFrame(FRAME_SECONDS);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_until(start + std::chrono::duration<double>(FRAME_SECONDS));
    return took;
}

// Every row built and the overlay down, whether the splash has gone yet or not.
bool songsListed(std::size_t rows) {
    const GFWUIManager* ui = GFWUIManager::instance;
    const bool overlay = Loading::instance && Loading::instance->loadingPanel && Loading::instance->loadingPanel->activeInHierarchy();
    const auto* list = ui ? ui->listingContentTrans->getComponent<engine::VerticalLayoutGroup>() : nullptr;
    return list && !overlay && static_cast<std::size_t>(list->dataCount()) == rows;
}

bool homeListShown(std::size_t rows) {
    const GFWUIManager* ui = GFWUIManager::instance;
    return songsListed(rows) && ui->HomePanel && ui->HomePanel->activeInHierarchy();
}

// The kept catalogue and the media cache of a bench run, emptied at its start and its end.
struct CacheFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("quartet-online-bench-" + std::to_string(::getpid()));
    CacheFolder() { std::filesystem::remove_all(path); }
    ~CacheFolder() { std::filesystem::remove_all(path); }
};

struct StartFigures {
    double seconds = 0, listedSeconds = 0, longestLoading = 0, longestQuiet = 0;
};

// One start of the menu against the address, over the folder's caches, to the first frame of the home list.
StartFigures startToHomeList(const std::string& databaseUrl, const std::filesystem::path& folder) {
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
    while (!homeListShown(SONGS)) {
        figures.longestLoading = std::max(figures.longestLoading, pacedFrame(engine));
        if (!figures.listedSeconds && songsListed(SONGS))
            figures.listedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int i = 0; i < QUIET_FRAMES; ++i) figures.longestQuiet = std::max(figures.longestQuiet, pacedFrame(engine));
    return figures;
}

void report(benchmark::State& state, const StartFigures& figures) {
    state.counters["start_s"] = figures.seconds;
    state.counters["songs_listed_s"] = figures.listedSeconds;
    state.counters["longest_loading_frame_ms"] = figures.longestLoading * 1000;
    state.counters["longest_quiet_frame_ms"] = figures.longestQuiet * 1000;
}

void BM_OnlineStartColdToHomeList(benchmark::State& state) {
    SongDatabase database;
    StartFigures figures;
    for (auto _ : state) {
        CacheFolder empty;
        figures = startToHomeList(database.url(), empty.path);
    }
    report(state, figures);
}

void BM_OnlineStartWarmToHomeList(benchmark::State& state) {
    SongDatabase database;
    CacheFolder held;
    startToHomeList(database.url(), held.path);
    StartFigures figures;
    for (auto _ : state) figures = startToHomeList(database.url(), held.path);
    report(state, figures);
}

void BM_OfflineStartFromTheKeptCatalogueToHomeList(benchmark::State& state) {
    CacheFolder held;
    std::optional<SongDatabase> database(std::in_place);
    const std::string url = database->url();
    startToHomeList(url, held.path);
    database.reset();
    StartFigures figures;
    for (auto _ : state) figures = startToHomeList(url, held.path);
    report(state, figures);
}

}  // namespace

BENCHMARK(BM_OnlineStartColdToHomeList)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OnlineStartWarmToHomeList)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfflineStartFromTheKeptCatalogueToHomeList)->Unit(benchmark::kMillisecond)->Iterations(1);
