#include "engine/ui/Animator.h"

#include "engine/core/Engine.h"

namespace quartet::engine {

void Animator::play(std::string stateName) {
    state_ = std::move(stateName);
    stateTime_ = 0;
}

void Animator::onEnable() { play(defaultState); }

void Animator::update() { stateTime_ += Engine::current().time().deltaTime(); }

}  // namespace quartet::engine
