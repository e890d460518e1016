#pragma once
// Plays the whole game headless as a player would, through touches only: waits for the song
// list, waits out any notice and anything over the row, presses the row's play area (or its
// practice button, then chooses the start point and speed and presses Start), lifts the
// finger from the start tile, lets the autoplay player take the tiles, declines the revive offer
// once its decline button shows, and stops when the result panel shows its buttons. A notice
// that answers the press (the song cannot be played) ends the attempt. The engine behind
// `quartet sim --chart`, and the script of headless pictures of the menu and a run.
#include <optional>
#include <string>
#include <tuple>

#include "app/sim/AutoPlayer.h"
#include "app/sim/BoardSim.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/json/JsonRecord.h"
#include "game/menu/PracticeRun.h"

namespace quartet {

class GFWUIManager;

/// How the game is played.
struct GameSimOptions {
    bool play = true;                     // press the row's play area once the list shows
    int song = 0;                         // the listing index whose row is pressed
    bool autoplay = true;                 // touch the tiles
    std::optional<int> autoplayTiles;     // touch only the first N tiles
    double seconds = 900;                 // game time after which the run is given up
    bool paceForNetwork = false;          // frames keep the wall clock's pace while a download is under way
    std::optional<PracticeRun> practice;  // press the row's practice button instead, choose this and start
};

/// The board's values when the run ended, the wallet's balance, and what the result screen shows at its end.
struct GameSimReport : GameRunReport {
    int resultScore = 0;
    int resultStars = 0;

    static constexpr auto jsonFields() {
        return std::tuple_cat(GameRunReport::jsonFields(), std::tuple{engine::field("resultScore", &GameSimReport::resultScore),
                                                                      engine::field("resultStars", &GameSimReport::resultStars)});
    }
};

/// A run of the whole game: what it came to, and why the run asked for never started or never ended.
struct GameSimRun {
    GameSimReport report;
    std::optional<std::string> unplayed;      // none when the run reached its result
    std::optional<PracticeFigures> practice;  // a practice run: where and how fast it played
};

class GameSim {
public:
    /// Plays the menu scene the driver has loaded.
    GameSim(headless::HeadlessDriver& driver, GameSimOptions options);

    /// Acts and runs one frame; false once the run is over, given up, or the game quits.
    bool step();
    /// The result panel shows its buttons.
    bool finished() const;
    /// What the run came to so far.
    GameSimReport report() const;
    /// Where and how fast the practice run started played, as the practice screen took the choice; none for a normal run.
    std::optional<PracticeFigures> practice() const { return practised_; }
    /// Why the run asked for never started or never ended; none once it reached its result, or when none was asked for.
    std::optional<std::string> unplayed() const;
    /// Plays until finished or given up.
    static GameSimReport run(headless::HeadlessDriver& driver, const GameSimOptions& options);
    /// Plays until finished or given up, and says why when the run never started or never ended.
    static GameSimRun play(headless::HeadlessDriver& driver, const GameSimOptions& options);

private:
    enum class Stage { WaitingForList, ChoosingPractice, WaitingForBoard, Playing };

    void act();
    bool pressPlay();
    bool startPractice();
    void bringIntoView(GFWUIManager& ui);
    void readAnswerToPress();
    void takeBoardValues();
    void declineWhenOffered();

    headless::HeadlessDriver& driver_;
    GameSimOptions options_;
    AutoPlayer player_;
    Stage stage_ = Stage::WaitingForList;
    double startTime_ = 0;
    bool declined_ = false;
    bool quit_ = false;
    std::string refusal_;  // the notice that answered the press on the row
    int tapFrames_ = 0;    // frames left of a tap on the way to the row
    RunReport board_;
    std::optional<PracticeFigures> practised_;
    int frames_ = 0;
};

}  // namespace quartet
