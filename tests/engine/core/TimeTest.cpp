/*
 * Feeds frame lengths straight to the clock and counts the fixed steps they yield, then checks
 * that the random generator repeats itself and keeps to its ranges. No engine is needed for
 * either.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace quartet::engine;

TEST(Time, FrameTimeIsClampedScaledAndFeedsFixedSteps) {
    Time time;
    time.beginFrame(1.0);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 1.0f / 3.0f);
    int steps = 0;
    while (time.takeFixedStep()) ++steps;
    EXPECT_EQ(steps, 16);  // 0.333 s holds sixteen whole 0.02 s steps
    time.setTimeScale(0);
    time.beginFrame(0.1);
    EXPECT_EQ(time.deltaTime(), 0.0f);
    // Sixteen steps leave about 0.013 s over, and a frame at scale 0 adds nothing to it. The
    // second call is made only if the first gave a step.
    EXPECT_FALSE(time.takeFixedStep() && time.takeFixedStep()) << "at most the leftover step";
    time.setTimeScale(0.5f);
    time.beginFrame(0.1);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.05f);
}

TEST(Time, FiftyFixedStepsInOneSecondOfSixtiethFrames) {
    Time time;
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        time.beginFrame(1.0 / 60.0);
        while (time.takeFixedStep()) ++steps;
    }
    // 1/60 has no exact binary value, so the sum must not lose the fiftieth step to rounding.
    EXPECT_EQ(steps, 50);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(-2, 3);
        // Both generators must draw in the same order, whole number then fraction, to stay in
        // step. The upper bound is excluded for whole numbers and allowed for fractions.
        EXPECT_EQ(x, b.range(-2, 3));
        EXPECT_GE(x, -2);
        EXPECT_LT(x, 3);
        const float f = a.range(0.5f, 1.5f);
        EXPECT_EQ(f, b.range(0.5f, 1.5f));
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(a.range(4, 4), 4) << "an empty range gives its minimum";
}
