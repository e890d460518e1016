/*
 * Plays the game without a screen from the player's side: start-up, song list, board, revive
 * offer, result, purchases and the back key. A test may first change the catalogue, the platform
 * or how advertisements behave, and then calls start(), waits for the home panel, taps, runs
 * frames and reads panels, gems and stored settings. Those changes come before start() because
 * they shape the launch, and a second start() in one test acts as a restart over the same stored
 * data. The fixture's helpers build on one another to bring Alpha from the list to a completed or
 * failed run, after which the result can be watched frame by frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/services/ReportLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/GameButton.h"
#include "game/board/GameControl.h"
#include "game/board/Missed.h"
#include "game/board/SingleTileGenerator.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/ExitHandler.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/Loading.h"
#include "game/menu/PlayerSettings.h"
#include "game/scenes/MenuRowLayout.h"
#include "game/scenes/ResultPanelLayout.h"
#include "game/scenes/ReviewPanelLayout.h"
#include "game/scenes/ShopPanelLayout.h"
#include "game/scenes/SongCompletedPanelLayout.h"
#include "game/scenes/UnlockPanelLayout.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::GameLaunch;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

// These are places in the listing order, not rows on the screen. The broken song keeps index 1
// without having a row, so Beta is the second row shown but has index 2.
constexpr int ALPHA = 0, BROKEN = 1, BETA = 2, GAMMA = 3;

// Four songs in "SongsOrder": a free one, one whose chart is broken, an affordable one and a dear one.
std::string menuCatalogue() {
    Jsondata doc;
    doc.JsonVersion = "1.0";
    // The unlisted song stands first in the data, so an index taken from there would be one too
    // high: Alpha is 1 in the data and 0 in the listing. The numbers around the price are the gems
    // a completed run pays and the count of tiles, so Alpha pays 10, costs 0 and has 6 tiles. The
    // 150 gems of a new player cover Beta's 30 but not Gamma's 500.
    doc.data = {song("x", "Unlisted", testChart("Unlisted", 1, 0, "Easy", 3)), song("a", "Alpha", testChart("Alpha", 10, 0, "Easy", 6)),
                song("d", "Broken", "this is not a chart"), song("b", "Beta", testChart("Beta", 20, 30, "Medium", 6)),
                song("c", "Gamma", testChart("Gamma", 30, 500, "hard", 6))};
    doc.variable.SongsOrder = "a,d,b,c";
    return doc.Write();
}

struct MenuFlow : quartet::testing::GameWorld {
    // Set in the constructor, so a test can still replace the catalogue before it calls start().
    MenuFlow() { catalogue = menuCatalogue(); }
    // Reads the current launch at each call, so it needs a start() before it and reaches the new
    // launch after a second one.
    GameLaunch& g() { return *launch; }
    GFWUIManager& ui() { return g().ui(); }
    // Finds an element by its path of child places below the result panel; review() does the same
    // below the revive offer.
    GameObject* result(const LayoutElement& element) { return engine::descendant(ui().GameOverPanel.get(), element.path); }
    GameObject* review(const LayoutElement& element) { return engine::descendant(ui().ReviewPanel.get(), element.path); }
    std::string text(GameObject* o) { return o ? o->getComponent<engine::Text>()->text : "<none>"; }
    bool resultButtonsShown() { return engine::shown(result(ResultPanelLayout::BUTTONS)); }
    // Lets the autoplay player take every tile of the running board until done holds.
    void autoplayUntil(const std::function<bool()>& done) {
        AutoPlayer player(g().driver, std::nullopt);
        ASSERT_TRUE(g().driver.runUntil(
            [&] {
                player.act();
                return done();
            },
            60 * 60));
    }
    // Plays Alpha from the list and lets the autoplay player take every tile.
    void completeAlpha() {
        g().play(ALPHA);
        g().startRun();
        // The end is the moment the board is gone. The celebration is then on and the result panel
        // is still to come, so callers wait for it themselves.
        autoplayUntil([] { return !Home::instance; });
    }
    // Plays Alpha and touches nothing until the revive offer opens.
    void dieOnAlpha() {
        g().play(ALPHA);
        g().startRun();
        ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().ReviewPanel); }, 20));
    }
    // Plays Alpha, touches nothing and declines the revive: the result panel shows at once.
    void failAlpha() {
        dieOnAlpha();
        // The decline button stays hidden during the five seconds of the countdown; 6 leaves a
        // second to spare.
        ASSERT_TRUE(g().runUntil([&] { return engine::shown(review(ReviewPanelLayout::DECLINE)); }, 6));
        g().tap(review(ReviewPanelLayout::DECLINE));
        ASSERT_TRUE(engine::shown(ui().GameOverPanel));
    }
    // The count lives in the settings and grows over the whole test, so callers compare it with an
    // earlier value. The default 0 covers the time before the first one has closed.
    int interstitialsClosed() { return g().engine.settings().getInt("AdClose", 0); }
    // Steps frame by frame until the result's buttons show, calling the watch on every frame
    // before; they must come with the close of this result's interstitial, 4.5 s in or later.
    void watchResultUntilItsButtons(const std::function<void()>& watch) {
        // Read before any frame runs. If one earlier result has already shown its interstitial
        // this is 1, and the check at the end wants exactly 2.
        const int closed = interstitialsClosed();
        const double shownAt = g().engine.time().time();
        ASSERT_TRUE(g().runUntil(
            [&] {
                if (resultButtonsShown()) return true;
                watch();
                return false;
            },
            15));
        EXPECT_GE(g().engine.time().time() - shownAt, 4.5);
        EXPECT_EQ(interstitialsClosed(), closed + 1) << "the buttons come after the interstitial";
    }
    // Either part counts, so confetti left behind after the panel has gone is still noticed.
    bool celebrating() { return engine::shown(ui().confetti) || engine::shown(ui().songCompletedPanel); }
};

TEST_F(MenuFlow, StartUpShowsTheSplashThenTheListWithTheWalletFilled) {
    start();
    EXPECT_TRUE(engine::shown(ui().SplashPanel));
    EXPECT_FALSE(engine::shown(ui().HomePanel));
    // 59 frames are just short of the second and the next two make 61, so the change is caught
    // close to its time without depending on the exact frame.
    g().driver.run(59);
    EXPECT_TRUE(engine::shown(ui().SplashPanel)) << "the splash stays one second";
    g().driver.run(2);
    EXPECT_FALSE(engine::shown(ui().SplashPanel));
    EXPECT_TRUE(engine::shown(ui().HomePanel));

    const auto rows = g().rows();
    ASSERT_EQ(rows.size(), 3u) << "the broken chart's row is left out, the unlisted song never listed";
    EXPECT_EQ(text(engine::descendant(rows[0], MenuRowLayout::NAME.path)), "Alpha");
    EXPECT_EQ(text(engine::descendant(rows[1], MenuRowLayout::NAME.path)), "Beta");
    EXPECT_EQ(rows[1]->getComponent<GFWContentData>()->editorIndex, BETA) << "later rows keep their own listing index";
    EXPECT_TRUE(g().logged("the chart of \"Broken\" cannot be played, so its row is left out: not JSON"));
    EXPECT_EQ(GFWDataManager::instance->songName, (std::vector<std::string>{"Alpha", "Broken", "Beta", "Gamma"}));
    // The broken chart keeps its place here although it has no row, so prodJson[BETA] and the
    // other indexes still meet the right song.
    EXPECT_EQ(ui().prodJson.size(), 4u);

    EXPECT_EQ(CurrencyManager::instance->availablegems->text, "150");
    EXPECT_EQ(CurrencyManager::instance->availablegemsShop->text, "150");
    EXPECT_EQ(g().gems(), 150);
    EXPECT_EQ(g().engine.application().targetFrameRate(), 60);
    EXPECT_FALSE(g().engine.application().screenMaySleep());

    EXPECT_FALSE(engine::shown(engine::descendant(rows[0], MenuRowLayout::LOCK.path))) << "a free song is unlocked";
    EXPECT_TRUE(ui().IsUnlockedSong("Alpha"));
    // The free song is written to the store as unlocked at start-up, under the first numbered key.
    EXPECT_EQ(g().engine.settings().getString("UnlockedSong0"), "Alpha");
    EXPECT_TRUE(engine::shown(engine::descendant(rows[1], MenuRowLayout::LOCK.path)));
    EXPECT_EQ(text(engine::descendant(rows[1], MenuRowLayout::COST.path)), "30");
    EXPECT_EQ(text(engine::descendant(rows[1], MenuRowLayout::DIFFICULTY_TEXT.path)), "Medium");
    EXPECT_EQ(engine::descendant(rows[2], MenuRowLayout::DIFFICULTY.path)->getComponent<engine::Image>()->sprite, ui().diffHard)
        << "only \"Easy\" and \"Medium\" are told apart";
}

TEST_F(MenuFlow, ACompletedRunPaysOnceStoresTheStarsCelebratesAndShowsTheResult) {
    start();
    g().waitForHome();
    g().play(ALPHA);
    EXPECT_FALSE(engine::shown(ui().canvasObject)) << "the menu hides under the board";
    EXPECT_EQ(ui().jsonData, ui().prodJson[ALPHA]);
    // The board's objects are read only after a frame has run, so the chart has been taken in by
    // then.
    g().driver.step();
    EXPECT_EQ(SingleTileGenerator::instance->maxTile, 6) << "the board read the chart";
    g().startRun();
    AutoPlayer player(g().driver, std::nullopt);
    // Stops at the first frame of the celebration, not at the end of the board, because the frame
    // counts below start from there.
    ASSERT_TRUE(g().driver.runUntil(
        [&] {
            player.act();
            return engine::shown(ui().songCompletedPanel);
        },
        60 * 60));
    // 150 to start with and 10 for the song.
    EXPECT_EQ(g().gems(), 160) << "the song's gems, once";
    EXPECT_EQ(g().engine.settings().getInt("Star CountAlpha"), 3);
    EXPECT_EQ(g().engine.settings().getInt("SongsCompleted"), 1);
    EXPECT_FALSE(Home::instance) << "the board has gone";
    EXPECT_FALSE(engine::shown(ui().HomePanel));
    EXPECT_FALSE(engine::shown(ui().GameOverPanel));
    EXPECT_EQ(text(engine::descendant(ui().songCompletedPanel.get(), SongCompletedPanelLayout::SONG_TITLE.path)), "Alpha");

    // 119 frames and then two more lie on either side of frame 120, which is 2.0 seconds.
    g().driver.run(119);
    EXPECT_FALSE(engine::shown(ui().GameOverPanel));
    g().driver.run(2);
    EXPECT_TRUE(engine::shown(ui().GameOverPanel)) << "the result panel comes 2.0 s into the celebration";
    EXPECT_TRUE(engine::shown(ui().songCompletedPanel));
    // That makes 121 + 50 = 171 frames or 2.85 seconds, just past 2.0 + 0.83.
    g().driver.run(50);
    EXPECT_FALSE(engine::shown(ui().songCompletedPanel)) << "the celebration goes 0.83 s later";
    EXPECT_EQ(text(result(ResultPanelLayout::PERFECT_ROW)), "6 X 100");
    EXPECT_EQ(text(result(ResultPanelLayout::GEM_AWARD_TEXT)), "10") << "the gem award the run handed over";

    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 15)) << "after the interstitial closes";
    EXPECT_TRUE(GoogleAdMobController::AdmobManager && g().engine.settings().getInt("AdClose") >= 1);
    EXPECT_EQ(text(result(ResultPanelLayout::SCORE)), std::to_string(GFWGameOverHandler::instance->score));
    // This is the first score stored for the song, so it is the high score as well.
    EXPECT_EQ(g().engine.settings().getInt("AlphaHighScore"), GFWGameOverHandler::instance->score);
    EXPECT_TRUE(engine::shown(result(ResultPanelLayout::STAR_BADGE[2]))) << "the three-star badge";
    // Checked again after the result has run through its steps, so a second payment by the result
    // panel would be seen.
    EXPECT_EQ(g().gems(), 160);

    g().tap(result(ResultPanelLayout::CLOSE));
    EXPECT_FALSE(engine::shown(ui().GameOverPanel));
    EXPECT_TRUE(engine::shown(ui().HomePanel)) << "the close button goes back to the list";
    // The row is fetched anew because the list was rebuilt; a pointer kept from before would not
    // do.
    EXPECT_TRUE(engine::shown(engine::descendant(g().row(ALPHA), MenuRowLayout::STAR[2].path))) << "the rebuilt list shows the stars";
}

TEST_F(MenuFlow, AFailedRunAfterACompletedOneShowsNothingOfIt) {
    start();
    g().waitForHome();
    completeAlpha();
    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 15));
    // These make sure the first result did turn the award and the high score on. Without them the
    // later checks could pass with nothing left to hide.
    ASSERT_TRUE(engine::shown(result(ResultPanelLayout::GEM_AWARD)));
    ASSERT_TRUE(engine::shown(result(ResultPanelLayout::NEW_HIGH_SCORE)));
    g().tap(result(ResultPanelLayout::CLOSE));
    EXPECT_FALSE(celebrating()) << "the confetti goes with the result";

    failAlpha();
    // The flags gather what was seen over all the watched frames, so even a part that shows for a
    // single frame fails the test.
    bool award = false, newHighScore = false, threeStars = false, celebration = false;
    watchResultUntilItsButtons([&] {
        award |= engine::shown(result(ResultPanelLayout::GEM_AWARD));
        newHighScore |= engine::shown(result(ResultPanelLayout::NEW_HIGH_SCORE));
        threeStars |= engine::shown(result(ResultPanelLayout::STAR_BADGE[2]));
        celebration |= celebrating();
    });
    EXPECT_FALSE(award) << "a failed run pays nothing";
    EXPECT_FALSE(newHighScore);
    EXPECT_FALSE(threeStars);
    EXPECT_FALSE(celebration);
    // No tile was taken in this run, so the first run's score must not be left in the text.
    EXPECT_EQ(text(result(ResultPanelLayout::SCORE)), "0");
}

TEST_F(MenuFlow, ASecondCompletionShowsItsOwnResultFromItsFirstFrame) {
    start();
    g().waitForHome();
    completeAlpha();
    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 15));
    g().tap(result(ResultPanelLayout::REPLAY));
    // Replay brings the board back after a short wait, so the run cannot be started straight after
    // the tap.
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1));
    g().startRun();
    autoplayUntil([&] { return engine::shown(ui().GameOverPanel); });
    // Looked at in the first frame of the new result. Whatever is visible here would be left over
    // from the first one, since these parts are turned on by later steps.
    for (const LayoutElement& element : {ResultPanelLayout::BUTTONS, ResultPanelLayout::GEM_AWARD, ResultPanelLayout::SCORE_GROUP,
                                         ResultPanelLayout::NEW_HIGH_SCORE, ResultPanelLayout::NAME_PLATE})
        EXPECT_FALSE(engine::shown(result(element))) << element.name << " waits for its own step";
    bool awarded = false, newHighScore = false;
    watchResultUntilItsButtons([&] {
        awarded |= engine::shown(result(ResultPanelLayout::GEM_AWARD));
        newHighScore |= engine::shown(result(ResultPanelLayout::NEW_HIGH_SCORE));
    });
    EXPECT_TRUE(awarded) << "the award row of this completion";
    // Autoplay reaches the same score again, and a high score has to be beaten, not just equalled.
    // The stored value from the first run therefore still matches the score shown.
    EXPECT_FALSE(newHighScore) << "the same score again is no new high score";
    EXPECT_EQ(text(result(ResultPanelLayout::SCORE)), std::to_string(g().engine.settings().getInt("AlphaHighScore")));
}

TEST_F(MenuFlow, TheBackKeyDuringTheCelebrationEndsIt) {
    // Chosen before the launch so that the back key works in this test.
    platform = engine::Platform::Desktop;
    start();
    g().waitForHome();
    completeAlpha();
    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 15));
    g().tap(result(ResultPanelLayout::CLOSE));

    completeAlpha();
    // The result panel opens 2.0 seconds into the celebration, which lasts about 0.83 seconds
    // more. Stopping at its first frame leaves both on the screen for the key press.
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().GameOverPanel); }, 2.1));
    ASSERT_TRUE(engine::shown(ui().songCompletedPanel)) << "the celebration is still on";
    g().driver.pressBack();  // an earlier result has shown its buttons, so the key may leave this one
    g().driver.run(2);
    EXPECT_FALSE(engine::shown(ui().GameOverPanel));
    EXPECT_TRUE(engine::shown(ui().HomePanel));
    // Leaving cuts the celebration short, so a step of it that is still waiting could bring it
    // back later. Looking once a second for 62 seconds gives such a step time to show itself.
    for (int second = 0; second < 62; ++second) {
        g().driver.run(60);
        ASSERT_FALSE(celebrating()) << second << " s after leaving the result";
    }
}

TEST_F(MenuFlow, ACompletedSongThatPaysNothingShowsItsOwnZeroReward) {
    Jsondata doc;
    // Both songs are free and have three tiles; they differ in what they pay, 10 and 0.
    doc.data = {song("a", "Alpha", testChart("Alpha", 10, 0, "Easy", 3)), song("z", "Zero", testChart("Zero", 0, 0, "Easy", 3))};
    doc.variable.SongsOrder = "a,z";
    catalogue = doc.Write();
    start();
    g().waitForHome();
    completeAlpha();
    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 15));
    ASSERT_EQ(text(result(ResultPanelLayout::GEM_AWARD_TEXT)), "10");
    g().tap(result(ResultPanelLayout::CLOSE));

    // Index 1 is the second id in the order "a,z" of this test's own catalogue.
    g().play(1);
    g().startRun();
    // Stops at the first frame in which the award row shows. The text read "10" a moment ago, so a
    // zero that was skipped instead of written would leave the old number there.
    autoplayUntil([&] { return engine::shown(result(ResultPanelLayout::GEM_AWARD)); });
    EXPECT_EQ(text(result(ResultPanelLayout::GEM_AWARD_TEXT)), "0");
    EXPECT_EQ(g().gems(), 160);
}

TEST_F(MenuFlow, WithoutAnInterstitialTheResultButtonsShowAtOnce) {
    // With no interstitial to close, the buttons must not wait for one; a result that did wait
    // would never let the player leave.
    ads.failToLoad = true;
    start();
    g().waitForHome();
    dieOnAlpha();
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(review(ReviewPanelLayout::DECLINE)); }, 6));
    g().tap(review(ReviewPanelLayout::DECLINE));
    ASSERT_TRUE(engine::shown(ui().GameOverPanel));
    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 8));
    // The flag is set although nothing was shown, so whatever waits for the advertisement can go
    // on.
    EXPECT_TRUE(ui().adCompleted);
}

TEST_F(MenuFlow, TheReviveOfferCountsDownAndAGemRevivePlaysOnUnderImmunity) {
    start();
    g().waitForHome();
    dieOnAlpha();
    EXPECT_EQ(text(ui().reviewGemsCount.get() ? &ui().reviewGemsCount->gameObject() : nullptr), "5") << "half the song's reward";
    EXPECT_EQ(text(review(ReviewPanelLayout::COUNTDOWN_NUMBER)), "5");
    EXPECT_FALSE(engine::shown(review(ReviewPanelLayout::DECLINE))) << "no decline during the countdown";
    g().driver.run(60);
    EXPECT_EQ(text(review(ReviewPanelLayout::COUNTDOWN_NUMBER)), "4");

    g().tap(review(ReviewPanelLayout::REVIVE_WITH_GEMS));  // revive with gems
    g().driver.step();                                     // the resume tile shows a frame later
    // 150 gems less the 5 for the revive.
    EXPECT_EQ(g().gems(), 145);
    EXPECT_FALSE(engine::shown(ui().ReviewPanel));
    EXPECT_TRUE(engine::shown(GameButton::instance->resumeTile));
    EXPECT_TRUE(SingleTileGenerator::instance->gamePaused) << "the board waits for the resume tile";
    g().tap(GameButton::instance->resumeTile.get());
    EXPECT_FALSE(SingleTileGenerator::instance->gamePaused);
    EXPECT_TRUE(Missed::instance->immunityEnabled);
    // The wait also ends if the board goes away, so the next line is needed to tell the end of the
    // immunity from the end of the run. The limit of 3.1 allows three seconds of immunity and a
    // little more.
    ASSERT_TRUE(g().runUntil([] { return !Missed::instance || !Missed::instance->immunityEnabled; }, 3.1));
    ASSERT_TRUE(Home::instance) << "the run goes on after the immunity";
    EXPECT_TRUE(ui().isReviewed);

    // Nothing touches the board from here on, so the next tile that passes is missed. With the one
    // revive used up, that miss leads straight to the result.
    ASSERT_TRUE(g().runUntil([] { return !Home::instance; }, 20)) << "the next miss ends the run";
    EXPECT_TRUE(engine::shown(ui().GameOverPanel));
    EXPECT_FALSE(engine::shown(ui().ReviewPanel)) << "no second offer";
    // Cleared at the end of the run, so the next run can make its offer again.
    EXPECT_FALSE(ui().isReviewed);
    EXPECT_EQ(g().engine.settings().getInt("Star CountAlpha"), 0);
    // Asks for the key itself, because reading the count would give 0 both for a stored zero and
    // for nothing stored.
    EXPECT_FALSE(g().engine.settings().hasKey("SongsCompleted"));
}

TEST_F(MenuFlow, AVideoPaysTheReviveWhenItClosesAndNoVideoShowsTheNotice) {
    start();
    g().waitForHome();
    // A video must be loaded before the offer opens; otherwise the press would show the notice
    // that the second half of this test is about.
    ASSERT_TRUE(g().runUntil([] { return GoogleAdMobController::AdmobManager->canShowRewardad; }, 3));
    dieOnAlpha();
    g().tap(review(ReviewPanelLayout::REVIVE_WITH_VIDEO));  // watch a video
    EXPECT_TRUE(engine::shown(ui().ReviewPanel)) << "the offer stays open while the video plays";
    ASSERT_TRUE(g().runUntil([] { return engine::shown(GameButton::instance->resumeTile); }, 3)) << "it closes after its time";
    EXPECT_FALSE(engine::shown(ui().ReviewPanel));
    EXPECT_EQ(g().gems(), 150) << "a video costs no gems";
    bool reported = false;
    // Other events are reported under the same heading, so the list is searched by name and not by
    // place or count.
    for (const auto& r : g().engine.services().reports().reportsOf("analytics")) reported |= r.name == "Revive_Initiated";
    EXPECT_TRUE(reported);

    // Changed before the second launch, so that this one never has a video to offer.
    ads.failToLoad = true;
    start();
    g().waitForHome();
    dieOnAlpha();
    g().tap(review(ReviewPanelLayout::REVIVE_WITH_VIDEO));
    EXPECT_TRUE(engine::shown(ui().NoAdPanel)) << "no video may be offered";
    // The path counts children from 0: the panel's first child and then the third child of that.
    g().tap(engine::descendant(ui().NoAdPanel.get(), {0, 2}));  // its OK button lies over the offer
    EXPECT_FALSE(engine::shown(ui().NoAdPanel));
    EXPECT_TRUE(engine::shown(ui().ReviewPanel)) << "the offer stays open";
}

TEST_F(MenuFlow, DecliningEndsTheRunAndTheNextRunIsOfferedAgain) {
    start();
    g().waitForHome();
    dieOnAlpha();
    // 299 frames are just short of five seconds, and two more go just past them.
    g().driver.run(299);
    EXPECT_FALSE(engine::shown(review(ReviewPanelLayout::DECLINE)));
    g().driver.run(2);
    EXPECT_TRUE(engine::shown(review(ReviewPanelLayout::DECLINE))) << "5 s after the offer opened";
    EXPECT_FALSE(engine::shown(review(ReviewPanelLayout::COUNTDOWN)));
    g().tap(review(ReviewPanelLayout::DECLINE));
    EXPECT_FALSE(Home::instance);
    EXPECT_TRUE(engine::shown(ui().GameOverPanel));
    EXPECT_EQ(g().gems(), 150);

    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 15));
    g().tap(result(ResultPanelLayout::REPLAY));  // replay
    EXPECT_FALSE(engine::shown(ui().GameOverPanel));
    // Asks for the object's own switch, because the offer around it is closed: whether it is
    // visible would be false here in either case.
    EXPECT_TRUE(review(ReviewPanelLayout::COUNTDOWN)->activeSelf()) << "the countdown display is back for the next offer";
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1)) << "the same song again";
    g().startRun();
    // Again nothing is touched after the start, so the first missed tile opens the offer. A mark
    // left from the declined offer would send the run straight to the result and this wait would
    // fail.
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().ReviewPanel); }, 20)) << "a new run gets its offer";
}

TEST_F(MenuFlow, PauseAndReturnStoreNothing) {
    start();
    g().waitForHome();
    g().play(ALPHA);
    g().startRun();
    g().tap(GameButton::instance->pauseBtn.get());
    EXPECT_EQ(g().engine.time().timeScale(), 0);
    g().tap(engine::descendant(GameButton::instance->pausePanel.get(), {2}));
    // Back to normal before the menu is used; at a scale of 0 game time would stand still there
    // too.
    EXPECT_EQ(g().engine.time().timeScale(), 1);
    EXPECT_FALSE(Home::instance);
    EXPECT_TRUE(engine::shown(ui().HomePanel));
    EXPECT_FALSE(engine::shown(ui().GameOverPanel));
    // The check is for the key, not for its value, since a run broken off must not even store zero
    // stars.
    EXPECT_FALSE(g().engine.settings().hasKey("Star CountAlpha"));
    EXPECT_FALSE(g().engine.settings().hasKey("SongsCompleted"));
    EXPECT_EQ(g().gems(), 150);
}

TEST_F(MenuFlow, FavouritesAndUnlocksSurviveARestart) {
    start();
    g().waitForHome();
    g().tap(engine::descendant(g().row(ALPHA), MenuRowLayout::FAVOURITE.path));
    EXPECT_EQ(engine::descendant(g().row(ALPHA), MenuRowLayout::FAVOURITE.path)->getComponent<engine::Image>()->sprite,
              ui().favouriteFilled);
    g().buyWithGems(BETA);
    // 150 gems less Beta's price of 30. The same 120 must be read back after the restart.
    EXPECT_EQ(g().gems(), 120);
    EXPECT_FALSE(engine::shown(engine::descendant(g().row(BETA), MenuRowLayout::LOCK.path)));

    start();  // a new run of the program over the same data
    g().waitForHome();
    EXPECT_EQ(g().gems(), 120);
    EXPECT_FALSE(engine::shown(engine::descendant(g().row(BETA), MenuRowLayout::LOCK.path))) << "the unlock was kept";
    // The tabs are addressed by place, the second child of the home panel's second child.
    g().tap(engine::descendant(ui().HomePanel.get(), {1, 1}));  // the favourites tab
    ASSERT_EQ(g().rows().size(), 1u);
    EXPECT_EQ(text(engine::descendant(g().rows()[0], MenuRowLayout::NAME.path)), "Alpha");

    g().play(ALPHA);  // from the favourites list
    // Starting a song must not change the tab, because the list shown on the way back is chosen
    // from it.
    EXPECT_EQ(ui().currentTab, 1);
    g().tap(GameButton::instance->pauseBtn.get());  // the start tile is not tapped: the pause button is hidden
    GameButton::instance->Return();
    g().driver.run(2);
    EXPECT_EQ(g().rows().size(), 1u) << "back to the favourites list";
}

TEST_F(MenuFlow, AGemUnlockAsksFirstAndSpendsNothingUntilUnlockIsPressed) {
    platform = engine::Platform::Desktop;  // for the back key
    start();
    g().waitForHome();
    // Taken once for this launch, unlike the rows, which pressPrice looks up again for each press.
    GameObject* question = ui().unlockConfirmation->panel.get();
    const auto unlockPanel = [&](const LayoutElement& e) { return engine::descendant(question, e.path); };
    const auto pressPrice = [&] { g().tap(engine::descendant(g().row(BETA), MenuRowLayout::GEM_UNLOCK.path)); };

    pressPrice();
    ASSERT_TRUE(engine::shown(question));
    EXPECT_EQ(text(unlockPanel(UnlockPanelLayout::MESSAGE)), "Unlock \"Beta\" for 30 gems?");
    EXPECT_EQ(text(unlockPanel(UnlockPanelLayout::DONT_ASK_TEXT)), "Off");
    EXPECT_EQ(g().gems(), 150) << "nothing is spent while the question shows";
    g().tap(unlockPanel(UnlockPanelLayout::CANCEL));
    EXPECT_FALSE(engine::shown(question));
    // The question is opened a second time, so cancelling with the button and with the back key
    // are each checked from the same starting point.
    pressPrice();
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_FALSE(engine::shown(question)) << "the back key cancels";
    EXPECT_FALSE(engine::shown(ui().ShopPanel));
    EXPECT_EQ(g().gems(), 150);
    // Two prices pressed and two cancelled must leave both the gems and the lock as they were.
    EXPECT_FALSE(ui().IsUnlockedSong("Beta"));

    pressPrice();
    g().tap(unlockPanel(UnlockPanelLayout::CONFIRM));
    EXPECT_FALSE(engine::shown(question));
    EXPECT_EQ(g().gems(), 120);
    EXPECT_TRUE(ui().IsUnlockedSong("Beta"));
    EXPECT_TRUE(PlayerSettings::confirmUnlocks()) << "the question stays for the next unlock";
}

TEST_F(MenuFlow, DontAskAgainUnlocksTheNextSongsAtOnceAndAPriceTooHighIsNeverAsked) {
    start();
    g().waitForHome();
    GameObject* question = ui().unlockConfirmation->panel.get();
    // The dear song comes first, while questions are still switched on. That no question shows is
    // then due to the price alone and not to the setting changed below.
    g().tap(engine::descendant(g().row(GAMMA), MenuRowLayout::GEM_UNLOCK.path));
    EXPECT_FALSE(engine::shown(question)) << "150 gems do not cover 500: no question, the notice";
    EXPECT_TRUE(engine::shown(ui().ShopPanel));
    g().tap(engine::descendant(ui().ShopPanel.get(), {9}));  // Done

    g().tap(engine::descendant(g().row(BETA), MenuRowLayout::GEM_UNLOCK.path));
    g().tap(engine::descendant(question, UnlockPanelLayout::DONT_ASK.path));
    EXPECT_EQ(text(engine::descendant(question, UnlockPanelLayout::DONT_ASK_TEXT.path)), "On");
    g().tap(engine::descendant(question, UnlockPanelLayout::CONFIRM.path));
    EXPECT_EQ(g().gems(), 120);
    EXPECT_FALSE(PlayerSettings::confirmUnlocks());
    // The choice is kept in the settings as 0, not by removing the key, so it can be told from a
    // player who never chose.
    EXPECT_EQ(g().engine.settings().getInt(PlayerSettings::CONFIRM_UNLOCKS_KEY), 0);

    // 120 + 400 = 520 gems now cover the 500, which leaves the 20 expected below.
    CurrencyManager::instance->credit(400);
    g().tap(engine::descendant(g().row(GAMMA), MenuRowLayout::GEM_UNLOCK.path));
    EXPECT_FALSE(engine::shown(question));
    EXPECT_EQ(g().gems(), 20) << "unlocked at the first press";
    EXPECT_TRUE(ui().IsUnlockedSong("Gamma"));
}

TEST_F(MenuFlow, TooFewGemsShowTheNoticeForOneSecondAndUnlockNothing) {
    start();
    g().waitForHome();
    g().tap(engine::descendant(g().row(GAMMA), MenuRowLayout::GEM_UNLOCK.path));
    GameObject* notice = engine::descendant(ui().ShopPanel.get(), ShopPanelLayout::NOT_ENOUGH_GEMS.path);
    EXPECT_TRUE(engine::shown(ui().ShopPanel));
    EXPECT_TRUE(engine::shown(notice));
    const engine::Bounds noticeBox = notice->getComponent<engine::RectTransform>()->screenRect();
    // The card is the panel's first child and lies behind the notice, so it is left out and its
    // title is taken on its own. The panel's other children are added by the loop, except the
    // notice itself, which would overlap with itself.
    std::vector<GameObject*> others{engine::descendant(ui().ShopPanel.get(), {0, 0})};  // the card's title
    const engine::Transform& shop = ui().ShopPanel->transform();
    for (std::size_t i = 1; i < shop.childCount(); ++i)  // past the card itself
        if (&shop.child(i).gameObject() != notice) others.push_back(&shop.child(i).gameObject());
    for (GameObject* other : others)
        EXPECT_FALSE(noticeBox.overlaps(other->getComponent<engine::RectTransform>()->screenRect()))
            << "the notice covers " << other->name();
    // 58 frames and then two more end at 60, the one second the notice stands.
    g().driver.run(58);
    EXPECT_TRUE(engine::shown(notice));
    g().driver.run(2);
    EXPECT_FALSE(engine::shown(notice)) << "1.0 s after the press";
    EXPECT_TRUE(engine::shown(ui().ShopPanel)) << "the gem panel stays";
    EXPECT_EQ(g().gems(), 150);
    EXPECT_FALSE(ui().IsUnlockedSong("Gamma"));
}

TEST_F(MenuFlow, ALockedRowRefusesToPlayAndAnAdvertisementUnlocksAndStartsIt) {
    start();
    g().waitForHome();
    // The unlock by advertisement needs a loaded one, so this comes before any tap.
    ASSERT_TRUE(g().runUntil([] { return GoogleAdMobController::AdmobManager->canShowRewardad; }, 3));
    g().tap(engine::descendant(g().row(BETA), MenuRowLayout::PLAY_AREA.path));
    g().driver.run(2);
    EXPECT_FALSE(Home::instance) << "the play area of a locked row starts no run";
    g().tap(engine::descendant(g().row(BETA), MenuRowLayout::AD_UNLOCK.path));  // watch an advertisement
    EXPECT_FALSE(Home::instance);
    // The song is chosen at the press, while the advertisement is still running, so its end knows
    // which song to unlock and start.
    EXPECT_EQ(ui().currIndex, BETA);
    ASSERT_TRUE(g().runUntil([&] { return ui().IsUnlockedSong("Beta"); }, 4)) << "the advertisement closes";
    // The overlay covers the second between the unlock and the start, and it has to be gone once
    // the board is there.
    EXPECT_TRUE(engine::shown(Loading::instance->loadingPanel));
    EXPECT_FALSE(Home::instance);
    // The limit of 1.1 allows the one-second delay and a few frames for the board to load.
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1.1)) << "1 s later the song starts";
    EXPECT_EQ(ui().jsonData, ui().prodJson[BETA]);
    EXPECT_FALSE(engine::shown(Loading::instance->loadingPanel));
}

TEST_F(MenuFlow, ARevivedRunWhoseMissedTileWasTheLastStillCompletes) {
    Jsondata doc;
    // With a single tile, the miss that opens the offer uses up the whole chart. After the revive
    // there is nothing left to tap, so the run has to notice its end without another hit.
    doc.data = {song("a", "Alpha", testChart("Alpha", 10, 0, "Easy", 1))};
    doc.variable.SongsOrder = "a";
    catalogue = doc.Write();
    start();
    g().waitForHome();
    dieOnAlpha();
    g().tap(review(ReviewPanelLayout::REVIVE_WITH_GEMS));
    g().driver.step();
    g().tap(GameButton::instance->resumeTile.get());
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().songCompletedPanel); }, 4));
    // The revive took 5 of the 150 gems and the completed song still pays its 10, which gives 155.
    EXPECT_EQ(g().gems(), 145 + 10);
}

TEST_F(MenuFlow, TheBackKeyClosesPanelsLeavesTheResultOnceItsButtonsShowAndAsksBeforeQuitting) {
    platform = engine::Platform::Desktop;
    // Without interstitials the result's buttons come sooner, and no advertisement stands between
    // the key presses.
    ads.failToLoad = true;
    start();
    g().waitForHome();
    ExitHandler* exit = nullptr;
    // The handler is found by going through the objects of the running game; if several had one,
    // the last found would be used.
    g().engine.forEachObject([&](GameObject& o) {
        if (auto* h = o.getComponent<ExitHandler>()) exit = h;
    });
    ASSERT_NE(exit, nullptr);
    g().tap(&ui().HomePanel->transform().find("Header")->find("Gem Counter")->gameObject());  // opens the gem panel
    ASSERT_TRUE(engine::shown(ui().ShopPanel));
    g().driver.pressBack();
    // The press is followed by two frames before anything is read, so the game has had its turn to
    // answer the key.
    g().driver.run(2);
    EXPECT_FALSE(engine::shown(ui().ShopPanel));
    EXPECT_FALSE(engine::shown(exit->exitPanel));

    dieOnAlpha();
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_TRUE(engine::shown(ui().ReviewPanel)) << "the back key does nothing while a board is loaded";
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(review(ReviewPanelLayout::DECLINE)); }, 6));
    g().tap(review(ReviewPanelLayout::DECLINE));
    // Pressed while the result is still counting up. The key has to be ignored here and has to
    // work once the buttons show, so the same press is made twice with different outcomes.
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_TRUE(engine::shown(ui().GameOverPanel)) << "not before the buttons show";
    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 8));
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_FALSE(engine::shown(ui().GameOverPanel));
    EXPECT_TRUE(engine::shown(ui().HomePanel));

    // With the panels closed and the list in view there is nothing left to close, so the key asks
    // about leaving.
    g().driver.pressBack();
    g().driver.run(2);
    ASSERT_TRUE(engine::shown(exit->exitPanel));
    g().tap(engine::descendant(exit->exitPanel.get(), {0, 1}));  // leave
    // Only a request to quit is recorded, so the test can still read the application after it.
    EXPECT_TRUE(g().engine.application().quitRequested());
}

}  // namespace
