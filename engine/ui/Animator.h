#pragma once
// A named set of animations that the game switches on and off. Switching it on enters the default
// state again. A state may move and scale its interface element over the state's time by curves
// (anchored position x and y, uniform scale); a curve without keys leaves that value alone, and a
// state the animator does not list changes nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationCurve.h"

namespace quartet::engine {

/// What one state does to its element over its time.
struct AnimatorState {
    /// The name the game switches to.
    std::string name;
    /// The element's anchored position x over the state's time; no keys leaves it alone.
    AnimationCurve positionX;
    /// The element's anchored position y over the state's time; no keys leaves it alone.
    AnimationCurve positionY;
    /// The element's uniform scale over the state's time; no keys leaves it alone.
    AnimationCurve scale;
};

class Animator : public Component {
public:
    /// Names the set of animations.
    std::string controller;
    /// The state entered whenever the animator is switched on.
    std::string defaultState;
    /// The states that move or scale the element.
    std::vector<AnimatorState> states;

    /// Enters a state from its beginning.
    void play(std::string stateName);
    /// The state being played.
    const std::string& currentState() const { return state_; }
    /// Scaled seconds spent in the current state while enabled.
    float stateTime() const { return stateTime_; }

    void onEnable() override;
    void update() override;

private:
    void apply() const;

    std::string state_;
    float stateTime_ = 0;
};

}  // namespace quartet::engine
