// A song list of 10,000 songs: the menu's frame with the list standing still and while it
// scrolls (the frame alone, and drawn at 1080×1920 offscreen), the list's build, and the peak
// memory of the whole online menu in its window over 10,000 songs with 10,000 icons.
//
// The frame and build benchmarks list the demo songs' records again and again (each row a real
// chart, icon and clip). The memory benchmark starts this program again as a child, which serves
// nothing itself: it loads the menu in online mode against a song database served by this
// process on loopback (10,000 songs, each with an icon address of its own), waits until the list
// and its icons are in, then pages through the whole list drawing every frame, and reports its
// own peak resident memory.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "bench/BenchSongDatabase.h"
#include "bench/LongListChild.h"
#include "engine/core/Engine.h"
#include "engine/storage/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Jsondata.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/MenuScene.h"

extern char** environ;

namespace {

using namespace quartet;
using Clock = std::chrono::steady_clock;

constexpr int SONGS = 10000;
constexpr const char* SECRET = "benchSecret0123456789";

// ---- in process: the demo songs' records, listed 10,000 times ----

std::string longCatalogue() {
    const auto demo = Jsondata::Parse(engine::Resources(QUARTET_CONTENT_DIR).text("catalogue").value()).value();
    Jsondata big = demo;
    big.data.clear();
    for (int i = 0; i < SONGS; ++i) big.data.push_back(demo.data[static_cast<std::size_t>(i) % demo.data.size()]);
    return big.Write();
}

const std::string& catalogueText() {
    static const std::string text = longCatalogue();
    return text;
}

void registerMenu(engine::Engine& engine) {
    engine.log().setSink({});
    engine.setResources(engine::Resources(QUARTET_CONTENT_DIR));
    MenuScene::Settings settings;
    settings.persistent.apiData = std::make_shared<APIData>();
    settings.catalogue = catalogueText();
    MenuScene::registerIn(engine.scenes(), settings);
    BoardScene::registerIn(engine.scenes());
}

engine::ScrollRect& songList() {
    return *GFWUIManager::instance->listingContentTrans->transform().parent()->gameObject().getComponent<engine::ScrollRect>();
}

// One wheel notch a frame over the middle of the list, down to its end and back up again.
class Scroller {
public:
    explicit Scroller(headless::HeadlessDriver& driver) : driver_(driver) {}
    void turn() {
        const engine::ScrollRect& list = songList();
        if (list.normalizedPosition() >= 1) notches_ = 1;
        if (list.normalizedPosition() <= 0) notches_ = -1;
        const engine::Screen& screen = driver_.engine().screen();
        driver_.scroll({static_cast<float>(screen.width()) / 2, static_cast<float>(screen.height()) / 2}, notches_);
    }

private:
    headless::HeadlessDriver& driver_;
    float notches_ = -1;
};

void BM_LongListBuild(benchmark::State& state) {
    engine::Engine engine;
    registerMenu(engine);
    headless::HeadlessDriver driver(engine);
    driver.loadScene(MenuScene::NAME);
    driver.step();
    GFWUIManager& ui = *GFWUIManager::instance;
    for (auto _ : state) {
        ui.OnEditorDataLoaded();
        driver.step();  // what the build left to the end of the frame goes too
    }
    state.counters["songs"] = static_cast<double>(ui.listingData.size());
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}

// Arg 0: the list stands still; 1: it scrolls a wheel notch every frame.
void BM_LongListMenuFrame(benchmark::State& state) {
    const bool scrolling = state.range(0) != 0;
    engine::Engine engine;
    registerMenu(engine);
    headless::HeadlessDriver driver(engine);
    driver.loadScene(MenuScene::NAME);
    driver.runFor(1.1);  // past the splash
    Scroller scroller(driver);
    for (auto _ : state) {
        if (scrolling) scroller.turn();
        engine.runFrame(1.0 / 60);
    }
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}

// The same frames drawn at 1080×1920 offscreen, each drawn, shown and waited for.
void BM_LongListDrawnMenuFrame(benchmark::State& state) {
    const bool scrolling = state.range(0) != 0;
    engine::Engine engine;
    auto window = sdl::Window::open(engine.screen(), {.width = 1080, .height = 1920, .vsync = false, .offscreen = true});
    if (!window) {
        state.SkipWithError(("no offscreen video driver: " + window.error().message).c_str());
        return;
    }
    registerMenu(engine);
    sdl::Renderer renderer(engine, **window);
    headless::HeadlessDriver driver(engine);
    driver.loadScene(MenuScene::NAME);
    driver.runFor(1.1);
    Scroller scroller(driver);
    for (auto _ : state) {
        if (scrolling) scroller.turn();
        engine.runFrame(1.0 / 60);
        renderer.present();
        renderer.finish();
    }
}

// ---- the peak memory of the online menu over 10,000 songs ----

void BM_LongListPeakMemory(benchmark::State& state) {
    bench::BenchSongDatabase database(SONGS);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quartet-long-list-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // This very program, whichever build it is.
        std::vector<std::string> words{std::filesystem::read_symlink("/proc/self/exe").string(), LongListChild::FLAG, database.url(),
                                       SECRET, folder.string()};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the child");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child failed");
            break;
        }
        state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_LongListMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongListDrawnMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongListBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongListPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);
