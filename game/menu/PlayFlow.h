#pragma once
// The play flow of the menu: a song's preview, a run launched (a catalogue song by its listing
// index, the player's own song from what it brought, a practice run), the same song again, and
// the way back from the board to the list the run came from. A part of the menu's manager, which
// owns it and forwards its operations to it; it sets the manager's run fields the board reads
// (editorIndex, jsonData, gameSongClip, practice, ownSong, currentTab, currIndex).
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Task.h"
#include "game/menu/OwnSongPlay.h"
#include "game/menu/PracticeRun.h"

namespace quartet {

class GFWUIManager;

class PlayFlow {
public:
    /// A part of this manager, made with it.
    explicit PlayFlow(GFWUIManager& ui) : ui_(ui) {}

    /// Previews the song at a listing index, or stops the preview playing.
    engine::Task<> PlaySong(int index);
    /// Hands the board the chart and music at a listing index and loads the board.
    engine::Task<> Play(int index);
    /// Plays one of the player's own songs.
    void PlayOwnSong(OwnSongPlay song);
    /// Plays a practice run of the song at a listing index.
    void PlayPractice(int index, int tab, const PracticeRun& run);
    /// A row's play: a normal run of its song, from the list of a tab.
    void playFromRow(int index, int tab, bool withSound);
    /// The song just played, again.
    void playAgain();
    /// Leaves the board for the list the run came from.
    void GameToHome();
    /// From the board: the same song again, storing nothing.
    void RetryRun();
    /// The key under which the song played keeps its stars and bests.
    std::string GetCurrentsongName() const;

private:
    void startPreview(int index, engine::AudioClipPtr clip);
    void launchOwnSong();
    bool holdsSong(int index) const;
    engine::Task<> fetchBuiltInMusic(int index);
    void setMenuShown(bool active);

    GFWUIManager& ui_;
};

}  // namespace quartet
