/*
 * Takes a snapshot of the board at the end of a run and logs it as one JSON line. RunReport::of
 * copies the values from the board and RunStats, and logFinishedRun then adds the outcome, the
 * score handed over and the frame count, which the copy leaves at their defaults.
 */
#include "game/board/RunReport.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "game/board/GameControl.h"
#include "game/board/RunStats.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/CurrencyManager.h"

namespace quartet {

namespace {

constexpr const char* LINE_START = "run ";

}  // namespace

// Without a RunStats the combo, accuracy and early and late counts stay at 0.
RunReport RunReport::of(const SingleTileGenerator& board) {
    RunReport r;
    r.point = board.point;
    r.tapCount = board.tapCount;
    r.recievedTile = board.recievedTile;
    r.maxTile = board.maxTile;
    r.stars = board.stars;
    r.perfectTap = board.perfectTap;
    r.greatTap = board.greatTap;
    r.goodTap = board.goodTap;
    if (const RunStats* stats = RunStats::instance) {
        r.maxCombo = stats->run.maxCombo;
        r.accuracy = stats->run.accuracy();
        r.early = stats->run.early;
        r.late = stats->run.late;
    }
    return r;
}

void logFinishedRun(bool completed, std::optional<int> score) {
    const SingleTileGenerator* board = SingleTileGenerator::instance;
    if (!board) return;
    RunReport run = RunReport::of(*board);
    run.completed = completed;
    run.failed = !completed;
    // Tests whether a score was given, not its value, so a given 0 still replaces the board's
    // points.
    if (score) run.point = *score;
    run.frames = GameControl::instance ? GameControl::instance->framesRun() : 0;
    engine::Log& log = engine::engine().log();
    if (const CurrencyManager* wallet = CurrencyManager::instance) {
        GameRunReport game;
        // Assigns just the RunReport part of the derived record, which leaves gems to be filled in
        // next.
        static_cast<RunReport&>(game) = run;
        game.gems = wallet->initialGems;
        log.report(LINE_START + engine::writeJson(game));
        return;
    }
    log.report(LINE_START + engine::writeJson(run));
}

}  // namespace quartet
