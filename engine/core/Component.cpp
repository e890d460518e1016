/*
 * Passes changes of a component's enabled flag to the engine and keeps the list of routines it
 * started, so that they can be stopped one by one or together.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace quartet::engine {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Engine::current().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy() && !destroyed_ && !object_->isDestroyed();
}

RoutineHandle Component::startRoutine(Routine routine) {
    Engine& e = Engine::current();
    if (!object_->activeInHierarchy() || object_->isDestroyed() || destroyed_) {
        e.log().warning("a routine cannot start on " + object_->name() + ": the object is inactive or destroyed");
        return {};
    }
    auto frame = routine.release();
    detail::StatePtr state = frame.promise().state;
    state->owner = Ref<Component>(this);
    state->hasOwner = true;
    std::erase_if(routines_, [](const RoutineHandle& h) { return !h.running(); });
    // Listed before it first runs, so a stopAllRoutines called from its own body finds it; the
    // line above keeps ended handles from piling up.
    routines_.emplace_back(state);
    e.scheduler().resume(state);
    return RoutineHandle(state);
}

void Component::stopRoutine(const RoutineHandle& handle) {
    if (!handle.running() || handle.state()->owner.get() != this) return;
    Engine::current().scheduler().cancel(handle.state());
}

void Component::stopAllRoutines() {
    if (routines_.empty()) return;
    Scheduler& scheduler = Engine::current().scheduler();
    // The list is emptied first, so code run by a cancel cannot alter the one being walked.
    for (auto& h : std::exchange(routines_, {}))
        if (h.running()) scheduler.cancel(h.state());
}

}  // namespace quartet::engine
