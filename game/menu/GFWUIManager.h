#pragma once
// The screen flow manager as the board sees it: the chosen chart and song, the revive flag and
// callback lists, and the operations that end or leave a run. The menu builds its screens on it.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace quartet {

class GFWUIManager : public engine::Component {
public:
    static inline GFWUIManager* instance = nullptr;

    engine::ObjectRef HomePanel;       // the home panel with the song list
    engine::ObjectRef ShopPanel;       // the gem panel
    engine::ObjectRef InfoPanel;       // the information panel
    engine::ObjectRef GameOverPanel;   // the result panel
    std::string jsonData;              // the chart text of the chosen song
    std::string currentSongName;       // the chosen song's name, the key of its stored stars
    std::string songName;              // the name of the song whose result is shown
    bool adCompleted = false;          // the result panel's buttons have been shown
    engine::AudioClipPtr gameSongClip; // the built-in song audio (production mode)
    bool isReviewed = false;           // a revive was offered in this run
    engine::Event<> OnReviewEvent;         // the revive was paid
    engine::Event<> OnFailedToReviewEvent; // the run ends without a revive

    /// The last run's end, as handed over by the board.
    struct RunResult {
        bool gameCompleted = false;
        int score = 0, starCount = 0, perfectScore = 0, greatscore = 0, goodscore = 0, gems = 0;
    };
    RunResult lastResult;

    void awake() override;

    /// The run has died: offers the one revive of the run, or ends it when it was used.
    void OnFailedToTap();
    /// Ends a run: leaves the board and keeps the values for the result screen.
    void OnGameOver(bool gameCompleted, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems);
    /// The name of the song being played.
    std::string GetCurrentsongName() const { return currentSongName; }
    /// Leaves the run: unloads the board scene.
    void GameToHome();
};

}  // namespace quartet
