/*
 * Checks that an animator keeps a current state and the time spent in it, and that the state's
 * curves drive the position and scale of the element it sits on. Frames of a chosen length move
 * the time on, so the expected poses can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"

using namespace quartet::engine;

TEST(Animator, PlaysNamedStatesAndReentersTheDefaultWhenSwitchedOn) {
    Engine e;
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    e.settle();
    Animator* animator = nullptr;
    {
        Engine::BuildScope build;  // scene-set fields are in place before it wakes
        animator = &e.createObject("glow").addComponent<Animator>();
        animator->controller = "Glow";
        animator->defaultState = "Idle";
    }
    // No frame has run since the build scope closed, so the default state is entered on waking.
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->play("Pulse");
    e.runFrame(0.25);
    EXPECT_EQ(animator->currentState(), "Pulse");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);

    animator->setEnabled(false);
    e.runFrame(0.25);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);  // a switched-off animator stands still
    animator->setEnabled(true);
    // Switching it on again forgets "Pulse" and its 0.25 seconds and starts the default state from
    // zero.
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
}

TEST(Animator, AStateMovesAndScalesItsElementByItsCurves) {
    Engine e;
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    e.settle();
    Animator* animator = nullptr;
    RectTransform* rect = nullptr;
    {
        Engine::BuildScope build;
        GameObject& panel = e.createObject("panel");
        rect = &panel.addComponent<RectTransform>();
        rect->anchoredPosition = {40, 7};
        animator = &panel.addComponent<Animator>();
        animator->defaultState = "Enter";
        // The third entry moves y and the fourth scales. "Enter" climbs from -1000 to 0 in half a
        // second, so 0.25 seconds give -500.
        animator->states = {{"Enter", {}, AnimationCurve::linear(0, -1000, 0.5f, 0), {}}, {"Leave", {}, {}, AnimationCurve::linear(0, 1, 1, 2)}};
    }
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -1000) << "the first pose shows at once";
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 40) << "a curve without keys leaves its value";
    e.runFrame(0.25);
    EXPECT_NEAR(rect->anchoredPosition.y, -500, 1e-3);
    // The time is now 0.55, past the last key at 0.5.
    e.runFrame(0.3);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0) << "the curve holds its last value";
    animator->play("Leave");
    e.runFrame(0.25);
    e.runFrame(0.25);
    // Two frames make 0.5 seconds, halfway from scale 1 to 2.
    EXPECT_NEAR(rect->transform().localScale().x, 1.5f, 1e-3);
    animator->play("Unlisted");
    e.runFrame(0.25);
    EXPECT_NEAR(rect->transform().localScale().x, 1.5f, 1e-3) << "a state it does not list changes nothing";
}
