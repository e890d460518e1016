#pragma once
// Runs every coroutine of one engine on the main thread: routines and asynchronous operations
// wait here for scaled time, real time, the next frame, the end of the frame or a finished
// operation; other threads hand work to the main thread with post(). Resumption order is the
// order of the waits, so every run is deterministic.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"

namespace quartet::engine {

class Component;
class Log;
class Time;

namespace detail {

/// What a coroutine frame shares with its handles and the waits that name it.
struct CoroutineState {
    std::coroutine_handle<> frame;  // empty once the frame is gone
    Ref<Component> owner;
    bool hasOwner = false;
    bool running = false;
    bool stopRequested = false;
};

using StatePtr = std::shared_ptr<CoroutineState>;

}  // namespace detail

class Scheduler {
public:
    Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~Scheduler();

    /// Runs a suspended coroutine until its next wait; an ended one, or one whose owner is gone,
    /// is not resumed (a gone owner's frame is destroyed instead).
    void resume(const detail::StatePtr& state);
    /// Ends a coroutine: its frame is destroyed now, or when it next suspends if it is running.
    void cancel(const detail::StatePtr& state);

    void waitScaled(const detail::StatePtr& state, double seconds);
    void waitRealtime(const detail::StatePtr& state, double seconds);
    void waitNextFrame(const detail::StatePtr& state);
    void waitEndOfFrame(const detail::StatePtr& state);
    /// Resumes the coroutine in this frame's or the next frame's continuation step.
    void makeReady(const detail::StatePtr& state);
    /// Hands a function to the main thread; safe from any thread.
    void post(std::function<void()> work);

    /// Frame step 6: waits that are over, finished operations and posted work.
    void runWaits();
    /// Frame step 8: routines waiting for the end of the frame.
    void runEndOfFrame();

    void registerFrame(detail::CoroutineState* state) { live_.insert(state); }
    void unregisterFrame(detail::CoroutineState* state) { live_.erase(state); }
    /// Logs a failure inside a coroutine.
    void reportFailure(const char* what);

private:
    enum class Clock { Scaled, Real, Frame };
    struct Sleeper {
        detail::StatePtr state;
        Clock clock;
        double wakeAt;
        std::int64_t frame;
    };

    bool isDue(const Sleeper& s) const;
    void drainReady();

    const Time& time_;
    Log& log_;
    std::vector<Sleeper> sleepers_;
    std::vector<Sleeper> endOfFrame_;
    std::vector<detail::StatePtr> ready_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::unordered_set<detail::CoroutineState*> live_;
};

namespace detail {

/// Shared by the promises of routines and operations: the state and the engine's scheduler.
struct PromiseBase {
    PromiseBase();
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    StatePtr state = std::make_shared<CoroutineState>();
    Scheduler& scheduler;
};

}  // namespace detail

/// Awaitable: resumes once the scaled game time has advanced by the seconds (frozen while paused).
struct WaitScaled {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) { h.promise().scheduler.waitScaled(h.promise().state, seconds); }
    void await_resume() const noexcept {}
};

/// Awaitable: resumes once the seconds have passed on the unscaled clock (runs while paused).
struct WaitRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) { h.promise().scheduler.waitRealtime(h.promise().state, seconds); }
    void await_resume() const noexcept {}
};

/// Awaitable: resumes in the next frame.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) { h.promise().scheduler.waitNextFrame(h.promise().state); }
    void await_resume() const noexcept {}
};

/// Awaitable: resumes at the end of this frame, after drawing.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) { h.promise().scheduler.waitEndOfFrame(h.promise().state); }
    void await_resume() const noexcept {}
};

/// Waits the seconds of scaled game time.
inline WaitScaled wait(double seconds) { return {seconds}; }
/// Waits the seconds of real time, unaffected by the time scale.
inline WaitRealtime waitRealtime(double seconds) { return {seconds}; }
/// Waits one frame.
inline WaitNextFrame nextFrame() { return {}; }
/// Waits for the end of the current frame.
inline WaitEndOfFrame endOfFrame() { return {}; }

}  // namespace quartet::engine
