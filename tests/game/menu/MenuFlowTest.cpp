#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/ReportLog.h"
#include "engine/ui/Image.h"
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
#include "support/GameWorld.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::GameLaunch;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

constexpr int ALPHA = 0, BROKEN = 1, BETA = 2, GAMMA = 3;

// Four songs in "SongsOrder": a free one, one whose chart is broken, an affordable one and a dear one.
std::string menuCatalogue() {
    Jsondata doc;
    doc.JsonVersion = "1.0";
    doc.data = {song("x", "Unlisted", testChart("Unlisted", 1, 0, "Easy", 3)), song("a", "Alpha", testChart("Alpha", 10, 0, "Easy", 6)),
                song("d", "Broken", "this is not a chart"), song("b", "Beta", testChart("Beta", 20, 30, "Medium", 6)),
                song("c", "Gamma", testChart("Gamma", 30, 500, "hard", 6))};
    doc.variable.SongsOrder = "a,d,b,c";
    return doc.Write();
}

struct MenuFlow : quartet::testing::GameWorld {
    MenuFlow() { catalogue = menuCatalogue(); }
    GameLaunch& g() { return *launch; }
    GFWUIManager& ui() { return g().ui(); }
    GameObject* result(std::initializer_list<std::size_t> path) { return GameLaunch::at(ui().GameOverPanel.get(), path); }
    GameObject* review(std::initializer_list<std::size_t> path) { return GameLaunch::at(ui().ReviewPanel.get(), path); }
    std::string text(GameObject* o) { return o ? o->getComponent<engine::Text>()->text : "<none>"; }
    bool resultButtonsShown() { return GameLaunch::shown(result({5})); }
    // Plays Alpha from the list and lets the autoplay player take every tile.
    void completeAlpha() {
        g().play(ALPHA);
        g().startRun();
        AutoPlayer player(g().driver, std::nullopt);
        ASSERT_TRUE(g().driver.runUntil(
            [&] {
                player.act();
                return !Home::instance;
            },
            60 * 60));
    }
    // Plays Alpha and touches nothing until the revive offer opens.
    void dieOnAlpha() {
        g().play(ALPHA);
        g().startRun();
        ASSERT_TRUE(g().runUntil([&] { return GameLaunch::shown(ui().ReviewPanel); }, 20));
    }
};

TEST_F(MenuFlow, StartUpShowsTheSplashThenTheListWithTheWalletFilled) {
    start();
    EXPECT_TRUE(GameLaunch::shown(ui().SplashPanel));
    EXPECT_FALSE(GameLaunch::shown(ui().HomePanel));
    g().driver.run(59);
    EXPECT_TRUE(GameLaunch::shown(ui().SplashPanel)) << "the splash stays one second";
    g().driver.run(2);
    EXPECT_FALSE(GameLaunch::shown(ui().SplashPanel));
    EXPECT_TRUE(GameLaunch::shown(ui().HomePanel));

    const auto rows = g().rows();
    ASSERT_EQ(rows.size(), 3u) << "the broken chart's row is left out, the unlisted song never listed";
    EXPECT_EQ(text(GameLaunch::at(rows[0], {3})), "Alpha");
    EXPECT_EQ(text(GameLaunch::at(rows[1], {3})), "Beta");
    EXPECT_EQ(rows[1]->getComponent<GFWContentData>()->editorIndex, BETA) << "later rows keep their own listing index";
    EXPECT_TRUE(g().logged("cannot be read, so its row is left out"));
    EXPECT_EQ(GFWDataManager::instance->songName, (std::vector<std::string>{"Alpha", "Broken", "Beta", "Gamma"}));
    EXPECT_EQ(ui().prodJson.size(), 4u);

    EXPECT_EQ(CurrencyManager::instance->availablegems->text, "150");
    EXPECT_EQ(CurrencyManager::instance->availablegemsShop->text, "150");
    EXPECT_EQ(g().gems(), 150);
    EXPECT_EQ(g().engine.application().targetFrameRate(), 60);
    EXPECT_FALSE(g().engine.application().screenMaySleep());

    EXPECT_FALSE(GameLaunch::shown(GameLaunch::at(rows[0], {8}))) << "a free song is unlocked";
    EXPECT_TRUE(ui().IsUnlockedSong("Alpha"));
    EXPECT_EQ(g().engine.settings().getString("UnlockedSong0"), "Alpha");
    EXPECT_TRUE(GameLaunch::shown(GameLaunch::at(rows[1], {8})));
    EXPECT_EQ(text(GameLaunch::at(rows[1], {5, 0, 1})), "30");
    EXPECT_EQ(text(GameLaunch::at(rows[1], {4, 0})), "Medium");
    EXPECT_EQ(GameLaunch::at(rows[2], {4})->getComponent<engine::Image>()->sprite, ui().diffHard) << "only \"Easy\" and \"Medium\" are told apart";
}

TEST_F(MenuFlow, ACompletedRunPaysOnceStoresTheStarsCelebratesAndShowsTheResult) {
    start();
    g().waitForHome();
    g().play(ALPHA);
    EXPECT_FALSE(GameLaunch::shown(ui().canvasObject)) << "the menu hides under the board";
    EXPECT_EQ(ui().jsonData, ui().prodJson[ALPHA]);
    g().driver.step();
    EXPECT_EQ(SingleTileGenerator::instance->maxTile, 6) << "the board read the chart";
    g().startRun();
    AutoPlayer player(g().driver, std::nullopt);
    ASSERT_TRUE(g().driver.runUntil(
        [&] {
            player.act();
            return GameLaunch::shown(ui().songCompletedPanel);
        },
        60 * 60));
    EXPECT_EQ(g().gems(), 160) << "the song's gems, once";
    EXPECT_EQ(g().engine.settings().getInt("Star CountAlpha"), 3);
    EXPECT_EQ(g().engine.settings().getInt("SongsCompleted"), 1);
    EXPECT_FALSE(Home::instance) << "the board has gone";
    EXPECT_FALSE(GameLaunch::shown(ui().HomePanel));
    EXPECT_FALSE(GameLaunch::shown(ui().GameOverPanel));
    EXPECT_EQ(text(GameLaunch::at(ui().songCompletedPanel.get(), {4, 0})), "Alpha");

    g().driver.run(119);
    EXPECT_FALSE(GameLaunch::shown(ui().GameOverPanel));
    g().driver.run(2);
    EXPECT_TRUE(GameLaunch::shown(ui().GameOverPanel)) << "the result panel comes 2.0 s into the celebration";
    EXPECT_TRUE(GameLaunch::shown(ui().songCompletedPanel));
    g().driver.run(50);
    EXPECT_FALSE(GameLaunch::shown(ui().songCompletedPanel)) << "the celebration goes 0.83 s later";
    EXPECT_EQ(text(result({4, 4})), "6 X 100");
    EXPECT_EQ(text(result({7, 0, 0, 0})), "10") << "the gem award the run handed over";

    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 15)) << "after the interstitial closes";
    EXPECT_TRUE(GoogleAdMobController::AdmobManager && g().engine.settings().getInt("AdClose") >= 1);
    EXPECT_EQ(text(result({2, 0})), std::to_string(GFWGameOverHandler::instance->score));
    EXPECT_EQ(g().engine.settings().getInt("AlphaHighScore"), GFWGameOverHandler::instance->score);
    EXPECT_TRUE(GameLaunch::shown(result({0, 2, 2}))) << "the three-star badge";
    EXPECT_EQ(g().gems(), 160);

    g().tap(result({5, 1}));
    EXPECT_FALSE(GameLaunch::shown(ui().GameOverPanel));
    EXPECT_TRUE(GameLaunch::shown(ui().HomePanel)) << "the close button goes back to the list";
    EXPECT_TRUE(GameLaunch::shown(GameLaunch::at(g().row(ALPHA), {2, 5}))) << "the rebuilt list shows the stars";
}

TEST_F(MenuFlow, WithoutAnInterstitialTheResultButtonsShowAtOnce) {
    ads.failToLoad = true;
    start();
    g().waitForHome();
    dieOnAlpha();
    ASSERT_TRUE(g().runUntil([&] { return GameLaunch::shown(review({0, 4})); }, 6));
    g().tap(review({0, 4}));
    ASSERT_TRUE(GameLaunch::shown(ui().GameOverPanel));
    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 8));
    EXPECT_TRUE(ui().adCompleted);
}

TEST_F(MenuFlow, TheReviveOfferCountsDownAndAGemRevivePlaysOnUnderImmunity) {
    start();
    g().waitForHome();
    dieOnAlpha();
    EXPECT_EQ(text(ui().reviewGemsCount.get() ? &ui().reviewGemsCount->gameObject() : nullptr), "5") << "half the song's reward";
    EXPECT_EQ(text(review({1, 0})), "5");
    EXPECT_FALSE(GameLaunch::shown(review({0, 4}))) << "no decline during the countdown";
    g().driver.run(60);
    EXPECT_EQ(text(review({1, 0})), "4");

    g().tap(review({0, 1}));  // revive with gems
    g().driver.step();        // the resume tile shows a frame later
    EXPECT_EQ(g().gems(), 145);
    EXPECT_FALSE(GameLaunch::shown(ui().ReviewPanel));
    EXPECT_TRUE(GameLaunch::shown(GameButton::instance->resumeTile));
    EXPECT_TRUE(SingleTileGenerator::instance->gamePaused) << "the board waits for the resume tile";
    g().tap(GameButton::instance->resumeTile.get());
    EXPECT_FALSE(SingleTileGenerator::instance->gamePaused);
    EXPECT_TRUE(Missed::instance->immunityEnabled);
    ASSERT_TRUE(g().runUntil([] { return !Missed::instance->immunityEnabled; }, 3.1));
    EXPECT_TRUE(ui().isReviewed);

    ASSERT_TRUE(g().runUntil([] { return !Home::instance; }, 20)) << "the next miss ends the run";
    EXPECT_TRUE(GameLaunch::shown(ui().GameOverPanel));
    EXPECT_FALSE(GameLaunch::shown(ui().ReviewPanel)) << "no second offer";
    EXPECT_FALSE(ui().isReviewed);
    EXPECT_EQ(g().engine.settings().getInt("Star CountAlpha"), 0);
    EXPECT_FALSE(g().engine.settings().hasKey("SongsCompleted"));
}

TEST_F(MenuFlow, AVideoPaysTheReviveWhenItClosesAndNoVideoShowsTheNotice) {
    start();
    g().waitForHome();
    ASSERT_TRUE(g().runUntil([] { return GoogleAdMobController::AdmobManager->canShowRewardad; }, 3));
    dieOnAlpha();
    g().tap(review({0, 2}));  // watch a video
    EXPECT_TRUE(GameLaunch::shown(ui().ReviewPanel)) << "the offer stays open while the video plays";
    ASSERT_TRUE(g().runUntil([] { return GameLaunch::shown(GameButton::instance->resumeTile); }, 3)) << "it closes after its time";
    EXPECT_FALSE(GameLaunch::shown(ui().ReviewPanel));
    EXPECT_EQ(g().gems(), 150) << "a video costs no gems";
    bool reported = false;
    for (const auto& r : g().engine.services().reports().reportsOf("analytics")) reported |= r.name == "Revive_Initiated";
    EXPECT_TRUE(reported);

    ads.failToLoad = true;
    start();
    g().waitForHome();
    dieOnAlpha();
    g().tap(review({0, 2}));
    EXPECT_TRUE(GameLaunch::shown(ui().NoAdPanel)) << "no video may be offered";
    g().tap(GameLaunch::at(ui().NoAdPanel.get(), {0, 2}));  // its OK button lies over the offer
    EXPECT_FALSE(GameLaunch::shown(ui().NoAdPanel));
    EXPECT_TRUE(GameLaunch::shown(ui().ReviewPanel)) << "the offer stays open";
}

TEST_F(MenuFlow, DecliningEndsTheRunAndTheNextRunIsOfferedAgain) {
    start();
    g().waitForHome();
    dieOnAlpha();
    g().driver.run(299);
    EXPECT_FALSE(GameLaunch::shown(review({0, 4})));
    g().driver.run(2);
    EXPECT_TRUE(GameLaunch::shown(review({0, 4}))) << "5 s after the offer opened";
    EXPECT_FALSE(GameLaunch::shown(review({1})));
    g().tap(review({0, 4}));
    EXPECT_FALSE(Home::instance);
    EXPECT_TRUE(GameLaunch::shown(ui().GameOverPanel));
    EXPECT_EQ(g().gems(), 150);

    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 15));
    g().tap(result({5, 0}));  // replay
    EXPECT_FALSE(GameLaunch::shown(ui().GameOverPanel));
    EXPECT_TRUE(review({1})->activeSelf()) << "the countdown display is back for the next offer";
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1)) << "the same song again";
    g().startRun();
    ASSERT_TRUE(g().runUntil([&] { return GameLaunch::shown(ui().ReviewPanel); }, 20)) << "a new run gets its offer";
}

TEST_F(MenuFlow, PauseAndReturnStoreNothing) {
    start();
    g().waitForHome();
    g().play(ALPHA);
    g().startRun();
    g().tap(GameButton::instance->pauseBtn.get());
    EXPECT_EQ(g().engine.time().timeScale(), 0);
    g().tap(GameLaunch::at(GameButton::instance->pausePanel.get(), {2}));
    EXPECT_EQ(g().engine.time().timeScale(), 1);
    EXPECT_FALSE(Home::instance);
    EXPECT_TRUE(GameLaunch::shown(ui().HomePanel));
    EXPECT_FALSE(GameLaunch::shown(ui().GameOverPanel));
    EXPECT_FALSE(g().engine.settings().hasKey("Star CountAlpha"));
    EXPECT_FALSE(g().engine.settings().hasKey("SongsCompleted"));
    EXPECT_EQ(g().gems(), 150);
}

TEST_F(MenuFlow, FavouritesAndUnlocksSurviveARestart) {
    start();
    g().waitForHome();
    g().tap(GameLaunch::at(g().row(ALPHA), {7}));
    EXPECT_EQ(GameLaunch::at(g().row(ALPHA), {7})->getComponent<engine::Image>()->sprite, ui().favouriteFilled);
    g().tap(GameLaunch::at(g().row(BETA), {5, 0}));  // unlock with gems
    EXPECT_EQ(g().gems(), 120);
    EXPECT_FALSE(GameLaunch::shown(GameLaunch::at(g().row(BETA), {8})));

    start();  // a new run of the program over the same data
    g().waitForHome();
    EXPECT_EQ(g().gems(), 120);
    EXPECT_FALSE(GameLaunch::shown(GameLaunch::at(g().row(BETA), {8}))) << "the unlock was kept";
    g().tap(GameLaunch::at(ui().HomePanel.get(), {1, 1}));  // the favourites tab
    ASSERT_EQ(g().rows().size(), 1u);
    EXPECT_EQ(text(GameLaunch::at(g().rows()[0], {3})), "Alpha");

    g().play(ALPHA);  // from the favourites list
    EXPECT_EQ(ui().currentTab, 1);
    g().tap(GameButton::instance->pauseBtn.get());  // the start tile is not tapped: the pause button is hidden
    GameButton::instance->Return();
    g().driver.run(2);
    EXPECT_EQ(g().rows().size(), 1u) << "back to the favourites list";
}

TEST_F(MenuFlow, TooFewGemsShowTheNoticeForOneSecondAndUnlockNothing) {
    start();
    g().waitForHome();
    g().tap(GameLaunch::at(g().row(GAMMA), {5, 0}));
    GameObject* notice = GameLaunch::at(ui().ShopPanel.get(), {10});
    EXPECT_TRUE(GameLaunch::shown(ui().ShopPanel));
    EXPECT_TRUE(GameLaunch::shown(notice));
    g().driver.run(58);
    EXPECT_TRUE(GameLaunch::shown(notice));
    g().driver.run(2);
    EXPECT_FALSE(GameLaunch::shown(notice)) << "1.0 s after the press";
    EXPECT_TRUE(GameLaunch::shown(ui().ShopPanel)) << "the gem panel stays";
    EXPECT_EQ(g().gems(), 150);
    EXPECT_FALSE(ui().IsUnlockedSong("Gamma"));
}

TEST_F(MenuFlow, ALockedRowRefusesToPlayAndAnAdvertisementUnlocksAndStartsIt) {
    start();
    g().waitForHome();
    ASSERT_TRUE(g().runUntil([] { return GoogleAdMobController::AdmobManager->canShowRewardad; }, 3));
    g().tap(GameLaunch::at(g().row(BETA), {6}));
    g().driver.run(2);
    EXPECT_FALSE(Home::instance) << "the play area of a locked row starts no run";
    g().tap(GameLaunch::at(g().row(BETA), {5, 1}));  // watch an advertisement
    EXPECT_FALSE(Home::instance);
    EXPECT_EQ(ui().currIndex, BETA);
    ASSERT_TRUE(g().runUntil([&] { return ui().IsUnlockedSong("Beta"); }, 4)) << "the advertisement closes";
    EXPECT_TRUE(GameLaunch::shown(Loading::instance->loadingPanel));
    EXPECT_FALSE(Home::instance);
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1.1)) << "1 s later the song starts";
    EXPECT_EQ(ui().jsonData, ui().prodJson[BETA]);
    EXPECT_FALSE(GameLaunch::shown(Loading::instance->loadingPanel));
}

TEST_F(MenuFlow, ARevivedRunWhoseMissedTileWasTheLastStillCompletes) {
    Jsondata doc;
    doc.data = {song("a", "Alpha", testChart("Alpha", 10, 0, "Easy", 1))};
    doc.variable.SongsOrder = "a";
    catalogue = doc.Write();
    start();
    g().waitForHome();
    dieOnAlpha();
    g().tap(review({0, 1}));
    g().driver.step();
    g().tap(GameButton::instance->resumeTile.get());
    ASSERT_TRUE(g().runUntil([&] { return GameLaunch::shown(ui().songCompletedPanel); }, 4));
    EXPECT_EQ(g().gems(), 145 + 10);
}

TEST_F(MenuFlow, TheBackKeyClosesPanelsLeavesTheResultOnceItsButtonsShowAndAsksBeforeQuitting) {
    platform = engine::Platform::Desktop;
    ads.failToLoad = true;
    start();
    g().waitForHome();
    ExitHandler* exit = nullptr;
    g().engine.forEachObject([&](GameObject& o) {
        if (auto* h = o.getComponent<ExitHandler>()) exit = h;
    });
    ASSERT_NE(exit, nullptr);
    g().tap(&ui().HomePanel->transform().find("Header")->find("Gem Counter")->gameObject());  // opens the gem panel
    ASSERT_TRUE(GameLaunch::shown(ui().ShopPanel));
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_FALSE(GameLaunch::shown(ui().ShopPanel));
    EXPECT_FALSE(GameLaunch::shown(exit->exitPanel));

    dieOnAlpha();
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_TRUE(GameLaunch::shown(ui().ReviewPanel)) << "the back key does nothing while a board is loaded";
    ASSERT_TRUE(g().runUntil([&] { return GameLaunch::shown(review({0, 4})); }, 6));
    g().tap(review({0, 4}));
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_TRUE(GameLaunch::shown(ui().GameOverPanel)) << "not before the buttons show";
    ASSERT_TRUE(g().runUntil([&] { return resultButtonsShown(); }, 8));
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_FALSE(GameLaunch::shown(ui().GameOverPanel));
    EXPECT_TRUE(GameLaunch::shown(ui().HomePanel));

    g().driver.pressBack();
    g().driver.run(2);
    ASSERT_TRUE(GameLaunch::shown(exit->exitPanel));
    g().tap(GameLaunch::at(exit->exitPanel.get(), {0, 1}));  // leave
    EXPECT_TRUE(g().engine.application().quitRequested());
}

}  // namespace
