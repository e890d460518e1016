/*
 * Drives a frame gate with made-up clock times instead of a real display and counts the calls it
 * lets through. One test checks that count over ten seconds for several display rates, the other
 * that a pause is not made up for afterwards.
 */
#include <gtest/gtest.h>

#include "backends/web/FrameGate.h"

using quartet::web::FrameGate;

namespace {

// The frames a gate lets through in `seconds` of calls at a display's rate.
int framesRun(double displayHz, int framesPerSecond, double seconds) {
    FrameGate gate;
    int frames = 0;
    const int calls = static_cast<int>(seconds * displayHz);
    // Each time is worked out from i instead of being summed, so rounding errors do not pile up
    // over as many as 2400 calls.
    for (int i = 0; i < calls; ++i) frames += gate.due(i / displayHz, framesPerSecond);
    return frames;
}

}  // namespace

TEST(FrameGate, RunsTheTargetRateOnAnyFasterDisplayAndEveryCallOnASlowerOne) {
    struct Case {
        double displayHz;
        int framesPerSecond;
        int expected;  // frames in ten seconds
    };
    const Case cases[] = {{60, 60, 600}, {120, 60, 600}, {144, 60, 600}, {90, 60, 600}, {240, 60, 600}, {50, 60, 500}, {120, 30, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.displayHz) + " Hz at " + std::to_string(c.framesPerSecond) + " fps");
        EXPECT_NEAR(framesRun(c.displayHz, c.framesPerSecond, 10), c.expected, 2);
    }
}

TEST(FrameGate, ALateFrameDoesNotMakeTheNextOnesHurry) {
    FrameGate gate;
    const double display = 1.0 / 120;
    double now = 0;
    int frames = 0;
    for (int i = 0; i < 12; ++i, now += display) frames += gate.due(now, 60);
    // Half a second at 60 frames a second is 30 frames, so a gate that still owed them would pass
    // all 12 calls that follow instead of 6.
    now += 0.5;  // the page was busy for half a second
    int afterPause = 0;
    for (int i = 0; i < 12; ++i, now += display) afterPause += gate.due(now, 60);
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(afterPause, 6) << "every other call, as before, not a burst of the frames missed";
}
