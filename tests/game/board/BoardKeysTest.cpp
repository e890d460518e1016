// Escape and Space on the board of the desktop, in the whole game: pause, resume, decline a revive.
#include <gtest/gtest.h>

#include "engine/core/Hierarchy.h"
#include "game/board/GameButton.h"
#include "game/board/SingleTileGenerator.h"
#include "game/scenes/ReviewPanelLayout.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::Key;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

// The constructor only fills in the desktop platform and a catalogue of one song. Nothing runs
// until startPlaying, so a test can still change these fields first.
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
    // Each edge of the key gets a frame of its own. The key is up again when this returns, so a
    // second press of the same key counts as a new one.
    void press(Key key) {
        launch->engine.input().keyDown(key);
        launch->driver.step();
        launch->engine.input().keyUp(key);
        launch->driver.step();
    }
    GameButton& buttons() { return *GameButton::instance; }
    bool paused() { return SingleTileGenerator::instance->gamePaused; }
};

}  // namespace

TEST_F(BoardKeys, EscapeAndSpacePauseTheRunAndResumeItFromThePausePanel) {
    // Each pass calls startPlaying again, so the second key is tried on a run of its own.
    for (Key key : {Key::Back, Key::Space}) {
        SCOPED_TRACE(key == Key::Back ? "Escape" : "Space");
        startPlaying();
        press(key);
        EXPECT_TRUE(paused());
        EXPECT_TRUE(engine::shown(buttons().pausePanel)) << "as the pause button would";
        press(key);
        EXPECT_FALSE(engine::shown(buttons().pausePanel));
        EXPECT_TRUE(engine::shown(buttons().cDownPanel)) << "as the resume button would: the countdown runs";
        // Resuming hides the panel at once, but gamePaused stays set until the countdown ends. The
        // limit of 4 leaves room for a countdown of three seconds.
        ASSERT_TRUE(launch->runUntil([&] { return !paused(); }, 4));
        EXPECT_TRUE(engine::shown(buttons().pauseBtn));
    }
}

TEST_F(BoardKeys, PhonesKeepTheirBackKeyOffTheBoard) {
    // Replaces the desktop platform of the fixture, and must come before startPlaying starts the
    // program.
    platform = engine::Platform::Android;
    startPlaying();
    press(Key::Back);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(engine::shown(buttons().pausePanel));
}

TEST_F(BoardKeys, EscapeDeclinesTheReviveOfferOnceItsDeclineButtonShows) {
    startPlaying();
    GFWUIManager& ui = launch->ui();
    ASSERT_TRUE(launch->runUntil([&] { return engine::shown(ui.ReviewPanel); }, 6)) << "no tile is played: the first one is missed";
    // Both keys are tried while the decline button is still hidden, so neither may close the
    // offer.
    press(Key::Back);
    press(Key::Space);
    EXPECT_TRUE(engine::shown(ui.ReviewPanel)) << "during the countdown the offer stays";
    engine::GameObject* decline = engine::descendant(ui.ReviewPanel.get(), ReviewPanelLayout::DECLINE.path);
    ASSERT_TRUE(launch->runUntil([&] { return engine::shown(decline); }, 6));
    // Space goes first because Back closes the panel, which would leave no offer to try Space on.
    press(Key::Space);
    EXPECT_TRUE(engine::shown(ui.ReviewPanel)) << "Space pauses and resumes only";
    press(Key::Back);
    EXPECT_FALSE(engine::shown(ui.ReviewPanel));
    EXPECT_TRUE(engine::shown(ui.GameOverPanel)) << "declined: the run ends";
}
