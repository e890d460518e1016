// The board's logic per frame with a full board and two fingers down (and with up to 1,000 live tiles), a whole headless run, and
// laying out many gems or one very long tile (beyond what a chart may ask, to show how it grows).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/sim/AutoPlayer.h"
#include "app/sim/BoardSim.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/board/Gems.h"
#include "game/board/Home.h"
#include "game/board/SingleTileGenerator.h"
#include "game/scenes/BoardScene.h"

namespace {

using namespace quartet;

constexpr int EXTRA_TILES = 40;

// The started standalone board standing still, with extra tiles placed up the lanes and two
// fingers resting on it; each measured frame does the same work.
void runSteadyBoard(benchmark::State& state, int extraTiles) {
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
    for (int i = 0; i < extraTiles; ++i) g.SingleTile({BoardScene::LANE_X[i % 4], 3.0f * static_cast<float>(i), 1});
    engine::Camera& camera = *engine::Camera::main();
    driver.touchDown(1, camera.worldToScreenPoint({-2.0f, 0.5f, 0}).xy());
    driver.touchDown(2, camera.worldToScreenPoint({1.0f, 2.0f, 0}).xy());
    driver.step();
    for (auto _ : state) engine.runFrame(1.0 / 60);
    state.counters["tiles"] = static_cast<double>(g.tileCount);
}

void BM_BoardFrame(benchmark::State& state) { runSteadyBoard(state, EXTRA_TILES); }

// The same frame with more live tiles (the argument: tiles on the board in all); the time should
// grow no faster than the count.
void BM_BoardFrameLiveTiles(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    runSteadyBoard(state, tiles - BoardScene::STANDALONE_TILES);
    state.SetComplexityN(tiles);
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

// The standalone board, its first tiles placed; laying out more is the measured work.
struct LaidOutBoard {
    engine::Engine engine;
    headless::HeadlessDriver driver{engine};
    LaidOutBoard() {
        engine.log().setSink({});
        BoardScene::registerIn(engine.scenes());
        driver.loadScene(BoardScene::NAME);
        driver.step();
    }
};

// Time per gem stays flat as the count grows when handing out a pooled gem does not walk the others.
void BM_GemLayout(benchmark::State& state) {
    const auto gems = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<LaidOutBoard>();
        state.ResumeTiming();
        Gems::instance->Create(gems, static_cast<float>(gems));
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(gems);
}

void BM_LongTile(benchmark::State& state) {
    const auto pieces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<LaidOutBoard>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(SingleTileGenerator::instance->MultiTile({BoardScene::LANE_X[0], 10, 1}, pieces));
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(pieces);
}

}  // namespace

BENCHMARK(BM_GemLayout)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongTile)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrameLiveTiles)->Arg(65)->Arg(250)->Arg(1000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimAutoplayRun)->Unit(benchmark::kMillisecond);
