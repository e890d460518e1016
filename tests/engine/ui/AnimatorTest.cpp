#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"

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
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->play("Pulse");
    e.runFrame(0.25);
    EXPECT_EQ(animator->currentState(), "Pulse");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);

    animator->setEnabled(false);
    e.runFrame(0.25);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);  // a switched-off animator stands still
    animator->setEnabled(true);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
}
