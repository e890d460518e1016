#pragma once
// The screen flow of the game: splash, home with the song list, launching and leaving runs, the
// revive offer, the song-completed celebration and the result panel, favourites and unlocks. The
// one component of the menu scene that runs the screens; it lives as long as the application.
// It is the facade of the menu: it keeps every field and operation the board, the scene builder,
// the sims and the tests use, and forwards the work to parts it owns, each in a file of its own:
// the rows (SongRows), the play flow (PlayFlow), the revive offer (ReviveOffer), the result
// hand-over (ResultHandOver), the favourites and unlocks (PlayerSongLists) and the local
// catalogue file (LocalCatalogue), the list build with its search and order (SongList).
//
// The song list recycles its rows: a list build does every song's own work (unlocks, the shared
// lists, its chart read once) and chooses the listing indices to show, through the player's
// search and order; rows exist only for the part of the list in view, and a row scrolled into
// view is bound to its song then, taking its whole look from the template and the song's state.
// Every row handler reads the song the row shows at the moment it is pressed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/common/SongData.h"
#include "game/integration/FileLimits.h"
#include "game/menu/GameData.h"
#include "game/menu/GameVariable.h"
#include "game/menu/LocalCatalogue.h"
#include "game/menu/OwnSongPlay.h"
#include "game/menu/PlayFlow.h"
#include "game/menu/PlayerSongLists.h"
#include "game/menu/PracticeRun.h"
#include "game/menu/ResultHandOver.h"
#include "game/menu/ReviveOffer.h"
#include "game/menu/SongList.h"
#include "game/menu/SongQuery.h"
#include "game/menu/SongRows.h"
#include "game/menu/UnlockConfirmation.h"

namespace quartet {

namespace engine {
class VerticalLayoutGroup;
}

class GFWContentData;
struct SongBests;

class GFWUIManager : public engine::Component {
public:
    static inline GFWUIManager* instance = nullptr;
    static constexpr const char* BOARD_SCENE = "Game";
    static constexpr double SPLASH_SECONDS = 1.0;
    static constexpr float CELEBRATION_RAYS_SPEED = 10;  // degrees per second
    static constexpr float RESULT_RAYS_SPEED = 20;       // degrees per second
    static constexpr double GEMS_NOTICE_SECONDS = 1.3;
    static constexpr double SHOP_NOTICE_SECONDS = 1.0;
    static constexpr double PLAY_AFTER_AD_SECONDS = 1.0;
    static constexpr int MY_SONGS_TAB = 2;  // currentTab of a run started from the My songs tab

    engine::ObjectRef SplashPanel;
    engine::ObjectRef HomePanel;
    engine::ObjectRef ShopPanel;  // the gem panel, with the not-enough-gems notice
    engine::ObjectRef InfoPanel;
    engine::ObjectRef GameOverPanel;  // the result panel, carrying the result screen's handler
    engine::ObjectRef songCompletedPanel;
    engine::ObjectRef ReviewPanel;  // the revive offer
    engine::ComponentRef<engine::Text> reviewGemsCount;
    engine::ObjectRef overCamera;
    engine::ObjectRef rightHeader;
    engine::ObjectRef leftHeader;
    engine::ObjectRef confetti;
    std::string filepath;   // the local catalogue file (downloaded mode)
    FileLimits fileLimits;  // caps on the catalogue file, icons and music read
    engine::ObjectRef canvasObject;
    engine::ObjectRef eventSystemObj;
    engine::ComponentRef<engine::AudioSource> songAudioSource;  // song previews
    engine::ComponentRef<engine::Text> gemsPopUp;               // the revive's not-enough-gems notice
    engine::ComponentRef<UnlockConfirmation> unlockConfirmation;  // scene: the question before a gem unlock
    bool isReviewed = false;                                    // a revive was offered in this run
    int currentTab = 0;                                         // the tab a run came from: 0 all songs, 1 favourites, 2 my songs
    int currIndex = 0;                                          // listing index of the chosen song
    int previewIndex = -1;                                      // listing index of the song last previewed; -1 when none
    int editorIndex = 0;                                        // listing index whose chart and audio the board got
    std::string jsonData;                                       // the chart text of the song being played
    std::optional<PracticeRun> practice;                        // the practice run the board plays; none for a normal run
    std::string songName;                                       // the song whose result is shown
    std::string artistName;
    std::vector<engine::SharedText> prodJson;  // chart texts by listing index, shared with the records
    std::vector<GameData> finalProdData;    // production: the records chosen by "SongsOrder"
    engine::AudioClipPtr gameSongClip;      // the song audio the board plays in production mode
    engine::Event<> OnReviewEvent;          // the revive was paid
    engine::Event<> OnFailedToReviewEvent;  // the run ends without a revive
    engine::RoutineHandle reviewCountdown;  // the running offer countdown
    std::vector<std::string> favSongList;
    std::vector<std::string> unlockedSongList;
    std::shared_ptr<const engine::Sprite> favouriteUnfilled, favouriteFilled, diffEasy, diffMedium, diffHard, unlockedPlayImage;
    int idx = 0;                                             // the language index in use
    bool adCompleted = false;                                // a result panel has shown its buttons
    engine::ComponentRef<engine::AudioSource> sound;         // interface sounds
    engine::ComponentRef<engine::AudioSource> transitionFx;  // the celebration sound
    engine::AudioClipPtr playClick, outOfGem, unlockAd, unlockGem, crowdCheer;
    engine::ObjectRef NoAdPanel;
    engine::RoutineHandle rotationEndScreen;  // the rays of a failed run's result panel
    int songsCompleted = 0;
    const engine::GameObject* rowTemplate = nullptr;       // scene: the prototype of a song row
    engine::ObjectRef listingContentTrans;                 // scene: the rows' container
    std::string jsonFile;                                  // scene: the built-in catalogue text
    std::vector<GameData> listingData;                     // the all-songs records; position = listing index
    std::vector<GameData> gameData;                        // the records of the listed language
    GameVariable gameVariable;                             // the list variables of the listed language
    engine::ComponentRef<engine::InputField> searchField;  // scene: the search over the song list
    engine::ComponentRef<engine::Text> orderLabel;         // scene: says the order of the song list
    engine::ObjectRef searchClear;                         // scene: empties the search; shown while there is one
    engine::ComponentRef<engine::Text> noMatch;            // scene: shown while a search finds no song
    SongQuery songQuery;                                   // the list's search and order, as the player left them
    std::optional<OwnSongPlay> ownSong;                    // the player's own song being played; none for a catalogue song

    void awake() override;
    void start() override;
    void update() override;

    // Screens and runs.
    engine::Task<> PlaySong(int index);
    engine::Task<> Play(int editorIndex);
    /// Plays one of the player's own songs (the My songs tab), outside the listing.
    void PlayOwnSong(OwnSongPlay song);
    /// Replays the song of the result, a practice run from the same point at the same speed.
    void Replay();
    /// Plays a practice run of the song at a listing index, chosen from the list of a tab (0 all songs, 1 favourites).
    void PlayPractice(int index, int tab, const PracticeRun& run);
    /// From the board: leaves it, storing nothing, and plays the same song again, its revive available again.
    void RetryRun();
    /// The result panel's close button and the back key: back to the list, and the celebration ends.
    void CloseResult();
    void GameToHome();
    void OnGameOver(bool gameCompleted, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems);
    std::string GetCurrentsongName() const;
    void OpenURL(const std::string& link);
    int EditorIndex() const { return editorIndex; }
    const std::string& JsonData() const { return jsonData; }

    // The revive offer.
    void OnFailedToTap();
    void CheckReview();
    void ShowReviewAd();
    void NoReview();
    void OnReviewClick();
    void ReviewBypass();

    // The song list.
    void CreateFinalList();
    void WriteJson();
    void OnEditorDataLoaded();
    void AddSongData(int index, engine::AudioClipPtr clip);
    /// The row showing a listing index, if any, shows the icon the data manager now holds at that index.
    void AddSongIcon(int index);
    std::shared_ptr<const engine::Sprite> GetIcon(const GameData& data);
    engine::AudioClipPtr GetClip(const GameData& data);
    void DifficultyHandler(engine::GameObject& row, const std::string& level);
    void ActivateStar(engine::GameObject& row, int count);
    void UnlockSong(engine::GameObject& row);
    /// The search field changed: the list shows what the search finds, from the top, and the search is kept.
    void OnSearchChanged();
    /// The order button: the list takes the next order, from the top, and the order is kept.
    void OnClickSortOrder();
    /// The row showing a listing index now; nullptr when the song is not in the list or not in view.
    engine::GameObject* rowOf(int index) const;
    /// Where a listing index stands in the list shown now (0 at the top); -1 when it is not in it.
    int listPosition(int index) const;

    // Favourites and unlocks.
    void LoadFavSongData();
    void LoadUnlockedSongData();
    void SaveFavSongData();
    void SaveUnlockedSongData();
    bool IsFavSong(const std::string& name) const;
    bool IsUnlockedSong(const std::string& name) const;
    void OnClickFavourite(const std::string& name);
    void OnSongUnlock(const std::string& name);
    void UnlockSongAd(engine::ObjectRef row, int index, const GameData& data);
    void OnClickFavSong();

private:
    friend class PlayFlow;
    friend class ResultHandOver;
    friend class SongList;
    friend class SongRows;
    friend class ReviveOffer;

    engine::Routine DisableSplash();
    void setMenuCanvasOverlay(bool overlay);
    void haptic() const;
    void playSound(const engine::AudioClipPtr& clip) const;
    bool production() const;

    LocalCatalogue localCatalogue_{filepath, fileLimits};  // what WriteJson exports to
    SongList list_{*this};          // the list build, search and order
    SongRows rows_{*this};          // the rows and their buttons
    PlayFlow flow_{*this};          // previews, runs and the way back
    ReviveOffer revive_{*this};     // the revive offer
    ResultHandOver result_{*this};  // the result panel and the celebration
    PlayerSongLists songLists_{favSongList, unlockedSongList};  // the favourites and unlocks, over the two lists
};

}  // namespace quartet
