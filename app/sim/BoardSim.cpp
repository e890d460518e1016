/*
 * Steps the board scene frame by frame until a result panel shows, the time runs out, the driver
 * stops or the tile generator is gone, then copies the generator's values into a report. The
 * outcome is read from the panels being shown, both to stop the loop and to fill the report, so
 * the two tests must agree.
 */
#include "app/sim/BoardSim.h"

#include <sstream>

#include "app/sim/AutoPlayer.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "game/board/Missed.h"
#include "game/board/SingleTileGenerator.h"
#include "game/scenes/BoardScene.h"

namespace quartet {

namespace {

using engine::shown;

SimReport reportOf(const SingleTileGenerator& g, int frames) {
    SimReport r = RunReport::of(g);
    r.completed = shown(g.completePanel);
    r.failed = Missed::instance && shown(Missed::instance->overPanel);
    r.frames = frames;
    return r;
}

}  // namespace

std::optional<std::string> BoardSim::unfinished(const SimReport& report, const SimOptions& options) {
    if (report.completed || report.failed) return std::nullopt;
    return neverEnded(options.seconds);
}

std::string BoardSim::neverEnded(double seconds) {
    return "the run never ended: after " + secondsText(seconds) + " s it had no result (the song neither completed nor failed)";
}

// Default stream formatting drops trailing zeros and keeps six significant digits: 600.0 gives
// "600", 1234567 gives "1.23457e+06".
std::string BoardSim::secondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

SimReport BoardSim::run(const SimOptions& options) {
    engine::Engine& engine = engine::Engine::current();
    engine.random().setSeed(options.seed);
    BoardScene::registerIn(engine.scenes());
    headless::HeadlessDriver driver(engine, options.frameTime);
    driver.loadScene(BoardScene::NAME);

    // A tile limit alone turns playing on: with autoplay false and a limit of 3, three tiles are
    // touched.
    const bool playing = options.autoplay || options.autoplayTiles.has_value();
    AutoPlayer player(driver, options.autoplayTiles);
    player.releaseStartTile();
    const double startTime = engine.time().unscaledTime();
    int frames = 0;
    // Looked up afresh each round, since a frame may remove or replace the generator.
    while (SingleTileGenerator::instance) {
        const SingleTileGenerator& g = *SingleTileGenerator::instance;
        const bool ended = shown(g.completePanel) || (Missed::instance && shown(Missed::instance->overPanel));
        // Tested before stepping, so a limit of 0 seconds reports zero frames.
        if (ended || engine.time().unscaledTime() - startTime >= options.seconds) return reportOf(g, frames);
        if (playing) player.act();
        if (!driver.step()) break;
        ++frames;
    }
    return SingleTileGenerator::instance ? reportOf(*SingleTileGenerator::instance, frames) : SimReport{};
}

}  // namespace quartet
