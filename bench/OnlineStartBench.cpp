// The online start: the menu in online mode against a loopback song database of 200 songs, from
// loading the menu to the first frame of the home list with all 200 rows, frames paced at 60 per
// second as the desktop loop paces them. Cold: nothing held before. It reports the start's
// seconds, the longest frame while the songs load and, as the baseline of the same run, the
// longest frame of the menu at rest afterwards.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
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

std::string demoFile(const std::string& folder, int song, const char* extension) {
    const auto path = std::filesystem::path(QUARTET_CONTENT_DIR) / folder / (std::to_string(1001 + song % DEMO_SONGS) + extension);
    auto text = engine::readTextFile(path);
    return text ? *text : std::string();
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
            res.set_content(icons_[static_cast<std::size_t>(std::stoi(req.matches[1])) % icons_.size()], "image/png");
        });
        server_.Get("/.json", [this](const httplib::Request&, httplib::Response& res) { res.set_content(catalogue_, "application/json"); });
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

bool homeListShown(std::size_t rows) {
    const GFWUIManager* ui = GFWUIManager::instance;
    const bool overlay = Loading::instance && Loading::instance->loadingPanel && Loading::instance->loadingPanel->activeInHierarchy();
    return ui && ui->HomePanel && ui->HomePanel->activeInHierarchy() && !overlay &&
           ui->listingContentTrans->transform().childCount() == rows;
}

void BM_OnlineStartColdToHomeList(benchmark::State& state) {
    SongDatabase database;
    double longestLoading = 0, longestQuiet = 0, seconds = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine.log().setSink({});
        engine.setResources(engine::Resources(QUARTET_CONTENT_DIR));
        MenuScene::Settings settings;
        settings.persistent.apiData = std::make_shared<APIData>();
        settings.persistent.production = false;
        settings.persistent.databaseUrl = database.url();
        settings.persistent.databaseSecret = SECRET;
        settings.catalogue = engine.resources().text("catalogue").value();
        MenuScene::registerIn(engine.scenes(), settings);
        BoardScene::registerIn(engine.scenes());
        const auto start = Clock::now();
        engine.scenes().loadScene(MenuScene::NAME);
        engine.settle();
        while (!homeListShown(SONGS)) longestLoading = std::max(longestLoading, pacedFrame(engine));
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (int i = 0; i < QUIET_FRAMES; ++i) longestQuiet = std::max(longestQuiet, pacedFrame(engine));
    }
    state.counters["start_s"] = seconds;
    state.counters["longest_loading_frame_ms"] = longestLoading * 1000;
    state.counters["longest_quiet_frame_ms"] = longestQuiet * 1000;
}

}  // namespace

BENCHMARK(BM_OnlineStartColdToHomeList)->Unit(benchmark::kMillisecond)->Iterations(1);
