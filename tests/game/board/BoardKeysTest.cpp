// The desktop's keys on the board and the result, in the whole game: Escape and Space pause,
// resume and decline a revive; R retries.
#include <gtest/gtest.h>

#include "engine/core/Hierarchy.h"
#include "game/board/GameButton.h"
#include "game/board/Home.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/PlayerSettings.h"
#include "game/scenes/ResultPanelLayout.h"
#include "game/scenes/ReviewPanelLayout.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::Key;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

// A whole desktop game with a catalogue of one song, launched by startPlaying. Platform and
// catalogue are set before start() runs, so a test that wants another platform has to change it
// before calling startPlaying.
struct BoardKeys : quartet::testing::GameWorld {
    BoardKeys() {
        platform = engine::Platform::Desktop;
        Jsondata doc;
        doc.JsonVersion = "1.0";
        doc.data = {song("a", "Alpha", testChart("Alpha", 10, 0, "Easy", 6))};
        doc.variable.SongsOrder = "a";
        catalogue = doc.Write();
    }
    // Starts the program and a run of its one song.
    void startPlaying() {
        start();
        launch->waitForHome();
        launch->play(0);
        launch->startRun();
    }
    // A press takes two frames, one with the key down and one with it released, so pressing the
    // same key again counts as a new press.
    void press(Key key) {
        launch->engine.input().keyDown(key);
        launch->driver.step();
        launch->engine.input().keyUp(key);
        launch->driver.step();
    }
    // R is a letter: the backend hands it over as a character.
    void typeR() {
        launch->engine.input().characterDown('r');
        launch->driver.step();
    }
    // True once a retry has gone through: the board exists, its run has not started, the start
    // tile is back and no revive offer is open. A board still in play fails on started.
    bool freshBoard() {
        return Home::instance && !Home::instance->started && launch->engine.findWithTag("Start Tile") && !launch->ui().isReviewed;
    }
    GameButton& buttons() { return *GameButton::instance; }
    bool paused() { return SingleTileGenerator::instance->gamePaused; }
};

}  // namespace

// The same key pauses and then resumes, depending on whether the pause panel is open. Each key
// gets a newly launched game, so the second round inherits nothing from the first.
TEST_F(BoardKeys, EscapeAndSpacePauseTheRunAndResumeItFromThePausePanel) {
    for (Key key : {Key::Back, Key::Space}) {
        SCOPED_TRACE(key == Key::Back ? "Escape" : "Space");
        startPlaying();
        press(key);
        EXPECT_TRUE(paused());
        EXPECT_TRUE(engine::shown(buttons().pausePanel)) << "as the pause button would";
        press(key);
        EXPECT_FALSE(engine::shown(buttons().pausePanel));
        EXPECT_TRUE(engine::shown(buttons().cDownPanel)) << "as the resume button would: the countdown runs";
        // The resume countdown takes three seconds, so the limit of four leaves one to spare.
        ASSERT_TRUE(launch->runUntil([&] { return !paused(); }, 4));
        EXPECT_TRUE(engine::shown(buttons().pauseBtn));
    }
}

TEST_F(BoardKeys, PhonesKeepTheirBackKeyOffTheBoard) {
    platform = engine::Platform::Android;
    startPlaying();
    press(Key::Back);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(engine::shown(buttons().pausePanel));
}

// The offer first shows without its decline button. Both keys are pressed during that time and
// must change nothing; afterwards Space still does nothing and Escape declines.
TEST_F(BoardKeys, EscapeDeclinesTheReviveOfferOnceItsDeclineButtonShows) {
    startPlaying();
    GFWUIManager& ui = launch->ui();
    ASSERT_TRUE(launch->runUntil([&] { return engine::shown(ui.ReviewPanel); }, 6)) << "no tile is played: the first one is missed";
    press(Key::Back);
    press(Key::Space);
    EXPECT_TRUE(engine::shown(ui.ReviewPanel)) << "during the countdown the offer stays";
    engine::GameObject* decline = engine::descendant(ui.ReviewPanel.get(), ReviewPanelLayout::DECLINE.path);
    ASSERT_TRUE(launch->runUntil([&] { return engine::shown(decline); }, 6));
    press(Key::Space);
    EXPECT_TRUE(engine::shown(ui.ReviewPanel)) << "Space pauses and resumes only";
    press(Key::Back);
    EXPECT_FALSE(engine::shown(ui.ReviewPanel));
    EXPECT_TRUE(engine::shown(ui.GameOverPanel)) << "declined: the run ends";
}

TEST_F(BoardKeys, RRetriesTheRunFromTheBoardAndFromThePausePanel) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        startPlaying();
        if (paused) press(Key::Back);
        typeR();
        ASSERT_TRUE(launch->runUntil([&] { return freshBoard(); }, 1)) << "the same song on a fresh board";
        // Pausing sets the time scale to 0, so a retry from the pause panel has to put it back to
        // 1 or the fresh board would stand still.
        EXPECT_EQ(launch->engine.time().timeScale(), 1);
    }
}

// R has two possible meanings on the board, and an assigned lane key takes precedence over the
// retry.
TEST_F(BoardKeys, RLeavesTheReviveOfferAndPlaysItsLaneWhenItIsALaneKey) {
    startPlaying();
    GFWUIManager& ui = launch->ui();
    ASSERT_TRUE(launch->runUntil([&] { return engine::shown(ui.ReviewPanel); }, 6));
    typeR();
    EXPECT_TRUE(engine::shown(ui.ReviewPanel)) << "the offer is answered with its own buttons";

    startPlaying();
    PlayerSettings::setLaneKeys(*engine::LaneKeys::parse("DFJR", PlayerSettings::LANES));
    typeR();
    // A retry would lead to a fresh board with started false, so the flag staying true tells the
    // lane key from a retry.
    EXPECT_TRUE(Home::instance->started) << "R plays the fourth lane";
}

// The run is left to fail and the offer is declined to reach the result. The first R comes before
// the result's buttons show and must be ignored; the second comes after and starts the song again.
TEST_F(BoardKeys, RRetriesFromTheResultOnceItsButtonsShow) {
    startPlaying();
    GFWUIManager& ui = launch->ui();
    engine::GameObject* decline = engine::descendant(ui.ReviewPanel.get(), ReviewPanelLayout::DECLINE.path);
    ASSERT_TRUE(launch->runUntil([&] { return engine::shown(decline); }, 12));
    press(Key::Back);
    ASSERT_TRUE(engine::shown(ui.GameOverPanel));
    typeR();
    EXPECT_TRUE(engine::shown(ui.GameOverPanel)) << "not before the buttons show";
    engine::GameObject* buttons = engine::descendant(ui.GameOverPanel.get(), ResultPanelLayout::BUTTONS.path);
    ASSERT_TRUE(launch->runUntil([&] { return engine::shown(buttons); }, 15));
    typeR();
    EXPECT_FALSE(engine::shown(ui.GameOverPanel));
    ASSERT_TRUE(launch->runUntil([&] { return freshBoard(); }, 1));
}
