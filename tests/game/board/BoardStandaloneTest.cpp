/*
 * Runs the board without a menu, where it makes its own random tiles, and checks touch handling,
 * scoring bands, misses, completion, pausing and restarting. Tests either start a run over the
 * random tiles or start on an empty board and place single tiles at a chosen lane and height, so
 * that a touch has one known result. Touches go in through the driver in screen coordinates and
 * take effect when a frame is stepped. Delays are checked by counting frames, 60 to the second
 * unless a test changes the frame length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/sim/AutoPlayer.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "game/board/GameButton.h"
#include "game/board/Gems.h"
#include "game/board/PointUpdate.h"
#include "game/board/TileMover.h"
#include "support/BoardFixture.h"

using namespace quartet;
using engine::GameObject;
using engine::Vec2;
using quartet::testing::BoardFixture;

namespace {

using BoardStandalone = BoardFixture;

}  // namespace

// Pressing alone does nothing, even for ten frames; the lift starts the run. Ten frames at 6 units
// a second come to about 1.0 unit, so the limit of 0.9 leaves room for one step of 0.1.
TEST_F(BoardStandalone, StartTileStartsTheRunOnlyWhenTheFingerIsLiftedOverIt) {
    GameObject& start = *engine.findWithTag("Start Tile");
    driver.touchDown(1, onTile(start, 1.2f));
    driver.run(10);
    EXPECT_FALSE(home().started);
    EXPECT_EQ(generator().gameTime, 0);
    EXPECT_EQ(holderY(), 0) << "the board rests until the run starts";
    driver.touchUp(1, onTile(start, 1.2f));
    driver.step();
    EXPECT_TRUE(home().started);
    EXPECT_FALSE(start.activeSelf());
    EXPECT_TRUE(shown(GameButton::instance->pauseBtn));
    driver.run(10);
    EXPECT_GT(holderY(), 0.9f);
    EXPECT_NEAR(generator().gameTime, 10.0f / 60, 1e-4);
}

// Finger 1 goes down away from the start tile and stays down, which makes finger 2 the second
// finger, and its tap is ignored. When finger 1 slides over the tile and is lifted there, the run
// starts: where a touch ends decides, not where it began.
TEST_F(BoardStandalone, OnlyTheFirstFingerCountsAndItMayHaveBegunElsewhere) {
    GameObject& start = *engine.findWithTag("Start Tile");
    const Vec2 elsewhere = screenOf(Vec2{2.0f, 2.0f});
    driver.touchDown(1, elsewhere);
    driver.step();
    driver.tap(2, onTile(start, 1.2f));
    driver.run(3);
    EXPECT_FALSE(home().started) << "a second finger lifted over the start tile does nothing";
    driver.touchMove(1, onTile(start, 1.2f));
    driver.step();
    driver.touchUp(1, onTile(start, 1.2f));
    driver.step();
    EXPECT_TRUE(home().started);
}

// One tile is made per frame until there are 25, so 30 frames show both the making and the stop.
// posY is read before each step because it holds the height of the tile about to be made.
TEST_F(BoardStandalone, RandomTilesNeverRepeatALaneAndEveryTenthIsLong) {
    std::vector<int> lanes;
    std::vector<bool> longs;
    std::vector<float> ys;
    for (int frame = 0; frame < 30; ++frame) {
        const int before = generator().tileCount;
        const float y = generator().posY;
        driver.step();
        // A frame that made no tile leaves lastIndex and the long flag from the one before, so
        // recording it would look like a repeated lane.
        if (generator().tileCount == before) continue;
        lanes.push_back(generator().lastIndex);
        longs.push_back(generator().cut);
        ys.push_back(y);
        EXPECT_EQ(generator().pos.y, y);
    }
    ASSERT_EQ(lanes.size(), 25u) << "25 tiles, one per frame, then no more";
    EXPECT_NE(lanes[0], 0) << "the first tile keeps out of the start tile's lane";
    for (std::size_t i = 1; i < lanes.size(); ++i) EXPECT_NE(lanes[i], lanes[i - 1]) << "tile " << i;
    for (std::size_t i = 0; i < longs.size(); ++i) EXPECT_EQ(longs[i], i == 10 || i == 20) << "tile " << i;
    EXPECT_EQ(ys[6], ys[5]) << "the sixth tile gets a neighbour at its level";
    for (std::size_t i : {1u, 2u, 3u, 4u, 8u}) {
        const float gap = ys[i] - ys[i - 1];
        EXPECT_GE(gap, 2.5f);
        EXPECT_LE(gap, 5.0f);
    }
    const GameObject& head = *generator().MultiTileGenerate;
    // A long tile has three fixed children and one more for each piece after the first, so its
    // pieces are childCount - 2: 4 children mean two pieces. MultiTileGenerate is the latest long
    // tile, number 20, and tile 21 has to clear its full height plus 0.05.
    const auto pieces = static_cast<int>(head.transform().childCount()) - 2;
    EXPECT_TRUE(pieces == 2 || pieces == 3);
    EXPECT_NEAR(ys[21] - ys[20], BoardScene::TILE_HEIGHT * static_cast<float>(pieces) + 0.05f, 1e-4);
}

TEST_F(BoardStandalone, TapsAreJudgedInThreeBands) {
    struct Case {
        float above;
        int points;
        int great, perfect, good;
    };
    // The first number is how far above the tile's origin the finger lands: 0.5 is great for 120
    // points, 1.5 perfect for 140 and 2.0 good for 100.
    const Case cases[] = {{0.5f, 120, 1, 0, 0}, {1.5f, 140, 0, 1, 0}, {2.0f, 100, 0, 0, 1}};
    startOnEmptyBoard();
    int lane = 0;
    for (const Case& c : cases) {
        SingleTileGenerator& g = generator();
        const int before = g.point, great = g.greatTap, perfect = g.perfectTap, good = g.goodTap;
        // The lane is raised after use, so each tile gets a lane of its own, 0 to 2, and the
        // finger of the tap below gets the number 1 to 3.
        GameObject& tile = shortTileAt(lane++, 1.0f);
        driver.tap(lane, onTile(tile, c.above));
        driver.step();
        EXPECT_EQ(g.point - before, c.points) << c.above;
        EXPECT_EQ(g.greatTap - great, c.great);
        EXPECT_EQ(g.perfectTap - perfect, c.perfect);
        EXPECT_EQ(g.goodTap - good, c.good);
        EXPECT_FALSE(tile.getComponent<engine::BoxCollider2D>()->enabled()) << "a hit tile can be neither hit nor missed again";
        driver.step();
    }
    EXPECT_EQ(generator().tapCount, 3);
    EXPECT_EQ(generator().recievedTile, 3);
}

// The touch lands three units above the holder, where no tile is. It plays the miss particles but
// is neither a tap nor a loss of points, and the run goes on.
TEST_F(BoardStandalone, TapOnEmptyBoardCostsNothing) {
    startOnEmptyBoard();
    driver.tap(1, screenOf(Vec2{0.5f, holderY() + 3}));
    driver.step();
    EXPECT_EQ(generator().tapCount, 0);
    EXPECT_EQ(generator().point, 0);
    EXPECT_TRUE(generator().missPart->isPlaying());
}

// The first touch pays 10, each held frame 5 and completion 100 once. A hold completed after 40
// frames would stand at 10 + 200 + 100 = 310. On a long tile a first touch at 0.5 is perfect and
// one at 1.5 great, the other way round from the short tiles' cases.
TEST_F(BoardStandalone, LongTileHoldPaysPerFrameAndItsBonusOnce) {
    startOnEmptyBoard();
    SingleTileGenerator& g = generator();
    GameObject& head = longTileAt(1, 0.5f, 2);
    const Vec2 finger = onTile(head, 0.5f);
    driver.touchDown(1, finger);
    driver.step();
    EXPECT_EQ(g.point, 10) << "the first touch";
    EXPECT_EQ(head.tag(), "TileMultiHit");
    EXPECT_TRUE(g.longTileTapPerfect);
    const engine::Transform& marker = head.transform().child(2);
    std::vector<float> markerHeights;  // after each frame of the hold
    int frames = 0;
    while (g.perfectTap == 0 && frames < 120) {
        driver.step();
        ++frames;
        markerHeights.push_back(marker.position().y);
    }
    ASSERT_EQ(g.perfectTap, 1) << "the hold completed";
    EXPECT_EQ(g.point, 10 + 5 * frames + 100);
    ASSERT_GE(markerHeights.size(), 3u);
    // The last child is the top piece. Completion is measured from its position, not from the
    // finger or from the head.
    const float complete = head.transform().child(head.transform().childCount() - 1).position().y + 2.0f;
    EXPECT_GE(markerHeights.back(), complete) << "the bonus waits until the marker has climbed 2.0 above the top piece";
    // The last height belongs to the frame that paid the bonus. Two frames before it the marker
    // must still be below the limit, which keeps the payment from coming late.
    EXPECT_LT(markerHeights[markerHeights.size() - 3], complete) << "and comes in the first frame after it has";
    EXPECT_FALSE(head.transform().child(2).gameObject().activeSelf()) << "the marker hides at completion";
    const int afterBonus = g.point;
    driver.run(5);
    EXPECT_EQ(g.point, afterBonus + 25) << "later frames pay only the hold";
    EXPECT_EQ(g.perfectTap, 1);
    driver.touchUp(1, finger);
    driver.step();

    // Completing another head resets the guard, so holding the first again pays its bonus again.
    GameObject& second = longTileAt(3, 0.5f, 2);
    driver.touchDown(2, onTile(second, 1.5f));
    ASSERT_TRUE(driver.runUntil([&] { return g.greatTap == 1; }, 120)) << "first touched 1.5 above: great";
    driver.touchUp(2, onTile(second, 1.5f));
    // The first head was touched as perfect and the second as great. Holding the first again
    // raises greatTap to 2, so the kind of bonus comes from the state the second head's touch left
    // behind and not from the tile now held.
    driver.touchDown(3, onTile(head, 4.0f));
    driver.run(3);
    EXPECT_EQ(g.obj.get(), &head);
    EXPECT_EQ(g.greatTap, 2) << "the bonus follows the latest first touch";
}

// Both touches are judged in the same step, and the tile of the later finger ends up as the last
// touched.
TEST_F(BoardStandalone, TwoFingersInOneFrameBothCount) {
    startOnEmptyBoard();
    GameObject& a = shortTileAt(0, 1.0f);
    GameObject& b = shortTileAt(2, 1.0f);
    driver.tap(1, onTile(a, 1.4f));
    driver.tap(2, onTile(b, 1.4f));
    driver.step();
    EXPECT_EQ(generator().tapCount, 2);
    EXPECT_EQ(generator().recievedTile, 2);
    EXPECT_EQ(generator().lastTouchedObject.get(), &b);
}

TEST_F(BoardStandalone, AMissTakesTheLastTouchedTileWithIt) {
    startOnEmptyBoard();
    GameObject& touched = shortTileAt(0, 1.0f);
    driver.tap(1, onTile(touched, 1.4f));
    driver.step();
    ASSERT_EQ(generator().lastTouchedObject.get(), &touched);
    const engine::ObjectRef kept(touched);
    shortTileAt(2, -3.0f);  // straight into the miss trigger
    driver.run(2);
    ASSERT_NE(engine.findWithTag("dead"), nullptr) << "the second tile was missed";
    // The reference was taken while the tile existed and turns false when it is destroyed, so it
    // can be tested where the plain reference no longer may be used.
    EXPECT_FALSE(kept) << "the touched tile went with the miss, long before its own deletion";
    EXPECT_FALSE(generator().lastTouchedObject);
}

TEST_F(BoardStandalone, TouchOnAnInterfaceElementDoesNotTouchTheTileUnderIt) {
    startOnEmptyBoard();
    GameObject& pause = *GameButton::instance->pauseBtn;
    const Vec2 button = screenOf(pause);
    const engine::Vec3 world = camera().screenToWorldPoint({button.x, button.y, 0});
    // Places a tile right behind the pause button: its origin is half a lane to the left and 1.2
    // below the button's centre, so the touch would land in the tile if the button let it through.
    generator().SingleTile({world.x - BoardScene::LANE_WIDTH / 2, world.y - 1.2f, 1});
    driver.tap(1, button);
    driver.run(2);
    EXPECT_EQ(generator().tapCount, 0);
    EXPECT_TRUE(generator().gamePaused) << "the button took the touch";
}

// One gem lies over a tile and the other in an empty lane. The tile must be found through its gem
// and counted once, while the lone gem must count as no tile.
TEST_F(BoardStandalone, TouchOnAGemCountsNoExtraTile) {
    startOnEmptyBoard();
    GameObject& tile = shortTileAt(1, 1.0f);
    auto placeGem = [&](engine::Vec2 at) {
        GameObject& gem = ObjectPool::instance->GetPooledObjects(*Gems::instance->gem);
        gem.transform().setPosition({at.x, at.y, 0});
        gem.setActive(true);
    };
    const engine::Vec3 origin = tile.transform().position();
    placeGem({origin.x + BoardScene::LANE_WIDTH / 2, origin.y + 1.2f});
    placeGem({BoardScene::LANE_X[3] + BoardScene::LANE_WIDTH / 2, origin.y + 1.2f});
    driver.tap(1, onTile(tile, 1.2f));
    driver.tap(2, screenOf(engine::Vec2{BoardScene::LANE_X[3] + BoardScene::LANE_WIDTH / 2, origin.y + 1.2f}));
    driver.step();
    EXPECT_EQ(generator().tapCount, 1) << "the tile under the gem counts once; a gem alone not at all";
    EXPECT_EQ(generator().recievedTile, 1);
}

// The miss and the halt are separate moments: the board keeps moving for 12 frames after the tile
// is tagged dead, and then the panel shows and the run stops.
TEST_F(BoardStandalone, AMissShowsTheGameOverPanelAFifthOfASecondLaterAndThenHalts) {
    startRun();
    ASSERT_TRUE(driver.runUntil([&] { return engine.findWithTag("dead") != nullptr; }, 600));
    const long missFrame = driver.framesRun();
    EXPECT_TRUE(home().started) << "the board keeps running meanwhile";
    ASSERT_TRUE(driver.runUntil([&] { return shown(Missed::instance->overPanel); }, 60));
    EXPECT_EQ(driver.framesRun() - missFrame, 12) << "0.2 s at 60 frames per second";
    EXPECT_FALSE(home().started);
    EXPECT_TRUE(Missed::instance->gameOver);
    EXPECT_FALSE(shown(GameButton::instance->pauseBtn));
    const float halted = holderY();
    driver.run(10);
    EXPECT_EQ(holderY(), halted);
    EXPECT_EQ(Missed::instance->hitC, 0) << "the miss was dealt with once";
}

// At three frames a second and speed 30 the board moves 30 / 3 = 10 units per frame, which could
// carry a tile past the trigger between two checks.
TEST_F(BoardStandalone, TheLargestFramesAtAHighSpeedStillCatchEveryMissedTile) {
    driver.setFrameSeconds(1.0 / 3.0);
    // One tile is made per frame, so they are all in place before the run starts and the count at
    // the end can reach the full number.
    driver.run(BoardScene::STANDALONE_TILES);
    startRun();
    generator().moveSpeed = 30;                // ten units a frame
    Missed::instance->immunityEnabled = true;  // forgiven tiles are counted and the run goes on
    generator().immunityTime = 1e6f;
    driver.run(60);
    EXPECT_EQ(generator().recievedTile, BoardScene::STANDALONE_TILES) << "every tile reached the trigger and was counted";
}

// Restarting has to reset the counters, the holder, the time scale and the game-over state
// together. Playing the new board to its completion panel then shows up leftovers that the single
// checks would not.
TEST_F(BoardStandalone, ButtonRestartReturnsToAFreshBoard) {
    startRun();
    ASSERT_TRUE(driver.runUntil([&] { return shown(Missed::instance->overPanel); }, 600));
    Missed::instance->ButtonRestart();
    EXPECT_FALSE(shown(Missed::instance->overPanel));
    EXPECT_FALSE(Missed::instance->gameOver);
    EXPECT_TRUE(engine.findWithTag("Start Tile")) << "the start tile is back";
    EXPECT_FALSE(home().started);
    EXPECT_EQ(generator().tileCount, 0);
    EXPECT_EQ(generator().recievedTile, 0);
    EXPECT_EQ(holderY(), 0);
    EXPECT_EQ(engine.time().timeScale(), 1);
    // One frame more than there are tiles, to see that making them stops at the full number again.
    driver.run(BoardScene::STANDALONE_TILES + 1);
    EXPECT_EQ(generator().tileCount, BoardScene::STANDALONE_TILES);
    EXPECT_FALSE(generator().gamePaused);

    AutoPlayer player(driver, std::nullopt);
    player.releaseStartTile();
    ASSERT_TRUE(driver.runUntil(
        [&] {
            player.act();
            return shown(generator().completePanel);
        },
        3000))
        << "the restarted board can be played to the end";
}

// The stars and the final score are settled in the frame that receives the last tile; the panel
// follows 180 frames later and the run stops with it.
TEST_F(BoardStandalone, EveryTileReceivedCompletesThreeSecondsLater) {
    AutoPlayer player(driver, std::nullopt);
    player.releaseStartTile();
    ASSERT_TRUE(driver.runUntil(
        [&] {
            player.act();
            return generator().recievedTile == generator().maxTile;
        },
        3000));
    const long lastTile = driver.framesRun();
    EXPECT_EQ(generator().stars, 3);
    EXPECT_EQ(generator().finalScore->text, std::to_string(generator().point));
    ASSERT_TRUE(driver.runUntil([&] { return shown(generator().completePanel); }, 400));
    EXPECT_EQ(driver.framesRun() - lastTile, 180);
    EXPECT_FALSE(home().started);
    EXPECT_EQ(generator().perfectTap, generator().maxTile);
}

TEST_F(BoardStandalone, PauseThenResumeCountsDownThreeSecondsOverAFrozenBoard) {
    startOnEmptyBoard();
    GameButton& buttons = *GameButton::instance;
    driver.tap(1, screenOf(*buttons.pauseBtn));
    driver.run(2);
    EXPECT_EQ(engine.time().timeScale(), 0);
    EXPECT_TRUE(generator().gamePaused);
    EXPECT_TRUE(shown(buttons.pausePanel));
    EXPECT_FALSE(shown(buttons.pauseBtn)) << "no second pause during the countdown";
    const float frozen = holderY();
    driver.run(30);
    EXPECT_EQ(holderY(), frozen);

    buttons.resumeGame();
    // Two things hold the board while paused. The time scale returns to 1 at once on resume so
    // that the countdown can run, and gamePaused alone keeps the board still until its 180 frames
    // are over.
    EXPECT_EQ(engine.time().timeScale(), 1);
    EXPECT_FALSE(shown(buttons.pausePanel));
    EXPECT_TRUE(shown(buttons.cDownPanel));
    driver.run(179);
    EXPECT_TRUE(generator().gamePaused);
    EXPECT_EQ(holderY(), frozen);
    driver.run(1);
    EXPECT_FALSE(generator().gamePaused) << "play goes on three seconds after resume";
    EXPECT_TRUE(shown(buttons.pauseBtn));
    EXPECT_FALSE(shown(buttons.cDownPanel));
    driver.run(2);
    EXPECT_GT(holderY(), frozen);
}

// Losing focus pauses a board in play and leaves one at rest alone. During the resume countdown a
// focus change must neither reopen the pause panel nor set the time scale back to 0.
TEST_F(BoardStandalone, GoingToTheBackgroundPausesARunningBoardOnly) {
    driver.setFocus(false);
    driver.step();
    EXPECT_FALSE(generator().gamePaused) << "before the run starts nothing happens";
    startOnEmptyBoard();
    driver.setFocus(false);
    driver.step();
    EXPECT_TRUE(generator().gamePaused);
    EXPECT_TRUE(shown(GameButton::instance->pausePanel));
    GameButton::instance->resumeGame();
    driver.setFocus(true);
    driver.step();
    EXPECT_FALSE(shown(GameButton::instance->pausePanel)) << "during the countdown an application pause does nothing";
    EXPECT_EQ(engine.time().timeScale(), 1);
}

TEST_F(BoardStandalone, TileMoverFallsAtTheBoardSpeedOnlyWhileTheRunGoes) {
    GameObject& falling = engine.createObject("Falling", nullptr);
    falling.addComponent<TileMover>();
    driver.run(10);
    EXPECT_EQ(falling.transform().position().y, 0) << "not before the run starts";
    startOnEmptyBoard();
    const float before = falling.transform().position().y;
    driver.run(60);  // fifty fixed steps of 6 units/s × 1/60 s each
    // The mover advances in fixed steps, 50 in these 60 frames, and each moves it 6 / 60 = 0.1
    // units, so the fall is 5 units and not 6.
    EXPECT_NEAR(before - falling.transform().position().y, 50 * 6.0f / 60, 1e-3);
    generator().gamePaused = true;
    const float paused = falling.transform().position().y;
    driver.run(30);
    EXPECT_EQ(falling.transform().position().y, paused);
}

// The point query must see a collider where its tile is now, without a frame having run since it
// was placed or moved. Otherwise a touch in that same frame would be judged against an old
// position.
TEST_F(BoardStandalone, ATilePlacedOrMovedWithinAFrameIsTouchedWhereItIsNow) {
    startOnEmptyBoard();
    GameObject& tile = shortTileAt(1, 1.0f);
    auto hitsAt = [&](float above) {
        const engine::Vec3 origin = tile.transform().position();
        return engine.physics().overlapPointAll({origin.x + BoardScene::LANE_WIDTH / 2, origin.y + above});
    };
    auto* collider = tile.getComponent<engine::BoxCollider2D>();
    EXPECT_EQ(hitsAt(1.0f), std::vector<engine::BoxCollider2D*>{collider}) << "placed a moment ago";
    tile.transform().setPosition({BoardScene::LANE_X[3], holderY() + 4, 1});
    EXPECT_EQ(hitsAt(1.0f), std::vector<engine::BoxCollider2D*>{collider}) << "moved a moment ago";
    driver.tap(1, onTile(tile, 1.0f));
    driver.step();
    EXPECT_EQ(generator().tapCount, 1);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(hitsAt(1.0f).empty()) << "a judged tile is not touched again";
}
