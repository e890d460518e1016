/*
 * Feeds a slider a run of values and checks both what it stores and what its listener hears.
 * ValueLog records each notification in order, so a repeated or missing one fails the comparison
 * as surely as a wrong value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"

using namespace quartet::engine;

namespace {
class ValueLog : public Component {
public:
    std::vector<float> values;
    void changed(float v) { values.push_back(v); }
};
}  // namespace

TEST(Slider, NotifiesOnlyWhenTheClampedRoundedValueChanges) {
    Engine e;
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    e.settle();
    Slider& slider = e.createObject("slider").addComponent<Slider>();
    ValueLog& log = e.createObject("log").addComponent<ValueLog>();
    slider.onValueChanged.add(&log, &ValueLog::changed);

    struct Case {
        const char* name;
        float set;
        bool notify;
        float value;
        std::vector<float> heard;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases build on each other: "the same value" is silent because 0.5 is already stored, 5
    // is silent because it clamps to the 1 that 2 left behind, and NaN leaves the 0.2 set just
    // before it.
    const Case cases[] = {
        {"a new value", 0.5f, true, 0.5f, {0.5f}},
        {"the same value", 0.5f, true, 0.5f, {}},
        {"above the range", 2, true, 1, {1}},
        {"above the range again", 5, true, 1, {}},
        {"without notifying", 0.2f, false, 0.2f, {}},
        {"NaN", nan, true, 0.2f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.values.clear();
        if (c.notify) slider.setValue(c.set);
        else slider.setValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value);
        EXPECT_EQ(log.values, c.heard);
    }

    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // Clearing here leaves just the two calls below: 3.4 rounds to 3 and is heard, 3.2 rounds to
    // the same 3 and is not.
    log.values.clear();
    slider.setValue(3.4f);
    slider.setValue(3.2f);
    EXPECT_EQ(log.values, (std::vector<float>{3}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.3f);
}
