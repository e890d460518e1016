#pragma once
// Timed routines: coroutines started on a component, advanced once per frame on the main thread.
// startRoutine runs the body at once up to its first wait. A routine ends when its body returns,
// when it is stopped, or when its component's object is deactivated or destroyed.
#include "engine/core/StdCompat.h"
#include <utility>

#include "engine/core/Scheduler.h"

namespace quartet::engine {

class Component;

/// The return type of a routine body.
class Routine {
public:
    /// The coroutine's promise: a routine waits for startRoutine before its body runs.
    struct promise_type : detail::PromiseBase {
        /// Records the frame in the shared state, so handles can tell when it ends.
        promise_type() { state->frame = std::coroutine_handle<promise_type>::from_promise(*this); }
        /// The routine object the body's caller gets.
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        /// Suspends before the body, until startRoutine hands the frame to the scheduler.
        std::suspend_always initial_suspend() noexcept { return {}; }
        /// Keeps the ended frame for the scheduler to destroy.
        std::suspend_always final_suspend() noexcept { return {}; }
        /// A routine gives back nothing.
        void return_void() noexcept {}
        /// Logs an exception that left the body; the routine ends.
        void unhandled_exception() noexcept;
    };

    /// Takes over the frame of a routine not yet started.
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&&) = delete;
    /// Destroys the frame of a routine that was never started.
    ~Routine() {
        if (frame_) frame_.destroy();
    }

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
    /// A handle to no routine; it reads as ended.
    RoutineHandle() = default;
    /// A handle to the routine of that state.
    explicit RoutineHandle(detail::StatePtr state) : state_(std::move(state)) {}
    /// True while the routine has not ended.
    bool running() const { return state_ && state_->frame; }
    /// The routine's shared state.
    const detail::StatePtr& state() const { return state_; }

private:
    detail::StatePtr state_;
};

}  // namespace quartet::engine
