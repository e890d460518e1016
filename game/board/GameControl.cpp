/*
 * Carries a run from a revive offer or its end to what follows. Two events from the UI manager
 * decide a revive: a paid one shows the resume tile, whose tap sets the immunity clock, releases
 * the board and starts the immunity countdown; a refused one stores the bests and goes to game
 * over. The countdown after an ordinary pause is a separate routine that writes to the same number
 * text. In both cases gamePaused on the tile generator is what releases the board, and the pause
 * button returns when the countdown ends.
 */
#include "game/board/GameControl.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/storage/SettingsStore.h"
#include "game/board/BestStars.h"
#include "game/board/GFW_Variables.h"
#include "game/board/GameButton.h"
#include "game/board/Home.h"
#include "game/board/Missed.h"
#include "game/board/ObjectPool.h"
#include "game/board/PointUpdate.h"
#include "game/board/RunReport.h"
#include "game/board/RunStats.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

namespace {

using engine::setShown;

// As the board's own immunity clock: sixty 1/60 s frames make a second despite float rounding.
constexpr float IMMUNITY_TOLERANCE = 1e-4f;

void showCount(engine::Text* text, int n) {
    if (text) text->text = std::to_string(n);
}

bool boardHalted() { return SingleTileGenerator::instance && SingleTileGenerator::instance->gamePaused; }

// Without a generator this reads 0, so the immunity countdown runs through its numbers without
// waiting.
float immunityLeft() { return SingleTileGenerator::instance ? SingleTileGenerator::instance->immunityTime : 0.0f; }

// The result screen outlives the board: it keeps its own copy of the run's figures.
void handOverRunFigures(const GFWUIManager& ui) {
    auto* handler = ui.GameOverPanel ? ui.GameOverPanel->getComponent<GFWGameOverHandler>() : nullptr;
    if (handler && RunStats::instance) handler->run = RunStats::instance->run;
}

}  // namespace

void GameControl::awake() {
    bindInstance(instance);
    builtAtFrame_ = engine::time().frameCount();
}

int GameControl::framesRun() const { return static_cast<int>(engine::time().frameCount() - builtAtFrame_); }

// Subscribes while enabled; onDisable removes the same pairs, so the UI manager's events do not
// reach a disabled board.
void GameControl::onEnable() {
    if (GFWUIManager* ui = GFWUIManager::instance) {
        ui->OnReviewEvent.add(this, &GameControl::OnReview);
        ui->OnFailedToReviewEvent.add(this, &GameControl::OnFailedToReview);
    }
}

void GameControl::onDisable() {
    if (GFWUIManager* ui = GFWUIManager::instance) {
        ui->OnReviewEvent.remove(this, &GameControl::OnReview);
        ui->OnFailedToReviewEvent.remove(this, &GameControl::OnFailedToReview);
    }
}

void GameControl::OnReview() { startRoutine(ReviewDone()); }

engine::Routine GameControl::ReviewDone() {
    co_await engine::nextFrame();
    // Marks the run as under way again, which also keeps Home from treating touches as a start.
    // gamePaused is left alone here; the tap on the resume tile clears it.
    if (Home::instance) Home::instance->started = true;
    if (Missed::instance) Missed::instance->gameOver = false;
    if (GameButton::instance && GameButton::instance->resumeTile) GameButton::instance->resumeTile->setActive(true);
}

void GameControl::ResumeGameOnClick() {
    if (GameButton::instance && GameButton::instance->resumeTile) GameButton::instance->resumeTile->setActive(false);
    if (Home::instance && Home::instance->audioSource) Home::instance->audioSource->unPause();
    if (Missed::instance) Missed::instance->immunityEnabled = true;
    if (SingleTileGenerator* generator = SingleTileGenerator::instance) {
        // Set before the countdown routine starts, since that reads this clock; a clock at 0 would
        // let it finish at once.
        generator->immunityTime = GFW_Variables::IMMUNITY_TIME;
        generator->gamePaused = false;
        // When the missed tile was the chart's last, no tile is left whose arrival would complete the run.
        if (PointUpdate::instance) PointUpdate::instance->ProgressCheck(generator->recievedTile, generator->maxTile, generator->point);
    }
    startRoutine(ImmunityCountdown());
}

// Each number stays until the board's own immunity clock has run a second further, so the steps
// count running time only: while the board is halted the pause panel or the resume countdown owns
// the screen, and the number comes back when play goes on.
engine::Routine GameControl::ImmunityCountdown() {
    for (int t = static_cast<int>(GFW_Variables::IMMUNITY_TIME); t >= 0; --t) {
        showImmunity(t);
        if (t == 0) {
            GameButton::ShowPauseButton(true);
            setShown(countText.get(), false);
            co_return;
        }
        // The number t leaves when the clock has fallen to about t - 1: 3 stays until 2.0001 or
        // less is left. The margin absorbs rounding, as a clock reading 2.00001 would otherwise
        // hold the number one frame longer.
        const float next = static_cast<float>(t - 1) + IMMUNITY_TOLERANCE;
        while (immunityLeft() > next) {
            co_await engine::nextFrame();
            if (!boardHalted()) setShown(countText.get(), true);
        }
    }
}

void GameControl::showImmunity(int t) {
    setShown(countText.get(), true);
    showCount(countText.get(), t);
}

void GameControl::OnFailedToReview() {
    SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (!generator) return;
    storeRunBests(generator->stars, generator->point);
    if (CurrencyManager::instance) CurrencyManager::instance->showBalance();
    OnGameOver(false, generator->point, generator->stars, generator->perfectTap, generator->greatTap, generator->goodTap,
               generator->gemsToEarn);
}

void GameControl::OnGameOver(bool gameComplete, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems) {
    // With started cleared, an application pause no longer opens the pause panel. Home's count
    // still blocks a new start by touch until its reset.
    if (Home::instance) Home::instance->started = false;
    logFinishedRun(gameComplete, score);
    if (GFWUIManager* ui = GFWUIManager::instance) {
        if (ObjectPool::instance) ObjectPool::instance->ClearPool();
        // Comes before the UI's game over call, so the handler already holds this run's figures
        // during that call.
        handOverRunFigures(*ui);
        ui->OnGameOver(gameComplete, score, starCount, perfectScore, greatscore, goodscore, gems);
        return;
    }
    if (GameOverpopup) GameOverpopup->setActive(true);
}

engine::Routine GameControl::CountDown() {
    engine::log("Trigerred GameControl.CountDown");
    GameButton* buttons = GameButton::instance;
    if (buttons && buttons->cDownPanel) buttons->cDownPanel->setActive(true);
    setShown(countText.get(), true);
    for (int n = GFW_Variables::RESUME_COUNTDOWN_TIME; n >= 0; --n) {
        showCount(countText.get(), n);
        // Zero is written and hidden in the same step, so a count from 3 shows 3, 2 and 1 for a
        // second each and then resumes. Board and song are released together here, which keeps
        // them in step.
        if (n == 0) {
            engine::log("Game resumedSingleTileGenerator.instance.gamePaused = false");
            setShown(countText.get(), false);
            if (buttons && buttons->cDownPanel) buttons->cDownPanel->setActive(false);
            if (SingleTileGenerator::instance) SingleTileGenerator::instance->gamePaused = false;
            GameButton::ShowPauseButton(true);
            if (Home::instance && Home::instance->audioSource) Home::instance->audioSource->unPause();
        }
        co_await engine::wait(1.0);
    }
}

}  // namespace quartet
