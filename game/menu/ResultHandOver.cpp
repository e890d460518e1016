/*
 * Takes a finished run from the board to the result panel and on to a replay or the song list.
 * OnGameOver fills the panel and its handler first, then either starts the timed celebration,
 * which brings up the result itself, or shows the result at once. Panels, song names and the
 * rotation routine's handle are the manager's, shared through ui_; only the celebration's handle
 * is kept here. That handle lets closing the result cut the celebration short.
 */
#include "game/menu/ResultHandOver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GFW_Variables.h"
#include "game/integration/Integration.h"
#include "game/layouts/ResultPanelLayout.h"
#include "game/layouts/SongCompletedPanelLayout.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/ListingEntry.h"

namespace quartet {

namespace {

// The running count is stored under this key; changing it would start players again from 0.
constexpr const char* SONGS_COMPLETED_KEY = "SongsCompleted";

using engine::descendant;
using engine::setShown;
using engine::setSprite;
using engine::setText;
using engine::shown;

// Only lays out the two numbers, without multiplying them: 12 and 5 give "12 X 5".
std::string breakdown(int count, int points) { return std::to_string(count) + " X " + std::to_string(points); }

// A missing panel, or one without an animator, is passed over.
void setAnimator(const engine::ObjectRef& panel, bool on) {
    if (auto* animator = panel ? panel->getComponent<engine::Animator>() : nullptr) animator->setEnabled(on);
}

void setAnchoredZero(const engine::ObjectRef& panel) {
    if (auto* rect = panel ? panel->getComponent<engine::RectTransform>() : nullptr) rect->anchoredPosition = {0, 0};
}

}  // namespace

// The rays of the celebration and of the result turn while their panels show.
void ResultHandOver::turnShownRays() {
    const float frameTime = engine::time().deltaTime();
    if (shown(ui_.songCompletedPanel))
        turnRays(songCompletedElement(SongCompletedPanelLayout::RAYS), GFWUIManager::CELEBRATION_RAYS_SPEED, frameTime);
    if (shown(ui_.GameOverPanel)) turnRays(resultElement(ResultPanelLayout::RAYS), GFWUIManager::RESULT_RAYS_SPEED, frameTime);
}

void ResultHandOver::turnRays(engine::GameObject* rays, float degreesPerSecond, float frameTime) {
    if (!rays) return;
    engine::Transform& t = rays->transform();
    // Scaling by the frame's time keeps the turn even at any frame rate: 90 degrees a second over
    // 0.02 s adds 1.8 degrees.
    t.setLocalRotation(t.localRotation() + degreesPerSecond * frameTime);
}

void ResultHandOver::OnGameOver(bool gameCompleted, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems) {
    setShown(ui_.confetti, false);
    ui_.GameToHome();
    engine::engine().services().analytics().logEvent("GameOver");
    ui_.setMenuCanvasOverlay(false);
    setShown(ui_.overCamera, true);
    setShown(ui_.HomePanel, false);
    engine::log("Gamw overr");
    // Comes before both ways of showing the result, because transition later reads the artistName
    // this sets.
    fillResult(perfectScore, greatscore, goodscore, gems);
    if (auto* handler = ui_.GameOverPanel ? ui_.GameOverPanel->getComponent<GFWGameOverHandler>() : nullptr) {
        // The reset goes first so that it cannot undo the run's values assigned below, and all of
        // them are in place before HandleSequence is called.
        handler->ResetPanel();
        handler->score = score;
        handler->starCount = starCount;
        handler->gemsToEarn = gems;
        handler->practice = ui_.practice.has_value();
    }
    // A completed practice run is no completed song: no celebration, nothing counted.
    if (gameCompleted && !ui_.practice) {
        // The handle is kept so that endCelebration can stop the routine between its steps.
        celebration_ = ui_.startRoutine(transition(true));
        return;
    }
    // Reached by failed runs and by every practice run; a completed practice run still passes true
    // here.
    showResultAtOnce(gameCompleted);
}

void ResultHandOver::fillResult(int perfectScore, int greatscore, int goodscore, int gems) {
    const GFWDataManager* data = GFWDataManager::instance;
    const bool own = ui_.ownSong.has_value();
    // A song of the player's own supplies its picture and names itself; otherwise they come from
    // the data manager at currIndex. Without a data manager the pointer is null, and the picture
    // is emptied and the texts blank, so nothing of an earlier song stays on the panel.
    const auto* icon = own ? &ui_.ownSong->icon : data ? entry(data->songIconSprite, ui_.currIndex) : nullptr;
    const std::string* name = own ? &ui_.ownSong->title : data ? entry(data->songName, ui_.currIndex) : nullptr;
    const std::string* artist = own ? &ui_.ownSong->artist : data ? entry(data->artistName, ui_.currIndex) : nullptr;
    setSprite(songCompletedElement(SongCompletedPanelLayout::ICON), icon ? *icon : nullptr);
    setText(songCompletedElement(SongCompletedPanelLayout::SONG_TITLE), name ? *name : "");
    setSprite(resultElement(ResultPanelLayout::SONG_ICON), icon ? *icon : nullptr);
    setText(resultElement(ResultPanelLayout::ARTIST), artist ? *artist : "");
    // Copied to the manager because the pointers above last only for this call, while the
    // celebration needs the artist later.
    ui_.songName = name ? *name : "";
    ui_.artistName = artist ? *artist : "";
    setText(resultElement(ResultPanelLayout::PERFECT_ROW), breakdown(perfectScore, GFW_Variables::POINTS_PER_PERFECT));
    setText(resultElement(ResultPanelLayout::GREAT_ROW), breakdown(greatscore, GFW_Variables::POINTS_PER_GREAT));
    setText(resultElement(ResultPanelLayout::GOOD_ROW), breakdown(goodscore, GFW_Variables::POINTS_PER_GOOD));
    // Always this run's reward: a song that pays nothing must not show the last song's.
    setText(resultElement(ResultPanelLayout::GEM_AWARD_TEXT), std::to_string(gems));
}

void ResultHandOver::showResultAtOnce(bool completed) {
    // With its animator off, the panel is put straight at its anchored position instead of being
    // animated there.
    setAnchoredZero(ui_.GameOverPanel);
    setAnimator(ui_.GameOverPanel, false);
    setShown(resultElement(ResultPanelLayout::CARD), true);
    for (const LayoutElement& badge : ResultPanelLayout::STAR_BADGE) setShown(resultElement(badge), false);
    setText(resultElement(ResultPanelLayout::SONG_NAME), "");
    setShown(ui_.GameOverPanel, true);
    // Stops the rotation left from an earlier result, or two loops would turn the same rays at
    // once.
    ui_.stopRoutine(ui_.rotationEndScreen);
    ui_.rotationEndScreen = ui_.startRoutine(RotateGameOver());
    if (GFWGameOverHandler::instance) GFWGameOverHandler::instance->startRoutine(GFWGameOverHandler::instance->FillArea());
    if (auto* handler = ui_.GameOverPanel ? ui_.GameOverPanel->getComponent<GFWGameOverHandler>() : nullptr)
        handler->HandleSequence(completed);
}

engine::Routine ResultHandOver::RotateGameOver() {
    // Has no end of its own: it runs until it is stopped through the manager's rotationEndScreen
    // handle.
    while (true) {
        turnRays(resultElement(ResultPanelLayout::RAYS), GFWUIManager::RESULT_RAYS_SPEED, engine::time().smoothDeltaTime());
        co_await engine::nextFrame();
    }
}

engine::Routine ResultHandOver::transition(bool gameComplete) {
    engine::SettingsStore& settings = engine::engine().settings();
    // A missing key counts as 0, so the first completed song stores 1. Count and session report
    // come before the first wait, so a celebration stopped part-way has already been counted.
    ui_.songsCompleted = (settings.hasKey(SONGS_COMPLETED_KEY) ? settings.getInt(SONGS_COMPLETED_KEY) : 0) + 1;
    settings.setInt(SONGS_COMPLETED_KEY, ui_.songsCompleted);
    if (Integration::instance) Integration::instance->OnSessionReached(ui_.songsCompleted);
    engine::log("level num" + std::to_string(ui_.songsCompleted));
    if (ui_.transitionFx) {
        ui_.transitionFx->clip = ui_.crowdCheer;
        ui_.transitionFx->play();
    }
    setAnchoredZero(ui_.songCompletedPanel);
    // Banner, icon frame and title are hidden before the panel appears, since the steps below
    // reveal them one after another: banner and frame at 0.7 s, title at 1.7 s, the result at 2.0
    // s, and the celebration panel goes at about 2.83 s.
    setShown(songCompletedElement(SongCompletedPanelLayout::BANNER), false);
    setShown(songCompletedElement(SongCompletedPanelLayout::ICON_FRAME), false);
    setShown(resultElement(ResultPanelLayout::CARD), true);
    for (const LayoutElement& badge : ResultPanelLayout::STAR_BADGE) setShown(resultElement(badge), false);
    setText(resultElement(ResultPanelLayout::SONG_NAME), "");
    setText(resultElement(ResultPanelLayout::ARTIST), ui_.artistName);
    // Held off during the reveal and switched on again only when the result comes up.
    setAnimator(ui_.songCompletedPanel, false);
    setShown(ui_.confetti, true);
    setShown(songCompletedElement(SongCompletedPanelLayout::SONG_TITLE), false);
    setShown(ui_.songCompletedPanel, true);
    co_await engine::wait(0.7);

    setShown(songCompletedElement(SongCompletedPanelLayout::BANNER), true);
    setShown(songCompletedElement(SongCompletedPanelLayout::ICON_FRAME), true);
    co_await engine::wait(1.0);

    setShown(songCompletedElement(SongCompletedPanelLayout::SONG_TITLE), true);
    co_await engine::wait(0.3);

    // The result appears while the celebration panel is still showing; the wait below gives that
    // panel's animator 0.83 s before it is hidden.
    setShown(ui_.GameOverPanel, true);
    setAnimator(ui_.songCompletedPanel, true);
    if (auto* handler = ui_.GameOverPanel ? ui_.GameOverPanel->getComponent<GFWGameOverHandler>() : nullptr)
        handler->HandleSequence(gameComplete);
    if (GFWGameOverHandler::instance) GFWGameOverHandler::instance->startRoutine(GFWGameOverHandler::instance->FillArea());
    co_await engine::wait(0.83);

    setShown(ui_.songCompletedPanel, false);
}

void ResultHandOver::CloseResult() {
    // Must stop the celebration and not just hide its panel: a routine still waiting would bring
    // the result panel back over the song list.
    endCelebration();
    setShown(ui_.GameOverPanel, false);
    setShown(ui_.HomePanel, true);
}

void ResultHandOver::endCelebration() {
    // Stopped before the hiding below, so no later step can show these parts again. It leaves the
    // result panel alone, which CloseResult hides itself.
    ui_.stopRoutine(celebration_);
    setShown(ui_.songCompletedPanel, false);
    setShown(ui_.confetti, false);
    if (ui_.transitionFx) ui_.transitionFx->stop();
}

void ResultHandOver::Replay() {
    setShown(ui_.confetti, false);
    // Cleared so that the new run can be revived once more.
    ui_.isReviewed = false;
    ui_.flow_.playAgain();
    ui_.revive_.showReviewCountdown();
    // The handler still holds the score OnGameOver gave it; this and the shown text are cleared
    // together so the next result starts empty.
    if (auto* handler = ui_.GameOverPanel ? ui_.GameOverPanel->getComponent<GFWGameOverHandler>() : nullptr) handler->score = 0;
    resetResultScore();
    ui_.stopRoutine(ui_.rotationEndScreen);
    setShown(ui_.GameOverPanel, false);
    ui_.haptic();
}

void ResultHandOver::resetResultScore() {
    setShown(resultElement(ResultPanelLayout::NEW_HIGH_SCORE), false);
    setText(resultElement(ResultPanelLayout::SCORE), "");
}

engine::GameObject* ResultHandOver::resultElement(const LayoutElement& element) const {
    // Looked up by its layout path on each call and not cached, so a null can come back; turnRays
    // checks for that.
    return descendant(ui_.GameOverPanel.get(), element.path);
}

engine::GameObject* ResultHandOver::songCompletedElement(const LayoutElement& element) const {
    return descendant(ui_.songCompletedPanel.get(), element.path);
}

}  // namespace quartet
