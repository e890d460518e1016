#pragma once
// A named set of animations that the game switches on and off; the drawing code plays the
// current state by name. Switching it on enters the default state again.
#include <string>

#include "engine/core/Component.h"

namespace quartet::engine {

class Animator : public Component {
public:
    /// Names the set of animations the drawing code plays.
    std::string controller;
    /// The state entered whenever the animator is switched on.
    std::string defaultState;

    /// Enters a state from its beginning.
    void play(std::string stateName);
    /// The state being played.
    const std::string& currentState() const { return state_; }
    /// Scaled seconds spent in the current state while enabled.
    float stateTime() const { return stateTime_; }

    void onEnable() override;
    void update() override;

private:
    std::string state_;
    float stateTime_ = 0;
};

}  // namespace quartet::engine
