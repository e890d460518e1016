/*
 * Waits for a tap on the start tile and turns it into a running board. Before the start, a
 * finished touch is cast into the world; a hit on the tile starts the effects, the song and the
 * tile spawning, then tells the listeners. While started is set, touches are not looked at, and
 * count keeps a run from being started twice until ResetFunction brings back both the tile and the
 * zero.
 */
#include "game/board/Home.h"

#include "engine/audio/MusicClock.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "game/board/GameButton.h"
#include "game/board/SingleTileGenerator.h"
#include "game/common/GFW_Variables.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/PracticeRun.h"

namespace quartet {

void Home::awake() { bindInstance(instance); }

void Home::start() {
    camMain = engine::Camera::main();
    showPracticeLabel();
}

void Home::showPracticeLabel() {
    if (!practiceLabel) return;
    const PracticeRun* practice = PracticeRun::ofThisRun();
    practiceLabel->gameObject().setActive(practice != nullptr);
    if (practice) practiceLabel->text = "Practice \u00b7 " + std::to_string(practice->speedPercent) + " %";
}

void Home::update() {
    const auto& touches = engine::input().touches();
    if (started || touches.empty() || !camMain) return;
    const engine::Touch& first = touches.front();
    // Acts on release, so a finger still down or moving starts nothing; touches after the first
    // are ignored.
    if (first.phase != engine::TouchPhase::Ended) return;
    const engine::Vec3 world = camMain->screenToWorldPoint({first.position.x, first.position.y, 0});
    // The camera looks along z, so the ray's x and y direction is zero: the first collider at the point.
    const auto hit = engine::engine().physics().raycast(world.xy(), {0, 0});
    if (hit && hit->collider->gameObject().compareTag("Start Tile") && count == 0) startRun(hit->collider->gameObject());
}

void Home::startRun(engine::GameObject& tile) {
    tile.setActive(false);
    if (GameButton::instance) GameButton::instance->HideDebugSlider();
    GameButton::ShowPauseButton(true);
    started = true;
    if (hearts) hearts->play();
    if (flowers) flowers->play();
    playAudio();
    if (startText) startText->gameObject().setActive(false);
    if (emptyProgress) emptyProgress->setActive(true);
    if (SingleTileGenerator::instance) SingleTileGenerator::instance->spawnTile();
    count += 1;
    // Comes last, so listeners run after the song and the tile spawning have been set off.
    onRunStarted.invoke();
}

void Home::playAudio() {
    if (!audioSource) return;
    audioSource->loop = false;
    // The component's own clip is the fallback without a UI manager. With one, production mode and
    // own songs take its gameSongClip; otherwise the data manager supplies the clip. Missing flags
    // count as production.
    engine::AudioClipPtr clip = audioClip;
    if (GFWUIManager* ui = GFWUIManager::instance) {
        const bool production = GFW_Variables::instance ? GFW_Variables::instance->IS_PRODUCTION : true;
        if (production || ui->ownSong) clip = ui->gameSongClip;
        else clip = GFWDataManager::instance ? GFWDataManager::instance->GetAudioClip() : nullptr;
    }
    audioSource->clip = clip;
    const PracticeRun* practice = PracticeRun::ofThisRun();
    // Set on normal runs too, so a practice speed does not stay on the source for the next run.
    audioSource->setSpeed(practice ? practice->speed() : 1.0f);
    audioSource->play();
    if (practice) audioSource->setTime(practice->runStartSeconds());
    // The run's song, and no other sound, sets the pace of the board's frame time.
    engine::engine().musicClock().setSource(audioSource);
}

void Home::ResetFunction() {
    count = 0;
    if (startTile) startTile->setActive(true);
    if (startText) startText->gameObject().setActive(true);
    started = false;
    if (audioSource) audioSource->stop();
    stopEffects();
    if (emptyProgress) emptyProgress->setActive(false);
}

void Home::stopEffects() {
    if (flowers) flowers->stop();
    if (hearts) hearts->stop();
}

}  // namespace quartet
