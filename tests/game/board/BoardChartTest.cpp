/*
 * Plays charts on the board with the menu's managers alive beside it, and checks tile placement,
 * stars, gems, immunity, revives, theme cues and the view of a missed tile. Each fixture settles
 * its chart text while it is constructed; the shared set-up then loads a small menu scene, puts
 * the board on top and steps one frame, in which the board reads the chart. The tests write the
 * singletons' fields directly and count frames at 60 a second, so 180 frames are three seconds. A
 * run's outcome is read from the settings, the result panel and whether the board scene is still
 * loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/sim/AutoPlayer.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/GameButton.h"
#include "game/board/GameControl.h"
#include "game/board/MissView.h"
#include "game/board/PointUpdate.h"
#include "game/common/GFW_Variables.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/ResultPanel.h"
#include "game/theme/ThemeManager.h"
#include "support/BoardFixture.h"
#include "support/TestChart.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::BoardFixture;
using quartet::testing::TestChart;

namespace {

// One chart entry. tileCount chooses what is placed: 1 gives a short tile, 2 or more a long tile
// of that many stacked pieces, and 0 or less nothing, though the entry still counts toward the
// song's length.
struct Entry {
    float time;
    int column;
    int tileCount;
};

// Builds the chart's JSON from just the entries and cues passed in. At the default speed of 6 a
// tile's time is also its height on the board, which is why the tests compare positions with times
// directly.
std::string chart(const std::vector<Entry>& entries, float speed = 6, int gemsToEarn = 4, const std::vector<float>& cues = {}) {
    TestChart text;
    text.difficulty("Easy").gemsToEarn(gemsToEarn).gemsToUnlock(0).songName("Test").speed(speed).noTiles().noCues();
    for (const Entry& entry : entries) text.tile(entry.time, entry.column, entry.tileCount);
    for (float cue : cues) text.cue(cue);
    return text.json();
}

// Spaces n short tiles evenly from time 10 and walks the four lanes in turn: entry i has time 10 +
// gap × i and column i % 4, so with the default gap entry 5 is at time 30 in column 1.
std::vector<Entry> shortTiles(int n, float gap = 4) {
    std::vector<Entry> entries;
    for (int i = 0; i < n; ++i) entries.push_back({10 + gap * static_cast<float>(i), i % 4, 1});
    return entries;
}

// The board as the menu launches it: the screen flow manager holds the chart and the wallet lives.
struct BoardWithMenu : BoardFixture {
    // Read when the menu scene is built, not when the fixture is, so a derived fixture's
    // constructor can still replace it. The same holds for debugMode.
    std::string chartText = chart(shortTiles(8));
    bool debugMode = false;

    // Loads and settles the menu scene so that its managers' instances exist before the board
    // starts. The result panel hangs under a canvas of this scene, so a test can still read it
    // after the board scene has been unloaded.
    void registerScenes() override {
        engine.scenes().registerScene("Menu", [this](engine::Scene&) {
            engine::Engine& e = engine::Engine::current();
            auto& variables = e.createObject("Menu Variables").addComponent<GFW_Variables>();
            variables.DEBUG_MODE = debugMode;
            variables.PRINT_DEBUG_LOG = true;
            e.createObject("Data").addComponent<GFWDataManager>();
            auto& ui = e.createObject("UI").addComponent<GFWUIManager>();
            ui.jsonData = chartText;
            // The completion test counts from these 150 gems: a chart worth 20 brings them to 170.
            e.createObject("Wallet").addComponent<CurrencyManager>().initialGems = 150;
            e.createObject("Menu Camera").addComponent<engine::Camera>();
            GameObject& canvas = e.createObject("Menu Canvas");
            canvas.addComponent<engine::Canvas>();
            canvas.addComponent<engine::RectTransform>();
            ui.GameOverPanel = engine::ObjectRef(&ResultPanel::build(canvas.transform()).gameObject());
        });
        engine.scenes().loadScene("Menu");
        engine.settle();
    }
    // The order matters: capture starts first so that messages logged while the chart is read can
    // be checked, and the menu comes before the board, which takes its chart from there. The board
    // is added beside the menu rather than in its place.
    void SetUp() override {
        engine.log().setSink({});
        engine.log().startCapture();
        registerScenes();
        BoardScene::registerIn(engine.scenes());
        engine.scenes().loadScene(BoardScene::NAME, true);
        engine.settle();
        driver.step();  // the board's start-up reads the chart
    }
    GFWUIManager& ui() { return *GFWUIManager::instance; }
    GFWGameOverHandler& result() { return *ui().GameOverPanel->getComponent<GFWGameOverHandler>(); }
    // The song the menu started: its name keys the stored stars.
    void chooseSong(const std::string& name) {
        // The list holds one name, so the index has to be 0. A song called "Test" then has its
        // stars under the key "Star CountTest".
        GFWDataManager::instance->songName = {name};
        ui().currIndex = 0;
    }
};

// Eight short tiles at times 10 to 38: five to place at the start and three to follow.
struct ShortChart : BoardWithMenu {};

// Two entries share time 10 in different lanes, and the whole chart is shorter than the five
// entries the board goes through at the start.
struct ThreeEntries : BoardWithMenu {
    ThreeEntries() { chartText = chart({{10, 0, 1}, {10, 1, 1}, {14, 2, 1}}); }
};

// Long tiles of three and two pieces, short ones, and entries of 0 and -1 that place nothing, with
// an odd number of gems to earn.
struct MixedChart : BoardWithMenu {
    MixedChart() { chartText = chart({{10, 0, 3}, {20, 1, 0}, {24, 2, -1}, {30, 3, 2}, {40, 0, 1}, {50, 1, 1}, {60, 2, 1}}, 6, 7); }
};

struct DebugChart : BoardWithMenu {
    DebugChart() {
        debugMode = true;
        chartText = chart(shortTiles(8));
    }
};

// With ten tiles each touch is a tenth of the song, which makes the star limits easy to read off.
struct TenTiles : BoardWithMenu {
    TenTiles() { chartText = chart(shortTiles(10), 6, 20); }
};

// The column is a string where a number belongs, so parsing fails at a known place in the
// document.
struct BrokenChart : BoardWithMenu {
    BrokenChart() { chartText = R"({"tileData":[{"time":1,"column":"two","tileCount":1}]})"; }
};

// Two cues fall due together at 0.1 s; the third, at 5 s, lies beyond the frames the test runs.
struct CuedChart : BoardWithMenu {
    CuedChart() { chartText = chart(shortTiles(8), 6, 4, {0.1f, 0.1f, 5}); }
};

// Collects the active objects carrying a tag, in the order the engine visits them. The tests index
// the result as chart order, with tiles[0] as the first entry placed, so they depend on that
// visiting order.
std::vector<GameObject*> tilesTagged(engine::Engine& e, const std::string& tag) {
    std::vector<GameObject*> tiles;
    e.forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(tag)) tiles.push_back(&o);
    });
    return tiles;
}

}  // namespace

// Five entries are placed at the start and one more by each further call. Four calls would make
// nine, but the chart has eight entries, so the last call places nothing and both counters stop at
// 8.
TEST_F(ShortChart, StartPlacesFiveEntriesAndEachReceivedTileOneMore) {
    SingleTileGenerator& g = generator();
    EXPECT_EQ(g.maxTile, 8);
    EXPECT_EQ(g.moveSpeed, 6);
    EXPECT_EQ(g.tileCount, 0) << "with the menu present no random tiles are made";
    startRun();
    EXPECT_EQ(g.tileCount, 5);
    EXPECT_EQ(g.createdTile, 5);
    const auto tiles = tilesTagged(engine, "Tile Single");
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[1]->transform().position().x, BoardScene::LANE_X[1]);
    EXPECT_EQ(tiles[1]->transform().position().y, 14);
    EXPECT_EQ(tiles[1]->transform().position().z, 1);
    for (int i = 0; i < 4; ++i) g.CreateNextTile();
    EXPECT_EQ(g.tileCount, 8);
    EXPECT_EQ(g.createdTile, 8) << "nothing is left to place";
}

// Here the two counters part: tileCount holds the three tiles really placed, while createdTile
// holds the five steps taken at the start, two of them past the end of the chart.
TEST_F(ThreeEntries, AShortChartIsPlacedWholeAtTheStart) {
    startRun();
    EXPECT_EQ(generator().tileCount, 3);
    EXPECT_EQ(generator().createdTile, 5);
    const auto tiles = tilesTagged(engine, "Tile Single");
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->transform().position().y, tiles[1]->transform().position().y) << "side by side";
}

TEST_F(MixedChart, LongTilesStretchTheirColliderOverTheirPiecesAndEmptyEntriesPlaceNothing) {
    SingleTileGenerator& g = generator();
    EXPECT_EQ(CurrencyManager::instance->gemsPerReview, 3) << "7 gems to earn: a revive costs 3";
    startRun();
    // The first five counts are 3, 0, -1, 2 and 1, so the first, fourth and fifth entries are
    // placed, while maxTile takes in all seven entries.
    EXPECT_EQ(g.tileCount, 3) << "of the first five entries, two have a count of 0 or less and place nothing";
    EXPECT_EQ(g.maxTile, 7) << "but still count toward the song";
    const auto heads = tilesTagged(engine, "Tile Multi");
    ASSERT_EQ(heads.size(), 2u);
    GameObject& three = *heads[0];
    // A long tile of n pieces has 3 + (n - 1) children: 5 for three pieces, 4 for two. Child 2 is
    // the hold marker and the last child is the top piece, here child 4.
    EXPECT_EQ(three.transform().childCount(), 5u) << "three prototype children, a middle and a top piece";
    const auto& collider = *three.getComponent<engine::BoxCollider2D>();
    EXPECT_NEAR(collider.size().y, 3 * g.initColsize.y, 1e-4);
    EXPECT_NEAR(collider.offset().y, 3 * g.initColOff.y, 1e-4);
    const engine::Bounds box = collider.worldBounds();
    EXPECT_NEAR(box.min().y, 10, 1e-3) << "the collider covers exactly the stacked pieces";
    EXPECT_NEAR(box.max().y, 10 + 3 * BoardScene::TILE_HEIGHT, 1e-3);
    EXPECT_NEAR(three.transform().child(4).position().y, 10 + 2 * BoardScene::TILE_HEIGHT, 1e-3);
    EXPECT_NEAR(three.transform().child(2).position().x, BoardScene::LANE_X[0] + BoardScene::LANE_WIDTH / 2, 1e-3)
        << "the hold marker starts at the tile's centre";
    EXPECT_NEAR(three.transform().child(2).position().y, 10 + BoardScene::TILE_HEIGHT / 2, 1e-2);
    EXPECT_EQ(heads[1]->transform().childCount(), 4u) << "two pieces: head and top";
}

// A tile's height is time × speed / 6, worked out when it is placed: entry 5 at time 30 and speed
// 12 lands at 30 × 12 / 6 = 60. The five tiles placed earlier at speed 6 stay where they are.
TEST_F(DebugChart, ADoubledSpeedPlacesLaterEntriesAtTwiceTheirTime) {
    startRun();
    generator().moveSpeed = 12;
    generator().CreateNextTile();
    const auto tiles = tilesTagged(engine, "Tile Single");
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0]->transform().position().y, 10) << "placed tiles keep their place";
    EXPECT_EQ(tiles[5]->transform().position().y, 2 * 30) << "entry 5 at time 30";
}

// The slider works in doubled units: speed 6 shows as 12, and setting 9 gives 9 / 2 = 4.5. The new
// value reaches the generator and the label within setValue, with no frame in between.
TEST_F(DebugChart, TheSliderShowsTwiceTheSpeedAndSetsHalfItsValue) {
    GameButton& buttons = *GameButton::instance;
    EXPECT_TRUE(shown(engine::ObjectRef(buttons.speedSlider->gameObject())));
    EXPECT_EQ(buttons.speedSlider->value(), 12);
    EXPECT_EQ(buttons.speedValue->text, "12");
    buttons.speedSlider->setValue(9);
    EXPECT_EQ(generator().moveSpeed, 4.5f);
    EXPECT_EQ(buttons.speedValue->text, "9");
    startRun();
    EXPECT_FALSE(buttons.speedSlider->gameObject().activeSelf()) << "hidden once the run starts";
}

// Of ten tiles the third touch reaches 30 percent, the seventh passes 65 (the sixth is at 60) and
// the tenth makes 100. The loop writes tapCount by hand and calls Progress itself without running
// a frame, so the star icons are looked at only after a step.
TEST_F(TenTiles, StarsAtThirtySixtyFiveAndAHundredPercent) {
    startRun();
    SingleTileGenerator& g = generator();
    PointUpdate& points = *PointUpdate::instance;
    const std::vector<int> expected{0, 0, 1, 1, 1, 1, 2, 2, 2, 3};
    const engine::Image* fill = points.pointSlider->transform().child(0).gameObject().getComponent<engine::Image>();
    for (int touched = 1; touched <= 10; ++touched) {
        g.tapCount = touched;
        points.Progress();
        EXPECT_NEAR(fill->fillAmount(), touched / 10.0f, 1e-5);
        EXPECT_EQ(g.stars, expected[static_cast<std::size_t>(touched - 1)]) << touched << " touched";
    }
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1) << "the bar's fill image, not its frame, fills";
    driver.step();
    EXPECT_TRUE(points.star[2]->activeSelf()) << "a star icon shows on the next frame";
}

// A best of 2 is stored beforehand so that raising it to 3 can be seen. The payout comes 180
// frames after the last tile is received: after 179 the wallet still holds 150, and the next frame
// adds the chart's 20.
TEST_F(TenTiles, CompletionPaysTheGemsStoresTheBestStarsAndEndsTheRun) {
    chooseSong("Test");
    // The two adjacent literals join into "Star CountTest", the key read back further down.
    engine.settings().setInt("Star Count" "Test", 2);
    AutoPlayer player(driver, std::nullopt);
    ASSERT_TRUE(player.releaseStartTile());
    SingleTileGenerator& g = generator();
    ASSERT_TRUE(driver.runUntil([&] {
        player.act();
        return g.recievedTile == g.maxTile;
    }, 3000));
    EXPECT_FALSE(shown(GameButton::instance->pauseBtn));
    EXPECT_EQ(g.stars, 3) << "every tile touched";
    const int score = g.point;
    EXPECT_EQ(score, 10 * (GFW_Variables::POINTS_PER_SHORT_TILE_TAP + GFW_Variables::POINTS_PER_PERFECT))
        << "ten short tiles, each touched in its perfect band";
    driver.run(179);
    EXPECT_EQ(engine.settings().getInt("Gems"), 150) << "three seconds pass first";
    driver.run(1);
    EXPECT_EQ(engine.settings().getInt("Gems"), 170);
    EXPECT_EQ(CurrencyManager::instance->initialGems, 170);
    EXPECT_EQ(engine.settings().getInt("Star CountTest"), 3) << "a better run raises the stored best";
    EXPECT_EQ(engine.settings().getInt("SongsCompleted"), 1) << "the run ended as completed";
    EXPECT_EQ(result().starCount, 3) << "game over hears this run's stars";
    EXPECT_EQ(result().score, score);
    EXPECT_EQ(result().gemsToEarn, 20);
    // The board scene is gone one frame after the payout, hence the extra step.
    driver.step();
    EXPECT_FALSE(engine.scenes().isLoaded(BoardScene::NAME)) << "the board scene goes with the run";
}

// The player stops after nine touches and the tenth tile is missed. The 240 frames that follow are
// longer than the three seconds a completed song waits before paying, so an unchanged wallet shows
// that no payout was under way.
TEST_F(TenTiles, TheLastButOneTileDoesNotCompleteTheSong) {
    AutoPlayer player(driver, 9);
    ASSERT_TRUE(player.releaseStartTile());
    SingleTileGenerator& g = generator();
    ASSERT_TRUE(driver.runUntil([&] {
        player.act();
        return g.tapCount == 9;
    }, 3000));
    ASSERT_TRUE(driver.runUntil([&] { return ui().isReviewed; }, 600)) << "the tenth tile goes by untouched";
    driver.run(4 * 60);
    EXPECT_EQ(engine.settings().getInt("Gems"), 150) << "no gems for nine tiles of ten";
    EXPECT_FALSE(engine.settings().hasKey("SongsCompleted"));
    EXPECT_TRUE(engine.scenes().isLoaded(BoardScene::NAME)) << "the revive offer is still open";
}

// Immunity is switched on by hand for 100 seconds, far beyond the 600 frames allowed here. A
// forgiven tile counts as received but not as tapped, and it brings the next entry just as a
// touched one would: five placed tiles become six.
TEST_F(ShortChart, ImmunityForgivesTilesAndPlacesTheNextEntry) {
    startRun();
    SingleTileGenerator& g = generator();
    Missed::instance->immunityEnabled = true;
    g.immunityTime = 100;
    ASSERT_TRUE(driver.runUntil([&] { return g.recievedTile == 1; }, 600));
    EXPECT_EQ(g.tileCount, 6) << "a forgiven tile places the next entry";
    EXPECT_EQ(g.tapCount, 0);
    EXPECT_FALSE(Missed::instance->gameOver);
    const auto tiles = tilesTagged(engine, "Tile Single");
    EXPECT_EQ(tiles[0]->getComponent<engine::BoxCollider2D>(), nullptr) << "it can no longer be touched or caught";
}

// Immunity is used up by running frames alone: the 30 halted frames cost nothing, and then 3 s ×
// 60 = 180 frames end it.
TEST_F(ShortChart, ImmunityEndsAfterItsTimeOfRunningFrames) {
    startRun();
    generator().gamePaused = true;
    Missed::instance->immunityEnabled = true;
    generator().immunityTime = 3;
    driver.run(30);
    generator().gamePaused = false;
    driver.run(179);
    EXPECT_TRUE(Missed::instance->immunityEnabled);
    driver.run(1);
    EXPECT_FALSE(Missed::instance->immunityEnabled) << "the 180th running frame ends it; halted frames do not count";
}

// The first miss has already halted the board when another tile is put into the trigger. Were that
// catch handled as a new miss, it could end the run behind the open offer, so both the offer and
// the scene are checked a second later.
TEST_F(ShortChart, ATileCaughtWhileTheRunIsStoppedStartsNoSecondDeath) {
    startRun();
    ASSERT_TRUE(driver.runUntil([&] { return Missed::instance->gameOver; }, 600));
    EXPECT_TRUE(generator().gamePaused);
    GameObject& late = shortTileAt(2, -3.0f);  // straight into the trigger of the halted board
    (void)late;
    driver.run(60);
    EXPECT_TRUE(ui().isReviewed) << "the revive offer stays open";
    EXPECT_TRUE(engine.scenes().isLoaded(BoardScene::NAME));
}

// Invoking OnReviewEvent plays the part of the paid revive. It clears the game over and shows the
// resume tile while the board stays halted; ResumeGameOnClick then releases the board and starts
// the immunity, whose number begins at 3 and is hidden again after 180 frames.
TEST_F(ShortChart, APaidReviveShowsTheResumeTileAndPlayGoesOnUnderImmunity) {
    startRun();
    ASSERT_TRUE(driver.runUntil([&] { return ui().isReviewed; }, 600));
    ui().OnReviewEvent.invoke();
    driver.step();
    EXPECT_TRUE(home().started);
    EXPECT_FALSE(Missed::instance->gameOver);
    EXPECT_TRUE(shown(GameButton::instance->resumeTile));
    EXPECT_TRUE(generator().gamePaused) << "the board waits for the resume tile";
    GameControl::instance->ResumeGameOnClick();
    EXPECT_FALSE(generator().gamePaused);
    EXPECT_TRUE(Missed::instance->immunityEnabled);
    EXPECT_EQ(GameControl::instance->countText->text, "3");
    driver.run(180);
    ASSERT_TRUE(engine.scenes().isLoaded(BoardScene::NAME)) << "the run goes on after the immunity";
    EXPECT_FALSE(Missed::instance->immunityEnabled);
    EXPECT_TRUE(shown(GameButton::instance->pauseBtn));
    EXPECT_FALSE(GameControl::instance->countText->gameObject().activeSelf());
}

// After one revive the next miss brings no second offer: the board scene is unloaded and the
// result shows. A failed run leaves SongsCompleted unwritten but still stores a star count for its
// song.
TEST_F(ShortChart, ASecondMissAfterTheReviveEndsTheRunFailed) {
    chooseSong("Test");
    startRun();
    ASSERT_TRUE(driver.runUntil([&] { return ui().isReviewed; }, 600));
    ui().OnReviewEvent.invoke();
    driver.step();
    GameControl::instance->ResumeGameOnClick();
    ASSERT_TRUE(driver.runUntil([&] { return !engine.scenes().isLoaded(BoardScene::NAME); }, 1200));
    EXPECT_FALSE(engine.settings().hasKey("SongsCompleted")) << "the run ended failed";
    EXPECT_TRUE(shown(ui().GameOverPanel));
    EXPECT_TRUE(engine.settings().hasKey("Star CountTest"));
}

// The result panel reports this run's 0 stars while the settings keep the earlier 3, so the two
// values must not be taken from one another.
TEST_F(ShortChart, AFailedRunNeverLowersTheStoredBest) {
    chooseSong("Test");
    engine.settings().setInt("Star CountTest", 3);
    startRun();
    ASSERT_TRUE(driver.runUntil([&] { return ui().isReviewed; }, 600));
    ui().OnReviewEvent.invoke();
    driver.step();
    GameControl::instance->ResumeGameOnClick();
    ASSERT_TRUE(driver.runUntil([&] { return !engine.scenes().isLoaded(BoardScene::NAME); }, 1200));
    EXPECT_EQ(result().starCount, 0);
    EXPECT_EQ(engine.settings().getInt("Star CountTest"), 3) << "a run without stars keeps the best of an earlier one";
}

// The logged message names the faulty field by its path in the document. The chart then counts as
// having no tiles, and starting a run on it places nothing instead of failing.
TEST_F(BrokenChart, AChartThatDoesNotParseLeavesAnEmptyBoardAndSaysWhy) {
    EXPECT_EQ(generator().maxTile, 0);
    EXPECT_TRUE(engine.log().contains("tileData[0].column"));
    startRun();
    EXPECT_EQ(generator().tileCount, 0);
}

// A cue at 0.1 s falls on the sixth running frame, and the 20 halted frames before do not bring it
// nearer. The other cue with the same time waits for the seventh frame, because one frame fires
// one cue.
TEST_F(CuedChart, DueThemeCuesFireOnePerFrameAndNotWhilePaused) {
    ASSERT_NE(ThemeManager::instance, nullptr);
    startRun();
    SingleTileGenerator& g = generator();
    g.gamePaused = true;
    driver.run(20);
    EXPECT_EQ(g.l, 0) << "a due cue waits while the board is halted";
    g.gamePaused = false;
    driver.run(5);
    EXPECT_EQ(g.l, 0);
    driver.step();
    EXPECT_EQ(g.l, 1);
    driver.step();
    EXPECT_EQ(g.l, 2) << "two cues due together fire on consecutive frames";
    driver.run(10);
    EXPECT_EQ(g.l, 2);
}

// Pauses one way a second into the immunity countdown after a paid revive, then resumes: the
// pause panel and the countdown's number must never show together.
static void pauseDuringImmunity(ShortChart& t, const std::function<void()>& pause) {
    t.startRun();
    ASSERT_TRUE(t.driver.runUntil([&] { return t.ui().isReviewed; }, 600));
    t.ui().OnReviewEvent.invoke();
    t.driver.step();
    GameControl::instance->ResumeGameOnClick();
    // The board's objects go with the run, should it end before its time.
    const engine::ComponentRef<engine::Text> count = GameControl::instance->countText;
    const auto boardLoaded = [&] { return t.engine.scenes().isLoaded(BoardScene::NAME); };
    // The reference is tested first because it turns false when the text's object is destroyed
    // along with the board.
    const auto countShown = [&] { return count && count->gameObject().activeInHierarchy(); };
    const auto panelShown = [&] { return GameButton::instance && engine::shown(GameButton::instance->pausePanel); };
    // Half a second into the count the number still reads 3, which leaves about two and a half
    // seconds of immunity to carry across the pause.
    t.driver.run(30);
    ASSERT_TRUE(count);
    ASSERT_EQ(count->text, "3");
    pause();
    t.driver.step();
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(countShown()) << "the number gives way to the pause panel";
    t.driver.run(90);
    EXPECT_FALSE(countShown()) << "and stays away while paused";
    ASSERT_TRUE(boardLoaded()) << "a paused run does not end";
    GameButton::instance->resumeGame();
    bool together = false;
    // These 242 frames cover the 180 of the resume countdown and about a second of play after it.
    // The immunity stands still during the countdown, so some of it must be left at the end and
    // its number must show again.
    for (int frame = 0; frame < 4 * 60 + 2; ++frame) {
        t.driver.step();
        together |= panelShown() && countShown();
    }
    EXPECT_FALSE(together);
    ASSERT_TRUE(boardLoaded()) << "the run goes on after the resume countdown";
    EXPECT_FALSE(t.generator().gamePaused) << "the resume countdown is over";
    EXPECT_TRUE(countShown()) << "the immunity's number is back once play goes on";
    EXPECT_TRUE(Missed::instance->immunityEnabled);
    ASSERT_TRUE(t.driver.runUntil([&] { return !countShown(); }, 400));
    ASSERT_TRUE(boardLoaded());
    EXPECT_FALSE(Missed::instance->immunityEnabled) << "the number ends with the immunity itself";
}

TEST_F(ShortChart, PausingDuringTheImmunityCountdownHidesItsNumberUntilPlayGoesOn) {
    pauseDuringImmunity(*this, [] { GameButton::instance->pauseGame(); });
}

// Takes the same path as the pause button's test, but the pause comes from the engine reporting
// lost focus.
TEST_F(ShortChart, LosingFocusDuringTheImmunityCountdownHidesItsNumberUntilPlayGoesOn) {
    pauseDuringImmunity(*this, [this] { engine.reportFocus(false); });
}

// The camera does the moving here: the tile, the holder and the miss trigger stay where they are,
// so showing the tile cannot cause another catch or shift the board.
TEST_F(ShortChart, AMissedTileComesIntoViewAndFlashesRedWhileTheBoardHaltsAndNothingTheBoardCountsChanges) {
    startRun();
    SingleTileGenerator& g = generator();
    GameObject* missed = tilesTagged(engine, "Tile Single").front();
    driver.step();  // the tile takes its theme's colour
    const engine::Color colour = missed->getComponent<engine::SpriteRenderer>()->color;
    ASSERT_TRUE(driver.runUntil([&] { return Missed::instance->gameOver; }, 600));
    ASSERT_TRUE(missed->compareTag("dead")) << "the lowest tile is missed";
    const float tileY = missed->transform().position().y;
    const float holder = holderY();
    EXPECT_LT(tileY, holder + BoardScene::CAMERA_OFFSET_Y - camera().orthographicSize) << "from where it was, the tile is partly out of view";
    const engine::Vec3 trigger = Missed::instance->transform().position();
    // Taken once the miss has been registered, so the comparisons after the halt cover the
    // flashing frames and not the miss itself.
    const int received = g.recievedTile, taps = g.tapCount, points = g.point, created = g.createdTile;
    const float played = g.gameTime;
    int redFrames = 0, ownFrames = 0, offeredFrames = 0;
    for (int frame = 0; frame < 18; ++frame) {  // the 0.3 s halt
        driver.step();
        // The flag adds 0 or 1 each frame. A sum of 1 after 18 frames puts the offer exactly in
        // the last one: a frame earlier would give 2, and later would give 0.
        offeredFrames += ui().isReviewed;
        const engine::Color now = missed->getComponent<engine::SpriteRenderer>()->color;
        redFrames += now == MissView::instance->flashColor;
        ownFrames += now == colour;
        EXPECT_EQ(holderY(), holder);
        EXPECT_EQ(Missed::instance->transform().position().y, trigger.y);
    }
    EXPECT_GT(redFrames, 0);
    EXPECT_GT(ownFrames, 0) << "it flashes";
    EXPECT_EQ(missed->getComponent<engine::SpriteRenderer>()->color, MissView::instance->flashColor) << "and stays red";
    const engine::Bounds view = camera().visibleBounds();
    EXPECT_GE(tileY, view.min().y) << "the whole tile is in view";
    EXPECT_LE(tileY + BoardScene::TILE_HEIGHT, view.max().y);
    EXPECT_EQ(missed->transform().position().y, tileY);
    EXPECT_TRUE(missed->compareTag("dead"));
    EXPECT_EQ(g.recievedTile, received);
    EXPECT_EQ(g.tapCount, taps);
    EXPECT_EQ(g.point, points);
    EXPECT_EQ(g.createdTile, created);
    EXPECT_EQ(g.gameTime, played);
    EXPECT_EQ(offeredFrames, 1) << "the halt lasts as long as ever: the revive offer comes in its last frame";

    // Reviving and resuming must undo what the miss view changed, both the camera's local height
    // and the tile's colour.
    ui().OnReviewEvent.invoke();
    driver.run(2);
    GameControl::instance->ResumeGameOnClick();
    driver.step();
    EXPECT_FLOAT_EQ(camera().transform().localPosition().y, BoardScene::CAMERA_OFFSET_Y) << "play goes on with the camera back";
    EXPECT_EQ(missed->getComponent<engine::SpriteRenderer>()->color, colour);
}
