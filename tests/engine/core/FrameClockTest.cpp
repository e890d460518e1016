/*
 * Starts frames of half a second on the music clock and on the default one, and compares the
 * resulting delta, fixed steps and running total.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"

using namespace quartet::engine;

TEST(FrameClock, AFrameMeasuredByTheSongIsScaledAndSteppedButNotClamped) {
    Time time;
    time.beginFrame(0.5, FrameClock::Music);
    EXPECT_TRUE(time.musicLocked());
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 0.5f) << "a stall the song played through is kept whole";
    int steps = 0;
    while (time.takeFixedStep()) ++steps;
    // 25 steps in 0.5 s mean a fixed step of 0.02 s.
    EXPECT_EQ(steps, 25) << "fixed steps catch up with it";
    time.setTimeScale(0.5f);
    time.beginFrame(0.5, FrameClock::Music);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.25f) << "the time scale still applies";
    time.beginFrame(0.5);
    EXPECT_FALSE(time.musicLocked());
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), static_cast<float>(Time::MAXIMUM_DELTA_TIME)) << "a wall-clock frame is clamped";
    // The two music frames add 0.5 s each in full, unaffected by the time scale.
    EXPECT_DOUBLE_EQ(time.unscaledTime(), 1.0 + Time::MAXIMUM_DELTA_TIME);
}
