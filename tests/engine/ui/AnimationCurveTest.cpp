/*
 * Checks the value an animation curve gives at a time, for curves made by the linear, ease and
 * constant helpers and from bare keys. A table pairs each curve with a time and the value expected
 * before, between or after its keys, including a NaN time and a curve without keys.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/AnimationCurve.h"

using namespace quartet::engine;

TEST(AnimationCurve, EvaluatesHermiteBetweenKeysAndHoldsOutside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AnimationCurve line = AnimationCurve::linear(0, 0, 2, 10);
    // With flat ends, Hermite interpolation becomes 3t² - 2t³: a quarter along, that is 0.1875 -
    // 0.03125 = 0.15625.
    const AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);
    const AnimationCurve flat = AnimationCurve::constant(0, 1, 3);
    // Keys given out of order; a rise then a fall, flat at every key.
    const AnimationCurve hill{{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 4, 0, 0}};
    const AnimationCurve none;

    struct Case {
        const char* name;
        const AnimationCurve& curve;
        float time;
        float value;
    };
    const Case cases[] = {
        {"linear before the first key", line, -1, 0},
        {"linear midway", line, 0.5f, 2.5f},
        {"linear at the last key", line, 2, 10},
        {"linear after the last key", line, 9, 10},
        {"ease in at a quarter", ease, 0.25f, 0.15625f},
        {"ease at the middle", ease, 0.5f, 0.5f},
        {"ease out at three quarters", ease, 0.75f, 0.84375f},
        {"constant", flat, 0.3f, 3},
        {"hill at its top", hill, 1, 4},
        {"hill on the way down", hill, 1.5f, 2},
        {"NaN reads the first value", line, nan, 0},
        {"no keys", none, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.evaluate(c.time), c.value, 1e-5);
    }
    // The second key given has time 0, so finding time 1 here shows that the curve sorted them.
    EXPECT_EQ(hill.keys()[1].time, 1);
}
