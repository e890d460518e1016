#include <gtest/gtest.h>

#include <limits>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {
// Steps the given number of frames and notes the phase of the first touch in each. A frame without
// a touch adds nothing, so the result can be shorter than frames.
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
    // Two frames give one phase: the finger shows as Ended once and is gone in the next frame.
    EXPECT_EQ(phasesOver(driver, 2), (std::vector<TouchPhase>{Ended}));
}

TEST(Input, DownAndUpWithinOneFrameIsBeganThenEnded) {
    using enum TouchPhase;
    Engine engine;
    HeadlessDriver driver(engine);
    driver.touchDown(3, {1, 1});
    driver.touchUp(3, {1, 1});
    // The release is held back for a frame, so that a quick tap is still seen to begin.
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
    // The press lasts one frame by itself, with no release sent from here.
    EXPECT_TRUE(engine.input().getKeyUp(Key::Back));
}

TEST(Input, AKeyHeldIsDownFromTheFrameItIsPressedUntilItIsReleased) {
    Engine engine;
    HeadlessDriver driver(engine);
    Input& input = engine.input();
    input.keyDown(Key::Right);
    EXPECT_FALSE(input.getKey(Key::Right)) << "queued until the frame's input step";
    driver.step();
    EXPECT_TRUE(input.getKeyDown(Key::Right));
    EXPECT_TRUE(input.getKey(Key::Right));
    driver.step();
    EXPECT_FALSE(input.getKeyDown(Key::Right));
    EXPECT_TRUE(input.getKey(Key::Right)) << "still held";
    input.keyUp(Key::Right);
    driver.step();
    EXPECT_FALSE(input.getKey(Key::Right));
    EXPECT_TRUE(input.getKeyUp(Key::Right));
}

TEST(Input, WheelNotchesAddUpForOneFrameAndTheMouseStaysWhereItWasSeen) {
    Engine engine;
    HeadlessDriver driver(engine);
    Input& input = engine.input();
    input.mouseMove({10, 20});
    input.mouseWheel({0, 1});
    input.mouseWheel({0.5f, -3});
    input.mouseMove({30, 40});
    EXPECT_EQ(input.mouseScrollDelta(), (Vec2{})) << "queued until the frame's input step";
    driver.step();
    // The notches add up to 0 + 0.5 and 1 - 3, while for the position the last move counts.
    EXPECT_EQ(input.mouseScrollDelta(), (Vec2{0.5f, -2}));
    EXPECT_EQ(input.mousePosition(), (Vec2{30, 40}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    input.mouseWheel({0, nan});
    // One bad coordinate discards the whole event: the 5 is not used, and the mouse stays at (30,
    // 40). The zero scroll also shows that the last frame's notches are not carried over.
    input.mouseMove({nan, 5});
    driver.step();
    EXPECT_EQ(input.mouseScrollDelta(), (Vec2{}));
    EXPECT_EQ(input.mousePosition(), (Vec2{30, 40}));
    // Scrolling through the driver names a place as well, and the mouse moves there.
    driver.scroll({7, 8}, -2);
    driver.step();
    EXPECT_EQ(input.mouseScrollDelta(), (Vec2{0, -2}));
    EXPECT_EQ(input.mousePosition(), (Vec2{7, 8}));
}
