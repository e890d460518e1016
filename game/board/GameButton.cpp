/*
 * Halts and restarts the board from the pause panel and feeds the debug slider into the scroll
 * speed. A pause sets both the time scale and the generator's gamePaused; resuming restores the
 * time scale at once but leaves gamePaused to GameControl's countdown, which clears it, restarts
 * the song and shows the pause button again. Leaving or retrying skips the countdown, so both
 * restore the time scale themselves before handing over.
 */
#include "game/board/GameButton.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "game/board/GFW_Variables.h"
#include "game/board/GameControl.h"
#include "game/board/Home.h"
#include "game/board/Missed.h"
#include "game/board/ObjectPool.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

namespace {
using engine::setShown;

constexpr float SLIDER_TO_SPEED = 0.5f;  // one slider step is half a unit of scroll speed

// 7 stays "7", 7.5 reads "7.5".
std::string decimal(float value) {
    if (value == std::floor(value)) return std::to_string(static_cast<long long>(value));
    // std::to_string writes six decimals, so 7.5 starts as 7.500000 and loses its trailing zeros
    // below.
    std::string s = std::to_string(value);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}
}  // namespace

void GameButton::awake() { bindInstance(instance); }

void GameButton::start() { ShowDebugSlider(); }

// The argument is ignored, so either value pauses a started run. gamePaused stays set through the
// resume countdown, which keeps a second pause from starting then.
void GameButton::onApplicationPause(bool) {
    const SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (Home::instance && Home::instance->started && generator && !generator->gamePaused) pauseGame();
}

void GameButton::pauseGame() {
    engine::time().setTimeScale(0);
    engine::log("Game pausedSingleTileGenerator.instance.gamePaused = true");
    if (SingleTileGenerator::instance) SingleTileGenerator::instance->gamePaused = true;
    setShown(pausePanel, true);
    // The panel stands alone: a countdown number under way gives way to it and comes back after.
    if (GameControl::instance) setShown(GameControl::instance->countText.get(), false);
    // Pausing again during the resume countdown would start a second countdown.
    setShown(pauseBtn, false);
    if (Home::instance && Home::instance->audioSource) Home::instance->audioSource->pause();
}

void GameButton::resumeGame() {
    engine::time().setTimeScale(1);
    setShown(pausePanel, false);
    if (GameControl::instance) startRoutine(GameControl::instance->CountDown());
}

void GameButton::Return() {
    if (ObjectPool::instance) ObjectPool::instance->ClearPool();
    engine::time().setTimeScale(1);
    if (GFWUIManager::instance) GFWUIManager::instance->GameToHome();
}

void GameButton::Retry() {
    if (ObjectPool::instance) ObjectPool::instance->ClearPool();
    engine::time().setTimeScale(1);
    if (GFWUIManager::instance) GFWUIManager::instance->RetryRun();
    else if (Missed::instance) Missed::instance->ButtonRestart();
}

void GameButton::ResetFunction() {
    setShown(pausePanel, false);
    setShown(pauseBtn, false);
    ShowDebugSlider();
}

// Called from start and again on reset, so in debug mode the slider that a run's start hides comes
// back.
void GameButton::ShowDebugSlider() {
    const bool debug = GFW_Variables::instance && GFW_Variables::instance->DEBUG_MODE;
    if (!debug) {
        if (speedSlider) speedSlider->gameObject().setActive(false);
        return;
    }
    if (fpsDebugger) fpsDebugger->gameObject().setActive(true);
    if (!speedSlider) return;
    speedSlider->gameObject().setActive(true);
    const float speed = SingleTileGenerator::instance ? SingleTileGenerator::instance->moveSpeed : 0;
    // A speed of 3.6 gives 7.2 and shows as step 8. Setting it without notifying keeps
    // OnSpeedSliderChanged from writing the rounded 4.0 back as the speed.
    speedSlider->setValueWithoutNotify(std::ceil(speed * 2));
    if (speedValue) speedValue->text = std::to_string(static_cast<long long>(speedSlider->value()));
}

void GameButton::ShowPauseButton(bool shown) {
    if (instance) setShown(instance->pauseBtn, shown);
}

void GameButton::HideDebugSlider() {
    if (speedSlider) speedSlider->gameObject().setActive(false);
}

void GameButton::OnSpeedSliderChanged(float value) {
    if (speedValue) speedValue->text = decimal(value);
    // Step 7 becomes a speed of 3.5, the inverse of the doubling in ShowDebugSlider.
    if (SingleTileGenerator::instance) SingleTileGenerator::instance->moveSpeed = value * SLIDER_TO_SPEED;
}

}  // namespace quartet
