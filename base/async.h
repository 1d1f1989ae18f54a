#pragma once
// Gaps of QCoro filled for the whole code base: Shared<T> (one piece of work,
// many awaiters), withTimeout (await at most a duration, the work goes on) and
// spawn (fire and forget without losing an error).
#include <QCoro/QCoroTask>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/log.h"
#include "base/timers.h"

namespace base {

namespace detail {
template <typename T>
struct Slot {
    std::optional<T> value;
    void set(T v) { value.emplace(std::move(v)); }
};
template <>
struct Slot<void> {
    bool value = false;
};

std::string describeException(std::exception_ptr error);
}  // namespace detail

// One piece of work, started at construction, awaited by any number of callers;
// awaiting after it finished answers at once. An error is rethrown to every awaiter.
template <typename T>
class Shared {
    // Declared before the awaiter that names it: a nested type is not yet known
    // to the class body above its declaration.
    struct State {
        bool done = false;
        std::exception_ptr error;
        detail::Slot<T> slot;
        std::vector<std::function<void()>> waiters;
    };

public:
    Shared() = default;
    explicit Shared(QCoro::Task<T> task) : state_(std::make_shared<State>()) { run(state_, std::move(task)); }

    bool valid() const { return state_ != nullptr; }
    bool done() const { return state_ && state_->done; }
    bool failed() const { return state_ && state_->error; }
    // The result once done without error (T != void).
    template <typename U = T>
    const std::enable_if_t<!std::is_void_v<U>, U>* peek() const {
        return done() && !failed() ? &*state_->slot.value : nullptr;
    }

    // Trivially destructible on purpose: g++ 12 can destroy a co_await's
    // temporary awaiter twice, so awaiters never own anything.
    struct Awaiter {
        typename Shared::State* state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) {
            state->waiters.push_back([h] { h.resume(); });
        }
        T await_resume() const {
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return *state->slot.value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_.get()}; }

    // Rethrows the work's error, if it failed (for synchronous readers of a done Shared).
    void rethrowIfFailed() const {
        if (failed()) std::rethrow_exception(state_->error);
    }

    // Runs `callback` once the work is done (at once when it already is).
    void onDone(std::function<void()> callback) const {
        if (state_->done) {
            callback();
        } else {
            state_->waiters.push_back(std::move(callback));
        }
    }

    // A task that awaits the result (for APIs that take a Task).
    QCoro::Task<T> get() const {
        auto state = state_;
        Awaiter awaiter{state.get()};
        co_return co_await awaiter;
    }

private:
    static QCoro::Task<void> run(std::shared_ptr<State> state, QCoro::Task<T> task) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->slot.value = true;
            } else {
                state->slot.set(co_await std::move(task));
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        auto waiters = std::move(state->waiters);
        for (auto& w : waiters) w();
    }

    std::shared_ptr<State> state_;
};

// A one-shot completion: the first complete() wins, later ones are ignored.
// Awaiters wait for it, optionally for at most a duration.
template <typename T>
class Completion {
public:
    Completion() : state_(std::make_shared<State>()) {}

    bool done() const { return state_->value.has_value(); }
    const std::optional<T>& value() const { return state_->value; }
    void complete(T value) {
        if (state_->value) return;
        state_->value.emplace(std::move(value));
        auto waiters = std::move(state_->waiters);
        for (auto& w : waiters) w();
    }

    // The value, or nullopt when `limit` passed first (the completion stays pending).
    QCoro::Task<std::optional<T>> wait(Millis limit) const {
        auto state = state_;
        TimerHandle timer;
        LimitedWait wait{state.get(), limit, &timer};
        if (!state->value && limit.count() > 0) co_await wait;
        timer.cancel();
        // A copy: QCoro's return_value(U&&) moves from a non-const lvalue, which
        // would empty the value for every other reader of this completion.
        std::optional<T> result = state->value;
        co_return result;
    }

private:
    struct State {
        std::optional<T> value;
        std::vector<std::function<void()>> waiters;
    };
    // Trivially destructible (see Shared::Awaiter); the frame owns the state and timer.
    struct LimitedWait {
        State* state;
        Millis limit;
        TimerHandle* timer;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) {
            auto settled = std::make_shared<bool>(false);
            auto wake = [h, settled] {
                if (*settled) return;
                *settled = true;
                h.resume();
            };
            *timer = Timers::instance().singleShot(limit, nullptr, wake);
            state->waiters.push_back(wake);
        }
        void await_resume() const noexcept {}
    };

    std::shared_ptr<State> state_;
};

// Outcome of an await with a limit: the value, or timedOut with the work still
// running in `work` (its later result or error stays observable there).
template <typename T>
struct TimedResult {
    bool timedOut = false;
    std::optional<T> value;  // set when !timedOut
    Shared<T> work;
};
template <>
struct TimedResult<void> {
    bool timedOut = false;
    Shared<void> work;
};

// Awaits `work` at most `limit`. Errors of the work are rethrown when they come in time.
template <typename T>
QCoro::Task<TimedResult<T>> withTimeout(Shared<T> work, Millis limit);

// g++ 12 mixes up same-named locals of different scopes in one coroutine:
// coroutines here declare each local once, at function scope.
template <typename T>
QCoro::Task<TimedResult<T>> withTimeout(Shared<T> work, Millis limit) {
    TimedResult<T> out;
    out.work = work;
    if (!work.done()) {
        Completion<bool> finished;
        work.onDone([finished]() mutable { finished.complete(true); });
        co_await finished.wait(limit);
    }
    if (!work.done()) {
        out.timedOut = true;
        co_return out;
    }
    if constexpr (std::is_void_v<T>) {
        co_await work;
    } else {
        out.value = co_await work;
    }
    co_return out;
}

template <typename T>
QCoro::Task<TimedResult<T>> withTimeout(QCoro::Task<T> task, Millis limit) {
    return withTimeout(Shared<T>(std::move(task)), limit);
}

// Starts a task without awaiting it. An error it raises is logged under `tag`
// with its text, never dropped.
void spawn(QCoro::Task<void> task, std::string tag = "async");

template <typename T>
void spawn(QCoro::Task<T> task, std::string tag = "async") {
    spawn([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)),
          std::move(tag));
}

}  // namespace base
