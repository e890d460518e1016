#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {
std::vector<TouchPhase> phasesOver(HeadlessDriver& driver, int frames) {
    std::vector<TouchPhase> phases;
    for (int i = 0; i < frames; ++i) {
        driver.step();
        const auto& touches = driver.engine().input().touches();
        if (!touches.empty()) phases.push_back(touches[0].phase);
    }
    return phases;
}
}  // namespace

TEST(Input, FingerPhasesAcrossFrames) {
    using enum TouchPhase;
    Engine engine;
    HeadlessDriver driver(engine);
    driver.touchDown(1, {10, 20});
    EXPECT_EQ(phasesOver(driver, 2), (std::vector<TouchPhase>{Began, Stationary}));
    driver.touchMove(1, {12, 20});
    EXPECT_EQ(phasesOver(driver, 1), (std::vector<TouchPhase>{Moved}));
    EXPECT_EQ(engine.input().getTouch(0).position, (Vec2{12, 20}));
    driver.touchUp(1, {12, 21});
    EXPECT_EQ(phasesOver(driver, 2), (std::vector<TouchPhase>{Ended}));
}

TEST(Input, DownAndUpWithinOneFrameIsBeganThenEnded) {
    using enum TouchPhase;
    Engine engine;
    HeadlessDriver driver(engine);
    driver.touchDown(3, {1, 1});
    driver.touchUp(3, {1, 1});
    EXPECT_EQ(phasesOver(driver, 3), (std::vector<TouchPhase>{Began, Ended}));
}

TEST(Input, BackKeyIsDownForOneFrame) {
    Engine engine;
    HeadlessDriver driver(engine);
    driver.pressBack();
    driver.step();
    EXPECT_TRUE(engine.input().getKeyDown(Key::Back));
    driver.step();
    EXPECT_FALSE(engine.input().getKeyDown(Key::Back));
    EXPECT_TRUE(engine.input().getKeyUp(Key::Back));
}
