/*
 * Plays one named state at a time by sampling its curves onto the element. Entering a state
 * restarts its clock and applies time zero at once, without waiting for an update. Each update
 * then advances the clock before sampling again.
 */
#include "engine/ui/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace quartet::engine {

void Animator::play(std::string stateName) {
    state_ = std::move(stateName);
    stateTime_ = 0;
    apply();
}

void Animator::onEnable() { play(defaultState); }

void Animator::update() {
    stateTime_ += Engine::current().time().deltaTime();
    apply();
}

void Animator::apply() const {
    const auto state = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == state_; });
    // An unlisted state still becomes current and its clock keeps running.
    if (state == states.end()) return;
    if (auto* rect = getComponent<RectTransform>()) {
        if (!state->positionX.keys().empty()) rect->anchoredPosition.x = state->positionX.evaluate(stateTime_);
        if (!state->positionY.keys().empty()) rect->anchoredPosition.y = state->positionY.evaluate(stateTime_);
    }
    if (!state->scale.keys().empty()) {
        const float s = state->scale.evaluate(stateTime_);
        transform().setLocalScale({s, s, 1});
    }
}

}  // namespace quartet::engine
