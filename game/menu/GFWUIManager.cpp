/*
 * Runs the menu by holding its shared state and handing nearly every operation to a part it owns.
 * Start-up is the work done here: awake restores the player's lists, search and order, then start
 * shows the home screen after the splash and subscribes to the data manager, whose events lead to
 * the list build and to the rows. Most parts were constructed with a reference to this object, so
 * they meet through its fields instead of passing state to each other. The small helpers for
 * sound, haptics and the canvas mode serve those parts, and a missing scene object or manager
 * makes them do nothing.
 */
#include "game/menu/GFWUIManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/Canvas.h"
#include "game/common/GFW_Variables.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/PlayerSettings.h"
#include "game/menu/VibrationManager.h"

namespace quartet {

namespace {

using engine::setShown;

}  // namespace

// ---- start-up ----

void GFWUIManager::awake() {
    bindInstance(instance);
    LoadFavSongData();
    LoadUnlockedSongData();
    // The query is restored before the field, the label and the clear button are set, because all
    // three are filled from it.
    songQuery.search = PlayerSettings::songSearch();
    songQuery.order = PlayerSettings::songOrder();
    if (searchField) searchField->setText(songQuery.search);
    if (orderLabel) orderLabel->text = std::string(SongQuery::labelOf(songQuery.order));
    setShown(searchClear, !songQuery.search.empty());
    // Comes last, so the favourites, unlocks, search and order are already restored when the rows
    // are set up.
    rows_.setUpRows();
}

void GFWUIManager::start() {
    startRoutine(DisableSplash());
    if (GFWDataManager* data = GFWDataManager::instance) {
        // What runs next is the list build, OnEditorDataLoaded: a downloaded catalogue raises
        // onDataLoaded once it is read; the built-in one calls it through CreateFinalList.
        data->onDataLoaded.add(this, &GFWUIManager::OnEditorDataLoaded);
        // The clip travels with its event, while the icon event carries just a listing index and
        // the picture is looked up from it.
        data->onSongDataLoaded.add(this, &GFWUIManager::AddSongData);
        data->onSongIconLoaded.add(this, &GFWUIManager::AddSongIcon);
        // Copied once: a later change of the data manager's version does not reach idx through
        // this function.
        idx = data->version;
    }
}

engine::Routine GFWUIManager::DisableSplash() {
    co_await engine::wait(SPLASH_SECONDS);
    // Both panels switch in the same resumption, with no wait between them, so no frame shows
    // neither.
    setShown(SplashPanel, false);
    setShown(HomePanel, true);
}

void GFWUIManager::update() {
    result_.turnShownRays();
}

// Without a GFW_Variables instance the answer is true, so a scene lacking it behaves as
// production.
bool GFWUIManager::production() const { return GFW_Variables::instance ? GFW_Variables::instance->IS_PRODUCTION : true; }

void GFWUIManager::haptic() const {
    if (VibrationManager::instance) VibrationManager::instance->HapticVibration(engine::HapticType::LightImpact);
}

void GFWUIManager::playSound(const engine::AudioClipPtr& clip) const {
    if (!sound) return;
    // All interface sounds share this one source, so each call replaces the clip set by the
    // previous one.
    sound->clip = clip;
    sound->play();
}

// ---- previews and runs ----

engine::Task<> GFWUIManager::PlaySong(int index) { return flow_.PlaySong(index); }

// Not a coroutine itself: the play flow's task goes straight to the caller, who decides how to run
// it.
engine::Task<> GFWUIManager::Play(int index) { return flow_.Play(index); }

void GFWUIManager::PlayOwnSong(OwnSongPlay song) { flow_.PlayOwnSong(std::move(song)); }

void GFWUIManager::GameToHome() { flow_.GameToHome(); }

void GFWUIManager::RetryRun() { flow_.RetryRun(); }

void GFWUIManager::PlayPractice(int index, int tab, const PracticeRun& run) { flow_.PlayPractice(index, tab, run); }

std::string GFWUIManager::GetCurrentsongName() const { return flow_.GetCurrentsongName(); }

void GFWUIManager::setMenuCanvasOverlay(bool overlay) {
    // Looked up on each call, so a canvas object without a Canvas, or none at all, leaves the
    // render mode untouched.
    auto* canvas = canvasObject ? canvasObject->getComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    canvas->renderMode = overlay ? engine::Canvas::RenderMode::ScreenSpaceOverlay : engine::Canvas::RenderMode::ScreenSpaceCamera;
}

// Seven values pass by position and six are plain ints, so swapping two of them, such as the
// perfect and great counts, still compiles.
void GFWUIManager::OnGameOver(bool gameCompleted, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems) {
    result_.OnGameOver(gameCompleted, score, starCount, perfectScore, greatscore, goodscore, gems);
}

void GFWUIManager::CloseResult() { result_.CloseResult(); }

void GFWUIManager::Replay() { result_.Replay(); }

void GFWUIManager::OpenURL(const std::string& link) { engine::engine().systemFunctions().openUrl(link); }

// ---- the revive offer ----

void GFWUIManager::OnFailedToTap() { revive_.OnFailedToTap(); }

void GFWUIManager::CheckReview() { revive_.CheckReview(); }

void GFWUIManager::ShowReviewAd() { revive_.ShowReviewAd(); }

void GFWUIManager::NoReview() { revive_.NoReview(); }

void GFWUIManager::OnReviewClick() { revive_.OnReviewClick(); }

void GFWUIManager::ReviewBypass() { revive_.ReviewBypass(); }

// ---- the song list ----

void GFWUIManager::CreateFinalList() { list_.CreateFinalList(); }

void GFWUIManager::WriteJson() { list_.WriteJson(); }

void GFWUIManager::OnEditorDataLoaded() { list_.OnEditorDataLoaded(); }

void GFWUIManager::OnClickFavSong() { list_.OnClickFavSong(); }

void GFWUIManager::OnSearchChanged() { list_.OnSearchChanged(); }

void GFWUIManager::OnClickSortOrder() { list_.OnClickSortOrder(); }

// Converts a listing index to a place in the shown list: if that list holds indices 4, 0, 2, index
// 0 gives 1 and index 3 gives -1.
int GFWUIManager::listPosition(int index) const { return list_.listPosition(index); }

std::shared_ptr<const engine::Sprite> GFWUIManager::GetIcon(const GameData& data) { return list_.GetIcon(data); }

engine::AudioClipPtr GFWUIManager::GetClip(const GameData& data) { return list_.GetClip(data); }

// ---- the rows ----

void GFWUIManager::AddSongData(int index, engine::AudioClipPtr clip) { rows_.AddSongData(index, std::move(clip)); }

void GFWUIManager::AddSongIcon(int index) { rows_.AddSongIcon(index); }

void GFWUIManager::DifficultyHandler(engine::GameObject& row, const std::string& level) { rows_.DifficultyHandler(row, level); }

void GFWUIManager::ActivateStar(engine::GameObject& row, int count) { rows_.ActivateStar(row, count); }

void GFWUIManager::UnlockSong(engine::GameObject& row) { rows_.UnlockSong(row); }

void GFWUIManager::UnlockSongAd(engine::ObjectRef row, int index, const GameData& data) { rows_.UnlockSongAd(std::move(row), index, data); }

// Use the pointer at once rather than keeping it: rows are recycled, so after a scroll the same
// object may show another song.
engine::GameObject* GFWUIManager::rowOf(int index) const { return rows_.rowOf(index); }

// ---- favourites and unlocks ----

void GFWUIManager::LoadFavSongData() { songLists_.LoadFavSongData(); }

void GFWUIManager::LoadUnlockedSongData() { songLists_.LoadUnlockedSongData(); }

void GFWUIManager::SaveFavSongData() { songLists_.SaveFavSongData(); }

void GFWUIManager::SaveUnlockedSongData() { songLists_.SaveUnlockedSongData(); }

// Favourites and unlocks are keyed by song name, not listing index, so reordering the list does
// not disturb them, but two songs with the same name share one state.
bool GFWUIManager::IsFavSong(const std::string& name) const { return songLists_.IsFavSong(name); }

bool GFWUIManager::IsUnlockedSong(const std::string& name) const { return songLists_.IsUnlockedSong(name); }

void GFWUIManager::OnClickFavourite(const std::string& name) { songLists_.OnClickFavourite(name); }

void GFWUIManager::OnSongUnlock(const std::string& name) { songLists_.OnSongUnlock(name); }

}  // namespace quartet
