// The scroll speed stretches the board's view about its hit line: tiles stand farther apart on the
// screen and show later, while the judgement, the misses and the song's timing stay as they are.
#include <gtest/gtest.h>

#include <optional>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "game/board/Home.h"
#include "game/board/ObjectPool.h"
#include "game/board/RunStats.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/PlayerSettings.h"
#include "game/scenes/BoardScene.h"

using namespace quartet;
using engine::Vec2;

namespace {

// The standalone board built at a scroll speed, its random tiles cleared once the run has started.
struct ScrolledBoard {
    engine::Engine engine;
    headless::HeadlessDriver driver{engine};

    // The order matters: the scroll speed is set before the scene loads, since the board takes it
    // as it is built. The fixed seed gives each board the same random tiles. The run starts only
    // when the start tile is tapped, and clearing the pool then leaves no stray tile to be tapped
    // or missed in place of a test's own.
    explicit ScrolledBoard(int percent) {
        engine.log().setSink({});
        engine.random().setSeed(1);
        PlayerSettings::setScrollSpeed(percent);
        BoardScene::registerIn(engine.scenes());
        driver.loadScene(BoardScene::NAME);
        driver.run(BoardScene::STANDALONE_TILES);
        const auto* start = engine.findWithTag("Start Tile")->getComponent<engine::BoxCollider2D>();
        driver.tap(99, screenOf(start->worldBounds().center));
        driver.runUntil([] { return Home::instance->started; }, 5);
        ObjectPool::instance->ClearPool();
        driver.step();
    }
    engine::Camera& camera() { return *engine::Camera::main(); }
    SingleTileGenerator& generator() { return *SingleTileGenerator::instance; }
    float holderY() { return generator().cameraHolder->transform().position().y; }
    Vec2 screenOf(Vec2 world) { return camera().worldToScreenPoint({world.x, world.y, 0}).xy(); }
    float hitLine() { return holderY() + BoardScene::HIT_LINE_Y; }
    // The generator returns nothing here; the tile it has just made is picked up from its
    // tileGenerate member.
    engine::GameObject& tileAt(int lane, float aboveHolder) {
        generator().SingleTile({BoardScene::LANE_X[lane], holderY() + aboveHolder, 1});
        return *generator().tileGenerate;
    }
};

}  // namespace

TEST(ScrollSpeed, TilesStandFartherApartAndShowLaterWhileTheJudgementAndTheMissesKeepTheirTimes) {
    struct Seen {
        float hitLineOnScreen, pixelsPerUnit, viewAboveHitLine;
        int judgedGreat;
        float offsetMs;
        int framesToMiss;
    };
    std::optional<Seen> chartSpacing;
    // 100 must stay first: its pass fills the figures that the other speeds are compared with.
    for (const int percent : {100, 50, 150, 200}) {
        SCOPED_TRACE(percent);
        const float stretch = static_cast<float>(percent) / 100;
        // A new board each pass, so the judgement counters and offsets start from nothing.
        ScrolledBoard b(percent);
        EXPECT_FLOAT_EQ(b.camera().verticalScale, stretch);
        Seen seen{};
        seen.hitLineOnScreen = b.screenOf({0, b.hitLine()}).y;
        // Measured over 5 units, not one; the comparison below is a ratio, so the length cancels
        // out.
        seen.pixelsPerUnit = b.screenOf({0, b.hitLine() + 5}).y - b.screenOf({0, b.hitLine()}).y;
        seen.viewAboveHitLine = b.camera().visibleBounds().max().y - b.hitLine();

        // A tile 6.5 above the holder has fallen 6 units a second later: the hit line is then 0.925
        // above its origin, so a key pressed there is a great, early by half a unit.
        engine::GameObject& tile = b.tileAt(1, 6.5f);
        b.driver.run(60);
        // The press is aimed at the hit line's place on the screen, as a key would be, and not at
        // a point on the tile. Were the stretch not centred on the hit line, or the tap not mapped
        // back through it, the judgement would shift with the speed.
        b.driver.tap(1, b.screenOf({tile.transform().position().x + BoardScene::LANE_WIDTH / 2, b.hitLine()}));
        b.driver.step();
        seen.judgedGreat = b.generator().greatTap;
        seen.offsetMs = RunStats::instance->run.offsets.empty() ? 0 : RunStats::instance->run.offsets.back() * 1000;

        // A second tile, in another lane and level with the holder, is left alone until an object
        // tagged "dead" turns up. Only the difference in frames is kept, so the frames spent on
        // setup don't count.
        b.tileAt(2, 0);
        const long from = b.driver.framesRun();
        b.driver.runUntil([&] { return b.engine.findWithTag("dead") != nullptr; }, 120);
        seen.framesToMiss = static_cast<int>(b.driver.framesRun() - from);

        if (!chartSpacing) {
            chartSpacing = seen;
            EXPECT_EQ(seen.judgedGreat, 1);
            // Half a unit at 6 units a second is 83.3 ms, negative because the press is early.
            EXPECT_NEAR(seen.offsetMs, -0.5f / 6 * 1000, 0.5f);
            continue;
        }
        EXPECT_NEAR(seen.hitLineOnScreen, chartSpacing->hitLineOnScreen, 0.5f) << "the hit line stays where it shows";
        EXPECT_NEAR(seen.pixelsPerUnit, chartSpacing->pixelsPerUnit * stretch, 0.5f) << "tiles stand farther apart";
        // At 200 the view above the hit line is half as tall in world units, so a tile enters it
        // at half the distance; at 50 it is twice as tall.
        EXPECT_NEAR(seen.viewAboveHitLine, chartSpacing->viewAboveHitLine / stretch, 1e-3f) << "so each shows later";
        EXPECT_EQ(seen.judgedGreat, chartSpacing->judgedGreat) << "the same press gets the same judgement";
        EXPECT_NEAR(seen.offsetMs, chartSpacing->offsetMs, 0.01f);
        EXPECT_EQ(seen.framesToMiss, chartSpacing->framesToMiss) << "a tile is missed as long after its note";
    }
}

TEST(ScrollSpeed, TheSettingKeepsToItsRange) {
    // The settings calls take no engine, yet they read and write this one's store, so it must
    // exist before them.
    engine::Engine engine;
    engine.log().setSink({});
    EXPECT_EQ(PlayerSettings::scrollSpeed(), 100) << "the chart's own spacing until set";
    PlayerSettings::setScrollSpeed(10);
    EXPECT_EQ(PlayerSettings::scrollSpeed(), PlayerSettings::MIN_SCROLL_SPEED);
    PlayerSettings::setScrollSpeed(900);
    EXPECT_EQ(PlayerSettings::scrollSpeed(), PlayerSettings::MAX_SCROLL_SPEED);
    // Written straight to the store, past the setter and its limits, so this shows that reading
    // applies the range as well.
    engine.settings().setInt(PlayerSettings::SCROLL_SPEED_KEY, -4);
    EXPECT_EQ(PlayerSettings::scrollSpeed(), PlayerSettings::MIN_SCROLL_SPEED) << "a stored value out of range reads as the nearest";
}
