/*
 * Parks suspended coroutines in queues and resumes them at set steps of the frame. runWaits
 * resumes the waits that are due, then drains posted work and finished operations; runEndOfFrame
 * serves a queue of its own. The shared state outlives the coroutine frame, so an empty frame
 * handle marks a queued entry as dead. Only posted work is guarded by a lock; the rest belongs to
 * the main thread.
 */
#include "engine/core/Scheduler.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace quartet::engine {

namespace {
// Twelve 1/60 s frames must make 0.2 s despite float rounding.
constexpr double WAIT_TOLERANCE = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    // Destroying a frame can cancel its awaiter, which removes another entry from live_, so
    // begin() is read afresh each time.
    while (!live_.empty()) {
        detail::CoroutineState* state = *live_.begin();
        live_.erase(live_.begin());
        if (auto frame = std::exchange(state->frame, {})) frame.destroy();
    }
}

void Scheduler::resume(const detail::StatePtr& state) {
    if (!state->frame || state->running) return;
    // hasOwner tells a destroyed owner from a coroutine that never had one, since the reference is
    // empty in both cases.
    if (state->hasOwner && !state->owner) {
        cancel(state);
        return;
    }
    state->running = true;
    state->frame.resume();
    state->running = false;
    // A cancel made while the body was running only set stopRequested; it takes effect here, once
    // the body has suspended.
    if (state->frame && (state->frame.done() || state->stopRequested)) cancel(state);
}

void Scheduler::cancel(const detail::StatePtr& state) {
    if (!state->frame) return;
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    // The promise's destructor clears the frame handle and may cancel whoever awaited it.
    state->frame.destroy();
}

void Scheduler::waitScaled(const detail::StatePtr& state, double seconds) {
    sleepers_.push_back({state, Clock::Scaled, time_.time() + seconds, time_.frameCount()});
}

void Scheduler::waitRealtime(const detail::StatePtr& state, double seconds) {
    sleepers_.push_back({state, Clock::Real, time_.unscaledTime() + seconds, time_.frameCount()});
}

void Scheduler::waitNextFrame(const detail::StatePtr& state) { sleepers_.push_back({state, Clock::Frame, 0, time_.frameCount()}); }

void Scheduler::waitEndOfFrame(const detail::StatePtr& state) { endOfFrame_.push_back({state, Clock::Frame, 0, time_.frameCount()}); }

void Scheduler::makeReady(const detail::StatePtr& state) { ready_.push_back(state); }

void Scheduler::post(std::function<void()> work) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

bool Scheduler::isDue(const Sleeper& s) const {
    // A wait of zero begun in frame 60 is due in frame 61 at the earliest, whatever its clock
    // says.
    if (time_.frameCount() <= s.frame) return false;
    switch (s.clock) {
        case Clock::Scaled: return time_.time() + WAIT_TOLERANCE >= s.wakeAt;
        case Clock::Real: return time_.unscaledTime() + WAIT_TOLERANCE >= s.wakeAt;
        case Clock::Frame: return true;
    }
    return false;
}

void Scheduler::runWaits() {
    // Taking the list first lets resumed coroutines queue new waits without disturbing the loop:
    // if A is due, B is not, and A waits again, the result is B, A.
    std::vector<Sleeper> current = std::exchange(sleepers_, {});
    std::vector<Sleeper> kept;
    for (auto& s : current) {
        if (!s.state->frame) continue;
        if (isDue(s)) resume(s.state);
        else kept.push_back(std::move(s));
    }
    // Waits that began while resuming come after the older ones.
    kept.insert(kept.end(), std::make_move_iterator(sleepers_.begin()), std::make_move_iterator(sleepers_.end()));
    sleepers_ = std::move(kept);
    drainReady();
}

void Scheduler::drainReady() {
    for (;;) {
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard lock(postedMutex_);
            posted.swap(posted_);
        }
        // Runs outside the lock, because the work may itself call post().
        for (auto& work : posted) work();
        // A round that did something is followed by another, so if A's end readies B and B's end
        // readies C, C still resumes in this frame.
        if (ready_.empty() && posted.empty()) return;
        std::vector<detail::StatePtr> ready = std::exchange(ready_, {});
        for (auto& state : ready) resume(state);
    }
}

void Scheduler::runEndOfFrame() {
    // A coroutine that waits for the end of the frame again while resumed here joins the emptied
    // queue and runs at the next call.
    std::vector<Sleeper> current = std::exchange(endOfFrame_, {});
    std::vector<Sleeper> later;
    for (auto& s : current) {
        if (!s.state->frame) continue;
        if (s.frame <= time_.frameCount()) resume(s.state);
        else later.push_back(std::move(s));
    }
    later.insert(later.end(), std::make_move_iterator(endOfFrame_.begin()), std::make_move_iterator(endOfFrame_.end()));
    endOfFrame_ = std::move(later);
}

void Scheduler::reportFailure(const char* what) { log_.error(what); }

namespace detail {

PromiseBase::PromiseBase() : scheduler_(Engine::current().scheduler()) { scheduler_.registerFrame(state.get()); }

PromiseBase::~PromiseBase() {
    // Waits still queued for this coroutine hold the state and skip it once the handle is empty.
    state->frame = {};
    scheduler_.unregisterFrame(state.get());
}

void StartNow::await_suspend(std::coroutine_handle<>) const {
    StatePtr self = state;  // this awaiter lives in the frame, which may be gone after resume
    Engine::current().scheduler().resume(self);
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() noexcept { reportFailure("a routine failed with an exception"); }

}  // namespace quartet::engine
