#pragma once
// Timed routines: coroutines started on a component, advanced once per frame on the main thread.
// startRoutine runs the body at once up to its first wait. A routine ends when its body returns,
// when it is stopped, or when its component's object is deactivated or destroyed.
#include <coroutine>
#include <utility>

#include "engine/core/Scheduler.h"

namespace quartet::engine {

class Component;

/// The return type of a routine body.
class Routine {
public:
    struct promise_type : detail::PromiseBase {
        promise_type() { state->frame = std::coroutine_handle<promise_type>::from_promise(*this); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() { if (frame_) frame_.destroy(); }

private:
    friend class Component;
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    /// Hands the frame over to the scheduler.
    std::coroutine_handle<promise_type> release() { return std::exchange(frame_, {}); }

    std::coroutine_handle<promise_type> frame_;
};

/// Names a started routine so it can be stopped; reads as ended once the routine is over.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(detail::StatePtr state) : state_(std::move(state)) {}
    /// True while the routine has not ended.
    bool running() const { return state_ && state_->frame; }
    const detail::StatePtr& state() const { return state_; }

private:
    detail::StatePtr state_;
};

}  // namespace quartet::engine
