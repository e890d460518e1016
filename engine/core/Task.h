#pragma once
// Asynchronous operations: coroutines started eagerly (a call runs at once up to its first
// co_await) whose continuations run on the main thread, in the frame's continuation step.
// An operation started by a component's member function never resumes once that component is
// destroyed. Failures are values (Result), not exceptions.
#include "engine/core/StdCompat.h"
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"

namespace quartet::engine {

namespace detail {

/// The outcome of an operation, shared by the operation, its Task handles and its awaiter.
template <class T>
struct TaskState {
    std::optional<T> value;
    StatePtr continuation;
};

template <>
struct TaskState<void> {
    bool done = false;
    StatePtr continuation;
};

/// Runs the operation's body at once, inside the call that started it.
struct StartNow {
    StatePtr state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

template <class T>
struct TaskPromiseBase : PromiseBase {
    std::shared_ptr<TaskState<T>> outcome = std::make_shared<TaskState<T>>();

    TaskPromiseBase() = default;
    // A member function of a component passes the component first: it becomes the owner.
    template <class Self, class... Args>
    explicit TaskPromiseBase(Self& self, Args&...) {
        if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<Self>>) {
            state->owner = Ref<Component>(static_cast<Component*>(&self));
            state->hasOwner = true;
        }
    }
    ~TaskPromiseBase() {
        if (!outcome->continuation) return;
        if (finished()) this->makeReady(outcome->continuation);
        else this->cancel(outcome->continuation);
    }
    bool finished() const {
        if constexpr (std::is_void_v<T>) return outcome->done;
        else return outcome->value.has_value();
    }
    StartNow initial_suspend() noexcept { return {state}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { this->reportFailure("an asynchronous operation failed with an exception"); }
};

}  // namespace detail

/// An asynchronous operation's handle; co_await it from a routine or another operation.
template <class T = void>
class Task {
public:
    /// The operation's promise: it runs at once and keeps its value for whoever awaits it.
    struct promise_type : detail::TaskPromiseBase<T> {
        /// A member function of a component makes that component the owner.
        using detail::TaskPromiseBase<T>::TaskPromiseBase;
        /// The handle the operation's caller gets.
        Task get_return_object() {
            this->state->frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(this->outcome);
        }
        /// Keeps the operation's value.
        template <class V>
        void return_value(V&& v) {
            this->outcome->value.emplace(std::forward<V>(v));
        }
    };

    /// A handle on an operation's outcome.
    explicit Task(std::shared_ptr<detail::TaskState<T>> outcome) : outcome_(std::move(outcome)) {}

    /// True once the operation has produced its value.
    bool done() const { return outcome_->value.has_value(); }
    /// The value of a finished operation.
    const T& result() const { return *outcome_->value; }

    /// Ready when the value is there already.
    bool await_ready() const noexcept { return done(); }
    /// Has the awaiting coroutine resumed when the value comes.
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        outcome_->continuation = h.promise().state;
    }
    /// The value, moved out.
    T await_resume() { return std::move(*outcome_->value); }

private:
    std::shared_ptr<detail::TaskState<T>> outcome_;
};

template <>
class Task<void> {
public:
    /// The operation's promise: it runs at once and marks the operation done for whoever awaits it.
    struct promise_type : detail::TaskPromiseBase<void> {
        /// A member function of a component makes that component the owner.
        using detail::TaskPromiseBase<void>::TaskPromiseBase;
        /// The handle the operation's caller gets.
        Task get_return_object() {
            state->frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(outcome);
        }
        /// Marks the operation done.
        void return_void() { outcome->done = true; }
    };

    /// A handle on an operation's outcome.
    explicit Task(std::shared_ptr<detail::TaskState<void>> outcome) : outcome_(std::move(outcome)) {}

    /// True once the operation has finished.
    bool done() const { return outcome_->done; }
    /// Ready when the operation has finished already.
    bool await_ready() const noexcept { return done(); }
    /// Has the awaiting coroutine resumed when the operation finishes.
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        outcome_->continuation = h.promise().state;
    }
    /// The operation gives back nothing.
    void await_resume() const noexcept {}

private:
    std::shared_ptr<detail::TaskState<void>> outcome_;
};

/// The producing side of an operation that is not a coroutine (a download, a service call):
/// complete() must run on the main thread; from another thread, post it to the scheduler.
template <class T>
class TaskSource {
public:
    /// An operation not finished yet.
    TaskSource() : outcome_(std::make_shared<detail::TaskState<T>>()) {}

    /// The operation's handle, to co_await.
    Task<T> task() const { return Task<T>(outcome_); }
    /// Gives the operation its value and wakes whoever waits for it.
    void complete(T value, Scheduler& scheduler) {
        if (outcome_->value) return;
        outcome_->value.emplace(std::move(value));
        if (outcome_->continuation) scheduler.makeReady(std::exchange(outcome_->continuation, {}));
    }
    /// True while the value can still reach someone: a Task handle is held and whoever awaits it
    /// (if anyone does yet) is neither ended nor owned by a destroyed component. Main thread only.
    bool wanted() const {
        if (outcome_.use_count() <= 1) return false;
        const detail::StatePtr& waiter = outcome_->continuation;
        return !waiter || (waiter->frame && (!waiter->hasOwner || waiter->owner));
    }

private:
    std::shared_ptr<detail::TaskState<T>> outcome_;
};

}  // namespace quartet::engine
