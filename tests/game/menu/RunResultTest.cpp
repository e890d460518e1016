// The run's figures on the result, the song's bests, and a retry, played through the whole game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Hierarchy.h"
#include "engine/ui/Text.h"
#include "game/board/GameButton.h"
#include "game/board/RunStats.h"
#include "game/board/SingleTileGenerator.h"
#include "game/board/SongBests.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/scenes/ResultPanelLayout.h"
#include "game/scenes/ReviewPanelLayout.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

using Panel = ResultPanelLayout;

// The catalogue holds one song of six tiles, so a run without a miss has a combo of 6 and Alpha is
// the list's row 0.
struct RunResult : quartet::testing::GameWorld {
    RunResult() {
        Jsondata doc;
        doc.JsonVersion = "1.0";
        doc.data = {song("a", "Alpha", testChart("Alpha", 10, 0, "Easy", 6))};
        doc.variable.SongsOrder = "a";
        catalogue = doc.Write();
    }
    quartet::testing::GameLaunch& g() { return *launch; }
    GFWUIManager& ui() { return g().ui(); }
    GameObject* result(const LayoutElement& element) { return engine::descendant(ui().GameOverPanel.get(), element.path); }
    GameObject* review(const LayoutElement& element) { return engine::descendant(ui().ReviewPanel.get(), element.path); }
    std::string text(const LayoutElement& element) {
        // A missing object reads as a placeholder text, so the comparison fails with a message
        // instead of the test crashing on null.
        GameObject* o = result(element);
        return o ? o->getComponent<engine::Text>()->text : "<none>";
    }
    SongBests bests() { return SongBests::read(g().engine.settings(), "Alpha"); }
    void launchToList() {
        start();
        g().waitForHome();
    }
    // Lets the autoplay player act before each check of done, for at most 3600 frames, a minute at
    // 60 frames a second. A failed ASSERT leaves just this helper; the calling test goes on after
    // it.
    void autoplayUntil(const std::function<bool()>& done) {
        AutoPlayer player(g().driver, std::nullopt);
        ASSERT_TRUE(g().driver.runUntil(
            [&] {
                player.act();
                return done();
            },
            60 * 60));
    }
    void waitForResultButtons() {
        ASSERT_TRUE(g().runUntil([&] { return engine::shown(result(Panel::BUTTONS)); }, 15));
    }
    // Plays Alpha, touches nothing and waits for the revive offer.
    void dieOnAlpha() {
        g().play(0);
        g().startRun();
        ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().ReviewPanel); }, 20));
    }
    void decline() {
        // The decline button can appear later than the panel around it, so it is awaited before
        // the tap.
        ASSERT_TRUE(g().runUntil([&] { return engine::shown(review(ReviewPanelLayout::DECLINE)); }, 6));
        g().tap(review(ReviewPanelLayout::DECLINE));
    }
    // A fresh board of the same song, waiting for its start tile.
    bool freshBoard() {
        // Meant to be polled while the scene changes: the instances are looked up anew on every
        // call and tested for null before their fields are read. The board being left does not
        // pass for the new one, since its run has started.
        const SingleTileGenerator* generator = SingleTileGenerator::instance;
        return generator && Home::instance && !Home::instance->started && generator->tapCount == 0 && RunStats::instance &&
               RunStats::instance->run.dealt() == 0 && g().engine.findWithTag("Start Tile");
    }
};

}  // namespace

TEST_F(RunResult, TheResultShowsTheRunsFiguresAndTheSongKeepsItsBestsOnlyWhenBetter) {
    launchToList();
    g().play(0);
    g().startRun();
    // Home::instance goes null when the board is left, which marks the end of the run here.
    autoplayUntil([] { return !Home::instance; });
    waitForResultButtons();
    const int score = ui().GameOverPanel->getComponent<GFWGameOverHandler>()->score;
    EXPECT_EQ(text(Panel::ACCURACY), "100.00%");
    EXPECT_EQ(text(Panel::MISS_ROW), "0");
    EXPECT_EQ(text(Panel::MAX_COMBO), "Max combo 6");
    // The distance becomes a time when divided by the speed: 0.025 / 6 is about 0.0042 s, shown as
    // 4 ms.
    EXPECT_EQ(text(Panel::MEDIAN_OFFSET), "Median 4 ms early") << "the autoplay player taps 1.4 above the origin, 0.025 early at speed 6";
    EXPECT_EQ(text(Panel::CALIBRATE_HINT), "") << "near enough to on time";
    EXPECT_TRUE(engine::shown(result(Panel::FIGURES)));
    // Accuracy is kept in hundredths of a percent, so 100.00% is stored as 10000; the 6 is the
    // longest combo, one for each tile of the chart.
    EXPECT_EQ(bests(), (SongBests{score, 10000, 6}));

    g().tap(result(Panel::CLOSE));
    // The second run misses its first tile, so its accuracy and combo are both below the stored
    // bests, which must stay as they were.
    dieOnAlpha();
    decline();
    EXPECT_EQ(text(Panel::ACCURACY), "0.00%") << "one tile dealt with, and missed";
    EXPECT_EQ(text(Panel::MISS_ROW), "1");
    EXPECT_EQ(text(Panel::MAX_COMBO), "Max combo 0");
    EXPECT_EQ(text(Panel::MEDIAN_OFFSET), "Median -");
    EXPECT_EQ(bests(), (SongBests{score, 10000, 6})) << "a worse run lowers no best";
    EXPECT_EQ(g().engine.settings().getInt("Star CountAlpha"), 3);
}

TEST_F(RunResult, RetryFromThePausePanelPlaysTheSongAfreshWithItsReviveAndStoresNothing) {
    launchToList();
    dieOnAlpha();
    g().tap(review(ReviewPanelLayout::REVIVE_WITH_GEMS));
    g().driver.step();
    g().tap(GameButton::instance->resumeTile.get());
    ASSERT_TRUE(g().runUntil([] { return engine::shown(GameButton::instance->pauseBtn); }, 4)) << "after the immunity";
    ASSERT_TRUE(ui().isReviewed) << "this run's revive is spent";
    g().tap(GameButton::instance->pauseBtn.get());
    // The button is reached by position, as the child at index 3, so a change in the order of the
    // pause panel's children breaks this lookup; the label check below catches a wrong button.
    GameObject* retry = engine::descendant(GameButton::instance->pausePanel.get(), {3});
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(engine::descendant(retry, {0})->getComponent<engine::Text>()->text, "Retry");
    g().tap(retry);
    ASSERT_TRUE(g().runUntil([&] { return freshBoard(); }, 1)) << "the same song on a fresh board";
    // Pausing set the time scale to 0; if Retry left it there, the new board would stand still.
    EXPECT_EQ(g().engine.time().timeScale(), 1);
    EXPECT_FALSE(ui().isReviewed);
    EXPECT_FALSE(engine::shown(ui().HomePanel));
    EXPECT_FALSE(g().engine.settings().hasKey("Star CountAlpha")) << "the abandoned run stores nothing";
    EXPECT_EQ(bests(), SongBests{});
    // The count starts at 150 and the revive takes 5, which a retry does not give back.
    EXPECT_EQ(g().gems(), 145) << "only the revive it paid for";

    g().startRun();
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().ReviewPanel); }, 20)) << "the retried run is offered its revive";
}

TEST_F(RunResult, RetryOnTheResultIsItsReplay) {
    launchToList();
    dieOnAlpha();
    decline();
    waitForResultButtons();
    GameObject* retry = result(Panel::REPLAY);
    EXPECT_EQ(engine::descendant(retry, {0})->getComponent<engine::Text>()->text, "Retry");
    g().tap(retry);
    // The result must be gone right after the tap, while the board is given up to a second to
    // load.
    EXPECT_FALSE(engine::shown(ui().GameOverPanel));
    ASSERT_TRUE(g().runUntil([&] { return freshBoard(); }, 1));
    g().startRun();
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().ReviewPanel); }, 20)) << "with its revive";
}
