#pragma once
// Runs every coroutine of one engine on the main thread: routines and asynchronous operations
// wait here for scaled time, real time, the next frame, the end of the frame or a finished
// operation; other threads hand work to the main thread with post(). Resumption order is the
// order of the waits, so every run is deterministic. The game waits through the awaitables below;
// only the engine's own promises, components and frame steps reach the scheduler's hooks.
#include "engine/core/StdCompat.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"

namespace quartet::engine {

class Component;
class Engine;
class Log;
class Time;
template <class T>
class TaskSource;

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

struct PromiseBase;
struct StartNow;

}  // namespace detail

class Scheduler {
public:
    /// A scheduler on the engine's clock that logs failures to the engine's log.
    Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    /// Destroys the frames of every coroutine still suspended.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Hands a function to the main thread, run in the frame's continuation step; safe from any thread.
    void post(std::function<void()> work);

private:
    friend class Engine;
    friend class Component;
    friend struct detail::PromiseBase;
    friend struct detail::StartNow;
    template <class T>
    friend class TaskSource;

    // Runs a suspended coroutine until its next wait; an ended one, or one whose owner is gone,
    // is not resumed (a gone owner's frame is destroyed instead).
    void resume(const detail::StatePtr& state);
    // Ends a coroutine: its frame is destroyed now, or when it next suspends if it is running.
    void cancel(const detail::StatePtr& state);

    void waitScaled(const detail::StatePtr& state, double seconds);
    void waitRealtime(const detail::StatePtr& state, double seconds);
    void waitNextFrame(const detail::StatePtr& state);
    void waitEndOfFrame(const detail::StatePtr& state);
    // Resumes the coroutine in this frame's or the next frame's continuation step.
    void makeReady(const detail::StatePtr& state);

    // Frame step 6: waits that are over, finished operations and posted work.
    void runWaits();
    // Frame step 8: routines waiting for the end of the frame.
    void runEndOfFrame();

    void registerFrame(detail::CoroutineState* state) { live_.insert(state); }
    void unregisterFrame(detail::CoroutineState* state) { live_.erase(state); }
    // Logs a failure inside a coroutine.
    void reportFailure(const char* what);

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

/// Shared by the promises of routines and operations: the state, and the way to the scheduler of
/// the engine the coroutine was started in, for the awaitables and the promises.
struct PromiseBase {
    /// Registers the coroutine with the current engine's scheduler.
    PromiseBase();
    /// Takes the coroutine off that scheduler.
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    /// Suspends this coroutine for the seconds of scaled game time.
    void waitScaled(double seconds) { scheduler_.waitScaled(state, seconds); }
    /// Suspends this coroutine for the seconds of unscaled time.
    void waitRealtime(double seconds) { scheduler_.waitRealtime(state, seconds); }
    /// Suspends this coroutine until the next frame.
    void waitNextFrame() { scheduler_.waitNextFrame(state); }
    /// Suspends this coroutine until the end of this frame.
    void waitEndOfFrame() { scheduler_.waitEndOfFrame(state); }
    /// Resumes another coroutine (the one awaiting this) in the continuation step.
    void makeReady(const StatePtr& other) { scheduler_.makeReady(other); }
    /// Ends another coroutine (the one awaiting this).
    void cancel(const StatePtr& other) { scheduler_.cancel(other); }
    /// Logs a failure inside this coroutine.
    void reportFailure(const char* what) { scheduler_.reportFailure(what); }

    /// What the coroutine shares with its handles and waits.
    StatePtr state = std::make_shared<CoroutineState>();

private:
    Scheduler& scheduler_;
};

}  // namespace detail

/// Awaitable: resumes once the scaled game time has advanced by the seconds (frozen while paused).
struct WaitScaled {
    /// Scaled seconds to wait.
    double seconds;
    /// Never ready: even a wait of zero resumes in a later frame.
    bool await_ready() const noexcept { return false; }
    /// Queues the waiting coroutine on the scaled clock.
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().waitScaled(seconds);
    }
    /// The wait gives back nothing.
    void await_resume() const noexcept {}
};

/// Awaitable: resumes once the seconds have passed on the unscaled clock (runs while paused).
struct WaitRealtime {
    /// Unscaled seconds to wait.
    double seconds;
    /// Never ready: even a wait of zero resumes in a later frame.
    bool await_ready() const noexcept { return false; }
    /// Queues the waiting coroutine on the unscaled clock.
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().waitRealtime(seconds);
    }
    /// The wait gives back nothing.
    void await_resume() const noexcept {}
};

/// Awaitable: resumes in the next frame.
struct WaitNextFrame {
    /// Never ready: the next frame is always later.
    bool await_ready() const noexcept { return false; }
    /// Queues the waiting coroutine for the next frame.
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().waitNextFrame();
    }
    /// The wait gives back nothing.
    void await_resume() const noexcept {}
};

/// Awaitable: resumes at the end of this frame, after drawing.
struct WaitEndOfFrame {
    /// Never ready: the end of the frame is always later.
    bool await_ready() const noexcept { return false; }
    /// Queues the waiting coroutine for the end of this frame.
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().waitEndOfFrame();
    }
    /// The wait gives back nothing.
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
