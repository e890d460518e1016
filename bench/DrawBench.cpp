// A drawn frame of a full board at 1080×1920 on SDL's offscreen video driver: the standalone
// board's 25 tiles, every lane on screen filled with more, a long tile, every effect in view
// playing and the heads-up display up. Each frame is drawn, shown and waited for, so the figure is the whole
// cost of a frame on the screen. Where the offscreen driver is missing, the benchmark says so.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/sim/AutoPlayer.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/SingleTileGenerator.h"
#include "game/scenes/BoardScene.h"

namespace {

using namespace quartet;

constexpr int ROWS_OF_EXTRA_TILES = 3;
constexpr float FIRST_ROW = -1.0f;  // above the miss line, so the still board never fails
constexpr float ROW_STEP = 2.6f;
constexpr int LONG_TILE_PIECES = 3;
constexpr int BASELINE_FRAMES = 60;
const sdl::WindowOptions FULL_HD{.width = 1080, .height = 1920, .vsync = false, .offscreen = true};

using Clock = std::chrono::steady_clock;

// Seconds a frame takes to be drawn, shown and finished.
double secondsPerFrame(sdl::Renderer& renderer, int frames) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        renderer.draw();
        renderer.present();
        renderer.finish();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

// The unit: a frame whose only camera clears the board and draws nothing, one plain fill of it.
double plainFillSeconds() {
    engine::Engine engine;
    auto window = sdl::Window::open(engine.screen(), FULL_HD);
    if (!window) return 0;
    sdl::Renderer renderer(engine, **window);
    engine.createObject("Camera").addComponent<engine::Camera>();
    secondsPerFrame(renderer, BASELINE_FRAMES / 4);
    return secondsPerFrame(renderer, BASELINE_FRAMES);
}

void BM_DrawnBoardFrame(benchmark::State& state) {
    const double fill = plainFillSeconds();
    engine::Engine engine;
    engine.log().setSink({});  // the board switches the log on when it starts
    auto window = sdl::Window::open(engine.screen(), FULL_HD);
    if (!window) {
        state.SkipWithError(("no offscreen video driver: " + window.error().message).c_str());
        return;
    }
    BoardScene::registerIn(engine.scenes());
    sdl::Renderer renderer(engine, **window);
    headless::HeadlessDriver driver(engine);
    driver.loadScene(BoardScene::NAME);
    driver.run(BoardScene::STANDALONE_TILES);
    AutoPlayer player(driver, 0);
    player.releaseStartTile();
    driver.run(2);

    SingleTileGenerator& g = *SingleTileGenerator::instance;
    g.moveSpeed = 0;  // a still board: every frame draws the same
    const float base = g.cameraHolder->transform().position().y;
    for (int row = 0; row < ROWS_OF_EXTRA_TILES; ++row)
        for (int lane = 0; lane < 3; ++lane)
            g.SingleTile({BoardScene::LANE_X[lane], base + FIRST_ROW + ROW_STEP * static_cast<float>(row), 1});
    g.MultiTile({BoardScene::LANE_X[3], base + FIRST_ROW, 1}, LONG_TILE_PIECES);
    // The effects of the tiles in view and of the board itself, as in a busy moment of a run.
    const engine::Camera& camera = *engine::Camera::main();
    for (engine::ParticleSystem* effect : engine.particleSystems().all()) {
        const engine::Vec3 at = effect->transform().position();
        if (effect->gameObject().activeInHierarchy() && camera.visibleBounds().contains(at.xy())) effect->play();
    }
    driver.run(6);  // the effects spread out

    int particles = 0;
    for (const engine::ParticleSystem* effect : engine.particleSystems().all()) particles += effect->particleCount();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        renderer.draw();
        renderer.present();
        renderer.finish();
    }
    const double frame = std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    state.counters["plain_fills"] = fill > 0 ? frame / fill : 0;
    state.counters["fill_ms"] = fill * 1000;
    state.counters["tiles"] = static_cast<double>(g.tileCount);
    state.counters["particles"] = particles;
    state.counters["textures"] = static_cast<double>(renderer.texturesMade());
}

}  // namespace

BENCHMARK(BM_DrawnBoardFrame)->Unit(benchmark::kMillisecond);
