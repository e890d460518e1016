#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/sim/AutoPlay.h"
#include "app/sim/ScreenPoints.h"
#include "game/menu/Jsondata.h"
#include "support/GameWorld.h"

using namespace quartet;
using quartet::testing::GameLaunch;

namespace {

constexpr int TILES = 8;
constexpr int REWARD = 7;

std::string oneSongCatalogue() {
    Jsondata doc;
    doc.JsonVersion = "1.0";
    doc.data = {quartet::testing::song("a", "Alpha", quartet::testing::testChart("Alpha", REWARD, 0, "Easy", TILES))};
    doc.variable.SongsOrder = "a";
    doc.variable.SongsUnlocked = "a";
    return doc.Write();
}

// The game's own menu with the autoplay player in it, driven as a page's loop drives it: the test
// only taps what a person would (the row's play area, the start tile) and runs frames.
struct AutoPlayInALoop : quartet::testing::GameWorld {
    AutoPlayInALoop() { catalogue = oneSongCatalogue(); }

    AutoPlay& addPlayer(std::optional<int> tileLimit) {
        AutoPlay& player = launch->engine.createObject("Autoplay").addComponent<AutoPlay>();
        player.tileLimit = tileLimit;
        return player;
    }
    void tapAt(std::optional<engine::Vec2> point) {
        ASSERT_TRUE(point.has_value());
        launch->driver.tap(0, *point);
    }
    // Taps the start tile as a person would, then leaves the run to the autoplay player until the result's buttons show.
    void playFromTheStartTile() {
        GameLaunch& g = *launch;
        ASSERT_TRUE(g.runUntil([] { return screenPoints::startTile().has_value(); }, 2)) << "the board shows its start tile";
        tapAt(screenPoints::startTile());
        ASSERT_TRUE(g.runUntil([] { return screenPoints::resultReplay().has_value(); }, 90))
            << "the run ended on the result screen by itself";
    }
    // The log's run lines, in order.
    std::vector<std::string> runLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : launch->engine.log().captured())
            if (line.starts_with("run {")) lines.push_back(line);
        return lines;
    }
};

TEST_F(AutoPlayInALoop, PlaysEveryTileOfARunStartedByATapAndTheRunIsReportedCompleted) {
    start();
    addPlayer(std::nullopt);
    launch->waitForHome();
    tapAt(screenPoints::rowPlay(0));
    playFromTheStartTile();
    const std::vector<std::string> lines = runLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("run {\"completed\":true,\"failed\":false,")) << lines[0];
    EXPECT_NE(lines[0].find("\"recievedTile\":" + std::to_string(TILES) + ",\"maxTile\":" + std::to_string(TILES)), std::string::npos)
        << lines[0];
    EXPECT_EQ(launch->gems(), 150 + REWARD);
}

TEST_F(AutoPlayInALoop, WithATileLimitItDeclinesTheReviveAndEveryRunGetsItsOwnLimit) {
    start();
    addPlayer(2);
    launch->waitForHome();
    tapAt(screenPoints::rowPlay(0));
    playFromTheStartTile();
    tapAt(screenPoints::resultReplay());
    playFromTheStartTile();
    const std::vector<std::string> lines = runLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("run {\"completed\":false,\"failed\":true,")) << line;
        EXPECT_NE(line.find("\"tapCount\":2,"), std::string::npos) << "two tiles in each run: " << line;
        EXPECT_NE(line.find("\"gems\":150}"), std::string::npos) << "declined, not paid for: " << line;
    }
}

}  // namespace
