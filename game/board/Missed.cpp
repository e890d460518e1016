/*
 * Turns a tile that reaches the trigger into a forgiven tile or a miss, and ends the run after a
 * miss. The trigger handler just counts misses in hitC; update consumes that count and starts one
 * ending, GameDead when the menu manager exists and Dead when it doesn't. Both set gameOver, which
 * makes update discard later misses until it is cleared, as ButtonRestart does.
 */
#include "game/board/Missed.h"

#include "engine/core/Engine.h"
#include "game/board/GameButton.h"
#include "game/board/Gems.h"
#include "game/board/Home.h"
#include "game/board/MissView.h"
#include "game/board/ObjectPool.h"
#include "game/board/PointUpdate.h"
#include "game/board/RunReport.h"
#include "game/board/RunStats.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/GFWUIManager.h"
#include "game/theme/ThemeManager.h"

namespace quartet {

namespace {
constexpr double GAME_DEAD_DELAY = 0.3;
constexpr double DEAD_DELAY = 0.2;
}  // namespace

void Missed::awake() { bindInstance(instance); }

void Missed::onTriggerEnter2D(engine::BoxCollider2D& other) {
    engine::GameObject& tile = other.gameObject();
    if (tile.compareTag("gem") || tile.compareTag("TileMultiHit")) return;
    SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (immunityEnabled) {
        if (RunStats::instance) RunStats::instance->forgiven();
        // This destroys the collider, not the tile object, so the same collider can't report the
        // tile again.
        engine::engine().destroy(other);
        if (generator) {
            // A forgiven tile still counts as received, so the run can finish on it: with maxTile
            // 50 and 49 received, this makes 50 and ProgressCheck completes the run.
            generator->recievedTile += 1;
            generator->CreateNextTile();
            if (PointUpdate::instance) PointUpdate::instance->ProgressCheck(generator->recievedTile, generator->maxTile, generator->point);
        }
    } else {
        hitC += 1;
        tile.setTag("dead");
        if (RunStats::instance) RunStats::instance->missed();
        if (MissView::instance) MissView::instance->Show(tile);
        if (generator) {
            // A miss counts as received too, but without ProgressCheck, so missing the last tile
            // doesn't complete the run here.
            generator->recievedTile += 1;
            if (generator->lastTouchedObject) {
                engine::destroy(*generator->lastTouchedObject);
                generator->lastTouchedObject = nullptr;
            }
        }
    }
    engine::log("detected collision");
}

void Missed::update() {
    if (hitC == 0) return;
    // A run already stopped by a miss has its death sequence running; a second one could end
    // the run behind an open revive offer.
    if (gameOver) {
        // Dropped rather than kept, or the old count would start an ending as soon as gameOver is
        // cleared.
        hitC = 0;
        return;
    }
    const char* count = hitC >= 2 ? "if hiitc >=2" : "if hiitc >= 1";
    if (GFWUIManager::instance) {
        engine::log("gfwui");
        engine::log(count);
        GameButton::ShowPauseButton(false);
        startRoutine(GameDead());
    } else {
        engine::log("gfwui absent");
        engine::log(count);
        GameButton::ShowPauseButton(false);
        startRoutine(Dead());
    }
    // Two tiles missed before one update still start a single ending; the count changes nothing
    // but the log text.
    hitC = 0;
}

// Halts the board before the wait, so nothing plays on during the delay. The song is paused, not
// stopped, which keeps its position should the run go on.
engine::Routine Missed::GameDead() {
    if (SingleTileGenerator::instance) SingleTileGenerator::instance->gamePaused = true;
    gameOver = true;
    if (Home* home = Home::instance) {
        home->started = false;
        if (home->audioSource) home->audioSource->pause();
    }
    co_await engine::wait(GAME_DEAD_DELAY);
    if (GFWUIManager::instance) GFWUIManager::instance->OnFailedToTap();
}

// Unlike GameDead, the wait comes first and the halt after it, and the song is stopped for good.
engine::Routine Missed::Dead() {
    co_await engine::wait(DEAD_DELAY);
    if (overPanel) overPanel->setActive(true);
    gameOver = true;
    if (Home* home = Home::instance) {
        home->started = false;
        if (home->audioSource) home->audioSource->stop();
        home->stopEffects();
    }
    logFinishedRun(false);
}

void Missed::ButtonRestart() {
    if (GFWUIManager::instance) GFWUIManager::instance->isReviewed = false;
    if (Home::instance) Home::instance->ResetFunction();
    if (PointUpdate::instance) PointUpdate::instance->ResetPoint();
    // The pool is emptied before the generator resets, so instances taken from the pool during
    // that reset are not destroyed here.
    if (ObjectPool::instance) ObjectPool::instance->ClearPool();
    if (GameButton::instance) GameButton::instance->ResetFunction();
    if (SingleTileGenerator::instance) SingleTileGenerator::instance->ResetFunction();
    engine::log("Game resumedSingleTileGenerator.instance.gamePaused = false");
    if (overPanel) overPanel->setActive(false);
    gameOver = false;
    if (Gems::instance) Gems::instance->currentIndex = 0;
    if (RunStats::instance) RunStats::instance->ResetFunction();
    engine::time().setTimeScale(1);
    if (ThemeManager::instance) ThemeManager::instance->RestartColorChange();
}

}  // namespace quartet
