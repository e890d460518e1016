// The menu: start-up to the first frame of the home list with every demo song (in process, and the
// whole program drawing headless), and a rebuild of a 500-row song list.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"
#include "engine/storage/Resources.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Jsondata.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/MenuScene.h"

extern char** environ;

namespace {

using namespace quartet;

constexpr int LIST_ROWS = 500;

// The menu over the built-in content, or over a catalogue given as text.
void registerMenu(engine::Engine& engine, std::string catalogue) {
    engine.log().setSink({});  // the menu switches the log on when it starts
    engine.setResources(engine::Resources(QUARTET_CONTENT_DIR));
    MenuScene::Settings settings;
    settings.persistent.apiData = std::make_shared<APIData>();
    settings.catalogue = catalogue.empty() ? engine.resources().text("catalogue").value() : std::move(catalogue);
    MenuScene::registerIn(engine.scenes(), settings);
    BoardScene::registerIn(engine.scenes());
}

void BM_StartUpToHomeList(benchmark::State& state) {
    std::size_t rows = 0;
    for (auto _ : state) {
        engine::Engine engine;
        registerMenu(engine, {});
        headless::HeadlessDriver driver(engine);
        driver.loadScene(MenuScene::NAME);
        driver.step();  // the first frame builds the list
        rows =
            static_cast<std::size_t>(GFWUIManager::instance->listingContentTrans->getComponent<engine::VerticalLayoutGroup>()->dataCount());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The whole program: process start, settings, services, catalogue, icons and audio, the offscreen
// window and the first frame drawn, then exit.
void BM_ProgramStartToHomeListDrawn(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("quartet-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    std::vector<std::string> words{QUARTET_PROGRAM, "--data-dir", data.string(), "play", "--headless", "--frames", "1"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    std::filesystem::remove_all(data);
}

// 500 rows: the demo songs' records repeated under their own identifiers, so every row has a real
// chart, icon and clip.
std::string bigCatalogue() {
    const auto demo = Jsondata::Parse(engine::Resources(QUARTET_CONTENT_DIR).text("catalogue").value()).value();
    Jsondata big = demo;
    big.data.clear();
    for (int i = 0; i < LIST_ROWS; ++i) big.data.push_back(demo.data[static_cast<std::size_t>(i) % demo.data.size()]);
    return big.Write();
}

void BM_ListRebuild500Rows(benchmark::State& state) {
    engine::Engine engine;
    registerMenu(engine, bigCatalogue());
    headless::HeadlessDriver driver(engine);
    driver.loadScene(MenuScene::NAME);
    driver.step();
    GFWUIManager& ui = *GFWUIManager::instance;
    double buildSeconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        ui.OnEditorDataLoaded();
        buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        driver.step();  // the old rows go at the end of this frame
    }
    state.counters["rows"] = static_cast<double>(ui.listingData.size());
    state.counters["build_ms"] = benchmark::Counter(buildSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

// The menu's own frame (no drawing) with a 500-row list standing still.
void BM_MenuFrame500Rows(benchmark::State& state) {
    engine::Engine engine;
    registerMenu(engine, bigCatalogue());
    headless::HeadlessDriver driver(engine);
    driver.loadScene(MenuScene::NAME);
    driver.runFor(1.1);  // past the splash
    for (auto _ : state) engine.runFrame(1.0 / 60);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}

// The home list drawn at 1080×1920 offscreen with the demo songs: each frame drawn, shown and waited for.
void BM_DrawnHomeListFrame(benchmark::State& state) {
    engine::Engine engine;
    auto window = sdl::Window::open(engine.screen(), {.width = 1080, .height = 1920, .vsync = false, .offscreen = true});
    if (!window) {
        state.SkipWithError(("no offscreen video driver: " + window.error().message).c_str());
        return;
    }
    registerMenu(engine, {});
    sdl::Renderer renderer(engine, **window);
    headless::HeadlessDriver driver(engine);
    driver.loadScene(MenuScene::NAME);
    driver.runFor(1.1);  // past the splash; every picture painted once
    for (auto _ : state) {
        engine.runFrame(1.0 / 60);
        renderer.present();
        renderer.finish();
    }
}

}  // namespace

BENCHMARK(BM_MenuFrame500Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnHomeListFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToHomeList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramStartToHomeListDrawn)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ListRebuild500Rows)->Unit(benchmark::kMillisecond);
