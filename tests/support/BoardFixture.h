#pragma once
// The real board scene "Game" in a fresh engine, driven frame by frame with scripted touches.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Home.h"
#include "game/board/Missed.h"
#include "game/board/ObjectPool.h"
#include "game/board/SingleTileGenerator.h"
#include "game/scenes/BoardScene.h"

namespace quartet::testing {

struct BoardFixture : ::testing::Test {
    engine::Engine engine;
    headless::HeadlessDriver driver{engine};

    void SetUp() override {
        engine.log().setSink({});
        engine.log().startCapture();
        engine.random().setSeed(1);
        registerScenes();
        BoardScene::registerIn(engine.scenes());
        driver.loadScene(BoardScene::NAME);
    }
    /// Scenes a fixture needs besides the board (the menu side, for instance).
    virtual void registerScenes() {}

    SingleTileGenerator& generator() { return *SingleTileGenerator::instance; }
    Home& home() { return *Home::instance; }
    engine::Camera& camera() { return *engine::Camera::main(); }

    engine::Vec2 screenOf(engine::Vec2 world) { return camera().worldToScreenPoint({world.x, world.y, 0}).xy(); }
    engine::Vec2 screenOf(const engine::GameObject& element) { return element.getComponent<engine::RectTransform>()->screenRect().center; }
    /// Where a finger touches a tile: its lane's centre, `above` its origin.
    engine::Vec2 onTile(const engine::GameObject& tile, float above) {
        const engine::Vec3 origin = tile.transform().position();
        return screenOf(engine::Vec2{origin.x + BoardScene::LANE_WIDTH / 2, origin.y + above});
    }
    /// Lifts a finger over the start tile and runs until the run has started.
    void startRun() {
        engine::GameObject* start = engine.findWithTag("Start Tile");
        ASSERT_NE(start, nullptr);
        driver.tap(99, onTile(*start, BoardScene::TILE_HEIGHT / 2));
        ASSERT_TRUE(driver.runUntil([&] { return home().started; }, 5));
    }
    /// Starts the run and removes the random tiles, leaving an empty board that climbs.
    void startOnEmptyBoard() {
        driver.run(BoardScene::STANDALONE_TILES);  // the 25 random tiles are placed one per frame
        startRun();
        ObjectPool::instance->ClearPool();
        driver.step();
    }
    /// A short tile placed by the generator at a height above the tap line, in a lane.
    engine::GameObject& shortTileAt(int lane, float aboveHolder) {
        generator().SingleTile({BoardScene::LANE_X[lane], holderY() + aboveHolder, 1});
        return *generator().tileGenerate;
    }
    engine::GameObject& longTileAt(int lane, float aboveHolder, int pieces) {
        generator().MultiTile({BoardScene::LANE_X[lane], holderY() + aboveHolder, 1}, pieces);
        return *generator().MultiTileGenerate;
    }
    float holderY() { return generator().cameraHolder->transform().position().y; }
};

}  // namespace quartet::testing
