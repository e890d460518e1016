#include "game/menu/PlayFlow.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/ListingEntry.h"
#include "game/menu/MySongs.h"

namespace quartet {

namespace {

using engine::setShown;

}  // namespace

engine::Task<> PlayFlow::PlaySong(int index) {
    if (!ui_.songAudioSource) co_return;
    if (ui_.songAudioSource->isPlaying()) {
        ui_.songAudioSource->stop();
        co_return;
    }
    GFWDataManager* data = GFWDataManager::instance;
    if (!data) co_return;
    if (!ui_.production()) {
        // Online every preview downloads the song afresh.
        engine::AudioClipPtr downloaded = co_await data->LoadSong(index);
        if (downloaded) startPreview(index, std::move(downloaded));
        co_return;
    }
    if (!holdsSong(index)) co_await fetchBuiltInMusic(index);
    const engine::AudioClipPtr* clip = entry(data->songClip, index);
    if (!clip || !*clip) {
        engine::logWarning("song " + std::to_string(index) + " has no audio to preview");
        co_return;
    }
    engine::log(std::to_string(index));
    startPreview(index, *clip);
}

void PlayFlow::startPreview(int index, engine::AudioClipPtr clip) {
    if (!ui_.songAudioSource) return;
    ui_.previewIndex = index;
    ui_.songAudioSource->clip = std::move(clip);
    ui_.songAudioSource->play();
}

engine::Task<> PlayFlow::Play(int index) {
    if (ui_.songAudioSource && ui_.songAudioSource->isPlaying()) ui_.songAudioSource->stop();
    ui_.ownSong.reset();
    GFWDataManager* data = GFWDataManager::instance;
    if (ui_.production()) {
        const engine::SharedText* chart = entry(ui_.prodJson, index);
        if (!chart) {
            engine::logWarning("cannot play song " + std::to_string(index) + ": no song has that listing index");
            co_return;
        }
        if (!holdsSong(index)) {
            co_await fetchBuiltInMusic(index);
            // Fetched from nowhere: the data manager has said why.
            if (data && !data->builtInMusic.empty() && !holdsSong(index)) co_return;
        }
        ui_.editorIndex = index;
        ui_.jsonData = *chart;
        const engine::AudioClipPtr* clip = data ? entry(data->songClip, index) : nullptr;
        ui_.gameSongClip = clip ? *clip : nullptr;
    } else {
        if (!data || index < 0 || static_cast<std::size_t>(index) >= data->songName.size()) {
            engine::logWarning("cannot play song " + std::to_string(index) + ": no song has that listing index");
            co_return;
        }
        ui_.editorIndex = index;
        ui_.jsonData = data->JsonData(index);
        // The board takes the clip from the data manager's list.
        if (!holdsSong(index)) co_await data->LoadSong(index);
        // No clip at all: the music is not on this device and the data manager has said so.
        if (!holdsSong(index)) co_return;
    }
    setMenuShown(false);
    engine::engine().scenes().loadScene(GFWUIManager::BOARD_SCENE, true);
}

void PlayFlow::PlayOwnSong(OwnSongPlay song) {
    ui_.ownSong = std::move(song);
    ui_.currentTab = GFWUIManager::MY_SONGS_TAB;
    ui_.playSound(ui_.playClick);
    launchOwnSong();
    ui_.haptic();
}

// The board plays the chart and music the own song brought, as in production mode.
void PlayFlow::launchOwnSong() {
    if (ui_.songAudioSource && ui_.songAudioSource->isPlaying()) ui_.songAudioSource->stop();
    ui_.jsonData = ui_.ownSong->chart;
    ui_.gameSongClip = ui_.ownSong->clip;
    setMenuShown(false);
    engine::engine().scenes().loadScene(GFWUIManager::BOARD_SCENE, true);
}

// The song just played, again: an own song from what it brought, a catalogue song by its listing index.
void PlayFlow::playAgain() {
    if (ui_.ownSong) launchOwnSong();
    else Play(ui_.currIndex);
}

// The browser's page leaves the built-in songs' music out of the content: it comes when first previewed or played.
engine::Task<> PlayFlow::fetchBuiltInMusic(int index) {
    GFWDataManager* data = GFWDataManager::instance;
    const GameData* record = entry(ui_.listingData, index);
    if (!data || !record || data->builtInMusic.empty()) co_return;
    engine::Task<engine::AudioClipPtr> load = data->LoadBuiltInSong(index, *record);
    co_await load;
}

bool PlayFlow::holdsSong(int index) const {
    const GFWDataManager* data = GFWDataManager::instance;
    const engine::AudioClipPtr* clip = data ? entry(data->songClip, index) : nullptr;
    return clip && *clip;
}

void PlayFlow::setMenuShown(bool active) {
    setShown(ui_.overCamera, active);
    setShown(ui_.canvasObject, active);
    setShown(ui_.eventSystemObj, active);
}

void PlayFlow::GameToHome() {
    ui_.stopAllRoutines();
    setShown(ui_.confetti, false);
    engine::engine().scenes().unloadScene(GFWUIManager::BOARD_SCENE);
    ui_.isReviewed = false;
    setMenuShown(true);
    setShown(ui_.HomePanel, true);
    ui_.revive_.showReviewCountdown();
    ui_.result_.resetResultScore();
    if (ui_.currentTab == GFWUIManager::MY_SONGS_TAB && MySongs::instance) MySongs::instance->Show();
    else if (ui_.currentTab != 0) ui_.OnClickFavSong();
    else ui_.OnEditorDataLoaded();
}

// Leaves the board as the pause panel's return does, then plays the song as its row would: should
// its music be gone, the player is back on the list with the notice, not before an empty screen.
void PlayFlow::RetryRun() {
    GameToHome();
    playAgain();
}

void PlayFlow::PlayPractice(int index, int tab, const PracticeRun& run) {
    ui_.playSound(ui_.playClick);
    ui_.practice = run;
    Play(index);
    ui_.currentTab = tab;
    ui_.currIndex = index;
    ui_.haptic();
}

void PlayFlow::playFromRow(int index, int tab, bool withSound) {
    if (withSound) ui_.playSound(ui_.playClick);
    ui_.practice.reset();
    Play(index);
    ui_.currentTab = tab;
    ui_.currIndex = index;
    ui_.haptic();
}

std::string PlayFlow::GetCurrentsongName() const {
    if (ui_.ownSong) return ui_.ownSong->keyName;
    const GFWDataManager* data = GFWDataManager::instance;
    if (!data) return {};
    if (ui_.production()) {
        const std::string* name = entry(data->songName, ui_.currIndex);
        return name ? *name : std::string();
    }
    const auto& list = data->gameVersion[static_cast<std::size_t>(ui_.idx >= 0 && ui_.idx < GFWDataManager::LANGUAGES ? ui_.idx : 0)];
    const GameData* record = entry(list, ui_.editorIndex);
    return record ? record->SongName : std::string();
}

}  // namespace quartet
