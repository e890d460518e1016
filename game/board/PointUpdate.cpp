/*
 * Shows the score, the judgement picture, the progress bar and the stars, and finishes a run once
 * enough tiles are in. Progress fills the bar and awards stars, with k as the index of the next
 * one in pointCheck, star and starFx alike. ProgressCheck decides on completion and starts
 * Complete when the menu manager exists, otherwise LeComp. ResetPoint must run before a new run in
 * the same scene, or k and the bar carry over.
 */
#include "game/board/PointUpdate.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BestStars.h"
#include "game/board/GameButton.h"
#include "game/board/GameControl.h"
#include "game/board/Home.h"
#include "game/board/RunReport.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

namespace {
constexpr int SCORE_SIZE = 240;
constexpr int SCORE_PULSE_GROWTH = 50;
constexpr float PULSE_RATE = 20;  // the pulse's strength per second of frame time
constexpr double PULSE_SECONDS = 0.1;
constexpr double POP_SECONDS = 0.2;
constexpr double COMPLETION_DELAY = 3.0;

}  // namespace

void PointUpdate::awake() { bindInstance(instance); }

// Moves the star effects, which live in the world, to where their icons sit on screen. This
// happens once, so a later move of the camera or the icons is not followed.
void PointUpdate::start() {
    if (score) score->text = "0";
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    for (std::size_t i = 0; i < starFx.size() && i < star.size(); ++i) {
        if (!starFx[i] || !star[i]) continue;
        auto* rect = star[i]->getComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Vec2 onScreen = rect->screenRect().center;
        engine::Vec3 world = camera->screenToWorldPoint({onScreen.x, onScreen.y, 0});
        // The effect keeps its own depth; the converted screen point supplies just x and y.
        world.z = starFx[i]->transform().position().z;
        starFx[i]->transform().setPosition(world);
    }
}

// The bar's frame is an image too; the fill is the filled image below it.
engine::Image* PointUpdate::fill() const {
    if (!pointSlider) return nullptr;
    // Walks the hierarchy with a stack, starting at the slider's own object, and takes the first
    // filled image it meets.
    std::vector<engine::Transform*> pending{&pointSlider->transform()};
    while (!pending.empty()) {
        engine::Transform* t = pending.back();
        pending.pop_back();
        if (auto* image = t->gameObject().getComponent<engine::Image>(); image && image->type == engine::Image::Type::Filled) return image;
        for (engine::Transform* child : t->children()) pending.push_back(child);
    }
    return nullptr;
}

void PointUpdate::UpdatePoint(int point) {
    if (score) score->text = std::to_string(point);
    startRoutine(pulse());
}

engine::Routine PointUpdate::pulse() {
    // The strength depends on the frame time: at 1/60 s it is about 0.33, giving size 256, and
    // from 1/20 s up it is 1, giving 290.
    const float c = std::clamp(PULSE_RATE * engine::time().deltaTime(), 0.0f, 1.0f);
    if (score) {
        score->fontSize = SCORE_SIZE + static_cast<int>(SCORE_PULSE_GROWTH * c);
        score->color = {c, 1, 1, 1};
    }
    co_await engine::wait(PULSE_SECONDS);
    if (score) {
        // Returns to fixed values, not saved ones, so overlapping pulses can't leave the score
        // enlarged or tinted.
        score->fontSize = SCORE_SIZE;
        score->color = engine::Color::WHITE;
    }
}

void PointUpdate::Pop(int num) {
    if (!hitType) return;
    hitType->setActive(true);
    // A num outside hitSprites keeps the previous picture, which is still shown.
    if (auto* image = hitType->getComponent<engine::Image>(); image && num >= 0 && num < static_cast<int>(hitSprites.size()))
        image->sprite = hitSprites[static_cast<std::size_t>(num)];
    startRoutine(hideAfterPop());
}

engine::Routine PointUpdate::hideAfterPop() {
    co_await engine::wait(POP_SECONDS);
    if (hitType) hitType->setActive(false);
}

void PointUpdate::Progress() {
    const SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (!generator) return;
    const int maxTile = generator->maxTile;
    // The bar grows by one tile's share per call, while the stars below go by the generator's
    // tapCount.
    if (engine::Image* bar = fill(); bar && maxTile > 0) bar->setFillAmount(std::min(1.0f, bar->fillAmount() + 1.0f / static_cast<float>(maxTile)));
    if (k >= static_cast<int>(pointCheck.size())) return;
    const float f = maxTile > 0 ? std::clamp(static_cast<float>(generator->tapCount) / static_cast<float>(maxTile), 0.0f, 1.0f) : 0.0f;
    // One threshold is tested per call, so a call awards at most one star. With maxTile 50 and a
    // threshold of 0.5, the star comes at tapCount 25.
    if (f < pointCheck[static_cast<std::size_t>(k)]) return;
    const auto index = static_cast<std::size_t>(k);
    // The effect and icon lists may be shorter than pointCheck; the star counts even without them.
    if (index < starFx.size() && starFx[index]) starFx[index]->play();
    SingleTileGenerator::instance->stars += 1;
    k += 1;
    // Uses the index taken before k moved on, so the icon matches the effect just played.
    if (index < star.size()) startRoutine(showStarNextFrame(star[index]));
}

engine::Routine PointUpdate::showStarNextFrame(engine::ObjectRef icon) {
    co_await engine::nextFrame();
    if (icon) icon->setActive(true);
}

// Missed passes the number of received tiles as tapCount, forgiven ones included. A maxTile of 0
// or less never completes.
void PointUpdate::ProgressCheck(int tapCount, int maxTile, int point) {
    if (maxTile <= 0 || tapCount < maxTile) return;
    if (GFWUIManager::instance) {
        GameButton::ShowPauseButton(false);
        // The points are fixed now, whereas Complete reads the stars, gems and tap counts from the
        // generator after its delay.
        startRoutine(Complete(point));
        return;
    }
    // The final score is written at once, though LeComp opens the panel it belongs with after the
    // delay.
    if (SingleTileGenerator::instance && SingleTileGenerator::instance->finalScore)
        SingleTileGenerator::instance->finalScore->text = std::to_string(point);
    GameButton::ShowPauseButton(false);
    startRoutine(LeComp());
    if (Home* home = Home::instance) home->stopEffects();
}

engine::Routine PointUpdate::Complete(int point) {
    co_await engine::wait(COMPLETION_DELAY);
    SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (!generator) co_return;
    // One commit for the whole completion: the reward, the best stars and the song's other bests,
    // and what the screen flow stores as it takes the run over (the count of completed songs); a
    // crash keeps all or none.
    const engine::SettingsStore::Batch completion(engine::engine().settings());
    // These writes share the batch above, which lasts until the routine ends, so anything to be
    // stored with the completion belongs between the two, without a wait.
    if (CurrencyManager* wallet = CurrencyManager::instance) wallet->credit(generator->gemsToEarn);
    storeRunBests(generator->stars, point);
    if (GameControl::instance)
        GameControl::instance->OnGameOver(true, point, generator->stars, generator->perfectTap, generator->greatTap,
                                          generator->goodTap, generator->gemsToEarn);
}

// The run counts as started and the song plays on through the delay; both end just before the
// panel opens.
engine::Routine PointUpdate::LeComp() {
    co_await engine::wait(COMPLETION_DELAY);
    if (Home* home = Home::instance) {
        home->started = false;
        if (home->audioSource) home->audioSource->stop();
    }
    if (SingleTileGenerator::instance && SingleTileGenerator::instance->completePanel)
        SingleTileGenerator::instance->completePanel->setActive(true);
    logFinishedRun(true);
}

// Resets the display and k, but not the generator's star count, which Progress also raises.
void PointUpdate::ResetPoint() {
    k = 0;
    if (score) score->text = "0";
    if (engine::Image* bar = fill()) bar->setFillAmount(0);
    for (auto& icon : star)
        if (icon) icon->setActive(false);
}

}  // namespace quartet
