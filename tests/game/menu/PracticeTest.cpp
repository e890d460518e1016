// Practice played through the whole game: the row's button, the screen's scrubber and speed, the
// run from its point at its speed, and nothing paid or stored.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>

#include "engine/core/Hierarchy.h"
#include "engine/ui/Text.h"
#include "game/board/GameButton.h"
#include "game/board/SingleTileGenerator.h"
#include "game/layouts/PracticePanelLayout.h"
#include "game/layouts/ResultPanelLayout.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/PracticeRun.h"
#include "game/menu/PracticeScreen.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

constexpr int TILES = 30;
constexpr float CHART_SPEED = 6;  // testChart's
constexpr float GAP = 6;          // one tile a second of song
constexpr double FRAME = 1.0 / 60.0;

// The song time of testChart's tile i.
double tileSeconds(int i) { return (10 + GAP * i) / CHART_SPEED; }

struct Practice : quartet::testing::GameWorld {
    Practice() {
        Jsondata doc;
        doc.JsonVersion = "1.0";
        // Under a built-in song's identifier, so the board plays that song's music.
        doc.data = {song("1001", "Alpha", testChart("Alpha", 10, 0, "Easy", TILES, GAP)),
                    song("b", "Beta", testChart("Beta", 10, 40, "Medium", 5))};
        doc.variable.SongsOrder = "1001,b";
        catalogue = doc.Write();
    }
    quartet::testing::GameLaunch& g() { return *launch; }
    GFWUIManager& ui() { return g().ui(); }
    PracticeScreen& screen() { return *PracticeScreen::instance; }
    GameObject* panel(const LayoutElement& element) { return engine::descendant(screen().panel.get(), element.path); }
    GameObject* result(const LayoutElement& element) { return engine::descendant(ui().GameOverPanel.get(), element.path); }
    GameObject* practiceButton(int index) { return engine::descendant(g().row(index), MenuRowLayout::PRACTICE.path); }
    static std::string text(GameObject* o) { return o ? o->getComponent<engine::Text>()->text : "<none>"; }
    SingleTileGenerator& board() { return *SingleTileGenerator::instance; }

    void launchToList() {
        start();
        g().waitForHome();
    }
    // Presses the row's practice button, the strip at a share of its width and the speed's − as often as asked.
    void choose(float share, int slower) {
        g().tap(practiceButton(0));
        ASSERT_TRUE(engine::shown(screen().panel)) << "the row's button opens the practice screen";
        const engine::Bounds strip = panel(PracticePanelLayout::STRIP)->getComponent<engine::RectTransform>()->screenRect();
        g().driver.tap(0, {strip.min().x + 2 * strip.extents.x * share, strip.center.y});
        g().driver.run(2);
        for (int i = 0; i < slower; ++i) g().tap(panel(PracticePanelLayout::SPEED_DOWN));
    }
    void startPractice() {
        g().tap(panel(PracticePanelLayout::START));
        ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1)) << "the board loads";
        g().driver.run(1);
        g().startRun();
    }
    void autoplayUntil(const std::function<bool()>& done, double seconds = 120) {
        AutoPlayer player(g().driver, std::nullopt);
        ASSERT_TRUE(g().driver.runUntil(
            [&] {
                player.act();
                return done();
            },
            static_cast<int>(seconds * 60)));
    }
    void waitForResultButtons(double seconds = 30) {
        ASSERT_TRUE(g().runUntil([&] { return engine::shown(result(ResultPanelLayout::BUTTONS)); }, seconds));
    }
};

}  // namespace

TEST_F(Practice, AnUnlockedRowOpensTheScreenWithTheSongsTileDensityAlongItsScrubber) {
    platform = engine::Platform::Desktop;  // a platform with a back key
    launchToList();
    EXPECT_TRUE(engine::shown(practiceButton(0)));
    EXPECT_FALSE(engine::shown(practiceButton(1))) << "a locked song is unlocked before it is practised";
    g().tap(practiceButton(0));
    ASSERT_TRUE(engine::shown(screen().panel));
    EXPECT_EQ(text(panel(PracticePanelLayout::SONG)), "Alpha");
    EXPECT_DOUBLE_EQ(screen().endSeconds(), tileSeconds(TILES - 1)) << "the scrubber ends at the last tile";
    const std::vector<int>& density = screen().density();
    ASSERT_EQ(density.size(), static_cast<std::size_t>(PracticeScreen::DENSITY_SLICES));
    EXPECT_EQ(std::accumulate(density.begin(), density.end(), 0), TILES) << "every tile in one slice";
    EXPECT_EQ(density[0], 0) << "slices of 0.77 s: the first tile, at 1.67 s, is in the third";
    EXPECT_EQ(density[2], 1);
    EXPECT_EQ(density.back(), 1) << "the last tile ends the strip";
    EXPECT_EQ(text(panel(PracticePanelLayout::START_TEXT)), "Start at 0:00.0 of 0:30.7  \u00b7  30 tiles");
    EXPECT_EQ(text(panel(PracticePanelLayout::SPEED_VALUE)), "100 %");
    // Each bar stands as tall as its slice's share of the busiest; an empty slice is a sliver.
    for (std::size_t slice = 0; slice < density.size(); ++slice)
        EXPECT_FLOAT_EQ(screen().bars[slice]->anchorMax.y, density[slice] == 1 ? 1.0f : 0.03f) << "slice " << slice;

    g().tap(panel(PracticePanelLayout::CLOSE));
    EXPECT_FALSE(engine::shown(screen().panel));
    g().tap(practiceButton(0));
    g().driver.pressBack();
    g().driver.run(1);
    EXPECT_FALSE(engine::shown(screen().panel)) << "the back key closes it";
    EXPECT_TRUE(engine::shown(ui().HomePanel));
}

TEST_F(Practice, TheRunStartsAtThePointChosenOnTheScrubberAtTheSpeedChosenMusicAndBoardTogether) {
    launchToList();
    choose(0.5f, 6);
    const PracticeRun chosen = screen().choice();
    EXPECT_NEAR(chosen.startSeconds, screen().endSeconds() / 2, 0.1) << "the middle of the strip is the middle of the song";
    EXPECT_EQ(chosen.speedPercent, 70);
    EXPECT_EQ(text(panel(PracticePanelLayout::SPEED_VALUE)), "70 %");
    startPractice();

    const auto first = static_cast<int>(std::ceil((chosen.startSeconds * CHART_SPEED - 10) / GAP - 1e-4));
    EXPECT_EQ(board().firstEntry, first);
    EXPECT_EQ(board().maxTile, TILES - first) << "the tiles from the point on make the whole run";
    const Home& home = *Home::instance;
    ASSERT_TRUE(engine::shown(home.practiceLabel));
    EXPECT_EQ(home.practiceLabel->text, "Practice \u00b7 70 %");
    EXPECT_FLOAT_EQ(g().engine.time().timeScale(), 0.7f);
    EXPECT_FLOAT_EQ(home.audioSource->speed(), 0.7f);
    const double runStart = chosen.startSeconds - PracticeRun::LEAD_IN_SECONDS;
    EXPECT_NEAR(board().gameTime, runStart, 2 * 0.7 * FRAME) << "the board begins the lead-in before the point";
    EXPECT_NEAR(home.audioSource->time(), board().gameTime, 2 * 0.7 * FRAME) << "and so does the music";

    // Two seconds on the wall clock are 1.4 s of song, on the board and in the music alike.
    const float boardBefore = board().gameTime;
    const double musicBefore = home.audioSource->time();
    g().driver.run(120);
    EXPECT_NEAR(board().gameTime - boardBefore, 1.4, 1e-3);
    EXPECT_NEAR(home.audioSource->time() - musicBefore, 1.4, 1e-3);
    EXPECT_NEAR(home.audioSource->time(), board().gameTime, 2 * 0.7 * FRAME);

    // A pause halts both; the resume's countdown brings the practice speed back.
    GameButton::instance->pauseGame();
    EXPECT_EQ(g().engine.time().timeScale(), 0);
    GameButton::instance->resumeGame();
    EXPECT_FLOAT_EQ(g().engine.time().timeScale(), 0.7f);
    ASSERT_TRUE(g().runUntil([&] { return !board().gamePaused; }, 5));

    // The first tile judged is the first at or after the point.
    autoplayUntil([&] { return board().tapCount >= 1; });
    ASSERT_TRUE(board().lastTouchedObject);
    const double judgedAt = board().lastTouchedObject->transform().position().y / CHART_SPEED;
    EXPECT_NEAR(judgedAt, tileSeconds(first), 1e-4);
    EXPECT_GE(judgedAt, chosen.startSeconds);
    autoplayUntil([] { return !Home::instance; });
    EXPECT_EQ(g().engine.time().timeScale(), 1) << "the menu keeps the wall clock's pace";
    waitForResultButtons();
    EXPECT_EQ(text(result(ResultPanelLayout::RESULT_HEADING)), "Practice");
    EXPECT_FALSE(engine::shown(result(ResultPanelLayout::GEM_AWARD))) << "a practice run pays nothing";
    EXPECT_TRUE(engine::shown(result(ResultPanelLayout::REPLAY)));
}

TEST_F(Practice, APracticeRunStoresNothingOffersNoReviveAndRetriesFromTheSamePointAtTheSameSpeed) {
    launchToList();
    // The store writes every change at once: a write of any key, even of the value it holds, is a save.
    int saves = 0;
    g().engine.settings().onSaved([&] { ++saves; });

    // A completed practice run from the start.
    choose(0.01f, 2);
    startPractice();
    autoplayUntil([] { return !Home::instance; });
    waitForResultButtons();
    g().tap(result(ResultPanelLayout::CLOSE));

    // A practice run that misses: it ends without a revive offer; Retry plays it again as chosen.
    choose(0.8f, 4);
    const PracticeRun chosen = screen().choice();
    startPractice();
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().GameOverPanel); }, 30));
    EXPECT_FALSE(ui().isReviewed) << "no revive was offered";
    EXPECT_TRUE(g().logged("No review in practice"));
    waitForResultButtons();
    EXPECT_EQ(text(result(ResultPanelLayout::RESULT_HEADING)), "Practice");
    g().tap(result(ResultPanelLayout::REPLAY));
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1));
    g().driver.run(1);
    ASSERT_TRUE(ui().practice);
    EXPECT_EQ(ui().practice->startSeconds, chosen.startSeconds);
    EXPECT_EQ(ui().practice->speedPercent, chosen.speedPercent);
    EXPECT_TRUE(engine::shown(Home::instance->practiceLabel));
    g().startRun();
    EXPECT_FLOAT_EQ(g().engine.time().timeScale(), chosen.speed());
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().GameOverPanel); }, 30)) << "the retry ends at its miss too";
    waitForResultButtons();
    g().tap(result(ResultPanelLayout::CLOSE));

    EXPECT_EQ(saves, 0) << "no gems, stars, bests, high score, completed songs, milestones or advertisement counts";
    for (const char* key : {"Star CountAlpha", "AlphaHighScore", "SongsCompleted", "AdClose"})
        EXPECT_FALSE(g().engine.settings().hasKey(key)) << key;
    EXPECT_EQ(g().gems(), 150);

    // A normal run from the row's play area afterwards is a normal run, and stores what it earns.
    g().play(0);
    g().driver.run(1);
    EXPECT_FALSE(ui().practice);
    EXPECT_FALSE(engine::shown(Home::instance->practiceLabel));
    EXPECT_EQ(board().maxTile, TILES);
    g().startRun();
    EXPECT_EQ(g().engine.time().timeScale(), 1);
    autoplayUntil([] { return !Home::instance; });
    waitForResultButtons();
    EXPECT_EQ(g().gems(), 160);
    EXPECT_EQ(g().engine.settings().getInt("Star CountAlpha"), 3);
    EXPECT_GT(saves, 0);
}
