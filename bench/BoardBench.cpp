// The board's logic per frame with a full board and two fingers down, and a whole headless run.
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/board/Home.h"
#include "game/board/SingleTileGenerator.h"
#include "game/scenes/BoardScene.h"
#include "game/sim/AutoPlayer.h"
#include "game/sim/BoardSim.h"

namespace {

using namespace quartet;

constexpr int EXTRA_TILES = 40;

void BM_BoardFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.log().setSink({});  // the board switches the log on when it starts
    BoardScene::registerIn(engine.scenes());
    headless::HeadlessDriver driver(engine);
    driver.loadScene(BoardScene::NAME);
    driver.run(BoardScene::STANDALONE_TILES);
    AutoPlayer player(driver, 0);
    player.releaseStartTile();
    driver.run(2);
    SingleTileGenerator& g = *SingleTileGenerator::instance;
    g.moveSpeed = 0;  // a steady board: every frame does the same work
    for (int i = 0; i < EXTRA_TILES; ++i) g.SingleTile({BoardScene::LANE_X[i % 4], 3.0f * static_cast<float>(i), 1});
    engine::Camera& camera = *engine::Camera::main();
    driver.touchDown(1, camera.worldToScreenPoint({-2.0f, 0.5f, 0}).xy());
    driver.touchDown(2, camera.worldToScreenPoint({1.0f, 2.0f, 0}).xy());
    driver.step();
    for (auto _ : state) engine.runFrame(1.0 / 60);
    state.counters["tiles"] = static_cast<double>(g.tileCount);
}

void BM_SimAutoplayRun(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine.log().setSink({});  // the board switches the log on when it starts
        SimOptions options;
        options.autoplay = true;
        const SimReport report = BoardSim::run(options);
        frames += report.frames;
        benchmark::DoNotOptimize(report.point);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimAutoplayRun)->Unit(benchmark::kMillisecond);
